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

// A "?" of the model's text that stands for a code point code page 950 lacks (U+FFFD, a
// character outside the Basic Multilingual Plane and an unpaired surrogate among them): where it
// is, and the code point it stands for.
struct StandIn {
  Position at = 0;
  char32_t codePoint = 0;
  bool operator==(const StandIn& o) const noexcept {
    return at == o.at && codePoint == o.codePoint;
  }
};

// A text as the model holds it: its canonical Big5 (see big5.h), in which every code point is
// one character and each one code page 950 lacks is a "?", and the stand-ins among those "?",
// in ascending order. A "?" that is no stand-in is a question mark.
struct ModelText {
  std::string big5;
  std::vector<StandIn> standIns;
};

// `text` as the model holds it.
ModelText ModelTextOf(std::u16string_view text);
// True when `text` holds a surrogate that is not half of a pair.
bool HasUnpairedSurrogate(std::u16string_view text) noexcept;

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

  // Replaces the whole text, which must have CR LF breaks. `big5` must be canonical (see
  // big5.h), each of its "?" a question mark.
  void Assign(ModelText text);
  void Assign(std::string big5) { Assign(ModelText{std::move(big5), {}}); }
  // Replaces table lines [first, first + count) (count >= 1) by `lines`, which is one or more
  // table lines joined by CR LF (no trailing break), its stand-ins counted from its start.
  // Cheaper than Assign for an edit: the other lines' starts are shifted, not found again.
  void ReplaceLines(Position first, Position count, const ModelText& lines);
  void ReplaceLines(Position first, Position count, std::string_view big5) {
    ReplaceLines(first, count, ModelText{std::string(big5), {}});
  }

  // The canonical Big5, a "?" for each stand-in.
  const std::string& Text() const noexcept { return text_; }
  Position Length() const noexcept { return static_cast<Position>(text_.size()); }
  const std::vector<StandIn>& StandIns() const noexcept { return standIns_; }
  // The text of [from, to) (clamped; both on character boundaries) as the view shows it, each
  // stand-in the character it stands for.
  std::u16string TextOf(Position from, Position to) const;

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
  // text), or -1. A match never begins or ends inside a double-byte character; a "?" of the
  // query matches only the same "?" of the text: a question mark a question mark, a stand-in
  // one for the same code point. An empty query matches nothing.
  Position Find(const ModelText& query, Position start, Position length) const;
  // A query without stand-ins.
  Position Find(std::string_view big5, Position start, Position length) const {
    return Find(ModelText{std::string(big5), {}}, start, length);
  }

  // True when `pos` is between two characters (0 and Length() included).
  bool IsCharBoundary(Position pos) const noexcept;

private:
  void RebuildLineStarts();
  // The code point the "?" at `pos` stands for; '?' for a question mark.
  char32_t QuestionMarkAt(Position pos) const noexcept;

  std::string text_;
  std::vector<StandIn> standIns_;    // ascending; each at a "?" of text_
  std::vector<Position> lineStarts_; // start of every table line; lineStarts_[0] == 0

  // A known character boundary, so that boundary checks walk back no further than it.
  mutable Position boundaryHint_ = 0;
  // The last answer of the line search, where the next search starts (any value is safe).
  mutable std::size_t lineHint_ = 0;
  // The last answer of the stand-in search, likewise.
  mutable std::size_t standInHint_ = 0;
};

} // namespace lookup
