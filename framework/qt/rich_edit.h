// The rich edit: the table view (framework/rich_edit.h) over a QPlainTextEdit. The view itself
// is the core's (lookup::WidgetView); this supplies its primitives over the widget, whose
// paragraphs are the document's blocks, and keeps the widget's own layout ahead of need.
//
// The widget's text, as the core reads it, is the document's blocks joined by LF: a widget
// position is a document position. No block holds a line separator (U+2028), which the widget
// would lay out as a break inside the table line.
#pragma once

#include "framework/rich_edit.h"

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdint>
#include <string>

namespace framework::qt {

class TRichEdit : public QPlainTextEdit, public framework::TRichEdit {
  Q_OBJECT

public:
  explicit TRichEdit(QWidget* parent);
  ~TRichEdit() override;
  void Apply(const ControlDescription& d);

  // --- settings ---
  bool WantReturns = true; // Enter breaks the line; else it goes to the window
  void SetWordWrap(bool on);
  void SetWantTabs(bool on);
  void SetScrollBars(TScrollStyle bars);
  // While the view lacks the focus its selection is not shown.
  void SetHideSelection(bool on);

  // True while the view still lays out lines ahead of need (see LayOutSlice).
  bool LayingOut() const { return layoutTimer_.isActive(); }

  // Document positions and Big5 positions (lookup::WidgetView).
  int DocumentPosition(lookup::Position pos) { return static_cast<int>(WidgetPosition(pos)); }

protected:
  // --- primitives of lookup::WidgetView ---
  std::u16string ReadWidgetText() override;
  std::u16string ReadWidgetRange(std::int64_t start, std::int64_t end) override;
  std::int64_t WidgetTextLength() override;
  bool WriteWidgetText(const std::u16string& text) override;
  lookup::WidgetRange ReadWidgetSelection() override;
  // A lookup's selection is given to the widget once (lookup::WidgetView): moving the widget's
  // cursor lays out and shapes the text around it, which costs far more than the search itself.
  void ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) override;
  // The document's line numbers count a block not laid out yet as one line: both lay the
  // blocks out through the one asked about first.
  lookup::WidgetLine WidgetLineOf(std::int64_t pos) override;
  std::int64_t WidgetLineStart(std::int64_t line) override;

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  void OnContentsChange(int position, int charsRemoved, int charsAdded);
  // Makes every line separator (U+2028) among the characters just added a block break, however
  // it came in (pasted, dropped, typed, undone), as Shift+Enter's already is.
  void BreakLineSeparators(int position, int charsAdded);
  void DeliverPendingResize();
  // The widget lays its lines out anew: at another width, font or wrapping.
  void LinesChanged();
  // The block after the last one laid out, laid out; false when every block is.
  bool LayOutNextBlock();
  // The blocks the edits since the last question touched, laid out again (see stale_).
  void LayOutEditedBlocks();
  // `block`'s layout, laid out if the document has dropped it: after an edit of several
  // blocks the document drops the layouts of the blocks it touched and of a few after them,
  // keeping their line counts.
  const QTextLayout* LaidOut(const QTextBlock& block);
  // The background layout: while the view is shown and blocks are left, each pass of the event
  // loop lays out a few milliseconds' worth, top to bottom, so that input and painting wait
  // for one slice at most. Started again by whatever changes the layout.
  void ResumeLayout();
  void LayOutSlice();

  bool replacing_ = false;
  int blockCount_ = 1; // the document's, at the last edit or replacement
  int layoutWidth_ = -1;
  QBasicTimer layoutTimer_;
  // Blocks [0, laidOut_] are laid out at the widget's width, so their line counts are the
  // layout's; laidOutBlock_ is block laidOut_, while no edit has come since it was taken.
  int laidOut_ = -1;
  QTextBlock laidOutBlock_;
  // Blocks [staleFirst_, staleLast_] (none while staleFirst_ > staleLast_), touched by edits
  // since the last question about the lines: laid out again before the next, so that the line
  // counts before any later block are the edited text's. Not inside the edit's notice: the
  // document tells its layout of the edit after that, and the layout then drops what it laid
  // out there.
  int staleFirst_ = 0;
  int staleLast_ = -1;

  bool hideSelection_ = false;
  QPalette shownSelection_;
};

} // namespace framework::qt
