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
  // The button sets its cursor as the pointer moving over it has it do; the message returns
  // once the program has.
  SendMessageW(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ASSERT_TRUE(WaitUntil([] { return ShownCursor() != nullptr; })) << "no cursor shows";
  const HCURSOR before = ShownCursor();
  // Windows shares its own cursors among programs, and the program's wait cursor is this one;
  // Wine keeps each program's apart, and there the wait cursor is known as the one that is not
  // the arrow the program showed before.
  const bool shared = before == LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  const auto isWait = [&](HCURSOR c) { return shared ? c == wait : c && c != before; };

  PostMessageW(button, BM_CLICK, 0, 0);
  int busyPolls = 0, otherPollsWhileBusy = 0;
  DWORD_PTR lines = 0;
  // The cursor read at each turn of the wait, until the list answers.
  const bool ended = WaitUntil(
      [&] {
        const HCURSOR shown = ShownCursor();
        // Answered only once the lookup is over: the program handles no message meanwhile. A
        // turn it answers in tells the order; one it does not, only that it is still busy, or
        // that it has not yet come back to its messages since it put the cursor back (a while,
        // on a loaded machine), so it asks again.
        const bool answered =
            SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 20, &lines) != 0;
        if (answered && lines > 0)
          return true;
        if (isWait(shown))
          ++busyPolls;
        else if (busyPolls > 0 && answered)
          ++otherPollsWhileBusy;
        return false;
      },
      120000);
  ASSERT_TRUE(ended) << "the lookup never ended";
  EXPECT_GT(lines, 1000u);
  EXPECT_GT(busyPolls, 0) << "no wait cursor while the lookup ran";
  EXPECT_EQ(otherPollsWhileBusy, 0) << "the wait cursor went before the list was filled";
  EXPECT_EQ(ShownCursor(), before) << "the wait cursor stayed after the lookup";
  EXPECT_EQ(program.Close(form), 0u);
}
