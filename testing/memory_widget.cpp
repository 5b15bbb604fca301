// The in-memory text widget.
#include "testing/memory_widget.h"

#include "lookup/view_map.h"

#include <algorithm>

namespace lookup {

MemoryWidget::MemoryWidget(std::u16string paragraphEnd, std::int64_t wrapWidth)
    : paragraphEnd_(std::move(paragraphEnd)), width_(wrapWidth) {}

void MemoryWidget::Edit(std::int64_t at, std::int64_t removed, std::u16string_view added) {
  const auto size = static_cast<std::int64_t>(text_.size());
  at = std::clamp<std::int64_t>(at, 0, size);
  removed = std::clamp<std::int64_t>(removed, 0, size - at);
  text_.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), added);
  // The cached layout is dropped and the caret goes after the added text, as typing leaves it,
  // before the view is told.
  lineStarts_.clear();
  selection_ = {at + static_cast<std::int64_t>(added.size()),
                at + static_cast<std::int64_t>(added.size())};
  // Told the range, the view can read just that range; otherwise it reads the whole text, which
  // WholeReads counts.
  if (tellsRanges_)
    WidgetTextChanged(WidgetEdit{at, removed, static_cast<std::int64_t>(added.size())});
  else
    WidgetTextChanged();
}

std::u16string MemoryWidget::ReadWidgetRange(std::int64_t start, std::int64_t end) {
  const auto size = static_cast<std::int64_t>(text_.size());
  start = std::clamp<std::int64_t>(start, 0, size);
  // The end is clamped to at least the start, so a reversed range reads as empty.
  end = std::clamp<std::int64_t>(end, start, size);
  return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void MemoryWidget::SetWrapWidth(std::int64_t width) {
  width_ = width;
  lineStarts_.clear();
  // The view is told so that it drops the line answers it kept from the old layout.
  WidgetLinesChanged();
}

bool MemoryWidget::WriteWidgetText(const std::u16string& text) {
  std::u16string taken;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each CR LF becomes the widget's own paragraph end, and a lone CR or LF stays as it is: with
    // LF as the end, the four units a CR LF b are held as the three units a LF b.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      taken += paragraphEnd_;
      ++i;
    } else {
      taken += text[i];
    }
  }
  // A text longer than capacity_ is cut to it and kept, and false tells the view that part was
  // lost.
  const bool whole = taken.size() <= capacity_;
  if (!whole)
    taken.resize(capacity_);
  text_ = std::move(taken);
  lineStarts_.clear();
  selection_ = {};
  return whole;
}

const std::vector<std::int64_t>& MemoryWidget::LineStarts() {
  if (!lineStarts_.empty())
    return lineStarts_;
  std::vector<std::int64_t>& starts = lineStarts_;
  starts.push_back(0);
  std::int64_t lineStart = 0;
  for (std::size_t i = 0; i < text_.size();) {
    if (text_[i] == u'\r' || text_[i] == u'\n') {
      // A CR LF counts as one break, and the next view line starts just after it.
      i += text_[i] == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n' ? 2 : 1;
      lineStart = static_cast<std::int64_t>(i);
      starts.push_back(lineStart);
      continue;
    }
    const std::size_t length = CodePointLength(text_, i);
    // Wraps as FixedWidth does, but in UTF-16 units with a surrogate pair kept whole: at width 2,
    // a pair at unit 2 would end at 4 > 2, so a view line starts at 2.
    if (width_ > 0 && static_cast<std::int64_t>(i + length) - lineStart > width_ &&
        static_cast<std::int64_t>(i) > lineStart) {
      lineStart = static_cast<std::int64_t>(i);
      starts.push_back(lineStart);
    }
    i += length;
  }
  return starts;
}

WidgetLine MemoryWidget::WidgetLineOf(std::int64_t pos) {
  // Each question is counted so tests can see how many the view's kept answers spared.
  ++lineQueries_;
  const std::vector<std::int64_t>& starts = LineStarts();
  // starts always begins with 0, so any position from 0 on finds a line.
  const auto line = std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin() - 1;
  return {line, starts[static_cast<std::size_t>(line)]};
}

std::int64_t MemoryWidget::WidgetLineStart(std::int64_t line) {
  ++lineQueries_;
  const std::vector<std::int64_t>& starts = LineStarts();
  return line >= 0 && line < static_cast<std::int64_t>(starts.size())
             ? starts[static_cast<std::size_t>(line)]
             : -1;
}

} // namespace lookup
