// The program itself, started as a user starts it: from a folder holding it and its table (as
// unzipped), without a table, and shown as the launcher asks.
#include "window_support.h"

#include "lookup/table_file.h"

#include <gtest/gtest.h>

#include <psapi.h>

using namespace win32test;
using framework::win32::SystemErrorText;
using framework::win32::Utf16;
using framework::win32::Wide;
using framework::win32::WindowText;

TEST(Win32Program, StartsBesideItsTableAndNeverLoadsAStrayRichEditDll) {
  Folder folder;
  folder.dir.Write("phonetic.txt", TableBig5());
  // Not a DLL at all: loading it would fail the window.
  folder.dir.Write("Msftedit.dll", "MZ this is no library");
  folder.dir.Write("msftedit.dll", "MZ this is no library");
  Program program(folder.exe, folder.path);
  ASSERT_TRUE(program.Started());
  const HWND form = program.WaitForWindow(L"TForm1");
  ASSERT_NE(form, nullptr) << "no window";
  EXPECT_EQ(program.FindWindowOf(L"#32770", true), nullptr) << "an error box";
  EXPECT_EQ(WindowText(form), L"Form1");
  // The task-bar entry: the application window owning the form, named with the title.
  const HWND application = GetWindow(form, GW_OWNER);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(WindowText(application), L"Project1");
  EXPECT_TRUE(IsWindowVisible(application));
  // The view holds the table.
  const HWND view = Child(form, MSFTEDIT_CLASS);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(lookup::NormalizeLineBreaks(Utf16(TextOf(view))),
            lookup::NormalizeLineBreaks(lookup::big5::Decode(TableBig5())));
  // Its rich edit DLL is the system's.
  HMODULE modules[512];
  DWORD bytes = 0;
  ASSERT_TRUE(EnumProcessModules(program.Process(), modules, sizeof modules, &bytes));
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  bool found = false;
  for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameExW(program.Process(), modules[i], path, MAX_PATH);
    const std::wstring p(path);
    if (p.size() >= 12 && _wcsicmp(p.c_str() + p.size() - 12, L"msftedit.dll") == 0) {
      found = true;
      EXPECT_EQ(_wcsnicmp(path, system, wcslen(system)), 0) << lookup::big5::ToUtf8(Utf16(path));
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(program.Close(form), 0u);
}

TEST(Win32Program, WithoutATableTheErrorBoxComesFirstThenTheWindow) {
  Folder folder;
  Program program(folder.exe, folder.path);
  ASSERT_TRUE(program.Started());
  const HWND box = program.WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_EQ(program.FindWindowOf(L"TForm1", true), nullptr) << "the window came before the box";
  const Box seen = ReadBox(box);
  wchar_t full[MAX_PATH] = {};
  GetFullPathNameW(folder.path.c_str(), MAX_PATH, full, nullptr);
  EXPECT_EQ(seen.text, u"Cannot open file \"" + Utf16(full) + u"\\phonetic.txt\". " +
                           Utf16(SystemErrorText(ERROR_FILE_NOT_FOUND)) + u".");
  EXPECT_EQ(seen.caption, u"Project1");
  EXPECT_EQ(seen.buttons, std::vector<std::u16string>{u"OK"});
  EXPECT_NE(seen.icon, nullptr);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

  const HWND form = program.WaitForWindow(L"TForm1");
  ASSERT_NE(form, nullptr) << "no window after the box";
  // Active, with the focus on the button, as at any start.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  WaitUntil([&] {
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus == Child(form, L"Button");
  });
  EXPECT_EQ(info.hwndActive, form);
  EXPECT_EQ(info.hwndFocus, Child(form, L"Button"));
  EXPECT_EQ(TextOf(Child(form, MSFTEDIT_CLASS)), L"");
  EXPECT_EQ(TextOf(Child(form, L"Edit")), L"");
  EXPECT_EQ(program.Close(form), 0u);
}

TEST(Win32Program, ShowsItsWindowAsTheLauncherAsks) {
  struct Case {
    const char* name;
    int show;
    bool maximised, minimised;
  } cases[] = {
      {"normal", SW_SHOWNORMAL, false, false},
      {"maximised", SW_SHOWMAXIMIZED, true, false},
      {"minimised", SW_SHOWMINNOACTIVE, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    folder.dir.Write("phonetic.txt", TableBig5());
    Program program(folder.exe, folder.path, c.show);
    ASSERT_TRUE(program.Started());
    const HWND form = program.WaitForWindow(L"TForm1", false);
    ASSERT_NE(form, nullptr);
    const HWND application = GetWindow(form, GW_OWNER);
    // Shown by now: the application window shows first, the form right after it (or, asked
    // to minimise, the entry minimised and the form hidden with it), on a busy machine a while
    // later.
    const auto settled = [&] {
      return IsWindowVisible(application) && (IsZoomed(form) != 0) == c.maximised &&
             (IsIconic(application) != 0) == c.minimised &&
             (IsWindowVisible(form) != 0) == !c.minimised;
    };
    EXPECT_TRUE(WaitUntil(settled)) << "the window did not show as asked";
    EXPECT_EQ(IsZoomed(form) != 0, c.maximised);
    // Minimised, the program is its task-bar entry alone: the form hidden with it.
    EXPECT_EQ(IsIconic(application) != 0, c.minimised);
    EXPECT_EQ(IsWindowVisible(form) != 0, !c.minimised);
    if (c.minimised) {
      // Restored from its task-bar entry, the form comes back.
      PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
      WaitUntil([form] { return IsWindowVisible(form) != 0; });
      EXPECT_FALSE(IsIconic(application));
      EXPECT_TRUE(IsWindowVisible(form));
    }
    EXPECT_EQ(program.Close(form), 0u);
  }
}
