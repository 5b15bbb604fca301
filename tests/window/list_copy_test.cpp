// Copying results: the list's context menu (the line under the pointer, every line) and the copy
// key (the selected line), each through the clipboard, leaving the lines and the view alone; the
// cases are shared with the Windows window's tests (support/list_copy_cases.h).
#include "window_support.h"

#include "support/list_copy_cases.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

const QString kUntouched = QStringLiteral("clipboard before");

// The window after a lookup of ㄚ, which lists three lines, with the clipboard holding
// kUntouched.
struct Listed {
  Window w;
  QStringList lines;
  QString table;
  int selStart = 0, selLength = 0;
};
Listed LookUpThreeLines() {
  Listed l{CreateWithTable(), {}, {}, 0, 0};
  ShowAndActivate(*l.w.form);
  l.lines = ClickLookup(*l.w.form, "ㄚ");
  l.table = l.w->RichEdit1->toPlainText();
  l.selStart = l.w->RichEdit1->SelStart();
  l.selLength = l.w->RichEdit1->SelLength();
  QGuiApplication::clipboard()->setText(kUntouched);
  return l;
}

// Copying moved nothing: the same lines, the table view's text and selection as before.
void ExpectNothingElseChanged(const Listed& l) {
  EXPECT_EQ(ListLines(*l.w.form), l.lines);
  EXPECT_EQ(l.w->RichEdit1->toPlainText(), l.table);
  EXPECT_EQ(l.w->RichEdit1->SelStart(), l.selStart);
  EXPECT_EQ(l.w->RichEdit1->SelLength(), l.selLength);
}

int SelectedRow(const framework::qt::TListBox& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.first());
}

// The context menu as a right click at `at` (viewport coordinates) opens it, or a key pressed
// in the window, as the window system sends it.
QMenu* OpenMenu(framework::qt::TListBox& list, testsupport::MenuOpened how, QPoint at) {
  QWidget* viewport = list.viewport();
  if (how == testsupport::MenuOpened::ByMouse) {
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
  } else if (how == testsupport::MenuOpened::ByShiftF10) {
    QTest::keyClick(list.window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
  } else {
    QTest::keyClick(list.window()->windowHandle(), Qt::Key_Menu);
  }
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

// The shared cases (support/list_copy_cases.h) through the list's own menu.
TEST(WindowListCopy, ContextMenuCopiesTheLineUnderThePointerOrEveryLine) {
  for (const testsupport::ListMenuCase& c : testsupport::kListMenuCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines();
    ASSERT_EQ(l.lines.size(), 3);
    framework::qt::TListBox& list = *l.w->ListBox1;
    if (c.emptied) {
      l.w->ListBox1->Items->Clear();
      l.lines.clear();
    }
    list.setFocus(Qt::TabFocusReason);
    if (c.selectedBefore >= 0)
      list.setCurrentRow(c.selectedBefore);
    const QPoint at = c.under >= 0 ? list.visualItemRect(list.item(c.under)).center()
                                   : QPoint(10, list.viewport()->height() - 5);

    QMenu* menu = OpenMenu(list, c.how, at);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    QAction* line = entries[0];
    QAction* all = entries[1];
    EXPECT_EQ(line->text(), "複製");
    EXPECT_EQ(line->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(all->text(), "全部複製");
    EXPECT_EQ(line->isEnabled(), c.lineEnabled);
    EXPECT_EQ(all->isEnabled(), c.allEnabled);
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);

    QAction* chosen = c.chosen == framework::ListCopy::Line ? line : all;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    if (!chosen->isEnabled())
      menu->close(); // a greyed entry, clicked, leaves the menu open
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    const QString expected = c.copied == testsupport::kCopiesAll ? l.lines.join("\n")
                             : c.copied >= 0                     ? l.lines[c.copied]
                                                                 : kUntouched;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);
    ExpectNothingElseChanged(l);
  }
}

TEST(WindowListCopy, CopyKeyCopiesTheSelectedLine) {
  for (const testsupport::CopyKeyCase& c : testsupport::kCopyKeyCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines();
    framework::qt::TListBox& list = *l.w->ListBox1;
    list.setFocus(Qt::TabFocusReason);
    if (c.selected >= 0)
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                        list.visualItemRect(list.item(c.selected)).center());
    ASSERT_EQ(SelectedRow(list), c.selected);
    QTest::keySequence(&list, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              c.selected >= 0 ? l.lines[c.selected] : kUntouched);
    ExpectNothingElseChanged(l);
  }
}
