// The table view over a platform's text widget, written once: the Big5 model of the widget's
// text, its paragraphs, the map between widget and Big5 positions, the replacement of the whole
// text, the user's edits brought into the model, the selection a lookup holds, and the widget's
// answers about its view lines, kept. A platform derives its view from WidgetView and supplies
// the primitives below over its own control; it keeps none of the above itself.
//
// Invariants, whenever TakeInEdits() returns:
//  - paragraph i of the widget's text (each CR LF, lone CR and lone LF ends one, whatever the
//    widget takes them for) is table line i of the model, and the model's text is that text
//    encoded to canonical Big5, each break as CR LF;
//  - within a paragraph, code point k of the widget's text is Big5 character k of the table
//    line (one byte for ASCII and for the "?" of what code page 950 lacks, two for the rest);
//  - each "?" of the model's text is a stand-in (ModelText) exactly when its code point in the
//    widget's text is not a question mark, and then it holds that code point (an unpaired
//    surrogate as itself, a pair as the one code point it makes): the widget's text is the
//    model's text with each stand-in read as its code point (TextModel::TextOf).
// A widget position counts UTF-16 units of the text as ReadWidgetText gives it.
#pragma once

#include "lookup/table_view.h"
#include "lookup/text_model.h"
#include "lookup/view_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// A range of widget positions, start <= end.
struct WidgetRange {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// An edit as the widget tells it: `removed` units of its text at `start` replaced by `added`
// units, so that [start, start + added) of the new text is what changed.
struct WidgetEdit {
  std::int64_t start = 0;
  std::int64_t removed = 0;
  std::int64_t added = 0;
};

// A view line of the widget, and its first widget position.
struct WidgetLine {
  std::int64_t line = 0;
  std::int64_t start = 0;
};

// The selection a lookup sets (between BeginUpdate and EndUpdate) is held exactly as set, a
// position between the CR and the LF of a break included, so that a lookup of a line break
// moves on past each one; the widget is given it once, at the end, as well as it can show it.
// Outside the bracket every selection goes to the widget at once.
class WidgetView : public ModelView {
public:
  // --- TableView ---
  void SetText(std::string_view big5) final;
  Position SelStart() final;
  Position SelLength() final;
  void SetSelStart(Position pos) final;
  void SetSelLength(Position length) final;
  void BeginUpdate() final;
  void EndUpdate() final;
  // The widget's own view lines, each answer kept until the widget's layout changes, or an edit
  // reaches its paragraph (an answer about a later paragraph moves with the lines the edit
  // added): a lookup repeated, or after an edit, asks the widget nothing more than that.
  Position ViewLineFromPosition(Position pos) final;
  Position ViewLineStart(Position viewLine) final;

  // Lines.LoadFromFile: the table file's text in place of the view's (see LoadTableFile).
  // Throws EFOpenError, or EOutOfResources when the widget does not take the whole text,
  // leaving the text as it was in the first case.
  void LoadTable(const std::string& path);

  // Widget positions and Big5 positions. A Big5 position inside a double-byte character, or
  // inside a line break, stands for the character's (the break's) start; a widget position
  // inside a surrogate pair for the pair's start. Both clamp to the text.
  std::int64_t WidgetPosition(Position pos);
  Position Big5Position(std::int64_t widgetPosition);

protected:
  WidgetView() = default;

  // Gives the widget `text` (its breaks normalised: NormalizeLineBreaks) and the model its
  // encoding `model` (ModelTextOf(text)); false when the widget did not take it all, and then
  // the model holds what the widget did take.
  bool Replace(const std::u16string& text, ModelText model);
  bool Replace(const std::u16string& text);

  // Asks the widget, ahead of need, the view line of the first position of up to `paragraphs`
  // more paragraphs, top to bottom, so that a lookup need not ask about an occurrence in a
  // paragraph that is one view line: for a widget that lays its text out in the background,
  // in its idle time. An edit whose range the widget told is taken in first; false when every
  // paragraph is asked about, or the text changed by an edit without its range since the model
  // last took it in (the model takes that in at the next lookup, not here).
  bool AskAheadOfNeed(std::size_t paragraphs);

  // --- notices, from the platform ---
  // The widget's text changed (typed, pasted, undone, or put in by another program): the model
  // takes it in when it is next needed. Ignored while Replace gives the widget its text.
  // Told the edit's range, the model reads only that range of the widget's text and splits
  // again only the paragraphs it touches; without it (or once any edit since the model last
  // took them in came without one), it reads the whole text and compares it with the text
  // read before.
  void WidgetTextChanged() noexcept;
  void WidgetTextChanged(const WidgetEdit& edit) noexcept;
  // The widget lays its lines out anew (another width, font or wrapping): its answers about
  // them are asked again.
  void WidgetLinesChanged() noexcept;

  // --- primitives, one set per platform ---
  // The widget's whole text, its paragraphs ended as it ends them (CR, LF or CR LF). The view
  // keeps it and takes each edit into it: a string with room to spare for edits saves moving
  // it at the first one.
  virtual std::u16string ReadWidgetText() = 0;
  // [start, end) of that text (clamped), and its length: for a widget that can give them
  // without copying the whole text.
  virtual std::u16string ReadWidgetRange(std::int64_t start, std::int64_t end);
  virtual std::int64_t WidgetTextLength();
  // Replaces the widget's whole text by `text` (CR LF breaks), as plain text, with the caret
  // and the view at the top and nothing to undo; false when the widget says it did not take
  // it all (WidgetView reads the text back either way).
  virtual bool WriteWidgetText(const std::u16string& text) = 0;
  // Lets the widget take up to kMaxTextPositions (true) or only its own default size (false);
  // for a widget without a limit of its own, nothing.
  virtual void AllowLargeText(bool) {}
  // The selection, in widget positions.
  virtual WidgetRange ReadWidgetSelection() = 0;
  // Selects [start, end) (widget positions, on character boundaries) with the caret at the
  // end, scrolled into view when asked, else leaving the view where it is.
  virtual void ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) = 0;
  // The view line holding widget position `pos` (on a character boundary; a position where a
  // view line starts belongs to it), counted from 0 over the whole text, and that line's first
  // position (-1 when the widget cannot tell): what a lookup asks about each occurrence, in one
  // question.
  virtual WidgetLine WidgetLineOf(std::int64_t pos) = 0;
  // The first widget position of view line `line`; -1 past the last view line.
  virtual std::int64_t WidgetLineStart(std::int64_t line) = 0;

  // Takes the widget's edits into the model (reads the widget's text again and compares it with
  // the text read before), and gives the model.
  TextModel& TakeInEdits() final;

private:
  struct Held {
    Position start = 0;
    Position length = 0;
    bool scroll = false;
  };
  // `pos` clamped to the text and, inside a double-byte character, moved to its start.
  Position HeldPosition(Position pos);
  void Show(const Held& selection);
  void ShowSelection(Position start, Position end, bool scroll);
  void ForgetPlaces() noexcept;
  // After an edit from paragraph `paragraph` on: forgets what was known of the places from it.
  void ForgetPlacesFrom(std::size_t paragraph) noexcept;
  // After `edit` has replaced the paragraphs it touched (of a text of `oldSize` units in
  // `oldParagraphs` paragraphs): forgets what was known of those, and keeps what was known of
  // the places after them, moved, where the widget's answers before the edit tell how far;
  // else forgets those too.
  void KeepPlacesPast(const WidgetText::Edit& edit, std::int64_t oldSize,
                      std::size_t oldParagraphs);
  // The most paragraphs an edit may leave for the view to ask about at once, to keep the view
  // lines of the paragraphs after it that were asked ahead of need.
  static constexpr std::size_t kParagraphsAskedAtAnEdit = 4096;

  TextModel model_;
  // The widget's text as last read, split into its paragraphs.
  WidgetText shown_;
  LineMap map_;
  bool replacing_ = false;
  bool textChanged_ = false;
  // The range of the edits since the model last took them in, when each was told: the model's
  // text [start, oldEnd) is the widget's [start, newEnd).
  struct Changed {
    std::int64_t start = 0;
    std::int64_t oldEnd = 0;
    std::int64_t newEnd = 0;
  };
  std::optional<Changed> changed_;

  // The widget's answers about its lines: widget position -> view line, view line -> its first
  // widget position. An edit forgets those about the paragraphs it touched, and moves those
  // after them (KeepPlacesPast).
  KeptAnswers lineOf_;
  KeptAnswers lineStart_;
  // The view line of the first position of paragraphs [0, size()), asked ahead of need.
  std::vector<std::int64_t> paragraphLine_;

  int updateDepth_ = 0;
  std::optional<Held> held_;
};

} // namespace lookup
