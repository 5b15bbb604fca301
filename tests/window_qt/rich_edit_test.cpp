// The table view over its widget: Big5 positions against widget positions, the Big5 mirror
// through every kind of edit, loading, scrolling, and the selection hidden without the focus.
#include "window_support.h"

#include "framework/qt/application.h"
#include "framework/sysutils.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace windowtest;
using lookup::Position;

namespace {
// What the mirror must hold: the widget's whole text, re-encoded from scratch.
std::string Reencoded(const framework::qt::TRichEdit& edit) {
  QString text = edit.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return lookup::big5::Encode(text.toStdU16String());
}
} // namespace

TEST(WindowRichEdit, MapsBig5PositionsToWidgetPositionsAndBack) {
  Window w = CreateWithTable();
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  // é and the emoji are not in code page 950: one "?" each, the emoji two UTF-16 units.
  edit.setPlainText(QString::fromUtf8("aé八😀b\n龍"));
  ASSERT_EQ(edit.Text(), "a?" + testsupport::B5("八") + "?b\r\n" + testsupport::B5("龍"));
  struct ToWidget {
    Position big5;
    int widget;
  } toWidget[] = {{0, 0}, {1, 1}, {2, 2},  {3, 2} /* inside 八 */,
                  {4, 3}, {5, 5}, {6, 6},  {7, 6} /* between CR and LF */,
                  {8, 7}, {9, 7}, {10, 8}, {11, 8},
                  {-1, 0}};
  for (const auto& c : toWidget) {
    SCOPED_TRACE(c.big5);
    EXPECT_EQ(edit.DocumentPosition(c.big5), c.widget);
  }
  struct ToBig5 {
    int widget;
    Position big5;
  } toBig5[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4} /* inside the pair */,
                {5, 5}, {6, 6}, {7, 8}, {8, 10}};
  for (const auto& c : toBig5) {
    SCOPED_TRACE(c.widget);
    EXPECT_EQ(edit.Big5Position(c.widget), c.big5);
  }
  // Backwards after forwards: the cached point must not carry over.
  EXPECT_EQ(edit.DocumentPosition(5), 5);
  EXPECT_EQ(edit.DocumentPosition(2), 2);

  edit.SetSelStart(4);
  edit.SetSelLength(2);
  EXPECT_EQ(edit.textCursor().selectedText(), QString::fromUtf8("😀b"));
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 2);
  edit.SetSelStart(8);
  edit.SetSelLength(100); // clamped at the end of the text
  EXPECT_EQ(edit.textCursor().selectedText(), "龍");
  EXPECT_EQ(edit.SelLength(), 2);
}

TEST(WindowRichEdit, MirrorFollowsEveryKindOfEdit) {
  Window w = CreateWithTable();
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  QTextDocument* doc = edit.document();
  const auto at = [doc](int block, int offset) {
    return doc->findBlockByNumber(block).position() + offset;
  };
  struct Case {
    const char* name;
    std::function<void()> edit;
  } cases[] = {
      {"type inside a line", [&] { QTextCursor(doc).insertText("x"); }},
      {"insert lines in the middle",
       [&] {
         QTextCursor c(doc);
         c.setPosition(at(2, 1));
         c.insertText(QString::fromUtf8("甲\n乙\n丙"));
       }},
      {"delete across three lines",
       [&] {
         QTextCursor c(doc);
         c.setPosition(at(1, 2));
         c.setPosition(at(4, 1), QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"several edits before one lookup",
       [&] {
         QTextCursor c(doc);
         c.movePosition(QTextCursor::End);
         c.insertText(QString::fromUtf8("\n新=新"));
         c.setPosition(0);
         c.insertText("\n");
         c.setPosition(at(3, 0));
         c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"join the last two lines",
       [&] {
         QTextCursor c(doc);
         c.movePosition(QTextCursor::End);
         c.movePosition(QTextCursor::StartOfBlock);
         c.deletePreviousChar();
       }},
      {"undo, then redo",
       [&] {
         doc->undo();
         doc->redo();
         doc->undo();
       }},
      {"characters the code page lacks",
       [&] { QTextCursor(doc).insertText(QString::fromUtf8("é😀\n")); }},
      {"paste over everything",
       [&] {
         edit.selectAll();
         edit.insertPlainText("a\r\nb\rc");
       }},
      {"delete everything",
       [&] {
         edit.selectAll();
         edit.textCursor().removeSelectedText();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit();
    EXPECT_EQ(edit.Text(), Reencoded(edit));
    EXPECT_EQ(edit.GetTextLen(), static_cast<Position>(Reencoded(edit).size()));
  }
}

TEST(WindowRichEdit, MirrorSurvivesManyRandomEdits) {
  Window w = CreateWithTable();
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  QTextDocument* doc = edit.document();
  std::mt19937 random(7);
  const QStringList pieces = {"a", "八", "\n", "ㄅㄚ=", "😀", "é", "龍\n\n", ""};
  for (int i = 0; i < 400; ++i) {
    const int size = doc->characterCount() - 1;
    QTextCursor c(doc);
    if (random() % 10 == 0) {
      doc->undo();
    } else {
      c.setPosition(static_cast<int>(random() % (size + 1)));
      c.setPosition(std::min(size, c.position() + static_cast<int>(random() % 12)),
                    QTextCursor::KeepAnchor);
      c.insertText(pieces[static_cast<int>(random() % pieces.size())]);
    }
    // Edits pile up between lookups.
    if (i % 7 == 6) {
      SCOPED_TRACE(i);
      ASSERT_EQ(edit.Text(), Reencoded(edit));
      ASSERT_EQ(edit.ViewLineStart(0), 0);
    }
  }
}

TEST(WindowRichEdit, LoadsEveryLineBreakAsOneAndFailsWithoutChangingTheText) {
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"CR LF", "a\r\nb\r\nc"}, {"LF", "a\nb\nc"}, {"CR", "a\rb\rc"}, {"mixed", "a\rb\r\nc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable(c.file);
    EXPECT_EQ(w->RichEdit1->blockCount(), 3);
    EXPECT_EQ(w->RichEdit1->toPlainText(), "a\nb\nc");
    EXPECT_EQ(w->RichEdit1->Text(), "a\r\nb\r\nc");
  }
  Window w = CreateWithTable();
  const QString before = w->RichEdit1->toPlainText();
  EXPECT_THROW(w->RichEdit1->Lines->LoadFromFile(w.dir->path() + "/absent/phonetic.txt"),
               framework::EFOpenError);
  EXPECT_EQ(w->RichEdit1->toPlainText(), before);
  EXPECT_EQ(w->RichEdit1->Text(), TableBig5());

  // Bytes Big5 does not define show as U+FFFD and count one position each.
  // A4 is a lead byte; before a line break it stands alone.
  w->RichEdit1->SetText("a\xA4\rb\xA4\x40");
  EXPECT_EQ(w->RichEdit1->toPlainText(), QString::fromUtf8("a\xEF\xBF\xBD\nb一"));
  EXPECT_EQ(w->RichEdit1->Text(), "a?\r\nb\xA4\x40");
}

TEST(WindowRichEdit, SelStartDoesNotScrollSelLengthDoes) {
  std::string table;
  for (int i = 0; i < 300; ++i)
    table += testsupport::B5("ㄆㄚ=爬") + "\r\n";
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  QScrollBar* bar = edit.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int middle = bar->value();
  ASSERT_GT(middle, 0);
  edit.SetSelStart(0);
  EXPECT_EQ(bar->value(), middle);
  edit.SetSelLength(2);
  EXPECT_LT(bar->value(), middle);
  EXPECT_TRUE(edit.viewport()->rect().contains(edit.cursorRect()));

  const Position far = edit.ViewLineStart(250);
  edit.SetSelStart(far);
  EXPECT_LT(bar->value(), middle);
  edit.SetSelLength(2);
  EXPECT_GT(bar->value(), middle);
  EXPECT_TRUE(edit.viewport()->rect().contains(edit.cursorRect()));
}

TEST(WindowRichEdit, ShowsNoScrollBarsAndHidesTheSelectionWithoutTheFocus) {
  std::string table;
  for (int i = 0; i < 100; ++i)
    table +=
        testsupport::B5("ㄆㄚ=爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬爬") + "\r\n";
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_FALSE(edit.verticalScrollBar()->isVisible());
  EXPECT_FALSE(edit.horizontalScrollBar()->isVisible());

  edit.SetSelStart(0);
  edit.SetSelLength(20);
  const QRgb highlight = edit.palette().color(QPalette::Active, QPalette::Highlight).rgb();
  const auto highlighted = [&] {
    const QImage image = edit.viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += image.pixel(x, y) == highlight;
    return count;
  };
  w->Button1->setFocus();
  EXPECT_EQ(highlighted(), 0);
  edit.setFocus();
  EXPECT_GT(highlighted(), 50);
  w->Button1->setFocus();
  EXPECT_EQ(highlighted(), 0);
}

// --- the layout ahead of need ---

namespace {
std::string BundledTable() {
  std::ifstream in(ZL_BUNDLED_TABLE, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  if (out.str().empty())
    ADD_FAILURE() << "cannot read " << ZL_BUNDLED_TABLE;
  return out.str();
}

std::string Repeated(const std::string& table, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += table;
  return text;
}

// Passes of the event loop, each one slice of the background layout, while there is any left.
void RunSlices(framework::qt::TRichEdit& edit, int slices) {
  for (int i = 0; i < slices && edit.LayingOut(); ++i)
    QCoreApplication::processEvents();
}

void FinishLayout(framework::qt::TRichEdit& edit) {
  ASSERT_TRUE(WaitUntil([&edit] { return !edit.LayingOut(); }, std::chrono::seconds(60)));
}

// The background layout made the widget lay out every block, not only those it shows. (An
// edit of several blocks makes the widget drop the layouts of a few blocks past the edit too;
// laid out again, they give the same lines.)
void ExpectEveryBlockLaidOut(TForm1& form) {
  const QTextDocument* doc = Form1Widgets(form).RichEdit1->document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    ASSERT_GT(block.layout()->lineCount(), 0)
        << "block " << block.blockNumber() << " of " << doc->blockCount() << " was not laid out";
}

// The view lines the lookup reads are the lines the widget lays out and paints.
void ExpectTheWidgetsOwnLines(TForm1& form) {
  framework::qt::TRichEdit& edit = *Form1Widgets(form).RichEdit1;
  QTextDocument* doc = edit.document();
  const std::vector<ShownLine> shown = ShownLines(form);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int at = doc->findBlockByNumber(shown[i].block).position() + shown[i].start;
    ASSERT_EQ(edit.ViewLineStart(static_cast<Position>(i)), edit.Big5Position(at))
        << "view line " << i << " of " << shown.size();
  }
  EXPECT_EQ(edit.ViewLineStart(static_cast<Position>(shown.size())), -1);
}
} // namespace

// Also after a change of width or font, which starts it over.
TEST(WindowRichEdit, TheBackgroundLayoutGivesTheWidgetsOwnLines) {
  Window w = CreateWithTable(BundledTable());
  ShowAndActivate(*w.form);
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  FinishLayout(edit);
  ExpectEveryBlockLaidOut(*w.form);
  ExpectTheWidgetsOwnLines(*w.form);
  const Position lines = edit.ViewLineFromPosition(edit.GetTextLen());

  edit.resize(edit.width() - 100, edit.height());
  FinishLayout(edit);
  ExpectEveryBlockLaidOut(*w.form);
  ExpectTheWidgetsOwnLines(*w.form);
  const Position narrower = edit.ViewLineFromPosition(edit.GetTextLen());
  EXPECT_GT(narrower, lines);

  QFont font = edit.font();
  if (font.pixelSize() > 0)
    font.setPixelSize(font.pixelSize() * 3 / 2);
  else
    font.setPointSizeF(font.pointSizeF() * 1.5);
  edit.setFont(font);
  FinishLayout(edit);
  ExpectEveryBlockLaidOut(*w.form);
  ExpectTheWidgetsOwnLines(*w.form);
  EXPECT_GT(edit.ViewLineFromPosition(edit.GetTextLen()), narrower);
}

TEST(WindowRichEdit, TheBackgroundLayoutTakesInEditsMadeBetweenItsSlices) {
  const QStringList pieces = {"a",
                              "八",
                              "\n",
                              "ㄅㄚ=",
                              "😀",
                              "é",
                              "龍\n\n",
                              "",
                              QString("意").repeated(70),
                              "word word word ",
                              "\n\n\n"};
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Lines of every length, many of them wrapping.
    std::string table;
    for (int i = 0; i < 8000; ++i)
      table += testsupport::B5("ㄅㄚ=") + Repeated(testsupport::B5("八"), pick(60)) + "\r\n";
    Window w = CreateWithTable(table);
    ShowAndActivate(*w.form);
    framework::qt::TRichEdit& edit = *w->RichEdit1;
    QTextDocument* doc = edit.document();
    const auto randomEdit = [&] {
      const int size = doc->characterCount() - 1;
      QTextCursor c(doc);
      c.setPosition(pick(size + 1));
      c.setPosition(std::min(size, c.position() + pick(40)), QTextCursor::KeepAnchor);
      c.insertText(pieces[pick(static_cast<int>(pieces.size()))]);
    };
    int whileLayingOut = 0;
    for (int round = 0; round < 40; ++round) {
      whileLayingOut += edit.LayingOut();
      randomEdit();
      RunSlices(edit, 1);
    }
    EXPECT_GT(whileLayingOut, 5) << "the layout ended before the edits";
    FinishLayout(edit);
    ExpectTheWidgetsOwnLines(*w.form);
    // Edits once the layout has finished: it resumes from each.
    for (int round = 0; round < 10; ++round) {
      randomEdit();
      FinishLayout(edit);
    }
    ExpectTheWidgetsOwnLines(*w.form);
    EXPECT_EQ(edit.Text(), Reencoded(edit));
  }
}

TEST(WindowRichEdit, ALookupInTheMiddleOfTheBackgroundLayoutGivesTheLinesOfOneAfterIt) {
  const std::string table = Repeated(BundledTable(), 3);
  const QString query = QString::fromUtf8("ˋ"); // on every few lines, down to the last ones
  Window during = CreateWithTable(table);
  ShowAndActivate(*during.form);
  RunSlices(*during->RichEdit1, 2);
  ASSERT_TRUE(during->RichEdit1->LayingOut());
  const QStringList found = ClickLookup(*during.form, query);

  Window after = CreateWithTable(table);
  ShowAndActivate(*after.form);
  FinishLayout(*after->RichEdit1);
  EXPECT_GT(found.size(), 300);
  EXPECT_EQ(found, ClickLookup(*after.form, query));
  FinishLayout(*during->RichEdit1);
  ExpectEveryBlockLaidOut(*during.form);
  ExpectTheWidgetsOwnLines(*during.form);
  EXPECT_EQ(ClickLookup(*during.form, query), found);
}

// Typed above the laid-out part and below it, while the layout runs: a lookup then, and one
// after the layout has finished, both find both, where a fresh view of the text finds them.
TEST(WindowRichEdit, AnEditDuringTheBackgroundLayoutIsFound) {
  const std::string table = Repeated(BundledTable(), 3);
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  RunSlices(edit, 2);
  ASSERT_TRUE(edit.LayingOut());
  QTextDocument* doc = edit.document();
  QTextCursor above(doc->findBlockByNumber(3));
  above.insertText("Zq\n");
  QTextCursor below(doc->findBlockByNumber(doc->blockCount() - 10));
  below.movePosition(QTextCursor::EndOfBlock);
  below.insertText(QString::fromUtf8("Zq") + QString("意").repeated(80));
  ASSERT_TRUE(edit.LayingOut());
  const QStringList during = ClickLookup(*w.form, "Zq");
  ASSERT_EQ(during.size(), 2);
  FinishLayout(edit);
  EXPECT_EQ(ClickLookup(*w.form, "Zq"), during);
  ExpectTheWidgetsOwnLines(*w.form);

  Window fresh = CreateWithTable(edit.Text());
  ShowAndActivate(*fresh.form);
  FinishLayout(*fresh->RichEdit1);
  EXPECT_EQ(ClickLookup(*fresh.form, "Zq"), during);
}

namespace {
// The view line the view gives for every Big5 position, and the first position of every view
// line, against the lines the widget lays out for its text now. The view is asked first: the
// widget's lines, read after, lay out every block.
void ExpectTheWidgetsOwnLinesAt(framework::qt::TRichEdit& edit, TForm1& form) {
  const Position length = edit.GetTextLen();
  std::vector<Position> lineOf;
  for (Position pos = 0; pos <= length; ++pos)
    lineOf.push_back(edit.ViewLineFromPosition(pos));
  std::vector<Position> lineStart;
  for (Position line = 0; line <= lineOf.back() + 1; ++line)
    lineStart.push_back(edit.ViewLineStart(line));

  const QTextDocument* doc = edit.document();
  std::vector<int> starts; // each shown line's first document position
  for (const ShownLine& line : ShownLines(form))
    starts.push_back(doc->findBlockByNumber(line.block).position() + line.start);
  for (Position pos = 0; pos <= length; ++pos) {
    const int at = edit.DocumentPosition(pos);
    const auto line = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
    ASSERT_EQ(lineOf[static_cast<std::size_t>(pos)], line)
        << "position " << pos << " of " << length << " (block " << doc->findBlock(at).blockNumber()
        << ")";
  }
  ASSERT_EQ(lineStart.size(), starts.size() + 1);
  for (std::size_t line = 0; line < starts.size(); ++line)
    ASSERT_EQ(lineStart[line], edit.Big5Position(starts[line])) << "view line " << line;
  EXPECT_EQ(lineStart.back(), -1);
}
} // namespace

// Edits after the view's lines were all asked about, in a table of wrapped lines: the answers
// the view gives at once (the lines after the edit kept and moved, the edited blocks laid out
// again), and after the background work, are the lines the widget lays out. Typed, pasted,
// deleted across lines, undone and redone, breaks added and removed; several edits before one
// question; and edits at random.
TEST(WindowRichEdit, AfterAnEditTheViewLinesAreTheWidgetsOwn) {
  std::mt19937 random(5);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string table;
  for (int i = 0; i < 150; ++i)
    table += testsupport::B5("ㄅㄚ=") + Repeated(testsupport::B5("八"), pick(90)) + "\r\n";
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  framework::qt::TRichEdit& edit = *w->RichEdit1;
  QTextDocument* doc = edit.document();
  FinishLayout(edit);
  ASSERT_GT(edit.ViewLineFromPosition(edit.GetTextLen()), doc->blockCount() + 50)
      << "too few wrapped lines";
  edit.setFocus();
  const auto caret = [&](int block, int offset) {
    QTextCursor c(doc);
    c.setPosition(doc->findBlockByNumber(block).position() + offset);
    edit.setTextCursor(c);
  };
  const auto select = [&](int block, int offset, int toBlock, int toOffset) {
    QTextCursor c(doc);
    c.setPosition(doc->findBlockByNumber(block).position() + offset);
    c.setPosition(doc->findBlockByNumber(toBlock).position() + toOffset, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
  };
  // A wrapped block in the middle, and the text of a few wrapped lines.
  int wrapped = doc->blockCount() / 2;
  while (doc->findBlockByNumber(wrapped).layout()->lineCount() < 2)
    ++wrapped;
  QString lines;
  for (int i = 0; i < 6; ++i)
    lines += QString::fromUtf8("ㄆㄚ=") + QString("爬").repeated(pick(90)) + "\n";
  struct Case {
    const char* name;
    std::function<void()> edit;
  } cases[] = {
      {"one character typed in a wrapped line",
       [&] {
         caret(wrapped, 30);
         QTest::keyClick(&edit, Qt::Key_X);
       }},
      {"a wide character typed where the line wraps",
       [&] {
         const QTextLayout* layout = doc->findBlockByNumber(wrapped).layout();
         caret(wrapped, layout->lineAt(0).textLength() - 1);
         Commit(&edit, QString::fromUtf8("龍龍"));
       }},
      {"lines pasted into a wrapped line",
       [&] {
         caret(wrapped, 20);
         Paste(edit, lines);
       }},
      {"lines pasted at a line's start",
       [&] {
         caret(wrapped + 3, 0);
         Paste(edit, lines);
       }},
      {"deleted across wrapped lines",
       [&] {
         select(wrapped, 10, wrapped + 4, 40);
         QTest::keyClick(&edit, Qt::Key_Delete);
       }},
      {"undone", [&] { doc->undo(); }},
      {"undone again, redone",
       [&] {
         doc->undo();
         doc->undo();
         doc->redo();
       }},
      {"a break typed in a wrapped line",
       [&] {
         caret(wrapped, 25);
         QTest::keyClick(&edit, Qt::Key_Return);
       }},
      {"a break removed",
       [&] {
         caret(wrapped + 1, 0);
         QTest::keyClick(&edit, Qt::Key_Backspace);
       }},
      {"a break removed after a short line",
       [&] {
         int shortOne = 0;
         while (doc->findBlockByNumber(shortOne).layout()->lineCount() > 1)
           ++shortOne;
         caret(shortOne + 1, 0);
         QTest::keyClick(&edit, Qt::Key_Backspace);
       }},
      {"two edits, far apart, before a question",
       [&] {
         caret(doc->blockCount() - 5, 3);
         Paste(edit, lines);
         caret(4, 10);
         QTest::keyClick(&edit, Qt::Key_Return);
       }},
      {"everything after a wrapped line deleted",
       [&] {
         caret(wrapped, 40);
         QTextCursor c = edit.textCursor();
         c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
         edit.setTextCursor(c);
         QTest::keyClick(&edit, Qt::Key_Delete);
       }},
      {"undone", [&] { doc->undo(); }},
  };
  for (const bool known : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (known ? ", every answer known" : ""));
      if (known) {
        ExpectTheWidgetsOwnLinesAt(edit, *w.form);
      } else {
        // Only the first lines of the blocks known, asked in the background at a new width.
        edit.resize(edit.width() + (edit.width() % 2 ? 1 : -1), edit.height());
        FinishLayout(edit);
      }
      c.edit();
      ExpectTheWidgetsOwnLinesAt(edit, *w.form);
      FinishLayout(edit);
      ExpectTheWidgetsOwnLinesAt(edit, *w.form);
    }

  const QStringList pieces = {"a", "八", "\n", "ㄅㄚ=", QString("意").repeated(70), "", "\n\n"};
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    const int edits = 1 + pick(3);
    for (int i = 0; i < edits; ++i) {
      const int size = doc->characterCount() - 1;
      QTextCursor c(doc);
      if (pick(8) == 0) {
        doc->undo();
        continue;
      }
      c.setPosition(pick(size + 1));
      c.setPosition(std::min(size, c.position() + pick(100)), QTextCursor::KeepAnchor);
      c.insertText(pieces[pick(static_cast<int>(pieces.size()))]);
    }
    ExpectTheWidgetsOwnLinesAt(edit, *w.form);
    if (round % 3 == 0)
      FinishLayout(edit);
  }
}

TEST(WindowRichEdit, ClosingTheWindowDuringTheBackgroundLayoutIsClean) {
  const std::string table = Repeated(BundledTable(), 4);
  {
    // Closed through the message loop, as the user closes it: the loop ends and the layout
    // stops with the window hidden.
    Window w = CreateWithTable(table);
    ASSERT_EQ(framework::Application->MainForm(), w.form.get());
    bool closedWhileLayingOut = false;
    QTimer::singleShot(0, [&] {
      RunSlices(*w->RichEdit1, 2);
      closedWhileLayingOut = w->RichEdit1->LayingOut();
      w->window->close();
    });
    framework::Application->Run();
    EXPECT_TRUE(closedWhileLayingOut);
    EXPECT_FALSE(w->window->isVisible());
    RunSlices(*w->RichEdit1, 2);
    EXPECT_FALSE(w->RichEdit1->LayingOut());
  }
  {
    // Destroyed outright in the middle of a layout: nothing of it runs afterwards.
    Window w = CreateWithTable(table);
    ShowAndActivate(*w.form);
    RunSlices(*w->RichEdit1, 2);
    ASSERT_TRUE(w->RichEdit1->LayingOut());
    w.form.reset();
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }
}
