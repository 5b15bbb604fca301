// The parts of a table view over a text widget (widget_view.h) that know the widget's text: the
// map between a table line's Big5 bytes and the widget's positions in that line, and the
// widget's text split into its paragraphs, kept under edits. The widget holds Unicode text,
// counted in UTF-16 units; the model holds its canonical Big5 (see big5.h), where each code
// point is one character: two bytes for what code page 950 has, one for ASCII and for the "?"
// that stands in for what it lacks (an unpaired surrogate, a combining or default-ignorable
// mark included; the model keeps the code point each such "?" stands for, see ModelText).
#pragma once

#include "lookup/text_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lookup {

// UTF-16 units of the code point at text[i]; an unpaired surrogate is a code point of its own.
std::size_t CodePointLength(std::u16string_view text, std::size_t i) noexcept;

// A place in one table line, reached both in its UTF-16 text and in its Big5 bytes.
struct LinePoint {
  std::int64_t u16 = 0;
  Position big5 = 0;
};

// The map between one table line's UTF-16 text and its canonical Big5 (the encoding of that
// text, without a line break). Walks move forward from the last point reached, so the
// positions of a scan down a long line cost the line's length once, not once per position.
class LineMap {
public:
  // The last character boundary at or before both goals, in line `line` (any number naming
  // the line, for the cache) of text `text` and Big5 `big5`.
  LinePoint Walk(std::int64_t line, std::u16string_view text, std::string_view big5,
                 std::int64_t u16Goal, Position big5Goal);
  // From a UTF-16 offset, from a Big5 offset.
  LinePoint ToBig5(std::int64_t line, std::u16string_view text, std::string_view big5,
                   std::int64_t u16Offset) {
    return Walk(line, text, big5, u16Offset, kNoGoal);
  }
  LinePoint ToU16(std::int64_t line, std::u16string_view text, std::string_view big5,
                  Position big5Offset) {
    return Walk(line, text, big5, kNoGoal, big5Offset);
  }
  // After any change of the text.
  void Forget() noexcept { line_ = -1; }

  static constexpr std::int64_t kNoGoal = INT64_MAX;

private:
  std::int64_t line_ = -1;
  LinePoint point_;
};

// Answers about positions or view lines, kept in order of their keys: a lookup asks in text
// order, so each answer is found, and each new one added, a few steps from the one before,
// without hashing; and an edit forgets only the answers from where it begins.
class KeptAnswers {
public:
  // The value kept for `key`, or nullptr (valid until the next Add or Forget).
  const std::int64_t* Find(std::int64_t key) noexcept;
  // Keeps `value` for `key`; a key kept already keeps its value.
  void Add(std::int64_t key, std::int64_t value);
  // Forgets every answer whose key is at least `key`; all of them by default.
  void ForgetFrom(std::int64_t key = INT64_MIN) noexcept;
  // Forgets every answer from the first whose value is negative or at least `value`, for
  // answers whose values grow with their keys up to the negative ones, which come last.
  void ForgetFromValue(std::int64_t value) noexcept;
  // After an edit that replaced the keys [from, to) and moved those after them: forgets the
  // answers keyed in [from, to), and moves each keyed at `to` or later by `keyDelta` and its
  // value by `valueDelta`.
  void ShiftKeys(std::int64_t from, std::int64_t to, std::int64_t keyDelta,
                 std::int64_t valueDelta) noexcept;
  // The same by values, for answers ordered as ForgetFromValue's: forgets those whose value is
  // in [from, to) or negative, and moves each whose value is `to` or more by `valueDelta` and
  // its key by `keyDelta`.
  void ShiftValues(std::int64_t from, std::int64_t to, std::int64_t keyDelta,
                   std::int64_t valueDelta) noexcept;
  std::size_t Size() const noexcept { return kept_.size(); }

private:
  // The first answer whose key is not less than `key`, searched from the last one found.
  std::size_t LowerBound(std::int64_t key) noexcept;

  std::vector<std::pair<std::int64_t, std::int64_t>> kept_; // ascending keys
  std::size_t hint_ = 0;
};

// A widget's whole text as one string (UTF-16), split into paragraphs, the model's table lines:
// each CR LF, lone CR and lone LF ends one, as the widget holds it. Kept in step with the
// widget's text by comparing it with the text read before.
class WidgetText {
public:
  WidgetText() { Assign(u""); }
  void Assign(std::u16string text);
  const std::u16string& Text() const noexcept { return text_; }

  // The whole text as the model holds it, every break CR LF.
  ModelText Encoded() const;

  // The table lines an edit replaced: [first, first + count) of the lines before it, by the
  // `lines` (joined by CR LF) for TextModel::ReplaceLines.
  struct Edit {
    Position first = 0;
    Position count = 0;
    ModelText lines;
  };
  // Takes the widget's text as it is now; nothing when it is the same.
  std::optional<Edit> Update(std::u16string now);
  // Takes an edit whose range the widget told: [start, oldEnd) of the text before it (clamped)
  // replaced by `replacement`; the rest of the text is as it was.
  Edit Update(std::int64_t start, std::int64_t oldEnd, std::u16string_view replacement);

  std::size_t ParagraphCount() const noexcept { return starts_.size(); }
  // The paragraph holding widget position `pos` (clamped); a position inside a break belongs
  // to the paragraph before it.
  std::size_t ParagraphOf(std::int64_t pos) const noexcept;
  std::int64_t Start(std::size_t paragraph) const noexcept { return starts_[paragraph]; }
  // Where the paragraph's text ends, before its break.
  std::int64_t End(std::size_t paragraph) const noexcept;
  std::u16string_view Paragraph(std::size_t paragraph) const noexcept;

private:
  // The edit, text_ being the new text and starts_ the old text's: the texts agree before
  // `prefix` and from `oldChangeEnd` of the old text (of `oldSize` units) on.
  Edit Take(std::size_t prefix, std::size_t oldChangeEnd, std::size_t oldSize);

  std::u16string text_;
  std::vector<std::int64_t> starts_; // starts_[0] == 0
  // The last paragraph found, where the next search starts (any value is safe).
  mutable std::size_t hint_ = 0;
};

} // namespace lookup
