// The rich edit: the table view (framework/rich_edit.h) over a QPlainTextEdit, serving the lookup's view operations in
// Big5 positions (CR LF breaks) while the widget holds Unicode text in blocks.
//
// Invariants, whenever Model() returns:
//  - block i of the widget's document is table line i of the model, and the model's text is
//    the document's text encoded to canonical Big5; no block holds a line separator (U+2028),
//    which the widget would lay out as a break inside the table line;
//  - within a block, code point k of the block text is Big5 character k of the table line (one
//    byte for ASCII and for "?", which stands for whatever code page 950 lacks; two for the rest);
//  - the model's view lines are the lines of the widget's own text layout, at its real width and
//    font.
#pragma once

#include "framework/rich_edit.h"
#include "lookup/view_map.h"

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>

#include <memory>
#include <string>
#include <string_view>

namespace framework::qt {

class TRichEdit : public QPlainTextEdit, public framework::TRichEdit {
  Q_OBJECT

public:
  explicit TRichEdit(QWidget* parent);
  ~TRichEdit() override;
  void Apply(const ControlDescription& d);

  // --- lookup::TableView ---
  // A lookup's selections are held and given to the widget once (lookup::WidgetView): moving
  // the widget's cursor lays out and shapes the text around it, which costs far more than the
  // search itself.
  void SetText(std::string_view big5) override;

  void LoadFromFile(const std::string& path) override;

  // --- settings ---
  bool WantReturns = true; // Enter breaks the line; else it goes to the window
  void SetWordWrap(bool on);
  void SetWantTabs(bool on);
  void SetScrollBars(TScrollStyle bars);
  // While the view lacks the focus its selection is not shown.
  void SetHideSelection(bool on);

  // True while the view still lays out lines ahead of need (see LayOutSlice).
  bool LayingOut() const { return layoutTimer_.isActive(); }

  // Widget cursor positions and Big5 positions. A Big5 position inside a double-byte
  // character, or inside a line break, stands for the character's (the break's) start.
  int DocumentPosition(lookup::Position pos);
  lookup::Position Big5Position(int documentPosition);

protected:
  lookup::TextModel& Model() override;
  lookup::Position WidgetSelStart() override;
  lookup::Position WidgetSelEnd() override;
  void ShowSelection(lookup::Position start, lookup::Position end, bool scroll) override;

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  class WidgetLayout;

  // Gives the widget `text` and the model its canonical Big5 `big5`. `text` has its line breaks
  // normalised (lookup::NormalizeLineBreaks), so that no line separator stays inside a block.
  void Replace(const QString& text, std::string big5);
  void OnContentsChange(int position, int charsRemoved, int charsAdded);
  // Makes every line separator (U+2028) among the characters just added a block break, however
  // it came in (pasted, dropped, typed, undone), as Shift+Enter's already is.
  void BreakLineSeparators(int position, int charsAdded);
  void Sync();
  void DeliverPendingResize();
  std::vector<lookup::Position> WrapPoints(lookup::Position line, std::string_view big5);
  // The background layout: while the view is shown and lines are left, each pass of the event
  // loop lays out a few milliseconds' worth, top to bottom, so that input and painting wait
  // for one slice at most. Started again by whatever changes the layout.
  void ResumeLayout();
  void LayOutSlice();

  std::u16string_view BlockText(int block);
  void ForgetMapping();

  lookup::TextModel model_;
  std::unique_ptr<WidgetLayout> layout_;

  // Edits not yet applied to the model: document blocks [dirtyFirst_, count - dirtyTail_)
  // replace the model's lines [dirtyFirst_, lines - dirtyTail_).
  bool replacing_ = false;
  bool dirty_ = false;
  int dirtyFirst_ = 0;
  int dirtyTail_ = 0;
  bool layoutStale_ = false;
  int layoutWidth_ = -1;
  QBasicTimer layoutTimer_;

  // Caches of the document's structure, valid until its next change (ForgetMapping).
  int layoutBlockNumber_ = -2;
  QTextBlock layoutBlock_;
  int cachedBlock_ = -1;
  QString cachedText_;
  lookup::LineMap map_;

  bool hideSelection_ = false;
  QPalette shownSelection_;
};

} // namespace framework::qt
