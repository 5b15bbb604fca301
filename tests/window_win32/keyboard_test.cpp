// The Windows window's driver for the keyboard cases both windows run
// (support/keyboard_cases.h): each key sent through the system's input queue and handled by the
// program's own message loop, dialog navigation included; what the window and its controls show
// read back from the controls, the view's selection from its pixels.
#include "window_support.h"

#include "support/keyboard_cases.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::win32::Utf16;
using testsupport::Control;
using K = testsupport::Key;

namespace {

// Maps each testsupport control to its window on TForm1. Any value outside the four enumerators
// gives nullptr.
HWND HandleOfControl(TForm1& form, Control c) {
  switch (c) {
  case Control::Button:
    return HandleOf(form.Button1);
  case Control::Field:
    return HandleOf(form.Edit1);
  case Control::View:
    return HandleOf(form.RichEdit1);
  case Control::List:
    return HandleOf(form.ListBox1);
  }
  return nullptr;
}

// Names the focused window the way testsupport names controls, so the result compares with
// NameOf(c.focus). The fallbacks tell a focus outside the form's controls apart from no focus at
// all.
std::string FocusName(TForm1& form) {
  const HWND focus = GetFocus();
  for (Control c : {Control::Button, Control::Field, Control::View, Control::List})
    if (HandleOfControl(form, c) == focus)
      return testsupport::NameOf(c);
  return focus ? "another window" : "nothing";
}

// Each key goes through Key, with the listed modifiers held: Alt+F4 is F4 with VK_MENU, and the
// context-menu key is VK_APPS.
void Press(K key) {
  switch (key) {
  case K::Tab:
    return Key(VK_TAB);
  case K::ShiftTab:
    return Key(VK_TAB, {VK_SHIFT});
  case K::Escape:
    return Key(VK_ESCAPE);
  case K::Enter:
    return Key(VK_RETURN);
  case K::Space:
    return Key(VK_SPACE);
  case K::AltF4:
    return Key(VK_F4, {VK_MENU});
  case K::CtrlZ:
    return Key('Z', {VK_CONTROL});
  case K::CtrlY:
    return Key('Y', {VK_CONTROL});
  case K::CtrlShiftZ:
    return Key('Z', {VK_CONTROL, VK_SHIFT});
  case K::Up:
    return Key(VK_UP);
  case K::Down:
    return Key(VK_DOWN);
  case K::Home:
    return Key(VK_HOME);
  case K::End:
    return Key(VK_END);
  case K::CtrlC:
    return Key('C', {VK_CONTROL});
  case K::ShiftF10:
    return Key(VK_F10, {VK_SHIFT});
  case K::Menu:
    return Key(VK_APPS);
  }
}

void Focus(TForm1& form, Control c) {
  SetFocus(HandleOfControl(form, c));
  // The pump lets the focus messages be handled before the next key is sent.
  Pump();
}

// LB_ERR, meaning no selection, becomes -1, matching the case tables, where -1 means no row.
int SelectedRow(HWND list) {
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// Whether the view paints its selection: the highlight colour inside the selected text's first
// character, read from the screen.
bool SelectionPainted(HWND view) {
  // Pending painting is flushed first, so the pixels read show the current selection and focus.
  UpdateWindow(view);
  CHARRANGE range{};
  SendMessageW(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  POINTL at{};
  // For a rich edit control, EM_POSFROMCHAR takes a POINTL pointer in wParam. It gives the
  // top-left corner of the first selected character.
  SendMessageW(view, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), range.cpMin);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const HDC dc = GetDC(view);
  bool found = false;
  // Scans a block 7 pixels wide and 9 high, starting one pixel inside that corner. Any pixel in
  // the system highlight colour counts as painted.
  for (int x = at.x + 1; x < at.x + 8 && !found; ++x)
    for (int y = at.y + 1; y < at.y + 10 && !found; ++y)
      found = GetPixel(dc, x, y) == highlight;
  ReleaseDC(view, dc);
  return found;
}

// After a lookup of 八: the view's selection is its last occurrence.
Window AfterLookup() {
  // Each caller gets a fresh window, so no case inherits another's focus or selection.
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  ClickLookup(*w.form, u"八");
  return w;
}

} // namespace

// In each case the lookup of 八 leaves two lines and the field holds 媽. The key is pressed with the
// focus on c.focus. The window must stay open, the focus must land on c.focusAfter, and a key that
// looks up replaces the two lines with the one for 媽.
TEST(Win32Keyboard, FocusLookupsAndEscAsTheDesignSays) {
  for (const testsupport::FocusKeyCase& c : testsupport::kFocusKeyCases) {
    SCOPED_TRACE(c.name);
    Window w = AfterLookup();
    ASSERT_EQ(ListLines(*w.form).size(), 2u);
    w->Edit1->SetText(u"媽");
    Focus(*w.form, c.focus);
    ASSERT_EQ(FocusName(*w.form), testsupport::NameOf(c.focus));
    Press(c.key);
    ASSERT_TRUE(IsWindowVisible(FormHandle(*w.form))) << "the key closed the window";
    EXPECT_EQ(FocusName(*w.form), testsupport::NameOf(c.focusAfter));
    EXPECT_EQ(ListLines(*w.form).size(), c.looksUp ? 1u : 2u);
    EXPECT_EQ(w->RichEdit1->Text(), TableBig5());
    EXPECT_EQ(w->Edit1->Text(), u"媽");
  }
}

// One program each: the closed window ends the message loop.
class Win32KeyboardClose : public testing::TestWithParam<Control> {};

TEST_P(Win32KeyboardClose, AltF4ClosesTheWindow) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  Focus(*w.form, GetParam());
  Press(K::AltF4);
  EXPECT_FALSE(IsWindowVisible(FormHandle(*w.form)));
  // ProcessMessages returning false is the sign that the loop has ended.
  EXPECT_FALSE(framework::Application->Native().ProcessMessages()) << "the loop goes on";
}

INSTANTIATE_TEST_SUITE_P(EachControl, Win32KeyboardClose,
                         testing::ValuesIn(testsupport::kCloseKeyFocus),
                         [](const testing::TestParamInfo<Control>& info) {
                           // Each instance is named after the control that holds the focus when
                           // Alt+F4 is pressed.
                           return std::string(testsupport::NameOf(info.param));
                         });

TEST(Win32Keyboard, TheFocusComingIntoTheViewKeepsAndShowsItsSelection) {
  for (const testsupport::ViewFocusCase& c : testsupport::kViewFocusCases) {
    SCOPED_TRACE(c.name);
    Window w = AfterLookup();
    const HWND view = HandleOf(w->RichEdit1);
    // Start and length index the bytes of TableBig5(), as the replace below shows; the selected 八
    // spans 2 of them.
    const lookup::Position start = w->RichEdit1->SelStart(), length = w->RichEdit1->SelLength();
    ASSERT_EQ(length, 2);
    Focus(*w.form, c.from);
    // The unfocused view must not paint its selection. After the key, it must paint the same
    // range, and a typed x replaces it.
    EXPECT_FALSE(SelectionPainted(view)) << "shown while the view lacks the focus";
    Press(c.key);
    ASSERT_EQ(FocusName(*w.form), "RichEdit1");
    EXPECT_EQ(w->RichEdit1->SelStart(), start);
    EXPECT_EQ(w->RichEdit1->SelLength(), length);
    EXPECT_TRUE(SelectionPainted(view));
    Type(u"x");
    std::string expected = TableBig5();
    expected.replace(static_cast<std::size_t>(start), 2, "x");
    EXPECT_EQ(w->RichEdit1->Text(), expected);
  }
}

TEST(Win32Keyboard, UndoAndRedoInTheView) {
  for (const testsupport::RedoCase& c : testsupport::kRedoCases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    const HWND view = HandleOf(w->RichEdit1);
    Focus(*w.form, Control::View);
    // end is the first line's length in decoded characters, the unit EM_SETSEL uses. The insert
    // below uses its Big5 byte length instead. For a line of three two-byte characters, these are
    // 3 and 6, and both mean the end of that line.
    const auto end =
        static_cast<WPARAM>(lookup::big5::Decode(testsupport::B5(kTableLines[0])).size());
    SendMessageW(view, EM_SETSEL, end, static_cast<LPARAM>(end));
    Type(u"x");
    std::string typed = TableBig5();
    typed.insert(testsupport::B5(kTableLines[0]).size(), "x");
    ASSERT_EQ(w->RichEdit1->Text(), typed);
    Press(K::CtrlZ);
    EXPECT_EQ(w->RichEdit1->Text(), TableBig5());
    Press(c.redo);
    // redoesOnWindows says whether this case's redo key brings the x back on this platform;
    // otherwise the text stays undone.
    EXPECT_EQ(w->RichEdit1->Text(), c.redoesOnWindows ? typed : TableBig5());
  }
}

TEST(Win32Keyboard, TheListByKeys) {
  for (const testsupport::ListKeyCase& c : testsupport::kListKeyCases) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    const std::vector<std::u16string> lines = ClickLookup(*w.form, lookup::big5::FromUtf8(c.query));
    const HWND list = HandleOf(w->ListBox1);
    Focus(*w.form, Control::View);
    Press(K::Tab);
    ASSERT_EQ(FocusName(*w.form), "ListBox1");
    // Tabbing into the list must not select a row by itself. selectedBefore, when 0 or more, sets
    // a known row before the key is pressed.
    ASSERT_EQ(SelectedRow(list), -1) << "the focus alone selected a line";
    if (c.selectedBefore >= 0)
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.selectedBefore), 0);
    Press(c.key);
    EXPECT_EQ(SelectedRow(list), c.selectedAfter);
    // The clipboard is seeded with "before", so a Ctrl+C that copies nothing leaves it unchanged
    // and the check can tell the two apart.
    SetClipboardText(nullptr, L"before");
    Press(K::CtrlC);
    EXPECT_EQ(framework::win32::ClipboardText(nullptr),
              c.selectedAfter >= 0 ? lines[static_cast<std::size_t>(c.selectedAfter)] : u"before");
    // No key changes the list's lines.
    EXPECT_EQ(ListLines(*w.form), lines);
  }
}

TEST(Win32Keyboard, LongPastesArriveAsTheDesignKeepsThem) {
  for (const testsupport::PasteCase& c : testsupport::PasteCases()) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable();
    ShowAndActivate(*w.form);
    const HWND into = HandleOfControl(*w.form, c.into);
    Focus(*w.form, c.into);
    // The field is emptied so its whole text is the paste. The view keeps its table, and (-1, -1)
    // puts the caret at its end.
    if (c.into == Control::Field)
      w->Edit1->SetText(u"");
    else
      SendMessageW(into, EM_SETSEL, static_cast<WPARAM>(-1), -1); // the end
    // The view's text before the paste is kept, so only what the paste adds is compared.
    const std::wstring before = View(*w.form).ControlText();
    SetClipboardText(nullptr, std::wstring(c.text.begin(), c.text.end()));
    Key('V', {VK_CONTROL});
    if (c.into == Control::Field) {
      const std::u16string text = w->Edit1->Text();
      EXPECT_TRUE(text == c.kept) << text.size() << " characters of " << c.kept.size();
    } else {
      // The control's paragraphs end in a lone CR.
      std::u16string kept = c.kept;
      // Each line feed becomes a lone CR; for example, "a\nb" is expected as "a\rb".
      std::replace(kept.begin(), kept.end(), u'\n', u'\r');
      // The paste went at the end, so everything past the old text's length is what was added.
      const std::u16string added = Utf16(View(*w.form).ControlText()).substr(before.size());
      EXPECT_TRUE(added == kept) << added.size() << " characters added of " << kept.size();
    }
  }
}
