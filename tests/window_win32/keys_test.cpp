// Focus and keys through the system's input queue and the program's own message loop: Enter
// right after the start, the query field's select-all, and the view's Enter. The tab order, the
// focus at start, the keys that start a lookup and the list's copy key:
// support/window_scenarios.cpp; the keyboard cases: support/keyboard_scenarios.cpp.
#include "window_support.h"

#include <gtest/gtest.h>

using namespace win32test;

namespace {
std::string NameOf(TForm1& form, HWND window) {
  for (framework::TControl* c : form.Window().Controls())
    if (HandleOf(c) == window)
      return dynamic_cast<framework::win32::ControlWindow*>(c)->Name();
  return window ? "another window" : "nothing";
}
} // namespace

TEST(Win32Keys, EnterRightAfterTheStartLooksUpTheEmptyQuery) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  ClickLookup(*w.form, u"八");
  ASSERT_EQ(ListLines(*w.form).size(), 2u);
  w->Edit1->SetText(u"");
  SetFocus(HandleOf(w->Button1));
  Key(VK_RETURN);
  // The empty query finds nothing, and the list is emptied.
  EXPECT_TRUE(ListLines(*w.form).empty());
}

TEST(Win32Keys, TheFieldSelectsItsTextWhenTabbedIntoButNotWhenClicked) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND edit = HandleOf(w->Edit1);
  w->Edit1->SetText(u"ㄅㄚ");
  const auto selection = [&] {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::make_pair(start, end);
  };
  ASSERT_EQ(NameOf(*w.form, GetFocus()), "Button1");
  Key(VK_TAB);
  EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{2}));
  // Back by Shift+Tab, then focused from code: selected each time.
  SendMessageW(edit, EM_SETSEL, 1, 1);
  Key(VK_TAB, {VK_SHIFT});
  Key(VK_TAB);
  EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{2}));
  SetFocus(HandleOf(w->Button1));
  SendMessageW(edit, EM_SETSEL, 1, 1);
  SetFocus(edit);
  EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{2}));

  // A click puts the caret where it clicked and selects nothing.
  SetFocus(HandleOf(w->Button1));
  Pump();
  RECT r;
  GetClientRect(edit, &r);
  Click(edit, {r.right - 2, r.bottom / 2});
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(selection(), std::make_pair(DWORD{2}, DWORD{2}));
}

TEST(Win32Keys, EnterInTheViewBreaksTheLineAndShiftEnterToo) {
  Window w = CreateWithTable("ab");
  ShowAndActivate(*w.form);
  const HWND view = HandleOf(w->RichEdit1);
  SetFocus(view);
  SendMessageW(view, EM_SETSEL, 1, 1);
  Key(VK_RETURN);
  Key(VK_RETURN, {VK_SHIFT});
  Type(u"c");
  EXPECT_EQ(w->RichEdit1->Text(), "a\r\n\r\ncb");
  EXPECT_EQ(NameOf(*w.form, GetFocus()), "RichEdit1");
  EXPECT_TRUE(ListLines(*w.form).empty()) << "Enter in the view started a lookup";
}

// Alt+F4 closes the window (support/keyboard_scenarios.cpp), and the closed window ends the
// program's message loop: one program for this test alone.
TEST(Win32Keys, AltF4EndsTheMessageLoop) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  SetFocus(HandleOf(w->Edit1));
  Pump();
  Key(VK_F4, {VK_MENU});
  EXPECT_FALSE(IsWindowVisible(FormHandle(*w.form)));
  EXPECT_FALSE(framework::Application->Native().ProcessMessages()) << "the loop goes on";
}
