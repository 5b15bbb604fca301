// The table view's text model: canonical Big5 text with CR LF breaks, its table lines (the text
// between two line breaks, numbered from 0), and the lookup's search. No window: the view's own
// lines are the widget's (widget_view.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// A byte offset into the Big5 text, between two characters; CR LF counts 2.
using Position = std::int64_t;

// The largest text the view accepts after a successful load.
constexpr Position kMaxTextPositions = 0x7FFFFFF0;

// Search options, as a bit set. The view's search is the lookup's, stMatchCase alone
// (table_view.h).
enum SearchType : unsigned {
  stWholeWord = 1u << 0, // not preceded or followed by an ASCII letter, digit or '_'
  stMatchCase = 1u << 1, // letters match in case
};
using SearchTypes = unsigned;

class TextModel {
public:
  TextModel();

  // Replaces the whole text. `big5` must be canonical (see big5.h) with CR LF breaks.
  void Assign(std::string big5);
  // Replaces table lines [first, first + count) (count >= 1) by `lines`, which is one or more
  // table lines joined by CR LF (canonical, no trailing break). Cheaper than Assign for an
  // edit: the other lines' starts are shifted, not found again.
  void ReplaceLines(Position first, Position count, std::string_view lines);

  const std::string& Text() const noexcept { return text_; }
  Position Length() const noexcept { return static_cast<Position>(text_.size()); }

  // --- table lines ---
  Position TableLineCount() const noexcept { return static_cast<Position>(lineStarts_.size()); }
  // Clamped to [0, TableLineCount() - 1].
  Position TableLineFromPosition(Position pos) const noexcept;
  Position TableLineStart(Position line) const noexcept;
  // End of the line's text, before its break.
  Position TableLineEnd(Position line) const noexcept;
  std::string_view TableLineText(Position line) const noexcept;

  // --- search ---
  // First exact (case-sensitive) match of `query` in [start, start + length) (clamped to the
  // text), or -1. A match never begins or ends inside a double-byte character; an empty query
  // matches nothing.
  Position Find(std::string_view query, Position start, Position length) const;

  // True when `pos` is between two characters (0 and Length() included).
  bool IsCharBoundary(Position pos) const noexcept;

private:
  void RebuildLineStarts();

  std::string text_;
  std::vector<Position> lineStarts_; // start of every table line; lineStarts_[0] == 0

  // A known character boundary, so that boundary checks walk back no further than it.
  mutable Position boundaryHint_ = 0;
  // The last answer of the line search, where the next search starts (any value is safe).
  mutable std::size_t lineHint_ = 0;
};

} // namespace lookup
