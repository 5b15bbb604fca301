// Helpers for the window's tests.
#include "window_support.h"

#include "framework/qt/application.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace windowtest {

// Creates the form while the process's current directory is `dir`, then changes back. A failed
// change is only recorded as a test failure, and the form is still created in whatever directory
// was current.
std::unique_ptr<TForm1> CreateIn(const std::string& dir) {
  const QString previous = QDir::currentPath();
  if (!QDir::setCurrent(QString::fromStdString(dir)))
    ADD_FAILURE() << "cannot enter " << dir;
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  // Runs whether or not entering `dir` succeeded, so the current directory is unchanged for the
  // code that follows.
  QDir::setCurrent(previous);
  return std::unique_ptr<TForm1>(form);
}

Window CreateWithTable(const std::string& tableBig5) {
  Window w{std::make_unique<testsupport::ScratchDir>(), nullptr, {}};
  // The table is written before the window is made, so it is already in the folder when the form
  // is created there.
  w.dir->Write("phonetic.txt", tableBig5);
  w.form = CreateIn(w.dir->path());
  // `ui` starts empty and is filled only here, because Form1Widgets reads the form, which exists
  // only after CreateIn.
  w.ui = Form1Widgets(*w.form);
  return w;
}

Window CreateWithoutTable() {
  Window w{std::make_unique<testsupport::ScratchDir>(), nullptr, {}};
  w.form = CreateIn(w.dir->path());
  w.ui = Form1Widgets(*w.form);
  return w;
}

bool WindowSystemPlacesWindows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WaitForActive(QWidget* window) {
  if (WindowSystemPlacesWindows())
    return QTest::qWaitForWindowActive(window);
  // On Wayland only the compositor activates a window, and a headless one without a seat never
  // does: once the window is on the screen, it is made the active one here, as a compositor
  // would on showing it.
  if (!QTest::qWaitForWindowExposed(window))
    return false;
  // Stands in for the compositor. The result is read back rather than assumed, so a refusal still
  // reports false.
  QApplication::setActiveWindow(window);
  return window->isActiveWindow();
}

void ShowAndActivate(TForm1& form) {
  QWidget& window = form.Window();
  window.show();
  // This is only a request, which Wayland may ignore, so EXPECT_TRUE on WaitForActive decides
  // whether the window became active.
  window.activateWindow();
  EXPECT_TRUE(WaitForActive(&window));
}

QStringList ListLines(TForm1& form) {
  const Form1Widgets ui(form);
  QStringList lines;
  for (int i = 0; i < ui.ListBox1->count(); ++i)
    lines << ui.ListBox1->item(i)->text();
  return lines;
}

void Commit(QWidget* widget, const QString& text) {
  // Carries a commit string and no preedit, so the widget receives finished text in one
  // synchronous event.
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}

void Paste(QWidget& widget, const QString& text) {
  widget.setFocus();
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(&widget, Qt::Key_V, Qt::ControlModifier);
}

void SendKeyText(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers,
                 const QString& text) {
  // Sends a single key press and no release.
  QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &event);
}

std::vector<testsupport::WidgetParagraph> WidgetParagraphs(TForm1& form) {
  QTextDocument* doc = Form1Widgets(form).RichEdit1->document();
  std::vector<testsupport::WidgetParagraph> paragraphs;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    // Called only for its effect, as in ShownLines: it makes the block's layout hold its lines
    // before lineCount is read.
    doc->documentLayout()->blockBoundingRect(block);
    // `position` is the block's offset in the document, while each line start is relative to the
    // block's text. For a block at 10 that breaks after 24 characters, that gives position 10 and
    // starts {0, 24}.
    testsupport::WidgetParagraph p{block.text().toStdU16String(), block.position(), {}};
    for (int i = 0; i < block.layout()->lineCount(); ++i)
      p.lineStarts.push_back(block.layout()->lineAt(i).textStart());
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

QStringList ClickLookup(TForm1& form, const QString& query) {
  const Form1Widgets ui(form);
  ui.Edit1->setText(query);
  QTest::mouseClick(ui.Button1, Qt::LeftButton);
  return ListLines(form);
}

BoxCatcher::BoxCatcher() {
  // Polls every 5 ms. The timer is a member, so polling stops when the catcher is destroyed.
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

void BoxCatcher::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible())
    return;
  Box seen;
  seen.text = box->text();
  seen.title = box->windowTitle();
  seen.icon = box->icon();
  for (QAbstractButton* b : box->buttons())
    seen.buttons << b->text();
  seen.modality = box->windowModality();
  seen.hasParent = box->parent() != nullptr;
  // Counts every visible top-level widget except the box itself.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != box && w->isVisible())
      ++seen.visibleWindows;
  boxes_.push_back(seen);
  // Boxes without an OK button are closed by rejecting them.
  if (QAbstractButton* ok = box->button(QMessageBox::Ok))
    ok->click();
  else
    box->reject();
}

std::vector<ShownLine> ShownLines(TForm1& form) {
  std::vector<ShownLine> lines;
  QTextDocument* doc = Form1Widgets(form).RichEdit1->document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    doc->documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      // Each line's text is the slice of its block's text. A line with start 24 and length 7 takes
      // characters 24 to 30.
      lines.push_back({block.blockNumber(), line.textStart(),
                       block.text().mid(line.textStart(), line.textLength())});
    }
  }
  return lines;
}

} // namespace windowtest
