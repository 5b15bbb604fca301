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

Position ModelView::ViewLineFromPosition(Position pos) {
  return Model().ViewLineFromPosition(pos);
}

Position ModelView::ViewLineStart(Position viewLine) { return Model().ViewLineStart(viewLine); }

std::string ModelView::LineName(Position viewLine) {
  // Through the view's own line queries, whoever lays the lines out.
  const Position start = ViewLineStart(viewLine);
  if (start < 0) return {};
  TextModel& model = Model();
  const Position tableLine = model.TableLineFromPosition(start);
  Position end = model.TableLineEnd(tableLine);
  const Position next = ViewLineStart(viewLine + 1);
  if (next > start && next < end) end = next;
  return ReadingOf(std::string_view(model.Text()).substr(static_cast<std::size_t>(start),
                                                         static_cast<std::size_t>(end - start)));
}

// --- WidgetView ---

Position WidgetView::HeldPosition(Position pos) {
  const TextModel& model = Model();
  pos = std::clamp<Position>(pos, 0, model.Length());
  return model.IsCharBoundary(pos) ? pos : pos - 1; // canonical text: the trail of a pair
}

Position WidgetView::SelStart() { return held_ ? held_->start : WidgetSelStart(); }

Position WidgetView::SelLength() {
  if (held_) return held_->length;
  return WidgetSelEnd() - WidgetSelStart();
}

void WidgetView::SetSelStart(Position pos) {
  const Held selection{HeldPosition(pos), 0, false};
  if (updateDepth_ > 0)
    held_ = selection;
  else
    Show(selection);
}

void WidgetView::SetSelLength(Position length) {
  const Position start = SelStart();
  const Position end = HeldPosition(start + std::max<Position>(length, 0));
  const Held selection{start, end - start, true};
  if (updateDepth_ > 0)
    held_ = selection;
  else
    Show(selection);
}

void WidgetView::Show(const Held& selection) {
  Position end = selection.start + selection.length;
  const std::string& text = Model().Text();
  const auto at = static_cast<std::size_t>(end);
  // A widget has no place between the CR and the LF: a selection that reaches into a break
  // takes in the whole break.
  if (selection.length > 0 && end > 0 && at < text.size() && text[at - 1] == '\r' &&
      text[at] == '\n')
    ++end;
  ShowSelection(selection.start, end, selection.scroll);
}

void WidgetView::BeginUpdate() { ++updateDepth_; }

void WidgetView::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !held_) return;
  const Held selection = *held_;
  held_.reset();
  Show(selection);
}

void WidgetView::TextReplaced() {
  if (held_) held_ = Held{};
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
