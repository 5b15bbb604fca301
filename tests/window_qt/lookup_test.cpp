// Lookups through the real window, what only Qt's widget shows: a lookup moves the widget's
// cursor once. The lookups both windows run are in support/window_scenarios.cpp.
#include "window_support.h"

#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace windowtest;

// Moving the widget's cursor lays out and shapes the text around it; a lookup that moved it to
// every occurrence cost ~40 µs a line found. Only the last occurrence needs to be shown.
TEST(WindowLookup, ALookupMovesTheWidgetsCursorOnceWhateverItFinds) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  w->RichEdit1->moveCursor(QTextCursor::End);
  int moves = 0;
  QObject::connect(w->RichEdit1, &QPlainTextEdit::cursorPositionChanged, [&] { ++moves; });
  EXPECT_EQ(ClickLookup(*w.form, "ㄚ").size(), 3);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(w->RichEdit1->textCursor().selectedText(), "ㄚ");
  EXPECT_EQ(w->RichEdit1->textCursor().block().blockNumber(), 2);
}
