// Lookups through the real window: the result lines in the list (the cases both windows run,
// support/window_cases.h), the occurrence left selected, repeated lookups, text typed into the
// view, and rows that are the view's wrapped lines.
#include "window_support.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The row and column the view shows for the first occurrence of `ch` in table line `block`,
// read from the widget's own layout; the column counts Big5 bytes, two per character.
struct Place {
  int row = 0;
  int column = 0;
};
Place ShownPlace(TForm1& form, int block, QChar ch) {
  const std::vector<ShownLine> lines = ShownLines(form);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].block != block)
      continue;
    const qsizetype at = lines[i].text.indexOf(ch);
    if (at < 0)
      continue;
    const std::string before = lookup::big5::Encode(lines[i].text.left(at).toStdU16String());
    return {static_cast<int>(i) + 1, static_cast<int>(before.size()) + 1};
  }
  return {};
}

QString Line(int row, int column, const QString& reading) {
  return QString::fromStdU16String(testsupport::Line(row, column, reading.toStdU16String()));
}

} // namespace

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

TEST(WindowLookup, ClickListsTheOccurrencesAndLeavesTheLastSelected) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  for (const testsupport::LookupCase& c : testsupport::LookupCases()) {
    SCOPED_TRACE(c.query);
    QStringList expected;
    for (const testsupport::Found& f : c.lines)
      expected << Line(f.row, f.column, QString::fromUtf8(f.reading));
    EXPECT_EQ(ClickLookup(*w.form, QString::fromUtf8(c.query)).mid(0, 3), expected);
  }

  ClickLookup(*w.form, "八");
  // The second 八: the first line (11 bytes) and its CR LF, then 7 bytes into the second.
  EXPECT_EQ(w->RichEdit1->SelStart(), 20);
  EXPECT_EQ(w->RichEdit1->SelLength(), 2);
  const QTextCursor cursor = w->RichEdit1->textCursor();
  EXPECT_EQ(cursor.selectedText(), "八");
  EXPECT_EQ(cursor.block().blockNumber(), 1);
  EXPECT_EQ(cursor.position(), cursor.selectionEnd()); // the caret at the end
  // Looking up never moves the focus.
  EXPECT_TRUE(w->Button1->hasFocus());

  ClickLookup(*w.form, "鳥");
  EXPECT_EQ(w->RichEdit1->textCursor().position(), 0);
  EXPECT_FALSE(w->RichEdit1->textCursor().hasSelection());
}

TEST(WindowLookup, RepeatedLookupReplacesTheListAlsoAfterTheSelectionMoved) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const QStringList first = ClickLookup(*w.form, "八");
  ASSERT_EQ(first.size(), 2);
  QTest::mouseClick(w->RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
  QTextCursor cursor = w->RichEdit1->textCursor();
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  w->RichEdit1->setTextCursor(cursor);
  EXPECT_EQ(ClickLookup(*w.form, "八"), first);
  EXPECT_EQ(ClickLookup(*w.form, "八"), first);
}

TEST(WindowLookup, TextTypedIntoTheViewIsFoundByTheNextLookup) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  const Place last = ShownPlace(*w.form, 5, u'龍');
  ASSERT_EQ(ClickLookup(*w.form, "龍").size(), 2);

  // A new line at the end, and a character typed inside the first line.
  w->RichEdit1->setFocus(Qt::MouseFocusReason);
  w->RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClick(w->RichEdit1, Qt::Key_Return);
  Commit(w->RichEdit1, "ㄌㄨㄥˇ=龍");
  QTextCursor cursor(w->RichEdit1->document()->firstBlock());
  cursor.setPosition(3); // after "ㄅㄚ="
  w->RichEdit1->setTextCursor(cursor);
  Commit(w->RichEdit1, "龍");

  const QStringList lines = ClickLookup(*w.form, "龍");
  const QStringList expected = {Line(1, 6, "ㄅㄚ"), Line(wrapped.row, wrapped.column, "ㄧˋ"),
                                Line(last.row, last.column, "ㄌㄨㄥˊ"),
                                Line(last.row + 1, 10, "ㄌㄨㄥˇ")};
  EXPECT_EQ(lines, expected);
  // The view's text, not the file's, is what was searched: 八 moved two bytes on in line 1.
  EXPECT_EQ(ClickLookup(*w.form, "八").value(0), Line(1, 8, "ㄅㄚ"));

  // Removing the line breaks joins the lines; the rows follow.
  QTextCursor join(w->RichEdit1->document()->firstBlock());
  join.movePosition(QTextCursor::EndOfBlock);
  join.deleteChar(); // line 1 and line 2 are one line now
  EXPECT_EQ(ClickLookup(*w.form, "媽"), QStringList{Line(2, 6, "ㄇㄚ")});
}

TEST(WindowLookup, ALongTableLineWrapsAndTheRowIsTheViewLineShown) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const std::vector<ShownLine> shown = ShownLines(*w.form);
  ASSERT_GT(shown.size(), kTableLineCount) << "the long line does not wrap";
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  ASSERT_GT(wrapped.row, 5) << "龍 is not on a wrapped remainder";
  const Place last = ShownPlace(*w.form, 5, u'龍');

  const QStringList lines = ClickLookup(*w.form, "龍");
  // The reading is the table line's, though the view line holds no "=".
  EXPECT_EQ(lines, QStringList({Line(wrapped.row, wrapped.column, "ㄧˋ"),
                                Line(last.row, last.column, "ㄌㄨㄥˊ")}));
  // The line query agrees with the view about where that view line starts.
  lookup::Position tableLineStart = 0;
  for (int i = 0; i < 4; ++i)
    tableLineStart += testsupport::B5(kTableLines[i]).size() + 2;
  const ShownLine& line = shown[wrapped.row - 1];
  const QString block = w->RichEdit1->document()->findBlockByNumber(4).text();
  EXPECT_EQ(w->RichEdit1->Perform(framework::EM_LINEINDEX, wrapped.row - 1, 0),
            tableLineStart +
                static_cast<lookup::Position>(
                    lookup::big5::Encode(block.left(line.start).toStdU16String()).size()));

  // A narrower view wraps sooner; the rows follow the new layout.
  w->RichEdit1->resize(w->RichEdit1->width() - 120, w->RichEdit1->height());
  QTest::qWait(10);
  const Place narrow = ShownPlace(*w.form, 4, u'龍');
  EXPECT_GT(narrow.row, wrapped.row);
  EXPECT_EQ(ClickLookup(*w.form, "龍").value(0), Line(narrow.row, narrow.column, "ㄧˋ"));
}

TEST(WindowLookup, HiddenWindowLaysOutAtItsRealWidth) {
  Window w = CreateWithTable();
  // Never shown yet: the lookup itself must lay the view out as it will show.
  const QStringList hidden = ClickLookup(*w.form, "龍");
  ShowAndActivate(*w.form);
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  ASSERT_GT(wrapped.row, 5);
  EXPECT_EQ(hidden.value(0), Line(wrapped.row, wrapped.column, "ㄧˋ"));
  EXPECT_EQ(ClickLookup(*w.form, "龍"), hidden);
}

TEST(WindowLookup, LastOccurrenceIsScrolledIntoView) {
  std::string table = TableBig5();
  for (int i = 0; i < 300; ++i)
    table += "\r\n" + testsupport::B5("ㄆㄚ=爬");
  table += "\r\n" + testsupport::B5("ㄋㄧㄠˇ=鳥");
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  ASSERT_EQ(w->RichEdit1->verticalScrollBar()->value(), 0);
  ASSERT_EQ(ClickLookup(*w.form, "鳥").size(), 1);
  EXPECT_GT(w->RichEdit1->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(w->RichEdit1->viewport()->rect().contains(w->RichEdit1->cursorRect()));
}
