// The table view over the rich edit control: the Big5 mirror of the control's text, positions
// both ways, the load through the core's loader, user edits brought into the model, what a
// paste or a drop brings in, the selection hidden without the focus, and the control's DLL from
// the system folder only.
#include "window_support.h"

#include "framework/win32/plain_text_callback.h"
#include "lookup/table_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace win32test;
using framework::win32::Utf16;
using framework::win32::Wide;
using lookup::Position;

namespace {

// How often each message reached a window while `run` ran.
std::map<UINT, int> CountMessages(HWND window, const std::function<void()>& run) {
  static HWND watched;
  static std::map<UINT, int>* counts;
  std::map<UINT, int> seen;
  watched = window;
  counts = &seen;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && m->hwnd == watched)
          ++(*counts)[m->message];
        return CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  run();
  UnhookWindowsHookEx(hook);
  return seen;
}

// How often the control's whole text was read while `run` ran.
int WholeTextReads(HWND window, const std::function<void()>& run) {
  std::map<UINT, int> seen = CountMessages(window, run);
  return seen[EM_GETTEXTEX] + seen[WM_GETTEXT];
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
  EXPECT_EQ(w->RichEdit1->FindText(lookup::ModelText{"\xA4G", {}}, 0, 11, lookup::stMatchCase), 9);
  EXPECT_EQ(w->RichEdit1->ViewLineStart(1), 9);
  EXPECT_EQ(w->RichEdit1->ViewLineFromPosition(10), 1);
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
    EXPECT_EQ(w->RichEdit1->Text(), table.model.big5);
    EXPECT_EQ(ModelText(*w.form), table.model.big5);
    EXPECT_EQ(View(*w.form).TextLimit(), lookup::kMaxTextPositions);
  }
  {
    SCOPED_TRACE("the bundled table");
    Window w = CreateWithTable(lookup::LoadTableFile(BundledTablePath()).model.big5);
    EXPECT_EQ(w->RichEdit1->Text(), lookup::LoadTableFile(BundledTablePath()).model.big5);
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

// Every edit is in the model at the next lookup, which holds what a reading of the whole text
// gives. The edits of the view's own handlers come in by their range, and the lookup after them
// reads only that range of the control's text; the others make it read the whole text.
TEST(Win32RichEdit, EveryKindOfEditIsInTheModelBeforeTheNextLookup) {
  struct Case {
    const char* name;
    std::function<void(HWND view)> edit;
    bool byRange;
  } cases[] = {
      {"typing inside a line",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"龍龍");
       },
       true},
      {"a character beyond the basic plane typed, one unit at a time",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"\U00020000龍");
       },
       true},
      {"Backspace after a character beyond the basic plane",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"\U00020000");
         Key(VK_BACK);
       },
       true},
      {"typed between the halves of a pair, where another program put the caret",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"\U00020000");
         SendMessageW(view, EM_SETSEL, 4, 4);
         Type(u"龍");
       },
       false},
      {"a break typed",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 5, 5);
         Key(VK_RETURN);
       },
       true},
      {"Shift+Enter and a line separator typed",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 5, 5);
         Key(VK_RETURN, {VK_SHIFT});
         Type(u"\u2028");
       },
       true},
      {"a break removed by Backspace",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 7, 7);
         Key(VK_BACK);
       },
       true},
      {"a break deleted",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 7, 7);
         Key(VK_DELETE);
       },
       false},
      {"lines selected and deleted",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 4, 20);
         Key(VK_BACK);
       },
       true},
      {"a selection across lines typed over",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 9, 16);
         Type(u"龍");
       },
       true},
      {"lines pasted",
       [](HWND view) {
         SetClipboardText(view, L"ㄌㄨㄥˋ=龍\r\nㄧ=一\n衣");
         SendMessageW(view, EM_SETSEL, 0, 0);
         Key('V', {VK_CONTROL});
       },
       true},
      {"lines put in place of the selection by another program",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 2, 12);
         SendMessageW(view, EM_REPLACESEL, TRUE,
                      reinterpret_cast<LPARAM>(L"ㄌㄨㄥˋ=龍\r\n\U00020000\n衣"));
       },
       true},
      {"lines cut and cleared by their messages",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 2, 12);
         SendMessageW(view, WM_CUT, 0, 0);
         SendMessageW(view, EM_SETSEL, 1, 4);
         SendMessageW(view, WM_CLEAR, 0, 0);
       },
       true},
      {"an edit undone",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 3, 3);
         Type(u"龍");
         Key('Z', {VK_CONTROL});
       },
       false},
      {"everything replaced",
       [](HWND) {
         Key('A', {VK_CONTROL});
         Type(u"ㄌㄨㄥ=龍");
       },
       true},
      {"everything after the first line deleted",
       [](HWND view) {
         SendMessageW(view, EM_SETSEL, 6, -1);
         Key(VK_DELETE);
       },
       false},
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
    std::vector<std::u16string> found;
    const int reads = WholeTextReads(view, [&] { found = ClickLookup(*w.form, u"龍"); });
    if (c.byRange)
      EXPECT_EQ(reads, 0) << "the lookup read the whole text again";
    else
      EXPECT_GT(reads, 0) << "the lookup did not read the text again";
    EXPECT_EQ(found, CoreLookup(*w.form, u"龍").lines);
    EXPECT_EQ(w->RichEdit1->Text(), ModelText(*w.form));
    for (const char16_t* query : {u"八", u"=", u"ㄚ", u"\U00020000", u"\xD840"}) {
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

// A paste brings the clipboard's Unicode text alone, its breaks as paragraph breaks, whatever
// rich text it offers besides: a word processor's table among them.
TEST(Win32RichEdit, WhatIsPastedComesInAsItsPlainText) {
  const std::string rtfTable =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 PMingLiU;}}\\f0"
      "\\trowd\\cellx2000\\cellx4000 \\u12553?\\u12583?\\u715?=\\cell \\u22320?\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000 x\\cell y\\cell\\row}";
  struct Case {
    const char* name;
    std::wstring text;
    std::string rtf;
    std::function<void(HWND view)> paste;
    int column; // of 地, in the first line
  } cases[] = {
      {"a table offered as rich text, Ctrl+V", L"ㄉㄧˋ=\t地\r\nx\ty\r\n", rtfTable,
       [](HWND) { Key('V', {VK_CONTROL}); }, 9},
      {"the same, Shift+Insert", L"ㄉㄧˋ=\t地\r\nx\ty\r\n", rtfTable,
       [](HWND) { Key(VK_INSERT, {VK_SHIFT}); }, 9},
      {"the same, WM_PASTE", L"ㄉㄧˋ=\t地\r\nx\ty\r\n", rtfTable,
       [](HWND view) { SendMessageW(view, WM_PASTE, 0, 0); }, 9},
      {"every kind of break", L"ㄉㄧˋ=地\nㄊ=他\rㄋ=你\u2028ㄌ=\u2029了", "",
       [](HWND) { Key('V', {VK_CONTROL}); }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    const HWND view = HandleOf(w->RichEdit1);
    SetClipboardText(view, c.text, c.rtf);
    SetFocus(view);
    SendMessageW(view, EM_SETSEL, 0, 0);
    Pump();
    const std::wstring before = View(*w.form).ControlText();
    c.paste(view);
    // The text as it was pasted, each of its breaks one paragraph break (a CR).
    std::wstring pasted;
    for (char16_t ch : lookup::NormalizeLineBreaks(Utf16(c.text)))
      if (ch != u'\n')
        pasted += static_cast<wchar_t>(ch);
    EXPECT_EQ(View(*w.form).ControlText(), pasted + before);
    EXPECT_EQ(w->RichEdit1->Text(), ModelText(*w.form));
    for (const char16_t* query : {u"地", u"八", u"=", u"y"}) {
      SCOPED_TRACE(lookup::big5::ToUtf8(query));
      EXPECT_EQ(ClickLookup(*w.form, query), CoreLookup(*w.form, query).lines);
    }
    EXPECT_EQ(ClickLookup(*w.form, u"地").at(0), Line(1, c.column, u"ㄉㄧˋ"));
  }
}

// A data object offering the given formats and nothing else, as a drag source does.
class Offered : public IDataObject {
public:
  explicit Offered(std::vector<CLIPFORMAT> formats) : formats_(std::move(formats)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    *out = riid == IID_IUnknown || riid == IID_IDataObject ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP QueryGetData(FORMATETC* asked) override {
    for (CLIPFORMAT format : formats_)
      if (asked->cfFormat == format && (asked->tymed & TYMED_HGLOBAL))
        return S_OK;
    return DV_E_FORMATETC;
  }
  STDMETHODIMP GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
  std::vector<CLIPFORMAT> formats_;
};

// What the view answers when the control asks whether to take dropped data: Unicode text
// whatever else comes with it, and nothing without it; never an object. (Wine's control takes
// no drops and never asks, so the answers are asked here directly.)
TEST(Win32RichEdit, ADropIsTakenAsItsUnicodeTextOrNotAtAll) {
  const auto format = [](const wchar_t* name) {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
  };
  const CLIPFORMAT rtf = format(L"Rich Text Format"), html = format(L"HTML Format"),
                   object = format(L"Embedded Object");
  struct Case {
    const char* name;
    std::vector<CLIPFORMAT> formats;
    bool taken;
  } cases[] = {
      {"Unicode text", {CF_UNICODETEXT}, true},
      {"a word processor's table", {rtf, html, CF_UNICODETEXT, CF_TEXT}, true},
      {"rich text alone", {rtf}, false},
      {"a web page's HTML alone", {html}, false},
      {"8-bit text alone", {CF_TEXT}, false},
      {"files", {CF_HDROP}, false},
      {"an object", {object, CF_METAFILEPICT}, false},
      {"nothing", {}, false},
  };
  IRichEditOleCallback& callback = framework::win32::PlainTextOnly();
  for (const Case& c : cases) {
    Offered data(c.formats);
    for (const DWORD reco : {RECO_DROP, RECO_PASTE}) {
      for (const BOOL really : {FALSE, TRUE}) {
        for (const CLIPFORMAT asked : {CLIPFORMAT{0}, rtf}) {
          SCOPED_TRACE(std::string(c.name) + (reco == RECO_DROP ? ", dropped" : ", pasted") +
                       (really ? ", taking" : ", asking") + (asked ? ", rich text asked" : ""));
          CLIPFORMAT chosen = asked;
          const HRESULT answer = callback.QueryAcceptData(&data, &chosen, reco, really, nullptr);
          if (c.taken) {
            EXPECT_EQ(answer, S_OK);
            EXPECT_EQ(chosen, CF_UNICODETEXT);
          } else {
            EXPECT_TRUE(FAILED(answer)) << std::hex << answer;
          }
        }
      }
    }
  }
  CLIPFORMAT chosen = 0;
  EXPECT_TRUE(FAILED(callback.QueryAcceptData(nullptr, &chosen, RECO_DROP, TRUE, nullptr)));
  // No object goes in: none may be inserted, and there is no storage to make one in.
  CLSID someClass{};
  EXPECT_EQ(callback.QueryInsertObject(&someClass, nullptr, 0), S_FALSE);
  LPSTORAGE storage = nullptr;
  EXPECT_TRUE(FAILED(callback.GetNewStorage(&storage)));
  EXPECT_EQ(storage, nullptr);
}

// The model follows the control's text as the control holds it, whatever puts text into it and
// however the control takes its breaks (Wine's makes each CR LF and lone LF a paragraph break
// and drops a rich text table's row ends; a CR LF or a lone LF left in the text would end a
// table line, see the core's WidgetText tests).
TEST(Win32RichEdit, TheModelFollowsTextPutIntoTheControlDirectly) {
  struct Case {
    const char* name;
    std::function<void(HWND view)> put;
  } cases[] = {
      {"a rich text table streamed in",
       [](HWND view) {
         static const char rtf[] =
             "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000 \\u12553?\\u12583?\\u715?=\\cell "
             "\\u22320?\\cell\\row\\trowd\\cellx2000\\cellx4000 a=\\cell \\u22320?\\cell\\row}";
         struct Source {
           const char* next;
           std::size_t left;
         } source{rtf, sizeof rtf - 1};
         EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0,
                           [](DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* done) -> DWORD {
                             auto* s = reinterpret_cast<Source*>(cookie);
                             const std::size_t n =
                                 std::min<std::size_t>(s->left, static_cast<std::size_t>(bytes));
                             std::memcpy(buffer, s->next, n);
                             s->next += n;
                             s->left -= n;
                             *done = static_cast<LONG>(n);
                             return 0;
                           }};
         SendMessageW(view, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
       }},
      {"CR LF set as text",
       [](HWND view) {
         SETTEXTEX set{ST_SELECTION, 1200};
         SendMessageW(view, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
                      reinterpret_cast<LPARAM>(L"ㄉㄧˋ=地\r\na=地\r\n"));
       }},
      {"a lone LF set as text",
       [](HWND view) {
         SETTEXTEX set{ST_SELECTION, 1200};
         SendMessageW(view, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
                      reinterpret_cast<LPARAM>(L"ㄉㄧˋ=地\na=地\n"));
       }},
      {"a lone LF replacing the selection",
       [](HWND view) {
         SendMessageW(view, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"ㄉㄧˋ=地\na=地\n"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    ClickLookup(*w.form, u"八"); // the model read before
    const HWND view = HandleOf(w->RichEdit1);
    SendMessageW(view, EM_SETSEL, 0, 0);
    c.put(view);
    Pump();
    EXPECT_EQ(w->RichEdit1->Text(), ModelText(*w.form));
    const std::vector<std::u16string> lines = ClickLookup(*w.form, u"地");
    EXPECT_EQ(lines, CoreLookup(*w.form, u"地").lines);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(ClickLookup(*w.form, u"八"), CoreLookup(*w.form, u"八").lines);
    EXPECT_EQ(w->RichEdit1->SelStart(), CoreLookup(*w.form, u"八").selStart);
  }
}

// A lookup asks the control about the lines of its occurrences alone: one line and one line
// start for each, however long the table.
TEST(Win32RichEdit, ALookupAsksTheControlOnlyAboutTheLinesOfItsOccurrences) {
  std::string table = lookup::LoadTableFile(BundledTablePath()).model.big5;
  for (int i = 0; i < 3; ++i)
    table += "\r\n" + table;
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  for (const char16_t* query : {u"的", u"掰", u"ㄅㄚ"}) {
    SCOPED_TRACE(lookup::big5::ToUtf8(query));
    std::size_t found = 0;
    std::map<UINT, int> asked =
        CountMessages(HandleOf(w->RichEdit1), [&] { found = ClickLookup(*w.form, query).size(); });
    ASSERT_GT(found, 0u);
    EXPECT_LE(asked[EM_LINEINDEX], static_cast<int>(found) + 1);
    EXPECT_LE(asked[EM_EXLINEFROMCHAR] + asked[EM_LINEFROMCHAR], static_cast<int>(found) + 1);
  }
}
