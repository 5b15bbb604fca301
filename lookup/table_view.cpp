// The view operations that do not depend on what shows the text.
#include "lookup/table_view.h"

namespace lookup {

std::string ModelView::Text() { return TakeInEdits().Text(); }

Position ModelView::GetTextLen() { return TakeInEdits().Length(); }

Position ModelView::FindText(std::string_view query, Position start, Position length,
                             SearchTypes options) {
  TextModel& model = TakeInEdits();
  return options == stMatchCase ? model.Find(query, start, length) : -1;
}

std::string ModelView::ReadingAt(Position pos) {
  TextModel& model = TakeInEdits();
  return ReadingOf(model.TableLineText(model.TableLineFromPosition(pos)));
}

} // namespace lookup
