// Focus and keys through the system's input queue and the program's own message loop: the tab
// order, the focus at start, which keys start a lookup, the query field's select-all, and the
// view's Enter and Tab. (The list's copy keys: list_copy_test.cpp.)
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

TEST(Win32Keys, ButtonHasTheFocusAtStartAndTabCyclesTheFourControls) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  EXPECT_EQ(NameOf(*w.form, GetFocus()), "Button1");

  for (const char* next : {"Edit1", "RichEdit1", "ListBox1", "Button1", "Edit1"}) {
    Key(VK_TAB);
    EXPECT_EQ(NameOf(*w.form, GetFocus()), next);
  }
  for (const char* next : {"Button1", "ListBox1", "RichEdit1", "Edit1"}) {
    Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(NameOf(*w.form, GetFocus()), next);
  }
  // Tab in the view moved the focus on and typed nothing.
  EXPECT_EQ(w->RichEdit1->Text(), TableBig5());
  // Neither the panel nor the label takes the focus, not even when clicked.
  for (framework::TControl* c : {static_cast<framework::TControl*>(w->Panel1),
                                 static_cast<framework::TControl*>(w->Label1)}) {
    Click(HandleOf(c), {3, 3});
    EXPECT_EQ(NameOf(*w.form, GetFocus()), "Edit1");
  }
}

TEST(Win32Keys, EnterOrSpaceOnTheButtonLooksUpEnterInTheFieldDoesNot) {
  struct Case {
    const char* name;
    bool onButton;
    WORD key;
    std::vector<WORD> modifiers;
    bool looksUp;
  } cases[] = {
      {"Enter in the field", false, VK_RETURN, {}, false},
      {"Ctrl+Enter in the field", false, VK_RETURN, {VK_CONTROL}, false},
      {"Escape in the field", false, VK_ESCAPE, {}, false},
      {"Enter on the button", true, VK_RETURN, {}, true},
      {"Space on the button", true, VK_SPACE, {}, true},
      {"a letter on the button", true, 'A', {}, false},
      {"Escape on the button", true, VK_ESCAPE, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    w->Edit1->SetText(u"媽");
    SetFocus(HandleOf(c.onButton ? static_cast<framework::TControl*>(w->Button1) : w->Edit1));
    Pump();
    Key(c.key, c.modifiers);
    EXPECT_EQ(ListLines(*w.form).size(), c.looksUp ? 1u : 0u);
    EXPECT_EQ(w->Edit1->Text(), u"媽");
    EXPECT_TRUE(IsWindowVisible(FormHandle(*w.form))) << "a key closed the window";
  }
}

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
