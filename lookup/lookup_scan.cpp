// The lookup scan behind the query button.
#include "lookup/lookup_scan.h"

#include "lookup/big5.h"

namespace lookup {
std::string ResultLine(Position row, Position column, std::string_view reading) {
  static const std::string before = big5::Encode(u"第 ");
  static const std::string between = big5::Encode(u" 列 : 第 ");
  static const std::string after = big5::Encode(u" 行，注音為： ");
  std::string line = before;
  line += std::to_string(row);
  line += between;
  line += std::to_string(column);
  line += after;
  line += reading;
  return line;
}

void RunLookup(TableView& view, std::u16string_view query, ResultList& results) {
  // Each occurrence is selected in turn, but only the last selection is ever seen.
  const ViewUpdate update(view);
  view.SetSelStart(0);
  results.Clear();
  // A query with a character the code page lacks can match nothing.
  const std::optional<std::string> encoded = big5::EncodeExact(query);
  const std::string needle = encoded.value_or(std::string());

  Position previous = -1;
  for (;;) {
    const Position length = view.GetTextLen();
    const Position start = view.SelStart() + view.SelLength();
    const Position found = view.FindText(needle, start, length, stMatchCase);
    if (found != -1) {
      view.SetSelStart(found);
      view.SetSelLength(static_cast<Position>(needle.size()));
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
