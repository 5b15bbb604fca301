// The window's driver for the keyboard cases both windows run (support/keyboard_cases.h): each
// key pressed in the window as the window system sends it (QTest's key events on the window,
// through the application's shortcut map and focus handling), what the window and its
// controls show read back from the widgets.
#include "window_support.h"

#include "support/keyboard_cases.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <climits>

using namespace windowtest;
using testsupport::Control;
using testsupport::Key;

namespace {

// Maps a test Control to the window's widget. Each of the four enumerators returns from the
// switch, so the nullptr after it is reached only for a value outside them.
QWidget* WidgetOf(const Window& w, Control c) {
  switch (c) {
  case Control::Button:
    return w->Button1;
  case Control::Field:
    return w->Edit1;
  case Control::View:
    return w->RichEdit1;
  case Control::List:
    return w->ListBox1;
  }
  return nullptr;
}

// Returns the focused widget's object name, or "nothing" when no widget has focus, so the result
// compares directly with testsupport::NameOf in the assertions.
std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName().toStdString() : "nothing";
}

// A key pressed and released in the window, as the window system delivers it.
void Press(const Window& w, Key key) {
  // Keys go to the top-level QWindow rather than to a widget. Qt then routes them through its
  // shortcut map and focus handling before any control sees them, so the application's own key
  // handling is exercised.
  QWindow* window = w.ui.window->windowHandle();
  const auto click = [window](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(window, k, m);
  };
  switch (key) {
  case Key::Tab:
    return click(Qt::Key_Tab);
  case Key::ShiftTab:
    // Qt reports Shift+Tab as Key_Backtab carrying the Shift modifier, so that pair is what moves
    // the focus backwards.
    return click(Qt::Key_Backtab, Qt::ShiftModifier);
  case Key::Escape:
    return click(Qt::Key_Escape);
  case Key::Enter:
    return click(Qt::Key_Return);
  case Key::Space:
    return click(Qt::Key_Space);
  case Key::AltF4:
    return click(Qt::Key_F4, Qt::AltModifier);
  case Key::CtrlZ:
    return click(Qt::Key_Z, Qt::ControlModifier);
  case Key::CtrlY:
    return click(Qt::Key_Y, Qt::ControlModifier);
  case Key::CtrlShiftZ:
    return click(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  case Key::Up:
    return click(Qt::Key_Up);
  case Key::Down:
    return click(Qt::Key_Down);
  case Key::Home:
    return click(Qt::Key_Home);
  case Key::End:
    return click(Qt::Key_End);
  case Key::CtrlC:
    return click(Qt::Key_C, Qt::ControlModifier);
  case Key::ShiftF10:
    return click(Qt::Key_F10, Qt::ShiftModifier);
  case Key::Menu:
    return click(Qt::Key_Menu);
  }
}

// Sends one key click per char of the C string, stopping at its terminating zero; the tests type
// only "x".
void TypeText(const Window& w, const char* text) {
  for (; *text; ++text)
    QTest::keyClick(w.ui.window->windowHandle(), *text);
}

// Gives -1 when nothing is selected, otherwise the row of the first selected item, matching the
// -1-means-none convention of the list cases.
int SelectedRow(const framework::qt::TListBox& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.first());
}

// Whether the view paints its selection: the highlight colour inside the selected text's
// first character.
bool SelectionPainted(framework::qt::TRichEdit& view) {
  // Places a cursor at the selection's start so that cursorRect gives the rectangle of the first
  // selected character's left edge.
  QTextCursor start = view.textCursor();
  start.setPosition(view.textCursor().selectionStart());
  const QRect at = view.cursorRect(start);
  const QImage image = view.viewport()->grab().toImage();
  const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
  // Samples a strip seven pixels wide just right of the caret, inside the rectangle's top and
  // bottom edges. It skips points outside the grabbed image and counts only an exact match with
  // the active Highlight colour.
  for (int x = at.left() + 1; x < at.left() + 8; ++x)
    for (int y = at.top() + 1; y < at.bottom(); ++y)
      if (image.rect().contains(x, y) && image.pixelColor(x, y) == highlight)
        return true;
  return false;
}

// After a lookup of 八: the view's selection is its last occurrence.
Window AfterLookup() {
  // After this lookup the list holds two lines and the view has a two-character selection. The
  // focus and view-focus tests assert both before pressing anything.
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  ClickLookup(*w.form, "八");
  return w;
}

} // namespace

// Each case uses a fresh window and sets the field to 媽. A key that starts a lookup therefore
// shrinks the list from two lines to one, while the view's text and the field must stay exactly as
// they were.
TEST(WindowKeyboard, FocusLookupsAndEscAsTheDesignSays) {
  for (const testsupport::FocusKeyCase& c : testsupport::kFocusKeyCases) {
    SCOPED_TRACE(c.name);
    Window w = AfterLookup();
    ASSERT_EQ(ListLines(*w.form).size(), 2);
    w->Edit1->setText("媽");
    WidgetOf(w, c.focus)->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(FocusName(), testsupport::NameOf(c.focus));
    Press(w, c.key);
    EXPECT_TRUE(w->window->isVisible()) << "the key closed the window";
    EXPECT_EQ(FocusName(), testsupport::NameOf(c.focusAfter));
    EXPECT_EQ(ListLines(*w.form).size(), c.looksUp ? 1 : 2);
    EXPECT_EQ(w->RichEdit1->Text(), TableBig5());
    EXPECT_EQ(w->Edit1->text(), "媽");
  }
}

// Parameterized over testsupport::kCloseKeyFocus, so Alt+F4 is tried with the focus on each listed
// control.
class WindowKeyboardClose : public testing::TestWithParam<Control> {};

TEST_P(WindowKeyboardClose, AltF4ClosesTheWindow) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  WidgetOf(w, GetParam())->setFocus(Qt::OtherFocusReason);
  Press(w, Key::AltF4);
  EXPECT_FALSE(w->window->isVisible());
}

// The name generator labels each instance with the control's name, so a failure shows which focus
// Alt+F4 was pressed from.
INSTANTIATE_TEST_SUITE_P(EachControl, WindowKeyboardClose,
                         testing::ValuesIn(testsupport::kCloseKeyFocus),
                         [](const testing::TestParamInfo<Control>& info) {
                           return std::string(testsupport::NameOf(info.param));
                         });

TEST(WindowKeyboard, TheFocusComingIntoTheViewKeepsAndShowsItsSelection) {
  for (const testsupport::ViewFocusCase& c : testsupport::kViewFocusCases) {
    SCOPED_TRACE(c.name);
    Window w = AfterLookup();
    framework::qt::TRichEdit& view = *w->RichEdit1;
    const lookup::Position start = view.SelStart(), length = view.SelLength();
    ASSERT_EQ(length, 2);
    WidgetOf(w, c.from)->setFocus(Qt::OtherFocusReason);
    // With the focus moved elsewhere, the view must keep its selection but must not paint the
    // highlight.
    EXPECT_FALSE(SelectionPainted(view)) << "shown while the view lacks the focus";
    Press(w, c.key);
    ASSERT_EQ(FocusName(), "RichEdit1");
    EXPECT_EQ(view.SelStart(), start);
    EXPECT_EQ(view.SelLength(), length);
    EXPECT_TRUE(SelectionPainted(view));
    TypeText(w, "x");
    std::string expected = TableBig5();
    // Typing "x" must replace exactly the two units at SelStart in the Big5 text, proving the kept
    // selection is the one still acted on.
    expected.replace(static_cast<std::size_t>(start), 2, "x");
    EXPECT_EQ(view.Text(), expected);
  }
}

namespace {
// The key as a key sequence, for the redo keys.
QKeySequence SequenceOf(Key key) {
  // Only Key::CtrlY is told apart; any other key yields Ctrl+Shift+Z, since the function is called
  // only with the two redo keys.
  return key == Key::CtrlY ? QKeySequence(Qt::CTRL | Qt::Key_Y)
                           : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}
} // namespace

TEST(WindowKeyboard, UndoAndRedoInTheView) {
  // Redo is bound on every desktop, to one of the keys at least.
  const QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
  // The platform's Redo bindings decide which key redoes. Each case expects the typed text back
  // only when its key is among them, and otherwise expects the table left unchanged.
  EXPECT_TRUE(redo.contains(SequenceOf(Key::CtrlY)) || redo.contains(SequenceOf(Key::CtrlShiftZ)));
  for (const testsupport::RedoCase& c : testsupport::kRedoCases) {
    SCOPED_TRACE(c.name);
    const bool redoes = redo.contains(SequenceOf(c.redo));
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    framework::qt::TRichEdit& view = *w->RichEdit1;
    view.setFocus(Qt::TabFocusReason);
    QTextCursor cursor = view.textCursor();
    // A block's length counts its separator, so length minus one puts the cursor at the end of the
    // first line. That matches inserting at the Big5 byte length of kTableLines[0].
    cursor.setPosition(view.document()->firstBlock().length() - 1);
    view.setTextCursor(cursor);
    TypeText(w, "x");
    std::string typed = TableBig5();
    typed.insert(testsupport::B5(kTableLines[0]).size(), "x");
    ASSERT_EQ(view.Text(), typed);
    Press(w, Key::CtrlZ);
    EXPECT_EQ(view.Text(), TableBig5());
    Press(w, c.redo);
    EXPECT_EQ(view.Text(), redoes ? typed : TableBig5());
  }
}

TEST(WindowKeyboard, TheListByKeys) {
  for (const testsupport::ListKeyCase& c : testsupport::kListKeyCases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    const QStringList lines = ClickLookup(*w.form, QString::fromUtf8(c.query));
    framework::qt::TListBox& list = *w->ListBox1;
    w->RichEdit1->setFocus(Qt::OtherFocusReason);
    Press(w, Key::Tab);
    ASSERT_EQ(FocusName(), "ListBox1");
    // Moving the focus into the list by Tab must not select a line by itself. A selection exists
    // only if the case sets selectedBefore.
    ASSERT_EQ(SelectedRow(list), -1) << "the focus alone selected a line";
    if (c.selectedBefore >= 0)
      list.setCurrentRow(c.selectedBefore);
    Press(w, c.key);
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);
    // The clipboard is seeded so that a Ctrl+C with no selected line can be seen leaving it
    // unchanged.
    QGuiApplication::clipboard()->setText("before");
    Press(w, Key::CtrlC);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              c.selectedAfter >= 0 ? lines[c.selectedAfter] : "before");
    EXPECT_EQ(ListLines(*w.form), lines);
  }
}

TEST(WindowKeyboard, LongPastesArriveAsTheDesignKeepsThem) {
  for (const testsupport::PasteCase& c : testsupport::PasteCases()) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    QWidget* into = WidgetOf(w, c.into);
    into->setFocus(Qt::OtherFocusReason);
    // The field is cleared and the view's cursor moved to the end, so the paste replaces nothing
    // and its kept part can be compared by itself.
    if (c.into == Control::Field)
      w->Edit1->clear();
    else
      w->RichEdit1->moveCursor(QTextCursor::End);
    const QString before = w->RichEdit1->toPlainText();
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(c.text));
    QTest::keyClick(w->window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    // The comparison sits inside EXPECT_TRUE so that a failure prints only the lengths, not the
    // long pasted strings.
    if (c.into == Control::Field)
      EXPECT_TRUE(w->Edit1->text() == QString::fromStdU16String(c.kept))
          << w->Edit1->text().size() << " characters of " << c.kept.size();
    else
      EXPECT_TRUE(w->RichEdit1->toPlainText() == before + QString::fromStdU16String(c.kept))
          << w->RichEdit1->toPlainText().size() - before.size() << " characters added of "
          << c.kept.size();
  }
}
