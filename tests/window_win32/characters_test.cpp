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

// The control's paragraphs and the lines it lays each out in.
std::vector<testsupport::WidgetParagraph> WidgetParagraphs(TForm1& form) {
  std::vector<testsupport::WidgetParagraph> paragraphs;
  for (const Paragraph& p : Paragraphs(View(form).ControlText()))
    paragraphs.push_back({p.text, p.start, {}});
  for (const ShownLine& line : ShownLines(form))
    paragraphs[static_cast<std::size_t>(line.paragraph)].lineStarts.push_back(line.start);
  return paragraphs;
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

// An input method's commit: a composition set and completed through the window's input context,
// which the system's input method then commits to the window.
void Commit(HWND control, const std::u16string& text) {
  std::wstring wide = Wide(text);
  HIMC context = ImmGetContext(control);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, wide.data(),
                                       static_cast<DWORD>(wide.size() * sizeof(wchar_t)), nullptr,
                                       0));
  EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  ImmReleaseContext(control, context);
  Pump();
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

TEST(Win32Characters, QueryFieldKeepsWhatComesBeforeTheFirstLineBreak) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND field = HandleOf(w->Edit1);
  for (const QueryFieldCase& c : testsupport::QueryFieldCases()) {
    SCOPED_TRACE(c.name);
    w->Edit1->SetText(c.before);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, c.at, c.at);
    const std::wstring text = Wide(c.text);
    switch (c.put) {
    case FieldPut::SetByWindow:
      w->Edit1->SetText(c.text);
      break;
    case FieldPut::Set:
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      break;
    case FieldPut::Paste:
      SetClipboardText(field, text);
      SendMessageW(field, WM_PASTE, 0, 0);
      break;
    case FieldPut::Replace:
      SendMessageW(field, EM_SETSEL, 0, 1);
      SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
      break;
    case FieldPut::KeyText: // Ctrl+Enter's LF
      for (const wchar_t unit : text)
        SendMessageW(field, WM_CHAR, unit, 0);
      break;
    case FieldPut::InputMethod:
      Commit(field, c.text);
      break;
    }
    EXPECT_EQ(lookup::big5::ToUtf8(w->Edit1->Text()), lookup::big5::ToUtf8(c.after));
    // Setting the text leaves the cursor at its start.
    DWORD from = 0, to = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(static_cast<int>(to), c.cursor == testsupport::kWhereSetLeavesIt ? 0 : c.cursor);
  }

  // What the lookup gets is what the field shows; a query code page 950 lacks finds nothing.
  w->Edit1->SetText(u"");
  SetClipboardText(field, L"龍\n隆");
  SendMessageW(field, WM_PASTE, 0, 0);
  SendMessageW(HandleOf(w->Button1), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(Utf8(ListLines(*w.form)),
            Utf8(testsupport::FromWidget(WidgetParagraphs(*w.form), u"龍").lines));
  EXPECT_EQ(ListLines(*w.form).size(), 2u);
  EXPECT_EQ(ClickLookup(*w.form, u"\U00020000").size(), 0u);
}
