// Characters the view's widget and its Big5 text must count alike: default-ignorable code points
// (one "?" each), line separators however they come in, line breaks as the query, and what the
// query field keeps of a pasted break. The widget's own layout is the oracle throughout.
#include "window_support.h"

#include "lookup/lookup_scan.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace windowtest;

namespace {

// An RTF table file of UTF-8 lines: every character beyond ASCII as \uN? (N signed 16-bit), so
// that the table can hold what Big5 cannot.
std::string Rtf(std::initializer_list<const char*> lines) {
  std::string rtf = "{\\rtf1\\ansi ";
  bool first = true;
  for (const char* line : lines) {
    if (!first)
      rtf += "\\par ";
    first = false;
    for (const char16_t unit : lookup::big5::FromUtf8(line)) {
      if (unit < 0x80 && unit >= 0x20 && unit != '\\' && unit != '{' && unit != '}')
        rtf += static_cast<char>(unit);
      else
        rtf += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
    }
  }
  return rtf + "}";
}

QString Line(int row, int column, const QString& reading) {
  return QStringLiteral("第 %1 列 : 第 %2 行，注音為： %3").arg(row).arg(column).arg(reading);
}

// What a lookup of `query` must give, read from the widget alone: its blocks joined by CR LF,
// searched as text, each occurrence on the laid-out line it starts on, columns in Big5 bytes,
// and the widget's selection afterwards (the last occurrence; a part of a break selects it).
struct Expected {
  QStringList lines;
  int selectionStart = 0;
  int selectionEnd = 0;
};
Expected FromWidget(TForm1& form, const QString& query) {
  Expected expected;
  if (query.isEmpty() || !lookup::big5::EncodeExact(query.toStdU16String()))
    return expected;
  QTextDocument* doc = Form1Widgets(form).RichEdit1->document();
  struct Shown {
    qsizetype start;      // in `text`
    qsizetype blockStart; // where its block starts in `text`
    int row;
    QTextBlock block;
  };
  QString text;
  std::vector<Shown> shown;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (block != doc->begin())
      text += QStringLiteral("\r\n");
    doc->documentLayout()->blockBoundingRect(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i)
      shown.push_back({text.size() + block.layout()->lineAt(i).textStart(), text.size(),
                       static_cast<int>(shown.size()) + 1, block});
    text += block.text();
  }
  const auto on = [&](qsizetype at) {
    return *(std::upper_bound(shown.begin(), shown.end(), at,
                              [](qsizetype a, const Shown& s) { return a < s.start; }) -
             1);
  };
  // A place in `text` as a widget position; inside a break at the break's start, or its end.
  const auto position = [&](qsizetype at, bool end) {
    const Shown& s = on(at);
    const qsizetype offset = at - s.blockStart;
    const int textLength = s.block.length() - 1;
    if (offset <= textLength)
      return s.block.position() + static_cast<int>(offset);
    return s.block.position() + textLength + (end ? 1 : 0);
  };
  for (qsizetype at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + query.size())) {
    const Shown& s = on(at);
    const auto column = lookup::big5::Encode(text.mid(s.start, at - s.start).toStdU16String());
    // The reading is that of the line as the widget breaks it: a line separator would end it.
    const QString block = s.block.text();
    const qsizetype from = block.left(at - s.blockStart).lastIndexOf(QChar::LineSeparator) + 1;
    const QString line = block.mid(from).section(QChar::LineSeparator, 0, 0);
    const qsizetype eq = line.indexOf(u'=');
    const QString reading = QString::fromStdU16String(lookup::big5::Decode(
        lookup::big5::Encode(eq < 0 ? u"" : line.left(eq).toStdU16String())));
    expected.lines << Line(s.row, static_cast<int>(column.size()) + 1, reading);
    expected.selectionStart = position(at, false);
    expected.selectionEnd = position(at + query.size(), true);
  }
  return expected;
}

// UTF-8, for readable failures.
std::vector<std::string> Utf8(const QStringList& lines) {
  std::vector<std::string> out;
  for (const QString& line : lines)
    out.push_back(line.toStdString());
  return out;
}

void Paste(framework::qt::TRichEdit& edit, int position, const QString& text) {
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(position);
  edit.setTextCursor(cursor);
  edit.setFocus();
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

// End of block `block`, as a widget position.
int EndOf(framework::qt::TRichEdit& edit, int block) {
  const QTextBlock b = edit.document()->findBlockByNumber(block);
  return b.position() + b.length() - 1;
}

void Commit(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(WindowCharacters, RowsColumnsReadingsAndSelectionAreTheWidgets) {
  const QString sixtyWithDragon = QString(45, u'意') + u'龍' + QString(14, u'意');
  const std::string wrapped =
      "ㄧˋ=" + QString(5, QChar(0x200B)).toStdString() + sixtyWithDragon.toStdString();
  QString breakable; // Latin words joined by zero-width spaces, where alone the line may wrap
  for (int i = 0; i < 12; ++i)
    breakable += QStringLiteral("abcdefghij\u200B");
  const std::string breakableLine = "ㄧˋ=" + breakable.toStdString() + "龍";
  using Edit = std::function<void(framework::qt::TRichEdit&)>;
  const Edit none = [](framework::qt::TRichEdit&) {};
  struct Case {
    const char* name;
    std::string table;
    Edit edit;
    QString query;
    bool wraps = false; // the case needs a wrapped line
  } cases[] = {
      {"zero-width spaces before a wrapped line's 龍",
       Rtf({"ㄅㄚ=八巴叭", wrapped.c_str(), "ㄌㄨㄥˊ=龍隆"}), none, "龍", true},
      {"zero-width spaces the line wraps at",
       Rtf({breakableLine.c_str(), "ㄌㄨㄥˊ=龍隆"}), none, "龍", true},
      {"soft hyphen", Rtf({"ㄇㄚ=媽\u00AD麻"}), none, "麻"},
      {"emoji with its variation selector, pasted", Rtf({"ㄅㄚ=八巴叭"}),
       [](framework::qt::TRichEdit& e) { Paste(e, 4, QStringLiteral("❤️")); }, "叭"},
      {"zero-width space from rich text", Rtf({"ㄌㄨㄥˊ=\u200B龍隆"}), none, "隆"},
      {"a query with a zero-width space finds nothing", TableBig5(), none,
       QStringLiteral("龍\u200B")},
      {"line separator pasted", Rtf({"ㄇㄚ=媽麻", "ㄅㄚ=八"}),
       [](framework::qt::TRichEdit& e) { Paste(e, EndOf(e, 0), QStringLiteral("\u2028ㄆㄚ=爬")); },
       "爬"},
      {"line separator ending a line", Rtf({"ㄅㄚ=八", "ㄇㄚ=媽麻", "ㄆㄚ=爬"}),
       [](framework::qt::TRichEdit& e) { Paste(e, EndOf(e, 0), QStringLiteral("\u2028")); }, "爬"},
      {"line separator from rich text",
       Rtf({"ㄇㄚ=媽麻\u2028ㄆㄚ=爬", "ㄅㄚ=八"}), none, "爬"},
      {"paragraph separator pasted", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) { Paste(e, EndOf(e, 0), QStringLiteral("\u2029ㄆㄚ=爬")); },
       "爬"},
      {"line separator from an input method", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) {
         QTextCursor c = e.textCursor();
         c.setPosition(EndOf(e, 0));
         e.setTextCursor(c);
         Commit(&e, QStringLiteral("\u2028ㄆㄚ=爬"));
       },
       "爬"},
      {"line separator in a key's text", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) {
         QTextCursor c = e.textCursor();
         c.setPosition(EndOf(e, 0));
         e.setTextCursor(c);
         QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QStringLiteral("x\u2028ㄆㄚ=爬"));
         QCoreApplication::sendEvent(&e, &key);
       },
       "爬"},
      {"line separator pasted, undone, redone", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) {
         Paste(e, EndOf(e, 0), QStringLiteral("\u2028ㄆㄚ=爬"));
         e.undo();
         e.redo();
       },
       "爬"},
      {"line separator pasted, then undone", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) {
         Paste(e, EndOf(e, 0), QStringLiteral("\u2028ㄆㄚ=爬"));
         e.undo();
       },
       "麻"},
      {"line separator inserted by the program", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) {
         QTextCursor c(e.document());
         c.movePosition(QTextCursor::End);
         c.insertText(QStringLiteral("\u2028ㄆㄚ=爬"));
       },
       "爬"},
      {"the document's frame marks break the line too", Rtf({"ㄇㄚ=媽麻"}),
       [](framework::qt::TRichEdit& e) { Paste(e, EndOf(e, 0), QStringLiteral("\uFDD0ㄆㄚ=爬")); },
       "爬"},
      {"a frame mark from rich text", Rtf({"ㄇㄚ=媽麻\uFDD1ㄆㄚ=爬"}), none, "爬"},
      // Neither is a byte order mark here: each is a character of the table, one "?".
      {"rich text opening with U+FEFF", Rtf({"\uFEFFㄅㄚ=八巴叭", "ㄇㄚ=媽麻"}), none,
       "叭"},
      {"rich text opening with U+FFFE", Rtf({"\uFFFEㄅㄚ=八巴叭", "ㄇㄚ=媽麻"}), none,
       "叭"},
      {"vertical tab, form feed and next line stay inside the line", Rtf({"ㄅㄚ=八巴叭"}),
       [](framework::qt::TRichEdit& e) { Paste(e, 4, QStringLiteral("\v\f\u0085")); }, "叭"},
      {"LF as the query, wrapped lines", TableBig5(), none, "\n", true},
      {"CR as the query", TableBig5(), none, "\r"},
      {"CR LF as the query", TableBig5(), none, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable(c.table);
    ShowAndActivate(*w.form);
    c.edit(*w->RichEdit1);
    if (c.wraps) {
      ASSERT_GT(ShownLines(*w.form).size(),
                static_cast<std::size_t>(w->RichEdit1->document()->blockCount()));
    }
    for (QTextBlock b = w->RichEdit1->document()->begin(); b.isValid(); b = b.next())
      EXPECT_FALSE(b.text().contains(QChar::LineSeparator)) << b.blockNumber();
    const Expected expected = FromWidget(*w.form, c.query);
    // Each query but the one the code page cannot encode is in the text the widget shows.
    if (lookup::big5::EncodeExact(c.query.toStdU16String()))
      EXPECT_FALSE(expected.lines.isEmpty());
    // The query field keeps no line break, so those go to the lookup directly.
    if (c.query.contains(u'\n') || c.query.contains(u'\r')) {
      w->ListBox1->clear();
      lookup::RunLookup(*w->RichEdit1, c.query.toStdU16String(), *w->ListBox1->Items);
      EXPECT_GT(expected.lines.size(), 1);
    } else {
      ClickLookup(*w.form, c.query);
    }
    EXPECT_EQ(Utf8(ListLines(*w.form)), Utf8(expected.lines));
    const QTextCursor cursor = w->RichEdit1->textCursor();
    EXPECT_EQ(cursor.selectionStart(), expected.selectionStart);
    EXPECT_EQ(cursor.selectionEnd(), expected.selectionEnd);
  }
}

TEST(WindowCharacters, QueryFieldKeepsWhatComesBeforeTheFirstLineBreak) {
  using Put = std::function<void(framework::qt::TEdit&)>;
  const auto paste = [](int at, const QString& text) {
    return [at, text](framework::qt::TEdit& e) {
      e.setFocus();
      e.setCursorPosition(at);
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    };
  };
  struct Case {
    const char* name;
    QString before;
    Put put;
    QString after;
    int cursor;
  } cases[] = {
      {"set", "", [](framework::qt::TEdit& e) { e.setText("龍\n隆"); }, "龍", 1},
      {"set as the window does", "",
       [](framework::qt::TEdit& e) { e.SetText(u"八\r巴"); }, "八", 1},
      {"set with U+FEFF first", "",
       [](framework::qt::TEdit& e) { e.SetText(u"\uFEFF龍"); }, QChar(0xFEFF) + QString("龍"), 2},
      {"a break alone", "八", [](framework::qt::TEdit& e) { e.setText("\r\n"); }, "", 0},
      {"pasted inside the text", "八巴", paste(1, "龍\r\n隆"), "八龍巴", 2},
      {"pasted, a line separator", "八", paste(1, "\u2028x"), "八", 1},
      {"pasted, a paragraph separator", "八", paste(0, "龍\u2029"), "龍八", 1},
      {"committed by an input method", "",
       [](framework::qt::TEdit& e) { Commit(&e, "龍\n隆"); }, "龍", 1},
      {"pasted without a break", "八", paste(1, "龍隆"), "八龍隆", 3},
  };
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->Edit1->setText(c.before);
    c.put(*w->Edit1);
    EXPECT_EQ(w->Edit1->text().toStdString(), c.after.toStdString());
    EXPECT_EQ(w->Edit1->cursorPosition(), c.cursor);
  }

  // What the lookup gets is what the field shows.
  w->Edit1->clear();
  paste(0, "龍\n隆")(*w->Edit1);
  QTest::mouseClick(w->Button1, Qt::LeftButton);
  EXPECT_EQ(Utf8(ListLines(*w.form)), Utf8(FromWidget(*w.form, "龍").lines));
  EXPECT_EQ(ListLines(*w.form).size(), 2);
}
