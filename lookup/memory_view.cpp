// The in-memory table view.
#include "lookup/memory_view.h"

#include "lookup/big5.h"
#include "lookup/table_file.h"

#include <algorithm>

namespace lookup {
namespace {
// The view's text limit before a load succeeds.
constexpr Position kDefaultMaxLength = 32767;
} // namespace

std::vector<Position> FixedWidthLayout::WrapPoints(Position, std::string_view text) {
  std::vector<Position> points;
  // A width of zero or less gives no wrap points, so each table line stays one view line.
  if (width_ <= 0)
    return points;
  Position lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto length = static_cast<Position>(big5::CharLength(text, i));
    const auto pos = static_cast<Position>(i);
    // Breaks before a character that would end past width_ from the view line's start, unless it
    // starts that line: with width 3, a one-byte character and a two-byte one fill positions 0 to
    // 2, and a two-byte character at 3 breaks there.
    if (pos + length - lineStart > width_ && pos > lineStart) {
      points.push_back(pos);
      lineStart = pos;
    }
    i += static_cast<std::size_t>(length);
  }
  return points;
}

MemoryView::MemoryView(Position wrapWidth) : layout_(wrapWidth), maxLength_(kDefaultMaxLength) {
  model_.SetLayout(&layout_);
}

void MemoryView::SetLayout(LineLayout* layout) { model_.SetLayout(layout ? layout : &layout_); }

void MemoryView::SetText(std::string_view big5) {
  SetText(std::u16string_view(big5::Decode(big5)));
}

void MemoryView::SetText(std::u16string_view text) {
  model_.Assign(ModelTextOf(NormalizeLineBreaks(text)));
  selStart_ = selLength_ = 0;
}

void MemoryView::LoadFromFile(const std::string& path) {
  // Should LoadTableFile throw, the text, selection and limit stay as they were.
  TableText table = LoadTableFile(path);
  model_.Assign(std::move(table.model));
  selStart_ = selLength_ = 0;
  maxLength_ = kMaxTextPositions;
}

void MemoryView::SetSelStart(Position pos) {
  selStart_ = std::clamp<Position>(pos, 0, model_.Length());
  selLength_ = 0;
}

void MemoryView::SetSelLength(Position length) {
  // Clamped so the selection never runs past the text's end; every call counts as one scroll
  // request.
  selLength_ = std::clamp<Position>(length, 0, model_.Length() - selStart_);
  ++scrollRequests_;
}

} // namespace lookup
