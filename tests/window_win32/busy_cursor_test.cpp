// The wait cursor while a lookup runs, seen from outside the program as a user sees it (the
// cursor the system shows, GetCursorInfo): from the click until the list is filled, and the
// cursor as before once the window answers again.
#include "window_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace win32test;

namespace {

HCURSOR ShownCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) ? info.hCursor : nullptr;
}

// The bundled table, `copies` times over.
std::string RepeatedTable(int copies) {
  std::ifstream in(BundledTablePath(), std::ios::binary);
  std::ostringstream table;
  table << in.rdbuf();
  std::string text;
  for (int i = 0; i < copies; ++i)
    text += table.str() + "\r\n";
  return text;
}

} // namespace

TEST(Win32BusyCursor, TheWaitCursorShowsFromTheClickUntilTheListIsFilled) {
  Folder folder;
  folder.dir.Write("phonetic.txt", RepeatedTable(6));
  Program program(folder.exe, folder.path);
  const HWND form = program.WaitForWindow(L"TForm1");
  ASSERT_NE(form, nullptr);
  const HWND field = Child(form, L"Edit"), button = Child(form, L"Button"),
             list = Child(form, L"ListBox");
  SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u02CB"));
  // The pointer over the window, where the user clicked.
  RECT r;
  GetWindowRect(button, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Sleep(200);
  const HCURSOR before = ShownCursor();
  ASSERT_NE(before, nullptr);
  // Windows shares its own cursors among programs, and the program's wait cursor is this one;
  // Wine keeps each program's apart, and there the wait cursor is known as the one that is not
  // the arrow the program showed before.
  const bool shared = before == LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  const auto isWait = [&](HCURSOR c) { return shared ? c == wait : c && c != before; };

  PostMessageW(button, BM_CLICK, 0, 0);
  int busyPolls = 0, otherPollsWhileBusy = 0;
  DWORD_PTR lines = 0;
  const DWORD start = GetTickCount();
  for (;;) {
    const HCURSOR shown = ShownCursor();
    // Answered only once the lookup is over: the program handles no message meanwhile.
    const bool answers =
        SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 20, &lines) && lines > 0;
    if (answers)
      break;
    if (isWait(shown))
      ++busyPolls;
    else if (busyPolls > 0)
      ++otherPollsWhileBusy;
    ASSERT_LT(GetTickCount() - start, 120000u) << "the lookup never ended";
    Sleep(10);
  }
  EXPECT_GT(lines, 1000u);
  EXPECT_GT(busyPolls, 0) << "no wait cursor while the lookup ran";
  EXPECT_EQ(otherPollsWhileBusy, 0) << "the wait cursor went before the list was filled";
  EXPECT_EQ(ShownCursor(), before) << "the wait cursor stayed after the lookup";
  EXPECT_EQ(program.Close(form), 0u);
}
