// Focus and activation as a dialog keeps them, seen from outside the program as the system sees
// them (GetGUIThreadInfo of the program's thread): the control that had the focus has it again
// after a minimise and restore, after another program was active, after a click on the window,
// and after the error box; activating the task-bar entry activates the window.
#include "window_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace win32test;

namespace {

// The active window and the focus of the thread that owns `window`.
struct ThreadFocus {
  HWND active = nullptr, focus = nullptr;
};
ThreadFocus FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return {info.hwndActive, info.hwndFocus};
}

// A window of this process: another program, active while the window under test is not.
class OtherProgram {
public:
  OtherProgram()
      : window_(CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                600, 400, 200, 120, nullptr, nullptr, nullptr, nullptr)) {}
  ~OtherProgram() { DestroyWindow(window_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  bool Activate() const {
    SetForegroundWindow(window_);
    return WaitUntil([this] { return GetForegroundWindow() == window_; });
  }

private:
  HWND window_;
};

// A program started beside the table, shown and active, with the focus moved by Tab from the
// button to `field`.
struct Running {
  explicit Running(const std::wstring& exe = L"Project1.exe", const wchar_t* formClass = L"TForm1")
      : folder(exe), program(folder.exe, folder.path) {
    folder.dir.Write("phonetic.txt", TableBig5());
    form = program.WaitForWindow(formClass);
    if (!form)
      return;
    application = GetWindow(form, GW_OWNER);
    field = Child(form, L"Edit");
    button = Child(form, L"Button");
    WaitUntil([this] { return FocusOf(form).focus == button; });
    Key(VK_TAB);
    WaitUntil([this] { return FocusOf(form).focus == field; });
  }
  Folder folder;
  Program program;
  HWND form = nullptr, application = nullptr, field = nullptr, button = nullptr;
};

// The form active again with the focus in the field, and typing goes there.
void ExpectTypingGoesToTheField(const Running& r) {
  const bool back = WaitUntil([&r] {
    const ThreadFocus now = FocusOf(r.form);
    return now.active == r.form && now.focus == r.field;
  });
  EXPECT_TRUE(back) << "active " << FocusOf(r.form).active << ", focus " << FocusOf(r.form).focus
                    << "; the form " << r.form << ", the field " << r.field << ", the entry "
                    << r.application;
  SendMessageW(r.field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  Type(u"x");
  EXPECT_TRUE(WaitUntil([&r] { return TextOf(r.field) == L"x"; }))
      << "typed elsewhere: the field holds \""
      << lookup::big5::ToUtf8(framework::win32::Utf16(TextOf(r.field))) << "\"";
}

} // namespace

TEST(Win32Focus, TheFocusedControlComesBackWhenTheWindowIsActivatedAgain) {
  Running r;
  ASSERT_NE(r.form, nullptr) << "no window";
  ASSERT_EQ(FocusOf(r.form).focus, r.field) << "Tab did not reach the field";
  OtherProgram other;

  const auto minimised = [&r] {
    // The program is its task-bar entry alone, and nothing hidden is active.
    EXPECT_TRUE(WaitUntil([&r] { return IsIconic(r.application) && !IsWindowVisible(r.form); }));
    EXPECT_NE(FocusOf(r.application).active, r.form) << "the hidden window stays active";
  };
  // A click on the window where it shows no control activates it as a click on its title bar
  // does (WA_CLICKACTIVE); under Wine on a bare X display the title bar belongs to no window.
  const auto clickTheWindow = [&r] {
    RECT client;
    GetClientRect(r.form, &client);
    POINT at{3, client.bottom / 2}; // left of every control
    ClientToScreen(r.form, &at);
    ASSERT_EQ(WindowFromPoint(at), r.form);
    SendClick(at);
  };
  const auto otherActive = [&] {
    ASSERT_TRUE(other.Activate());
    EXPECT_TRUE(WaitUntil([&r] { return FocusOf(r.form).active == nullptr; }));
  };
  struct Case {
    const char* name;
    std::function<void()> away, back;
  } cases[] = {
      {"minimised by its title bar's button, restored from the task bar",
       [&] {
         PostMessageW(r.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         minimised();
       },
       [&] { PostMessageW(r.application, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"minimised and restored from the task bar",
       [&] {
         PostMessageW(r.application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         minimised();
       },
       [&] { PostMessageW(r.application, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      // Alt+Tab lists the task-bar entry, the application window, and activates it.
      {"another program, then Alt+Tab back", otherActive,
       [&] { SetForegroundWindow(r.application); }},
      {"another program, then the window activated", otherActive,
       [&] { SetForegroundWindow(r.form); }},
      {"another program, then a click on the window", otherActive, clickTheWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.away();
    EXPECT_TRUE(WaitUntil([&r] { return FocusOf(r.form).focus != r.field; }))
        << "still focused while away";
    c.back();
    ExpectTypingGoesToTheField(r);
  }
  EXPECT_EQ(r.program.Close(r.form), 0u);
}

TEST(Win32Focus, AfterTheErrorBoxOfAHandlerTheFocusIsWhereItWas) {
  Running r(L"win32_throwing_program.exe", L"TThrowingForm");
  ASSERT_NE(r.form, nullptr) << "no window";
  ASSERT_EQ(FocusOf(r.form).focus, r.field);
  // The button clicked from outside, as a notification, while the focus stays in the field.
  PostMessageW(r.form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(r.button), BN_CLICKED),
               reinterpret_cast<LPARAM>(r.button));
  const HWND box = r.program.WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(box).active == box; }));
  Key(VK_RETURN); // its OK button
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
  ExpectTypingGoesToTheField(r);
  EXPECT_EQ(r.program.Close(r.form), 0u);
}
