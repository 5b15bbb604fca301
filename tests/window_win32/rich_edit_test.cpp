// The table view over the rich edit control: the Big5 mirror of the control's text, positions
// both ways, the load through the core's loader, user edits brought into the model, the
// selection hidden without the focus, and the control's DLL from the system folder only.
#include "window_support.h"

#include "lookup/table_file.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::win32::Utf16;
using framework::win32::Wide;
using lookup::Position;

namespace {

// The control's text with CR LF breaks, encoded: what the model must hold.
std::string EncodedControlText(TForm1& form) {
  std::u16string text;
  for (wchar_t c : View(form).ControlText()) {
    text += static_cast<char16_t>(c);
    if (c == L'\r')
      text += u'\n';
  }
  return lookup::big5::Encode(text);
}

void SetClipboardText(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1,
            static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// How many pixels of the control show the selection's colour.
int HighlightedPixels(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      n += GetPixel(memory, x, y) == highlight;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return n;
}

} // namespace

TEST(Win32RichEdit, TextIsTheCanonicalBig5OfWhatWasSetWithCrLfBreaks) {
  Window w = CreateWithTable("");
  struct Case {
    const char* name;
    std::string big5;
  } cases[] = {
      {"CR LF", "a\r\nb"},
      {"lone LF", "a\nb"},
      {"lone CR", "a\rb"},
      {"a break at the end", "ab\r\n"},
      {"empty", ""},
      {"Big5", "\xA4\x40\xA4\x47"},
      {"bytes code page 950 leaves undefined", "a\x80\xFF\xA3\xE2"},
      {"lead byte at the end", "a\xA4"},
      {"lead byte before a break", "\xA4\r\nb"},
      {"rich-text-like text", "{\\rtf1 x}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->RichEdit1->SetText(c.big5);
    // The control shows the decoded text, each break a CR.
    std::u16string shown;
    for (char16_t ch : lookup::NormalizeLineBreaks(lookup::big5::Decode(c.big5)))
      if (ch != u'\n')
        shown += ch;
    EXPECT_EQ(Utf16(View(*w.form).ControlText()), shown);
    EXPECT_EQ(w->RichEdit1->Text(), lookup::CanonicalText(c.big5));
    EXPECT_EQ(w->RichEdit1->GetTextLen(),
              static_cast<Position>(lookup::CanonicalText(c.big5).size()));
    EXPECT_EQ(w->RichEdit1->SelStart(), 0);
    EXPECT_EQ(w->RichEdit1->SelLength(), 0);
  }
}

TEST(Win32RichEdit, PositionsMapBothWaysAtEveryCharacterAndInsideOneToItsStart) {
  Window w = CreateWithTable("");
  const HWND view = HandleOf(w->RichEdit1);
  // Typed by the user: ASCII, a Big5 character, characters code page 950 lacks (one "?" each,
  // one of them beyond the basic plane: two UTF-16 units), a line separator and a break.
  const std::wstring typed = L"a八é\U00020000\u2028b\r二";
  SendMessageW(view, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
  ASSERT_EQ(Utf16(View(*w.form).ControlText()), Utf16(typed));
  EXPECT_EQ(w->RichEdit1->Text(), "a\xA4K??"
                                  "?b\r\n\xA4G");
  struct Case {
    Position big5;
    LONG control;
    Position back; // the Big5 position that control position stands for
  } cases[] = {
      {0, 0, 0},   {1, 1, 1},  {2, 1, 1},   // inside 八: its start
      {3, 2, 3},   {4, 3, 4},  {5, 5, 5},   // after é, after the pair
      {6, 6, 6},   {7, 7, 7},  {8, 7, 7},   // after U+2028, after b; inside CR LF: the break
      {9, 8, 9},   {10, 8, 9}, {11, 9, 11}, // after the break, inside 二, the end
      {99, 9, 11},                          // past the end: the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.big5);
    EXPECT_EQ(View(*w.form).ControlPosition(c.big5), c.control);
    EXPECT_EQ(View(*w.form).Big5Position(c.control), c.back);
    w->RichEdit1->SetSelStart(c.big5);
    EXPECT_EQ(w->RichEdit1->SelStart(), c.back);
  }
  // Inside the surrogate pair: the pair's start.
  EXPECT_EQ(View(*w.form).Big5Position(4), 4);
  // Searches and line queries answer in Big5 positions.
  EXPECT_EQ(w->RichEdit1->FindText("\xA4G", 0, 11, lookup::stMatchCase), 9);
  EXPECT_EQ(w->RichEdit1->Perform(framework::EM_LINEINDEX, 1, 0), 9);
  EXPECT_EQ(w->RichEdit1->Perform(framework::EM_LINEFROMCHAR, 10, 0), 1);
}

TEST(Win32RichEdit, LoadGivesTheCoreLoadersTextAndLiftsTheLimitOnlyWhenItSucceeds) {
  testsupport::ScratchDir dir;
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"lone LF", "\xA3\x74\xA3\x7B=\xA4\x4B\n\xA4\x40\nx"},
      {"lone CR", "\xA3\x74\xA3\x7B=\xA4\x4B\r\xA4\x40\rx"},
      {"rich text",
       "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0 PMingLiU;}}\\f0 \\'a3\\'74\\'a3\\'7b=\\'a4K\\par "
       "x}"},
      {"undefined bytes", "a\x80\xFF"
                          "b\xA4"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("table.txt", c.content);
    Window w = CreateWithTable("");
    w->RichEdit1->Lines->LoadFromFile(path);
    const lookup::TableText table = lookup::LoadTableFile(path);
    EXPECT_EQ(w->RichEdit1->Text(), table.big5);
    EXPECT_EQ(EncodedControlText(*w.form), table.big5);
    EXPECT_EQ(View(*w.form).TextLimit(), lookup::kMaxTextPositions);
  }
  {
    SCOPED_TRACE("the bundled table");
    Window w = CreateWithTable(lookup::LoadTableFile(BundledTablePath()).big5);
    EXPECT_EQ(w->RichEdit1->Text(), lookup::LoadTableFile(BundledTablePath()).big5);
    EXPECT_EQ(View(*w.form).TextLimit(), lookup::kMaxTextPositions);
  }
  {
    SCOPED_TRACE("a failed load");
    BoxCatcher boxes;
    Window w = CreateWithoutTable();
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_LT(View(*w.form).TextLimit(), lookup::kMaxTextPositions);
    EXPECT_EQ(w->RichEdit1->Text(), "");
  }
}

TEST(Win32RichEdit, EveryKindOfEditIsInTheModelBeforeTheNextLookup) {
  struct Case {
    const char* name;
    std::function<void(HWND view)> edit;
  } cases[] = {
      {"typing inside a line",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"龍龍");
       }},
      {"a break typed",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 5, 5);
         Key(VK_RETURN);
       }},
      {"a break deleted",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 7, 7);
         Key(VK_DELETE);
       }},
      {"lines selected and deleted",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 4, 20);
         Key(VK_BACK);
       }},
      {"lines pasted",
       [](HWND view) {
         SetClipboardText(view, L"ㄌㄨㄥˋ=龍\r\nㄧ=一\n衣");
         SendMessageW(view, EM_SETSEL, 0, 0);
         Key('V', {VK_CONTROL});
       }},
      {"an edit undone",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"龍");
         Key('Z', {VK_CONTROL});
       }},
      {"everything replaced",
       [](HWND) {
         Key('A', {VK_CONTROL});
         Type(u"ㄌㄨㄥ=龍");
       }},
      {"everything deleted",
       [](HWND) {
         Key('A', {VK_CONTROL});
         Key(VK_DELETE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    ClickLookup(*w.form, u"龍"); // the model read before the edit
    const HWND view = HandleOf(w->RichEdit1);
    SetFocus(view);
    Pump();
    const std::wstring before = View(*w.form).ControlText();
    c.edit(view);
    if (std::string(c.name) != "an edit undone") {
      EXPECT_NE(View(*w.form).ControlText(), before) << "the edit did nothing";
    }
    EXPECT_EQ(w->RichEdit1->Text(), EncodedControlText(*w.form));
    for (const char16_t* query : {u"龍", u"八", u"=", u"ㄚ"}) {
      SCOPED_TRACE(lookup::big5::ToUtf8(query));
      EXPECT_EQ(ClickLookup(*w.form, query), CoreLookup(*w.form, query).lines);
    }
  }
}

TEST(Win32RichEdit, TheSelectionShowsOnlyWhileTheViewHasTheFocus) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND view = HandleOf(w->RichEdit1);
  ASSERT_EQ(ClickLookup(*w.form, u"ㄅㄚ=八巴叭").size(), 1u);
  ASSERT_EQ(w->RichEdit1->SelLength(), 11);
  Pump();
  EXPECT_EQ(HighlightedPixels(view), 0) << "shown while the button has the focus";
  SetFocus(view);
  Pump();
  EXPECT_GT(HighlightedPixels(view), 20);
  SetFocus(HandleOf(w->Button1));
  Pump();
  EXPECT_EQ(HighlightedPixels(view), 0);
}

TEST(Win32RichEdit, TheControlsDllComesFromTheSystemFolder) {
  Window w = CreateWithTable();
  wchar_t cls[64] = {};
  GetClassNameW(HandleOf(w->RichEdit1), cls, 64);
  EXPECT_EQ(_wcsicmp(cls, MSFTEDIT_CLASS), 0) << lookup::big5::ToUtf8(Utf16(cls));
  HMODULE module = GetModuleHandleW(L"msftedit.dll");
  ASSERT_NE(module, nullptr);
  wchar_t path[MAX_PATH] = {}, system[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(_wcsnicmp(path, system, wcslen(system)), 0)
      << lookup::big5::ToUtf8(Utf16(path)) << " is not in " << lookup::big5::ToUtf8(Utf16(system));
}
