// The view operations that do not depend on what shows the text.
#include "lookup/table_view.h"

#include "lookup/big5.h"
#include "lookup/table_file.h"

#include <algorithm>

namespace lookup {

std::string ModelView::Text() { return Model().Text(); }

Position ModelView::GetTextLen() { return Model().Length(); }

Position ModelView::FindText(std::string_view query, Position start, Position length,
                             SearchTypes options) {
  return Model().Find(query, start, length, options);
}

std::int64_t ModelView::Perform(unsigned message, std::int64_t wParam, std::int64_t) {
  TextModel& model = Model();
  switch (message) {
  case EM_LINEFROMCHAR:
    return model.ViewLineFromPosition(wParam == -1 ? SelStart() : wParam);
  case EM_LINEINDEX:
    // The caret stands at the selection's end.
    return model.ViewLineStart(wParam == -1 ? model.ViewLineFromPosition(SelStart() + SelLength())
                                            : wParam);
  default:
    return 0;
  }
}

std::string ModelView::LineName(Position viewLine) {
  return ReadingOf(Model().ViewLineText(viewLine));
}

std::string ModelView::ReadingAt(Position pos) {
  TextModel& model = Model();
  return ReadingOf(model.TableLineText(model.TableLineFromPosition(pos)));
}

std::string ReadingOf(std::string_view line) {
  line = line.substr(0, kLineBufferSize);
  // "=" (0x3D) is never a trail byte, so a plain byte search cannot stop inside a character.
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

std::string CanonicalText(std::string_view big5) {
  return big5::Encode(NormalizeLineBreaks(big5::Decode(big5)));
}

} // namespace lookup
