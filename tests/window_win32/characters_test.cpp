// The Windows window's driver for the character cases both windows run
// (support/character_cases.h): the edits done through the system's queue, the clipboard and the
// control's own messages, the control's paragraphs and laid-out lines read for the oracle, and
// what the query field keeps of a break put into it.
#include "window_support.h"

#include "lookup/lookup_scan.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::win32::Wide;
using testsupport::CharacterCase;
using testsupport::FieldPut;
using testsupport::QueryFieldCase;
using testsupport::ViewEdit;

namespace {

// UTF-8, for readable failures.
std::vector<std::string> Utf8(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const std::u16string& line : lines)
    out.push_back(lookup::big5::ToUtf8(line));
  return out;
}

CHARRANGE ControlSelection(HWND control) {
  CHARRANGE range{};
  SendMessageW(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

// A paragraph and an offset in it (kLast, kEnd) as a control position.
LONG PositionOf(TForm1& form, int paragraph, int offset) {
  const std::vector<Paragraph> paragraphs = Paragraphs(View(form).ControlText());
  const Paragraph& p =
      paragraphs[paragraph == testsupport::kLast ? paragraphs.size() - 1
                                                 : static_cast<std::size_t>(paragraph)];
  return p.start + (offset == testsupport::kEnd ? static_cast<int>(p.text.size()) : offset);
}

void Perform(TForm1& form, const CharacterCase& c) {
  if (c.edit == ViewEdit::None)
    return;
  const HWND view = HandleOf(form.RichEdit1);
  const LONG at = PositionOf(form, c.paragraph, c.offset);
  SetFocus(view);
  SendMessageW(view, EM_SETSEL, at, at);
  Pump();
  const std::wstring text = Wide(c.text);
  switch (c.edit) {
  case ViewEdit::None:
    break;
  case ViewEdit::Paste:
  case ViewEdit::PasteUndone:
  case ViewEdit::PasteRedone:
    SetClipboardText(view, text);
    Key('V', {VK_CONTROL});
    if (c.edit != ViewEdit::Paste)
      SendMessageW(view, EM_UNDO, 0, 0);
    if (c.edit == ViewEdit::PasteRedone)
      SendMessageW(view, EM_REDO, 0, 0);
    break;
  case ViewEdit::InputMethod:
    Commit(view, c.text);
    break;
  case ViewEdit::KeyText:
    Type(c.text);
    break;
  case ViewEdit::ProgramInsert:
    SendMessageW(view, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    break;
  }
  Pump();
}

} // namespace

TEST(Win32Characters, RowsColumnsReadingsAndSelectionAreTheControls) {
  for (const CharacterCase& c : testsupport::CharacterCases()) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable(c.table);
    ShowAndActivate(*w.form);
    Perform(*w.form, c);
    const std::vector<testsupport::WidgetParagraph> paragraphs = WidgetParagraphs(*w.form);
    if (c.wraps) {
      ASSERT_GT(ShownLines(*w.form).size(), paragraphs.size());
    }
    for (std::size_t i = 0; i < paragraphs.size() && !c.separatorStaysOnWindows; ++i)
      EXPECT_EQ(paragraphs[i].text.find_first_of(u"\u2028\u2029"), std::u16string::npos) << i;
    EXPECT_EQ(w->RichEdit1->Text(), ModelText(*w.form));
    const testsupport::Expected expected = testsupport::FromWidget(paragraphs, c.query);
    // Each query but the one the code page cannot encode is in the text the control shows.
    if (lookup::big5::EncodeExact(c.query)) {
      EXPECT_FALSE(expected.lines.empty());
    }
    // The query field keeps no line break, so those go to the lookup directly.
    if (c.query.find_first_of(u"\r\n") != std::u16string::npos) {
      w->ListBox1->Items->Clear();
      lookup::RunLookup(*w->RichEdit1, c.query, *w->ListBox1->Items);
      EXPECT_GT(expected.lines.size(), 1u);
    } else {
      ClickLookup(*w.form, c.query);
    }
    EXPECT_EQ(Utf8(ListLines(*w.form)), Utf8(expected.lines));
    const CHARRANGE selection = ControlSelection(HandleOf(w->RichEdit1));
    EXPECT_EQ(selection.cpMin, expected.selectionStart);
    EXPECT_EQ(selection.cpMax, expected.selectionEnd);
  }
}
