// Copying results: the list's context menu (the line under the pointer, every line) and the copy
// key (the selected line), each through the clipboard, leaving the lines and the view alone.
#include "window_support.h"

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

// The context menu as a right click at `at` (viewport coordinates) or the menu key opens it.
enum class Opened { ByMouse, ByKey };
QMenu* OpenMenu(framework::qt::TListBox& list, Opened how, QPoint at) {
  QWidget* viewport = list.viewport();
  if (how == Opened::ByMouse) {
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
  } else {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), list.mapToGlobal(QPoint()));
    QApplication::sendEvent(&list, &event);
  }
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

TEST(WindowListCopy, ContextMenuCopiesTheLineUnderThePointerOrEveryLine) {
  enum { kLine, kAllLines };
  struct Case {
    const char* name;
    Opened how;
    int selectedBefore; // -1: none
    int under;          // the line under the pointer; -1: below the last line
    int entry;          // the entry chosen
    bool lineEnabled;
    int selectedAfter; // -1: none
    int copied; // the line copied; -1: all
  } cases[] = {
      {"複製 on line 2", Opened::ByMouse, -1, 1, kLine, true, 1, 1},
      {"複製 on line 3, line 1 selected", Opened::ByMouse, 0, 2, kLine, true, 2, 2},
      {"全部複製 on line 1", Opened::ByMouse, -1, 0, kAllLines, true, 0, -1},
      // The click there clears the selection, as a left click does.
      {"全部複製 below the lines", Opened::ByMouse, 1, -1, kAllLines, false, -1, -1},
      {"複製 by the menu key, line 3 selected", Opened::ByKey, 2, -1, kLine, true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines();
    ASSERT_EQ(l.lines.size(), 3);
    framework::qt::TListBox& list = *l.w->ListBox1;
    list.setFocus(Qt::TabFocusReason);
    if (c.selectedBefore >= 0)
      list.setCurrentRow(c.selectedBefore);
    const QPoint at = c.under >= 0 ? list.visualItemRect(list.item(c.under)).center()
                                   : QPoint(10, list.viewport()->height() - 5);

    QMenu* menu = OpenMenu(list, c.how, at);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[kLine]->text(), "複製");
    EXPECT_EQ(entries[kLine]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(entries[kAllLines]->text(), "全部複製");
    EXPECT_EQ(entries[kLine]->isEnabled(), c.lineEnabled);
    EXPECT_TRUE(entries[kAllLines]->isEnabled());
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entries[c.entry]).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              c.copied >= 0 ? l.lines[c.copied] : l.lines.join("\n"));
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);
    ExpectNothingElseChanged(l);
  }
}

// An empty list's menu offers nothing; a disabled entry, clicked, copies nothing.
TEST(WindowListCopy, EmptyListsMenuCopiesNothing) {
  Listed l = LookUpThreeLines();
  l.w->ListBox1->Items->Clear();
  l.lines.clear();
  QMenu* menu = OpenMenu(*l.w->ListBox1, Opened::ByMouse, QPoint(10, 10));
  ASSERT_NE(menu, nullptr);
  for (QAction* entry : menu->actions())
    EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
  menu->close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kUntouched);
  ExpectNothingElseChanged(l);
}

TEST(WindowListCopy, CopyKeyCopiesTheSelectedLine) {
  struct Case {
    const char* name;
    int selected; // -1: none, as right after a lookup
  } cases[] = {
      {"line 2 selected", 1},
      {"line 3 selected", 2},
      {"nothing selected", -1},
  };
  for (const Case& c : cases) {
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
