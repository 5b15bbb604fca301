// The operations of the table view that the lookup relies on, so that the scan runs against the
// window's rich edit and against the tests' in-memory view alike. Positions count the bytes of
// the view's text in Big5 (code page 950), each line break as CR LF and each character the code
// page lacks as its "?"; a query and a reading hold those characters as they are (ModelText).
#pragma once

#include "lookup/text_model.h"
#include "lookup/text_rules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lookup {

class TableView {
public:
  virtual ~TableView() = default;

  // The whole text, breaks as CR LF.
  virtual std::string Text() = 0;
  // Replaces the whole text; breaks (CR LF, lone LF, lone CR) become CR LF, and what code page
  // 950 does not define becomes "?".
  virtual void SetText(std::string_view big5) = 0;
  // Length of Text() in positions, without copying it.
  virtual Position GetTextLen() = 0;

  virtual Position SelStart() = 0;
  virtual Position SelLength() = 0;
  // Collapses the selection at `pos`; asks for no scrolling.
  virtual void SetSelStart(Position pos) = 0;
  // Keeps the start, sets the length (caret at the end) and scrolls the selection into view.
  virtual void SetSelLength(Position length) = 0;

  // Position of the first match of `query` in [start, start + length), or -1. The lookup's
  // search, `options` stMatchCase alone, is the one every view supports: case-sensitive, not
  // restricted to whole words.
  virtual Position FindText(const ModelText& query, Position start, Position length,
                            SearchTypes options) = 0;

  // The view line holding `pos` (clamped to the text; a position inside a character or a break
  // stands for its start).
  virtual Position ViewLineFromPosition(Position pos) = 0;
  // The first position of view line `viewLine`; -1 past the last view line.
  virtual Position ViewLineStart(Position viewLine) = 0;

  // The reading of the table line holding `pos`, as the view shows it: its text before the
  // first "=", looked for in the line's first kLineBufferSize positions; empty without "=".
  virtual std::u16string ReadingAt(Position pos) = 0;

  // Brackets a series of selection changes of which only the last needs to be shown: between
  // them a view may keep the selection to itself (reading it back gives what was set) and show
  // it, scrolled into view if asked, at the matching EndUpdate. They nest.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
};

// BeginUpdate/EndUpdate for a scope, also when it is left by an exception.
class ViewUpdate {
public:
  explicit ViewUpdate(TableView& view) : view_(view) { view_.BeginUpdate(); }
  ~ViewUpdate() { view_.EndUpdate(); }
  ViewUpdate(const ViewUpdate&) = delete; // one bracket per scope
  ViewUpdate& operator=(const ViewUpdate&) = delete;

private:
  TableView& view_;
};

// The part of every view that is the same whatever shows the text: the text, the search and the
// readings over a TextModel. A subclass takes what the view shows into the model
// (TakeInEdits()), holds the selection and answers about the view lines.
class ModelView : public TableView {
public:
  std::string Text() override;
  Position GetTextLen() override;
  // Any other set of options than stMatchCase alone finds nothing (-1).
  Position FindText(const ModelText& query, Position start, Position length,
                    SearchTypes options) override;
  std::u16string ReadingAt(Position pos) override;

protected:
  // Brings the model up to date with what the view shows (the edits made since it was last
  // called), and gives it.
  virtual TextModel& TakeInEdits() = 0;
};

} // namespace lookup
