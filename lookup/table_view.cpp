// The view operations that do not depend on what shows the text.
#include "lookup/table_view.h"

namespace lookup {

std::string ModelView::Text() { return TakeInEdits().Text(); }

Position ModelView::GetTextLen() { return TakeInEdits().Length(); }

Position ModelView::FindText(const ModelText& query, Position start, Position length,
                             SearchTypes options) {
  TextModel& model = TakeInEdits();
  // The option set must be exactly stMatchCase; stMatchCase with stWholeWord, for example, finds
  // nothing.
  return options == stMatchCase ? model.Find(query, start, length) : -1;
}

std::u16string ModelView::ReadingAt(Position pos) {
  TextModel& model = TakeInEdits();
  const Position line = model.TableLineFromPosition(pos);
  const Position start = model.TableLineStart(line);
  return model.TextOf(start,
                      start + static_cast<Position>(ReadingOf(model.TableLineText(line)).size()));
}

} // namespace lookup
