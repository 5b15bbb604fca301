// The table view over QPlainTextEdit: the primitives of the core's view over the widget, and
// the widget's own layout kept ahead of need.
#include "framework/qt/rich_edit.h"

#include "framework/qt/controls.h"
#include "framework/qt/text.h"

#include "lookup/text_rules.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace framework::qt {

namespace {
// One slice of the background layout. A key waits for the rest of the slice under way; a
// repaint for that and one slice more (the update it asks for is an event of the next pass),
// which with the paint itself stays well within a frame.
constexpr qint64 kLayoutSliceNs = 3'000'000;

// Holds a widget's painting while the selection moves: scrolling it then blits nothing, and
// the one repaint it gets afterwards shows the end state.
class PaintingHeld {
public:
  explicit PaintingHeld(QWidget* w) : w_(w->updatesEnabled() ? w : nullptr) {
    if (w_)
      w_->setUpdatesEnabled(false);
  }
  ~PaintingHeld() {
    if (w_)
      w_->setUpdatesEnabled(true);
  }
  PaintingHeld(const PaintingHeld&) = delete;
  PaintingHeld& operator=(const PaintingHeld&) = delete;

private:
  QWidget* w_;
};
} // namespace

TRichEdit::TRichEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDocumentMargin(2);
  connect(document(), &QTextDocument::contentsChange, this, &TRichEdit::OnContentsChange);
}

TRichEdit::~TRichEdit() {
  // The document goes after this part of the view; its last signals must not reach it.
  disconnect(document(), nullptr, this, nullptr);
}

void TRichEdit::Apply(const ControlDescription& d) {
  setReadOnly(d.readOnly);
  WantReturns = d.wantReturns;
  SetWantTabs(d.wantTabs);
  SetWordWrap(d.wordWrap);
  SetScrollBars(d.scrollBars);
  SetHideSelection(d.hideSelection);
  Replace(lookup::NormalizeLineBreaks(d.caption));
}

// --- settings ---

void TRichEdit::SetWordWrap(bool on) {
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  LinesChanged();
}

void TRichEdit::SetWantTabs(bool on) { setTabChangesFocus(!on); }

void TRichEdit::SetScrollBars(TScrollStyle bars) {
  const bool horizontal = bars == ssHorizontal || bars == ssBoth;
  const bool vertical = bars == ssVertical || bars == ssBoth;
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetHideSelection(bool on) {
  if (on == hideSelection_)
    return;
  hideSelection_ = on;
  if (!on) {
    setPalette(shownSelection_);
    return;
  }
  // The text control paints the selection in the Inactive colours while it lacks the focus;
  // there they are the plain text colours.
  shownSelection_ = palette();
  QPalette hidden = shownSelection_;
  hidden.setBrush(QPalette::Inactive, QPalette::Highlight,
                  hidden.brush(QPalette::Inactive, QPalette::Base));
  hidden.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                  hidden.brush(QPalette::Inactive, QPalette::Text));
  setPalette(hidden);
}

// --- text ---

std::u16string TRichEdit::ReadWidgetText() {
  // Blocks joined by U+2029, which a block never holds: as LF, each index stays a position.
  const QString raw = document()->toRawText();
  // With room to grow: the view keeps this text and takes each edit into it, where moving a
  // large text to a new place at the first edit would cost more than the lookup after it.
  const auto size = static_cast<std::size_t>(raw.size());
  std::u16string text;
  text.reserve(size + size / 32 + 4096);
  text.assign(reinterpret_cast<const char16_t*>(raw.utf16()), size);
  std::replace(text.begin(), text.end(), u'\u2029', u'\n');
  return text;
}

std::u16string TRichEdit::ReadWidgetRange(std::int64_t start, std::int64_t end) {
  // The blocks the range touches, each followed by its break as LF (the last block has none).
  const QTextDocument* doc = document();
  const std::int64_t length = WidgetTextLength();
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, start, length);
  std::u16string range;
  for (QTextBlock block = doc->findBlock(static_cast<int>(start));
       block.isValid() && block.position() < end; block = block.next()) {
    const QString text = block.text();
    std::u16string piece(reinterpret_cast<const char16_t*>(text.utf16()),
                         static_cast<std::size_t>(text.size()));
    if (block.next().isValid())
      piece += u'\n';
    const std::int64_t at = block.position();
    const auto from = static_cast<std::size_t>(std::max<std::int64_t>(start - at, 0));
    const auto to = static_cast<std::size_t>(
        std::min<std::int64_t>(end - at, static_cast<std::int64_t>(piece.size())));
    if (from < to)
      range.append(piece, from, to - from);
  }
  return range;
}

std::int64_t TRichEdit::WidgetTextLength() { return document()->characterCount() - 1; }

bool TRichEdit::WriteWidgetText(const std::u16string& text) {
  replacing_ = true;
  setPlainText(AsQString(text));
  replacing_ = false;
  blockCount_ = document()->blockCount();
  laidOut_ = -1;
  laidOutBlock_ = QTextBlock();
  staleFirst_ = 0;
  staleLast_ = -1;
  ResumeLayout();
  return true;
}

namespace {
// The most blocks the edits between two questions about the lines leave to be laid out again
// at the next one (a paste of that many short lines takes a few milliseconds); past that the
// laid-out mark goes back to the first of them, for the background layout.
constexpr int kBlocksLaidOutAgain = 1024;
} // namespace

void TRichEdit::OnContentsChange(int position, int charsRemoved, int charsAdded) {
  if (replacing_)
    return;
  // The blocks before the one holding `position` keep their layout, and so do those after the
  // last one the edit touched, which the laid-out mark follows; the touched ones are laid out
  // again at the next question about the lines (LayOutEditedBlocks).
  const QTextDocument* doc = document();
  const int last = std::max(doc->characterCount() - 1, 0);
  const int first = doc->findBlock(std::clamp(position, 0, last)).blockNumber();
  const int lastTouched =
      doc->findBlock(std::clamp(position + std::max(charsAdded, 0), 0, last)).blockNumber();
  const int added = doc->blockCount() - blockCount_;
  blockCount_ = doc->blockCount();
  // Blocks of the edits before this one move with what it added after it.
  if (staleFirst_ <= staleLast_) {
    if (staleFirst_ > lastTouched - added)
      staleFirst_ += added;
    if (staleLast_ > lastTouched - added)
      staleLast_ += added;
    staleFirst_ = std::min(staleFirst_, first);
    staleLast_ = std::clamp(std::max(staleLast_, lastTouched), staleFirst_, blockCount_ - 1);
  } else {
    staleFirst_ = first;
    staleLast_ = lastTouched;
  }
  if (laidOut_ >= lastTouched - added)
    laidOut_ += added;
  else
    laidOut_ = std::min(laidOut_, first - 1);
  if (staleLast_ - staleFirst_ >= kBlocksLaidOutAgain) {
    laidOut_ = std::min(laidOut_, staleFirst_ - 1);
    staleFirst_ = 0;
    staleLast_ = -1;
  }
  laidOutBlock_ = QTextBlock();
  WidgetTextChanged(lookup::WidgetEdit{position, charsRemoved, charsAdded});
  // After the notice of the edit, so that the notices come in the order of the edits.
  BreakLineSeparators(position, charsAdded);
  ResumeLayout();
}

void TRichEdit::BreakLineSeparators(int position, int charsAdded) {
  // Only a line separator stays inside a block (the document makes CR, LF and U+2029 block
  // breaks as they come in), yet the layout breaks the line there: the same break for the
  // user, but none for the model, whose table lines are the blocks.
  if (charsAdded <= 0)
    return;
  QTextDocument* doc = document();
  const int end = std::min(position + charsAdded, doc->characterCount() - 1);
  std::vector<int> separators;
  for (QTextBlock block = doc->findBlock(position); block.isValid() && block.position() < end;
       block = block.next()) {
    const QString text = block.text();
    for (qsizetype i = text.indexOf(QChar::LineSeparator); i >= 0;
         i = text.indexOf(QChar::LineSeparator, i + 1)) {
      const int at = block.position() + static_cast<int>(i);
      if (at >= position && at < end)
        separators.push_back(at);
    }
  }
  if (separators.empty())
    return;
  // One character for one: every position stays, the caret's and the edit's range too. Joined
  // to the edit that brought them, so that one undo takes back both (an edit of one command,
  // such as a plain insertText, cannot be joined: its undo leaves the separators, which come
  // back here as breaks again).
  QTextCursor cursor(doc);
  cursor.joinPreviousEditBlock();
  for (const int at : separators) {
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    cursor.insertBlock();
  }
  cursor.endEditBlock();
}

// --- layout ---

void TRichEdit::DeliverPendingResize() {
  // A widget that has never been shown has not had its resize event, so neither its viewport
  // nor its document layout knows the real width yet. Deliver it now, as showing it would.
  ensurePolished();
  for (QWidget* w : {static_cast<QWidget*>(this), viewport()}) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent))
      continue;
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(w->size(), QSize());
    QCoreApplication::sendEvent(w, &event);
  }
}

void TRichEdit::LinesChanged() {
  laidOut_ = -1;
  laidOutBlock_ = QTextBlock();
  staleFirst_ = 0;
  staleLast_ = -1;
  WidgetLinesChanged();
  ResumeLayout();
}

void TRichEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (viewport()->width() != layoutWidth_) {
    layoutWidth_ = viewport()->width();
    LinesChanged();
  }
}

void TRichEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange && font().hintingPreference() != QFont::PreferNoHinting) {
    // Laying a table out loads every distinct glyph once; unhinted, the Chinese font loads
    // them about seven times faster (the bundled table: 0.1 s in place of 0.7 s), and at this
    // size it shows the same.
    QFont unhinted = font();
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    setFont(unhinted); // comes back here as another font change
  }
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    LinesChanged();
  }
}

void TRichEdit::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  ResumeLayout();
}

void TRichEdit::ResumeLayout() {
  if (!layoutTimer_.isActive())
    layoutTimer_.start(0, this);
}

void TRichEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == layoutTimer_.timerId())
    LayOutSlice();
  else
    QPlainTextEdit::timerEvent(event);
}

void TRichEdit::LayOutSlice() {
  // Until the view is shown its width is not final; a lookup before then lays out what it needs.
  if (!isVisible()) {
    layoutTimer_.stop();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  // The widget's layout first, then the core's questions about its lines, ahead of need.
  do {
    if (!LayOutNextBlock() && !AskAheadOfNeed(64)) {
      layoutTimer_.stop();
      return;
    }
  } while (clock.nsecsElapsed() < kLayoutSliceNs);
}

void TRichEdit::LayOutEditedBlocks() {
  if (staleFirst_ > staleLast_)
    return;
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->findBlockByNumber(staleFirst_);
       block.isValid() && block.blockNumber() <= staleLast_; block = block.next()) {
    // Whatever the block's layout holds may be of its text before the edit.
    block.layout()->clearLayout();
    layout->blockBoundingRect(block);
  }
  staleFirst_ = 0;
  staleLast_ = -1;
}

const QTextLayout* TRichEdit::LaidOut(const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  if (layout && layout->lineCount() == 0)
    document()->documentLayout()->blockBoundingRect(block);
  return layout;
}

bool TRichEdit::LayOutNextBlock() {
  LayOutEditedBlocks();
  // Blocks are laid out in order: the next one is a step away, where finding it by its number
  // walks the document's block tree.
  const QTextBlock next =
      laidOutBlock_.isValid() ? laidOutBlock_.next() : document()->findBlockByNumber(laidOut_ + 1);
  if (!next.isValid())
    return false;
  // The plain text layout lays a block out lazily; asking for its bounds makes it do so, at
  // the width it was given for the viewport, and count the block's lines.
  document()->documentLayout()->blockBoundingRect(next);
  laidOutBlock_ = next;
  ++laidOut_;
  return true;
}

// --- view lines ---

lookup::WidgetLine TRichEdit::WidgetLineOf(std::int64_t pos) {
  DeliverPendingResize();
  LayOutEditedBlocks();
  const QTextDocument* doc = document();
  const QTextBlock block =
      doc->findBlock(static_cast<int>(std::clamp<std::int64_t>(pos, 0, doc->characterCount() - 1)));
  if (laidOut_ + 1 < doc->blockCount()) {
    while (laidOut_ < block.blockNumber() && LayOutNextBlock()) {
    }
  }
  const QTextLayout* layout = LaidOut(block);
  const std::int64_t blockStart = block.position();
  int line = 0;
  while (layout && line + 1 < layout->lineCount() &&
         layout->lineAt(line + 1).textStart() <= pos - blockStart)
    ++line;
  const std::int64_t start = line > 0 ? layout->lineAt(line).textStart() : 0;
  return {block.firstLineNumber() + line, blockStart + start};
}

std::int64_t TRichEdit::WidgetLineStart(std::int64_t line) {
  DeliverPendingResize();
  LayOutEditedBlocks();
  // Every block before the first one whose first line is past `line` laid out: the line
  // numbers up to it are the layout's.
  for (;;) {
    const QTextBlock next = laidOutBlock_.isValid() ? laidOutBlock_.next()
                                                    : document()->findBlockByNumber(laidOut_ + 1);
    if (!next.isValid() || next.firstLineNumber() > line || !LayOutNextBlock())
      break;
  }
  if (line > INT_MAX)
    return -1;
  const QTextBlock block = document()->findBlockByLineNumber(static_cast<int>(line));
  if (!block.isValid())
    return -1;
  const std::int64_t sub = line - block.firstLineNumber();
  const QTextLayout* layout = LaidOut(block);
  if (sub == 0)
    return block.position();
  if (!layout || sub < 0 || sub >= layout->lineCount())
    return -1;
  return block.position() + layout->lineAt(static_cast<int>(sub)).textStart();
}

// --- selection ---

lookup::WidgetRange TRichEdit::ReadWidgetSelection() {
  const QTextCursor cursor = textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

void TRichEdit::ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) {
  const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
  QTextCursor cursor = textCursor();
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  // Setting the cursor scrolls it into view; unless asked to, the view stays where it is.
  PaintingHeld held(viewport());
  setTextCursor(cursor);
  if (scroll) {
    ensureCursorVisible();
  } else {
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
  }
}

// --- keys ---

void TRichEdit::keyPressEvent(QKeyEvent* event) {
  if (IsContextMenuKey(*event)) {
    // The edit menu at the caret, as a right click there opens it (the viewport's coordinates).
    event->accept();
    OpenContextMenuByKeyboard(*viewport(), cursorRect().center());
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !WantReturns) {
    event->ignore();
    return;
  }
  if (event->text().contains(QChar::LineSeparator)) {
    // Text with a line separator in it: typed as one edit block, so that its separators'
    // breaks (BreakLineSeparators) join it and one undo takes back both.
    QTextCursor step(document());
    step.beginEditBlock();
    QPlainTextEdit::keyPressEvent(event);
    step.endEditBlock();
    return;
  }
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    // Shift+Enter would put a line separator inside the block; the view knows one kind of line
    // break only.
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text(), event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

} // namespace framework::qt
