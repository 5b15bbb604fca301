// The table view over a platform's text widget: everything but the primitives.
#include "lookup/widget_view.h"

#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_file.h"
#include "lookup/text_rules.h"

#include <algorithm>
#include <utility>

namespace lookup {
namespace {

// True when `a` and `b` hold the same paragraphs, whichever of CR LF, CR and LF ends each.
bool SameParagraphs(std::u16string_view a, std::u16string_view b) noexcept {
  std::size_t i = 0, j = 0;
  const auto breakAt = [](std::u16string_view t, std::size_t& k) {
    if (t[k] != u'\r' && t[k] != u'\n')
      return false;
    k += t[k] == u'\r' && k + 1 < t.size() && t[k + 1] == u'\n' ? 2 : 1;
    return true;
  };
  while (i < a.size() && j < b.size()) {
    const bool ba = breakAt(a, i), bb = breakAt(b, j);
    if (ba != bb)
      return false;
    if (!ba && a[i++] != b[j++])
      return false;
  }
  return i == a.size() && j == b.size();
}

} // namespace

// --- text ---

bool WidgetView::Replace(const std::u16string& text, ModelText model) {
  if (held_)
    held_ = Held{}; // the new text starts with the caret at the top
  replacing_ = true;
  bool took = false;
  try {
    took = WriteWidgetText(text);
  } catch (...) {
    replacing_ = false;
    textChanged_ = true;
    changed_.reset();
    ForgetPlaces();
    throw;
  }
  replacing_ = false;
  // The widget's word for what it holds, should it have taken the text otherwise.
  std::u16string shown = ReadWidgetText();
  const bool whole = took && SameParagraphs(shown, text);
  shown_.Assign(std::move(shown));
  model_.Assign(whole ? std::move(model) : shown_.Encoded());
  textChanged_ = false;
  changed_.reset();
  ForgetPlaces();
  paragraphLine_.clear();
  return whole;
}

bool WidgetView::Replace(const std::u16string& text) { return Replace(text, ModelTextOf(text)); }

void WidgetView::SetText(std::string_view big5) {
  Replace(NormalizeLineBreaks(big5::Decode(big5)));
}

void WidgetView::LoadTable(const std::string& path) {
  TableText table = LoadTableFile(path);
  const auto size = static_cast<Position>(table.model.big5.size());
  // A loaded table may grow to the largest text the view takes; until a load succeeds, the
  // widget's own limit applies.
  AllowLargeText(true);
  if (!Replace(table.text, std::move(table.model)) && GetTextLen() < size) {
    AllowLargeText(false);
    throw EOutOfResources("Failed to Load Stream");
  }
}

void WidgetView::WidgetTextChanged() noexcept {
  if (replacing_)
    return;
  // The answers about the lines before the edit stay; which they are, the model learns when it
  // takes the edit in, before any of them is used.
  textChanged_ = true;
  changed_.reset();
  map_.Forget();
}

void WidgetView::WidgetTextChanged(const WidgetEdit& edit) noexcept {
  if (replacing_)
    return;
  const std::int64_t s = edit.start, r = std::max<std::int64_t>(edit.removed, 0),
                     a = std::max<std::int64_t>(edit.added, 0);
  if (!textChanged_) {
    changed_ = Changed{s, s + r, s + a};
  } else if (changed_) {
    // One range for both: what this edit replaced beyond the range so far was the model's text
    // there, shifted by what the range so far added.
    Changed& c = *changed_;
    const std::int64_t oldEnd = s + r <= c.newEnd ? c.oldEnd : c.oldEnd + (s + r - c.newEnd);
    const std::int64_t newEnd = c.newEnd >= s + r ? c.newEnd + a - r : s + a;
    c = {std::min(c.start, s), oldEnd, std::max(newEnd, s + a)};
  }
  textChanged_ = true;
  map_.Forget();
}

std::u16string WidgetView::ReadWidgetRange(std::int64_t start, std::int64_t end) {
  const std::u16string text = ReadWidgetText();
  const auto size = static_cast<std::int64_t>(text.size());
  start = std::clamp<std::int64_t>(start, 0, size);
  end = std::clamp<std::int64_t>(end, start, size);
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::int64_t WidgetView::WidgetTextLength() {
  return static_cast<std::int64_t>(ReadWidgetText().size());
}

void WidgetView::WidgetLinesChanged() noexcept {
  lineOf_.ForgetFrom();
  lineStart_.ForgetFrom();
  paragraphLine_.clear();
}

void WidgetView::ForgetPlaces() noexcept {
  map_.Forget();
  lineOf_.ForgetFrom();
  lineStart_.ForgetFrom();
}

void WidgetView::ForgetPlacesFrom(std::size_t paragraph) noexcept {
  // An edit may wrap its first paragraph's lines anew, and moves the lines after it.
  map_.Forget();
  const std::int64_t start = shown_.Start(paragraph);
  lineOf_.ForgetFrom(start);
  lineStart_.ForgetFromValue(start);
  paragraphLine_.resize(std::min(paragraphLine_.size(), paragraph));
}

void WidgetView::KeepPlacesPast(const WidgetText::Edit& edit, std::int64_t oldSize,
                                std::size_t oldParagraphs) {
  // The lines of the paragraphs before the edit stay where they were, and so does the first
  // line of its first paragraph. Those after it keep their answers, moved by the units and the
  // view lines the edit added; what it added in lines, the widget tells by the view line of the
  // first paragraph after it, now and before.
  map_.Forget();
  const auto first = static_cast<std::size_t>(edit.first);
  const std::size_t oldNext = first + static_cast<std::size_t>(edit.count);
  if (oldNext >= oldParagraphs) {
    ForgetPlacesFrom(first);
    return;
  }
  const std::size_t next = shown_.ParagraphCount() - (oldParagraphs - oldNext);
  const std::int64_t units = static_cast<std::int64_t>(shown_.Text().size()) - oldSize;
  const std::int64_t start = shown_.Start(first);
  const std::int64_t nextStart = shown_.Start(next);
  const std::int64_t oldNextStart = nextStart - units;
  std::int64_t oldLine = -1;
  if (paragraphLine_.size() > oldNext)
    oldLine = paragraphLine_[oldNext];
  else if (const std::int64_t* known = lineOf_.Find(oldNextStart))
    oldLine = *known;
  if (oldLine < 0) {
    ForgetPlacesFrom(first);
    return;
  }
  const WidgetLine now = WidgetLineOf(nextStart);
  const std::int64_t lines = now.line - oldLine;
  lineOf_.ShiftKeys(start, oldNextStart, units, lines);
  lineStart_.ShiftValues(start, oldNextStart, lines, units);
  lineOf_.Add(nextStart, now.line);
  if (now.start >= 0)
    lineStart_.Add(now.line, now.start);

  if (paragraphLine_.size() <= oldNext || next - first > kParagraphsAskedAtAnEdit) {
    paragraphLine_.resize(std::min(paragraphLine_.size(), first + 1));
    return;
  }
  // The paragraphs the edit left in place of those it touched, asked now; those after, moved.
  std::vector<std::int64_t> asked;
  asked.reserve(next - first - 1);
  for (std::size_t p = first + 1; p < next; ++p)
    asked.push_back(WidgetLineOf(shown_.Start(p)).line);
  const auto from = paragraphLine_.begin() + static_cast<std::ptrdiff_t>(oldNext);
  for (auto it = from; it != paragraphLine_.end(); ++it)
    *it += lines;
  const auto place =
      paragraphLine_.erase(paragraphLine_.begin() + static_cast<std::ptrdiff_t>(first) + 1, from);
  paragraphLine_.insert(place, asked.begin(), asked.end());
}

TextModel& WidgetView::TakeInEdits() {
  if (textChanged_) {
    // The edits come in by their range, or else by the widget's text read again and compared
    // with the text read before; either way the paragraphs they touch replace the model's
    // lines.
    textChanged_ = false;
    map_.Forget();
    const auto oldSize = static_cast<std::int64_t>(shown_.Text().size());
    const std::size_t oldParagraphs = shown_.ParagraphCount();
    std::optional<WidgetText::Edit> edit;
    if (const std::optional<Changed> c = std::exchange(changed_, std::nullopt)) {
      // A range that does not add up to the widget's text is not taken: the whole text is.
      const auto shownSize = static_cast<std::int64_t>(shown_.Text().size());
      if (c->start >= 0 && c->start <= c->oldEnd && c->oldEnd <= shownSize &&
          c->start <= c->newEnd &&
          WidgetTextLength() == shownSize - (c->oldEnd - c->start) + (c->newEnd - c->start)) {
        std::u16string replacement = ReadWidgetRange(c->start, c->newEnd);
        if (static_cast<std::int64_t>(replacement.size()) == c->newEnd - c->start)
          edit = shown_.Update(c->start, c->oldEnd, replacement);
      }
    }
    if (!edit)
      edit = shown_.Update(ReadWidgetText());
    if (edit) {
      model_.ReplaceLines(edit->first, edit->count, edit->lines);
      KeepPlacesPast(*edit, oldSize, oldParagraphs);
    }
  }
  return model_;
}

bool WidgetView::AskAheadOfNeed(std::size_t paragraphs) {
  if (textChanged_ && !changed_)
    return false;
  TakeInEdits();
  const std::size_t total = shown_.ParagraphCount();
  for (; paragraphs > 0 && paragraphLine_.size() < total; --paragraphs)
    paragraphLine_.push_back(WidgetLineOf(shown_.Start(paragraphLine_.size())).line);
  return paragraphLine_.size() < total;
}

// --- positions ---

std::int64_t WidgetView::WidgetPosition(Position pos) {
  TextModel& model = TakeInEdits();
  pos = std::clamp<Position>(pos, 0, model.Length());
  const Position line = model.TableLineFromPosition(pos);
  const Position offset = std::min(pos, model.TableLineEnd(line)) - model.TableLineStart(line);
  const auto paragraph = static_cast<std::size_t>(line);
  const LinePoint p =
      map_.ToU16(line, shown_.Paragraph(paragraph), model.TableLineText(line), offset);
  return shown_.Start(paragraph) + p.u16;
}

Position WidgetView::Big5Position(std::int64_t widgetPosition) {
  TextModel& model = TakeInEdits();
  const std::int64_t at =
      std::clamp<std::int64_t>(widgetPosition, 0, static_cast<std::int64_t>(shown_.Text().size()));
  const std::size_t paragraph = shown_.ParagraphOf(at);
  const auto line = static_cast<Position>(paragraph);
  const LinePoint p = map_.ToBig5(line, shown_.Paragraph(paragraph), model.TableLineText(line),
                                  at - shown_.Start(paragraph));
  return model.TableLineStart(line) + p.big5;
}

// --- view lines: the widget's own, asked one at a time and kept ---

Position WidgetView::ViewLineFromPosition(Position pos) {
  const std::int64_t at = WidgetPosition(pos);
  if (const std::int64_t* known = lineOf_.Find(at))
    return *known;
  // A paragraph whose next one starts on the next view line is that one view line.
  const auto paragraph = static_cast<std::size_t>(
      model_.TableLineFromPosition(std::clamp<Position>(pos, 0, model_.Length())));
  if (paragraph + 1 < paragraphLine_.size() &&
      paragraphLine_[paragraph + 1] == paragraphLine_[paragraph] + 1) {
    lineStart_.Add(paragraphLine_[paragraph], shown_.Start(paragraph));
    return paragraphLine_[paragraph];
  }
  const WidgetLine line = WidgetLineOf(at);
  lineOf_.Add(at, line.line);
  if (line.start >= 0)
    lineStart_.Add(line.line, line.start);
  return line.line;
}

Position WidgetView::ViewLineStart(Position viewLine) {
  if (viewLine < 0)
    return -1;
  TakeInEdits();
  const std::int64_t* known = lineStart_.Find(viewLine);
  const std::int64_t start = known ? *known : WidgetLineStart(viewLine);
  if (!known)
    lineStart_.Add(viewLine, start);
  return start < 0 ? -1 : Big5Position(start);
}

// --- selection ---

Position WidgetView::HeldPosition(Position pos) {
  const TextModel& model = TakeInEdits();
  pos = std::clamp<Position>(pos, 0, model.Length());
  return model.IsCharBoundary(pos) ? pos : pos - 1; // canonical text: the trail of a pair
}

Position WidgetView::SelStart() {
  if (held_)
    return held_->start;
  const WidgetRange range = ReadWidgetSelection();
  return Big5Position(std::min(range.start, range.end));
}

Position WidgetView::SelLength() {
  if (held_)
    return held_->length;
  const WidgetRange range = ReadWidgetSelection();
  return Big5Position(std::max(range.start, range.end)) -
         Big5Position(std::min(range.start, range.end));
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
  const std::string& text = TakeInEdits().Text();
  const auto at = static_cast<std::size_t>(end);
  // A widget has no place between the CR and the LF: a selection that reaches into a break
  // takes in the whole break.
  if (selection.length > 0 && end > 0 && at < text.size() && text[at - 1] == '\r' &&
      text[at] == '\n')
    ++end;
  ShowSelection(selection.start, end, selection.scroll);
}

void WidgetView::ShowSelection(Position start, Position end, bool scroll) {
  const std::int64_t widgetEnd = WidgetPosition(end);
  ShowWidgetSelection(WidgetPosition(start), widgetEnd, scroll);
}

void WidgetView::BeginUpdate() { ++updateDepth_; }

void WidgetView::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !held_)
    return;
  const Held selection = *held_;
  held_.reset();
  Show(selection);
}

} // namespace lookup
