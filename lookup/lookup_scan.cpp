// The lookup scan behind the query button.
#include "lookup/lookup_scan.h"

namespace lookup {
namespace {
void AppendNumber(std::u16string& out, Position n) {
  for (const char c : std::to_string(n))
    out += static_cast<char16_t>(c);
}
} // namespace

std::u16string ResultLine(Position row, Position column, std::u16string_view reading) {
  std::u16string line = u"第 ";
  AppendNumber(line, row);
  line += u" 列 : 第 ";
  AppendNumber(line, column);
  line += u" 行，注音為： ";
  line += reading;
  return line;
}

void RunLookup(TableView& view, std::u16string_view query, ResultList& results) {
  // Each occurrence is selected in turn, but only the last selection is ever seen.
  const ViewUpdate update(view);
  view.SetSelStart(0);
  results.Clear();
  // Half of a pair is no character: such a query matches nothing.
  const ModelText needle = HasUnpairedSurrogate(query) ? ModelText() : ModelTextOf(query);

  Position previous = -1;
  for (;;) {
    const Position length = view.GetTextLen();
    const Position start = view.SelStart() + view.SelLength();
    const Position found = view.FindText(needle, start, length, stMatchCase);
    if (found != -1) {
      view.SetSelStart(found);
      view.SetSelLength(static_cast<Position>(needle.big5.size()));
      // Row and column both come from the view line holding the occurrence's start, so an
      // occurrence running across a wrap keeps a positive column.
      const Position line = view.ViewLineFromPosition(view.SelStart());
      const Position lineStart = view.ViewLineStart(line);
      const Position column = view.SelStart() - lineStart + 1;
      results.Add(ResultLine(line + 1, column, view.ReadingAt(view.SelStart())));
    }
    if (found == previous)
      break;
    previous = found;
  }
}

} // namespace lookup
