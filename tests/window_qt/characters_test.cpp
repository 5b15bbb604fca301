// The window's driver for the character cases both windows run (support/character_cases.h): the
// edits done through Qt's own events and calls, the widget's paragraphs and laid-out lines read
// for the oracle, and what the query field keeps of a break put into it.
#include "window_support.h"

#include "lookup/lookup_scan.h"
#include "support/character_cases.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace windowtest;
using testsupport::CharacterCase;
using testsupport::FieldPut;
using testsupport::QueryFieldCase;
using testsupport::ViewEdit;

namespace {

// The text as it is: QString::fromStdU16String would take a leading U+FEFF for a byte order mark.
QString Q(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// UTF-8, for readable failures.
std::vector<std::string> Utf8(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const std::u16string& line : lines)
    out.push_back(lookup::big5::ToUtf8(line));
  return out;
}
std::vector<std::string> Utf8(const QStringList& lines) {
  std::vector<std::string> out;
  for (const QString& line : lines)
    out.push_back(line.toStdString());
  return out;
}

testsupport::Expected FromWidget(TForm1& form, const std::u16string& query) {
  return testsupport::FromWidget(WidgetParagraphs(form), query);
}

// A paragraph and an offset in it (kLast, kEnd) as a widget position.
int PositionOf(framework::qt::TRichEdit& edit, int paragraph, int offset) {
  QTextDocument* doc = edit.document();
  const QTextBlock b =
      doc->findBlockByNumber(paragraph == testsupport::kLast ? doc->blockCount() - 1 : paragraph);
  return b.position() + (offset == testsupport::kEnd ? b.length() - 1 : offset);
}

void MoveCursor(framework::qt::TRichEdit& edit, int position) {
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(position);
  edit.setTextCursor(cursor);
}

void Perform(framework::qt::TRichEdit& edit, const CharacterCase& c) {
  const int at = PositionOf(edit, c.paragraph, c.offset);
  const QString text = Q(c.text);
  switch (c.edit) {
  case ViewEdit::None:
    return;
  case ViewEdit::Paste:
    MoveCursor(edit, at);
    Paste(edit, text);
    return;
  case ViewEdit::PasteUndone:
  case ViewEdit::PasteRedone:
    MoveCursor(edit, at);
    Paste(edit, text);
    edit.undo();
    if (c.edit == ViewEdit::PasteRedone)
      edit.redo();
    return;
  case ViewEdit::InputMethod:
    MoveCursor(edit, at);
    Commit(&edit, text);
    return;
  case ViewEdit::KeyText:
    MoveCursor(edit, at);
    SendKeyText(&edit, Qt::Key_unknown, Qt::NoModifier, text);
    return;
  case ViewEdit::ProgramInsert: {
    QTextCursor cursor(edit.document());
    cursor.setPosition(at);
    cursor.insertText(text);
    return;
  }
  }
}

} // namespace

TEST(WindowCharacters, RowsColumnsReadingsAndSelectionAreTheWidgets) {
  for (const CharacterCase& c : testsupport::CharacterCases()) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable(c.table);
    ShowAndActivate(*w.form);
    Perform(*w->RichEdit1, c);
    if (c.wraps) {
      ASSERT_GT(ShownLines(*w.form).size(),
                static_cast<std::size_t>(w->RichEdit1->document()->blockCount()));
    }
    for (QTextBlock b = w->RichEdit1->document()->begin(); b.isValid(); b = b.next())
      EXPECT_FALSE(b.text().contains(QChar::LineSeparator)) << b.blockNumber();
    const testsupport::Expected expected = FromWidget(*w.form, c.query);
    // Each query but the one the code page cannot encode is in the text the widget shows.
    if (lookup::big5::EncodeExact(c.query)) {
      EXPECT_FALSE(expected.lines.empty());
    }
    // The query field keeps no line break, so those go to the lookup directly.
    if (c.query.find_first_of(u"\r\n") != std::u16string::npos) {
      w->ListBox1->clear();
      lookup::RunLookup(*w->RichEdit1, c.query, *w->ListBox1->Items);
      EXPECT_GT(expected.lines.size(), 1u);
    } else {
      ClickLookup(*w.form, Q(c.query));
    }
    EXPECT_EQ(Utf8(ListLines(*w.form)), Utf8(expected.lines));
    const QTextCursor cursor = w->RichEdit1->textCursor();
    EXPECT_EQ(cursor.selectionStart(), expected.selectionStart);
    EXPECT_EQ(cursor.selectionEnd(), expected.selectionEnd);
  }
}
