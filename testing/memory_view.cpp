// The in-memory table view.
#include "testing/memory_view.h"

#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "lookup/text_rules.h"

#include <algorithm>

namespace lookup {
namespace {
// The view's text limit before a load succeeds.
constexpr Position kDefaultMaxLength = 32767;
} // namespace

// Walks the text one Big5 character at a time and starts a view line before any character whose
// end would pass `width` from the current line's start; with width 3, a double-byte character at
// offset 2 ends at 4 > 3, so 2 becomes a wrap point.
WrapRule FixedWidth(Position width) {
  return [width](Position, std::string_view text) {
    std::vector<Position> points;
    if (width <= 0)
      return points;
    Position lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
      const auto length = static_cast<Position>(big5::CharLength(text, i));
      const auto pos = static_cast<Position>(i);
      // The `pos > lineStart` test keeps a character wider than the width on a line of its own
      // instead of leaving an empty view line before it.
      if (pos + length - lineStart > width && pos > lineStart) {
        points.push_back(pos);
        lineStart = pos;
      }
      i += static_cast<std::size_t>(length);
    }
    return points;
  };
}

MemoryView::MemoryView(Position wrapWidth)
    : width_(wrapWidth), rule_(FixedWidth(wrapWidth)), maxLength_(kDefaultMaxLength) {}

void MemoryView::SetWrapRule(WrapRule rule) {
  // Clearing the laid-out lines makes the next question lay every line out by the new rule.
  rule_ = rule ? std::move(rule) : FixedWidth(width_);
  viewStarts_.clear();
}

void MemoryView::SetText(std::string_view big5) {
  SetText(std::u16string_view(big5::Decode(big5)));
}

void MemoryView::SetText(std::u16string_view text) {
  model_.Assign(ModelTextOf(NormalizeLineBreaks(text)));
  viewStarts_.clear();
  selStart_ = selLength_ = 0;
}

void MemoryView::LoadFromFile(const std::string& path) {
  TableText table = LoadTableFile(path);
  model_.Assign(std::move(table.model));
  viewStarts_.clear();
  selStart_ = selLength_ = 0;
  // Reached only when LoadTableFile returns, so a load that throws leaves the text, the selection
  // and the limit as they were.
  maxLength_ = kMaxTextPositions;
}

void MemoryView::SetSelStart(Position pos) {
  selStart_ = std::clamp<Position>(pos, 0, model_.Length());
  selLength_ = 0;
}

void MemoryView::SetSelLength(Position length) {
  // Clamped against the current start, so SetSelStart must come first; each call counts as a
  // request to scroll.
  selLength_ = std::clamp<Position>(length, 0, model_.Length() - selStart_);
  ++scrollRequests_;
}

const std::vector<Position>& MemoryView::ViewLineStarts() {
  if (viewStarts_.empty()) {
    for (Position line = 0; line < model_.TableLineCount(); ++line) {
      const Position start = model_.TableLineStart(line);
      viewStarts_.push_back(start);
      // Each table line adds its own start and then its wrap offsets shifted by that start, so the
      // list stays ascending.
      for (const Position wrap : rule_(line, model_.TableLineText(line)))
        viewStarts_.push_back(start + wrap);
    }
  }
  return viewStarts_;
}

Position MemoryView::ViewLineFromPosition(Position pos) {
  // A position inside a character or a break belongs to the view line of its start: wraps
  // fall on character boundaries, and the next table line starts after the break.
  const std::vector<Position>& starts = ViewLineStarts();
  pos = std::clamp<Position>(pos, 0, model_.Length());
  return std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin() - 1;
}

Position MemoryView::ViewLineStart(Position viewLine) {
  const std::vector<Position>& starts = ViewLineStarts();
  return viewLine >= 0 && viewLine < static_cast<Position>(starts.size())
             ? starts[static_cast<std::size_t>(viewLine)]
             : -1;
}

Position MemoryView::ViewLineCount() { return static_cast<Position>(ViewLineStarts().size()); }

std::string LineName(TableView& view, std::string_view text, Position viewLine) {
  const Position start = view.ViewLineStart(viewLine);
  if (start < 0)
    return {};
  // The view line ends where the next one starts or, before that, at its table line's break.
  Position end = static_cast<Position>(text.find("\r\n", static_cast<std::size_t>(start)));
  // A missing break (npos) turns negative in the cast, so the view line runs to the end of the
  // text.
  if (end < 0)
    end = static_cast<Position>(text.size());
  const Position next = view.ViewLineStart(viewLine + 1);
  // `next > start` passes over the -1 that comes back past the last view line.
  if (next > start && next < end)
    end = next;
  return ReadingOf(
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

} // namespace lookup
