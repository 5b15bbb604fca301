// The view operations that do not depend on what shows the text.
#include "lookup/table_view.h"

#include "lookup/big5.h"

#include <algorithm>

namespace lookup {

std::string ModelView::Text() { return Model().Text(); }

Position ModelView::GetTextLen() { return Model().Length(); }

Position ModelView::FindText(const ModelText& query, Position start, Position length,
                             SearchTypes options) {
  return Model().Find(query, start, length, options);
}

Position ModelView::ViewLineFromPosition(Position pos) { return Model().ViewLineFromPosition(pos); }

Position ModelView::ViewLineStart(Position viewLine) { return Model().ViewLineStart(viewLine); }

std::string ModelView::LineName(Position viewLine) {
  // Through the view's own line queries, whoever lays the lines out.
  const Position start = ViewLineStart(viewLine);
  if (start < 0)
    return {};
  TextModel& model = Model();
  const Position tableLine = model.TableLineFromPosition(start);
  Position end = model.TableLineEnd(tableLine);
  const Position next = ViewLineStart(viewLine + 1);
  if (next > start && next < end)
    end = next;
  return ReadingOf(
      std::string_view(model.Text())
          .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::u16string ModelView::ReadingAt(Position pos) {
  TextModel& model = Model();
  const Position line = model.TableLineFromPosition(pos);
  const Position start = model.TableLineStart(line);
  return model.TextOf(start,
                      start + static_cast<Position>(ReadingOf(model.TableLineText(line)).size()));
}

} // namespace lookup
