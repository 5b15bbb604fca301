// Copying results through the real list, menu and clipboard: the shared cases
// (support/list_copy_cases.h), a right click, Shift+F10 and the menu key opening the menu, its entries read
// from the menu the system shows and chosen by a click, and the copy key.
#include "window_support.h"

#include "support/list_copy_cases.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::ListCopy;
using framework::win32::Utf16;
using framework::win32::Wide;
using testsupport::MenuOpened;

namespace {

const std::u16string kUntouched = u"clipboard before";

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr))
    return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = reinterpret_cast<const char16_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::u16string& text) {
  if (!OpenClipboard(nullptr))
    return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::copy(text.c_str(), text.c_str() + text.size() + 1,
            static_cast<char16_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// The window after a lookup of ㄚ, which lists three lines, with the clipboard holding
// kUntouched; what copying must leave as it is.
struct Listed {
  Window w;
  std::vector<std::u16string> lines;
  std::string table;
  lookup::Position selStart = 0, selLength = 0;
  HWND list = nullptr;
};
Listed LookUpThreeLines() {
  Listed l{CreateWithTable(), {}, {}, 0, 0, nullptr};
  ShowAndActivate(*l.w.form);
  l.lines = ClickLookup(*l.w.form, u"ㄚ");
  l.table = l.w->RichEdit1->Text();
  l.selStart = l.w->RichEdit1->SelStart();
  l.selLength = l.w->RichEdit1->SelLength();
  l.list = HandleOf(l.w->ListBox1);
  SetClipboardText(kUntouched);
  return l;
}

void ExpectNothingElseChanged(const Listed& l) {
  EXPECT_EQ(ListLines(*l.w.form), l.lines);
  EXPECT_EQ(l.w->RichEdit1->Text(), l.table);
  EXPECT_EQ(l.w->RichEdit1->SelStart(), l.selStart);
  EXPECT_EQ(l.w->RichEdit1->SelLength(), l.selLength);
}

int SelectedRow(HWND list) {
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// A point of the list's client area: the middle of line `line`, or below the last line.
POINT PointAt(HWND list, int line) {
  RECT r{};
  if (line >= 0) {
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  GetClientRect(list, &r);
  return {10, r.bottom - 5};
}

// The menu as it showed, read from inside its own message loop, and the entry clicked there.
struct SeenMenu {
  std::vector<std::u16string> captions;
  std::vector<bool> enabled;
  int selected = -2; // the list's selection while the menu showed
};
struct MenuDriver {
  HWND list = nullptr;
  int choose = 0;
  int ticks = 0;
  bool seen = false;
  SeenMenu menu;
};
MenuDriver* driver = nullptr;

HWND ShownMenuWindow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (wcscmp(cls, L"#32768") == 0 && IsWindowVisible(w)) {
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK DriveMenu(HWND, UINT, UINT_PTR id, DWORD) {
  MenuDriver& d = *driver;
  const HWND window = ShownMenuWindow();
  if (++d.ticks > 100 || (d.seen && !window)) {
    KillTimer(nullptr, id);
    return;
  }
  if (!window)
    return;
  if (d.seen) {
    // Still open after the click, which chose a greyed entry: closed as the user would.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    return;
  }
  d.seen = true;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    wchar_t caption[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    d.menu.captions.push_back(Utf16(caption));
    d.menu.enabled.push_back(
        (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0);
  }
  d.menu.selected = SelectedRow(d.list);
  RECT item{};
  GetMenuItemRect(nullptr, menu, static_cast<UINT>(d.choose), &item);
  SendClick({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

// Opens the list's menu and clicks entry `choose` in it; what the menu showed.
SeenMenu OpenMenuAndChoose(HWND list, MenuOpened how, POINT at, int choose) {
  MenuDriver d;
  d.list = list;
  d.choose = choose;
  driver = &d;
  SetTimer(nullptr, 0, 100, DriveMenu);
  if (how == MenuOpened::ByMouse) {
    ClientToScreen(list, &at);
    SendClick(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  } else if (how == MenuOpened::ByShiftF10) {
    Key(VK_F10, {VK_SHIFT});
  } else {
    Key(VK_APPS);
  }
  Pump();
  driver = nullptr;
  EXPECT_TRUE(d.seen) << "no menu";
  EXPECT_EQ(ShownMenuWindow(), nullptr) << "the menu stayed open";
  return d.menu;
}

} // namespace

TEST(Win32ListCopy, ContextMenuCopiesTheLineUnderThePointerOrEveryLine) {
  for (const testsupport::ListMenuCase& c : testsupport::kListMenuCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines();
    ASSERT_EQ(l.lines.size(), 3u);
    if (c.emptied) {
      l.w->ListBox1->Items->Clear();
      l.lines.clear();
      Pump();
    }
    SetFocus(l.list);
    if (c.selectedBefore >= 0)
      SendMessageW(l.list, LB_SETCURSEL, static_cast<WPARAM>(c.selectedBefore), 0);
    Pump();

    const SeenMenu menu = OpenMenuAndChoose(l.list, c.how, PointAt(l.list, c.under),
                                            c.chosen == ListCopy::Line ? 0 : 1);
    ASSERT_EQ(menu.captions.size(), 2u);
    EXPECT_EQ(menu.captions[0],
              std::u16string(framework::ListCopyCaption(ListCopy::Line)) + u"\tCtrl+C");
    EXPECT_EQ(menu.captions[1], framework::ListCopyCaption(ListCopy::AllLines));
    EXPECT_EQ(menu.enabled[0], c.lineEnabled);
    EXPECT_EQ(menu.enabled[1], c.allEnabled);
    EXPECT_EQ(menu.selected, c.selectedAfter);

    std::u16string expected = kUntouched;
    if (c.copied == testsupport::kCopiesAll) {
      expected.clear();
      for (std::size_t i = 0; i < l.lines.size(); ++i)
        expected += (i ? u"\r\n" : u"") + l.lines[i];
    } else if (c.copied >= 0) {
      expected = l.lines[static_cast<std::size_t>(c.copied)];
    }
    EXPECT_EQ(ClipboardText(), expected);
    EXPECT_EQ(SelectedRow(l.list), c.selectedAfter);
    EXPECT_EQ(GetFocus(), l.list);
    ExpectNothingElseChanged(l);
  }
}

TEST(Win32ListCopy, CopyKeyCopiesTheSelectedLine) {
  for (const testsupport::CopyKeyCase& c : testsupport::kCopyKeyCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines();
    SetFocus(l.list);
    Pump();
    if (c.selected >= 0)
      Click(l.list, PointAt(l.list, c.selected));
    ASSERT_EQ(SelectedRow(l.list), c.selected);
    Key('C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(),
              c.selected >= 0 ? l.lines[static_cast<std::size_t>(c.selected)] : kUntouched);
    ExpectNothingElseChanged(l);
  }
}
