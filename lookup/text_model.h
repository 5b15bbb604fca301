// The table view's text model: canonical Big5 text with CR LF breaks, its table lines, and the
// view lines into which the view wraps them. No window: the view's layout comes in through
// LineLayout.
//
// Terms, kept apart everywhere:
//  - table line: the text between two line breaks (a line of the file);
//  - view line: one laid-out line of the view; a table line longer than the view's width
//    occupies several view lines.
// Both are numbered from 0.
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

// Search options, as a bit set.
enum SearchType : unsigned {
  stWholeWord = 1u << 0, // not preceded or followed by an ASCII letter, digit or '_'
  stMatchCase = 1u << 1, // letters match in case; without it ASCII letters match either case
};
using SearchTypes = unsigned;

// Where the view wraps a table line. Supplied by whoever lays the text out: the window's text
// widget, or a fixed rule in tests.
class LineLayout {
public:
  virtual ~LineLayout() = default;
  // Offsets within `text` (table line `line`, Big5, without its break) at which the view starts
  // a further view line: ascending, each in (0, text.size()), each on a character boundary.
  // Empty when the line does not wrap.
  virtual std::vector<Position> WrapPoints(Position line, std::string_view text) = 0;
};

class TextModel {
public:
  TextModel();
  TextModel(const TextModel&) = delete; // owns a layout cache tied to one text
  TextModel& operator=(const TextModel&) = delete;

  // Replaces the whole text, which must have CR LF breaks. `big5` must be canonical (see
  // big5.h), each of its "?" a question mark.
  void Assign(ModelText text);
  void Assign(std::string big5) { Assign(ModelText{std::move(big5), {}}); }
  // Replaces table lines [first, first + count) (count >= 1) by `lines`, which is one or more
  // table lines joined by CR LF (no trailing break), its stand-ins counted from its start.
  // Cheaper than Assign for an edit: the other lines keep their layout.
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

  // --- view lines (laid out lazily, up to the last line asked for, or ahead of need) ---
  // Without a layout every table line is one view line. The layout must outlive the model or
  // be replaced; a new layout (or a width change) calls for InvalidateLayout().
  void SetLayout(LineLayout* layout);
  void InvalidateLayout();
  // Lays out the first table line not laid out yet (top to bottom, ahead of need), or numbers
  // the view lines of those laid out; false when there was nothing left to do.
  bool LayOutNextLine();
  // The first table line not laid out; TableLineCount() when all are.
  Position FirstLineNotLaidOut() const noexcept { return firstUnknown_; }
  // The view line holding `pos` (a position at a wrap point starts the lower line). Clamped.
  Position ViewLineFromPosition(Position pos);
  // First position of view line `line`; -1 past the last view line.
  Position ViewLineStart(Position line);
  // Number of view lines; lays out the whole text.
  Position ViewLineCount();
  // Text of view line `line` without its break; empty past the last line.
  std::string_view ViewLineText(Position line);

  // --- search ---
  // First match of `query` in [start, start + length) (clamped to the text), or -1.
  // A match never begins or ends inside a double-byte character; a "?" of the query matches
  // only the same "?" of the text: a question mark a question mark, a stand-in one for the
  // same code point. An empty query matches nothing.
  Position Find(const ModelText& query, Position start, Position length, SearchTypes options) const;
  // A query without stand-ins.
  Position Find(std::string_view big5, Position start, Position length, SearchTypes options) const {
    return Find(ModelText{std::string(big5), {}}, start, length, options);
  }

  // True when `pos` is between two characters (0 and Length() included).
  bool IsCharBoundary(Position pos) const noexcept;

private:
  void RebuildLineStarts();
  // Makes the view lines of table lines [0, line] known and numbered.
  void LayOutThrough(Position line);
  void LayOutLine(Position line);
  void DropWrapsOf(Position first, Position count);
  // View-line index of the first view line of table line `line` (laid out through it).
  Position FirstViewLineOf(Position line);
  bool MatchesAt(std::string_view query, Position pos, SearchTypes options) const noexcept;
  // The code point the "?" at `pos` stands for; '?' for a question mark.
  char32_t QuestionMarkAt(Position pos) const noexcept;

  std::string text_;
  std::vector<StandIn> standIns_;    // ascending; each at a "?" of text_
  std::vector<Position> lineStarts_; // start of every table line; lineStarts_[0] == 0

  LineLayout* layout_ = nullptr;
  // Each table line's wrap points (line-relative, so an edit of other lines leaves them
  // valid): wraps_[begin .. begin + count), count -1 while the line is not laid out. Points of
  // replaced lines stay in wraps_ as garbage (deadWraps_) until it is compacted.
  struct LineWraps {
    Position begin = 0;
    Position count = -1;
  };
  std::vector<LineWraps> lineWraps_; // one per table line
  std::vector<Position> wraps_;
  Position deadWraps_ = 0;
  // Lines [0, firstUnknown_) are laid out; lines after it may be too.
  Position firstUnknown_ = 0;
  // viewBefore_[i] is the number of view lines before table line i, for the numbered lines
  // [0, viewBefore_.size() - 1), all laid out, and one past them.
  std::vector<Position> viewBefore_;

  // A known character boundary, so that boundary checks walk back no further than it.
  mutable Position boundaryHint_ = 0;
  // The last answers of the line searches, where the next search starts (any value is safe).
  mutable std::size_t lineHint_ = 0;
  std::size_t viewLineHint_ = 0;
};

} // namespace lookup
