// Focus and keys on Qt: Enter right after the start, the query field's select-all by focus
// reason, and the view's Enter and Tab. The tab order, the focus at start and the keys that
// start a lookup: support/window_scenarios.cpp.
#include "window_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace windowtest;

TEST(WindowKeys, EnterRightAfterStartLooksUpTheEmptyQuery) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  w->ListBox1->Items->Add(u"stale");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The empty query finds nothing; the lookup still cleared the list and left the view at 0.
  EXPECT_TRUE(ListLines(*w.form).isEmpty());
  EXPECT_EQ(w->RichEdit1->SelStart(), 0);
  EXPECT_EQ(w->RichEdit1->SelLength(), 0);
}

TEST(WindowKeys, QueryFieldSelectsAllUnlessFocusedByTheMouse) {
  struct Case {
    const char* name;
    Qt::FocusReason reason; // Qt::MouseFocusReason: by a click
    bool selectsAll;
  } cases[] = {
      {"Tab", Qt::TabFocusReason, true},
      {"Backtab", Qt::BacktabFocusReason, true},
      {"the window becoming active", Qt::ActiveWindowFocusReason, true},
      {"the program", Qt::OtherFocusReason, true},
      {"a mouse click", Qt::MouseFocusReason, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    w->Edit1->setText("八巴叭");
    w->Edit1->deselect();
    w->Button1->setFocus();
    if (c.reason == Qt::MouseFocusReason)
      QTest::mouseClick(w->Edit1, Qt::LeftButton, {}, QPoint(4, w->Edit1->height() / 2));
    else
      w->Edit1->setFocus(c.reason);
    ASSERT_TRUE(w->Edit1->hasFocus());
    EXPECT_EQ(w->Edit1->selectedText(), c.selectsAll ? "八巴叭" : "");
  }
}

TEST(WindowKeys, ViewTakesEnterAsALineBreakAndLetsTabMoveOn) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  w->RichEdit1->setFocus(Qt::TabFocusReason);
  QTextCursor cursor = w->RichEdit1->textCursor();
  cursor.setPosition(2); // inside the first line, after its reading
  w->RichEdit1->setTextCursor(cursor);
  const int blocks = w->RichEdit1->blockCount();
  QTest::keyClick(w->RichEdit1, Qt::Key_Return);
  QTest::keyClick(w->RichEdit1, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(w->RichEdit1->blockCount(), blocks + 2);
  EXPECT_FALSE(w->RichEdit1->toPlainText().contains(QChar::LineSeparator));
  EXPECT_EQ(w->RichEdit1->Text().substr(0, 8), testsupport::B5("ㄅㄚ") + "\r\n\r\n");

  const QString before = w->RichEdit1->toPlainText();
  QTest::keyClick(w->RichEdit1, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w->ListBox1);
  EXPECT_EQ(w->RichEdit1->toPlainText(), before);
}
