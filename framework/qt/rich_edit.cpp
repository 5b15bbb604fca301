// The table view over QPlainTextEdit: the Big5 mirror of the widget's text, the position map
// between the two, and the view lines taken from the widget's own layout.
#include "framework/qt/rich_edit.h"

#include "lookup/big5.h"
#include "lookup/table_file.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace framework::qt {

using lookup::Position;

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

// The text as it is. QString::fromStdU16String takes a leading U+FEFF for a byte order mark and
// drops it, and a leading U+FFFE for a swapped one, swapping every unit: the widget's text would
// then differ from the model's.
QString AsQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
} // namespace

// The widget's line breaks, for the model.
class TRichEdit::WidgetLayout : public lookup::LineLayout {
public:
  explicit WidgetLayout(TRichEdit& edit) : edit_(edit) {}
  std::vector<Position> WrapPoints(Position line, std::string_view text) override {
    return edit_.WrapPoints(line, text);
  }

private:
  TRichEdit& edit_;
};

TRichEdit::TRichEdit(QWidget* parent)
    : QPlainTextEdit(parent), layout_(std::make_unique<WidgetLayout>(*this)) {
  model_.SetLayout(layout_.get());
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
  const std::u16string text = lookup::NormalizeLineBreaks(d.caption);
  Replace(AsQString(text), lookup::big5::Encode(text));
}

// --- settings ---

void TRichEdit::SetWordWrap(bool on) {
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  layoutStale_ = true;
  ResumeLayout();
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

void TRichEdit::Replace(const QString& text, std::string big5) {
  TextReplaced(); // the new text starts with the caret at the top
  replacing_ = true;
  setPlainText(text);
  replacing_ = false;
  model_.Assign(std::move(big5));
  ForgetMapping();
  dirty_ = false;
  if (document()->blockCount() != model_.TableLineCount()) {
    // The widget split the text otherwise than the model: take the widget's word for it.
    dirty_ = true;
    dirtyFirst_ = dirtyTail_ = 0;
  }
  ResumeLayout();
}

void TRichEdit::SetText(std::string_view big5) {
  const std::u16string text = lookup::NormalizeLineBreaks(lookup::big5::Decode(big5));
  Replace(AsQString(text), lookup::big5::Encode(text));
}

void TRichEdit::LoadFromFile(const std::string& path) {
  lookup::TableText table = lookup::LoadTableFile(path);
  Replace(AsQString(table.text), std::move(table.big5));
}

void TRichEdit::OnContentsChange(int position, int, int charsAdded) {
  if (replacing_)
    return;
  BreakLineSeparators(position, charsAdded);
  ForgetMapping();
  // Blocks before the one holding `position` are untouched, and so are those after the one
  // holding the end of what was added; both stay untouched whatever else changes, so a
  // series of edits needs only the widest such range.
  const QTextDocument* doc = document();
  const int last = doc->characterCount() - 1;
  const int first = doc->findBlock(std::clamp(position, 0, last)).blockNumber();
  const int end = doc->findBlock(std::clamp(position + charsAdded, 0, last)).blockNumber();
  const int tail = doc->blockCount() - 1 - end;
  if (!dirty_) {
    dirty_ = true;
    dirtyFirst_ = first;
    dirtyTail_ = tail;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, first);
    dirtyTail_ = std::min(dirtyTail_, tail);
  }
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

void TRichEdit::Sync() {
  dirty_ = false;
  const QTextDocument* doc = document();
  const int blocks = doc->blockCount();
  const Position lines = model_.TableLineCount();
  int first = dirtyFirst_;
  int tail = dirtyTail_;
  if (first < 0 || tail < 0 || first + tail >= blocks || first + tail >= lines)
    first = tail = 0;

  std::u16string text;
  const int end = blocks - tail;
  QTextBlock block = doc->findBlockByNumber(first);
  for (int i = first; i < end && block.isValid(); ++i, block = block.next()) {
    if (i > first)
      text += u"\r\n";
    text += block.text().toStdU16String();
  }
  std::string big5 = lookup::big5::Encode(text);
  if (first == 0 && tail == 0)
    model_.Assign(std::move(big5));
  else
    model_.ReplaceLines(first, lines - tail - first, big5);
}

lookup::TextModel& TRichEdit::Model() {
  DeliverPendingResize();
  if (layoutStale_) {
    layoutStale_ = false;
    model_.InvalidateLayout();
  }
  if (dirty_)
    Sync();
  return model_;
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

void TRichEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (viewport()->width() != layoutWidth_) {
    layoutWidth_ = viewport()->width();
    layoutStale_ = true; // applied by the next lookup or slice, never in the middle of one
    ResumeLayout();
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
    layoutStale_ = true;
    ResumeLayout();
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
  if (layoutStale_) {
    layoutStale_ = false;
    model_.InvalidateLayout();
  }
  do {
    // The model's lines before the first edited block are the document's; past them the model
    // must take the edits in first.
    if (dirty_ && model_.FirstLineNotLaidOut() >= dirtyFirst_)
      Sync();
    if (!model_.LayOutNextLine()) {
      layoutTimer_.stop();
      return;
    }
  } while (clock.nsecsElapsed() < kLayoutSliceNs);
}

std::vector<Position> TRichEdit::WrapPoints(Position line, std::string_view big5) {
  // The model lays lines out in order: the next block is a step away, where finding it by its
  // number walks the document's block tree.
  const QTextBlock block = line == layoutBlockNumber_ + 1 && layoutBlock_.isValid()
                               ? layoutBlock_.next()
                               : document()->findBlockByNumber(static_cast<int>(line));
  layoutBlock_ = block;
  layoutBlockNumber_ = static_cast<int>(line);
  if (!block.isValid())
    return {};
  // The plain text layout lays a block out lazily; asking for its bounds makes it do so, at
  // the width it was given for the viewport.
  document()->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() < 2)
    return {};
  std::vector<std::int64_t> starts;
  for (int i = 1; i < layout->lineCount(); ++i)
    starts.push_back(layout->lineAt(i).textStart());
  const QString text = block.text();
  return lookup::WrapPointsOf(View(text), big5, starts);
}

// --- positions ---

void TRichEdit::ForgetMapping() {
  cachedBlock_ = -1;
  cachedText_.clear();
  map_.Forget();
  layoutBlockNumber_ = -2;
  layoutBlock_ = QTextBlock();
}

std::u16string_view TRichEdit::BlockText(int block) {
  if (block != cachedBlock_) {
    cachedText_ = document()->findBlockByNumber(block).text();
    cachedBlock_ = block;
  }
  return View(cachedText_);
}

int TRichEdit::DocumentPosition(Position pos) {
  lookup::TextModel& model = Model();
  pos = std::clamp<Position>(pos, 0, model.Length());
  const Position line = model.TableLineFromPosition(pos);
  const Position offset = std::min(pos, model.TableLineEnd(line)) - model.TableLineStart(line);
  const int block = static_cast<int>(line);
  const lookup::LinePoint p = map_.ToU16(block, BlockText(block), model.TableLineText(line), offset);
  return document()->findBlockByNumber(block).position() + static_cast<int>(p.u16);
}

Position TRichEdit::Big5Position(int documentPosition) {
  lookup::TextModel& model = Model();
  const QTextDocument* doc = document();
  const QTextBlock block =
      doc->findBlock(std::clamp(documentPosition, 0, doc->characterCount() - 1));
  const int number = block.blockNumber();
  const lookup::LinePoint p = map_.ToBig5(number, BlockText(number), model.TableLineText(number),
                                          documentPosition - block.position());
  return model.TableLineStart(number) + p.big5;
}

Position TRichEdit::WidgetSelStart() { return Big5Position(textCursor().selectionStart()); }

Position TRichEdit::WidgetSelEnd() { return Big5Position(textCursor().selectionEnd()); }

void TRichEdit::ShowSelection(Position start, Position end, bool scroll) {
  const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
  const int documentEnd = DocumentPosition(end);
  QTextCursor cursor = textCursor();
  cursor.setPosition(DocumentPosition(start));
  cursor.setPosition(documentEnd, QTextCursor::KeepAnchor);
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
