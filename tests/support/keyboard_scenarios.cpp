// The keyboard cases (support/keyboard_cases.h) run once over the window driver: each key goes
// through the platform's own input path, and what the window shows is read back through the
// driver. Built into each window's test program with its own driver.
#include "support/keyboard_cases.h"
#include "support/window_driver.h"

#include "lookup/big5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Maps a case's control to the form's own control, so the driver can focus it and compare it with
// what has the focus; the return after the switch is reached only for a value outside the enum.
framework::TControl* ControlOf(TForm1& form, Control c) {
  switch (c) {
  case Control::Button:
    return form.Button1;
  case Control::Field:
    return form.Edit1;
  case Control::View:
    return form.RichEdit1;
  case Control::List:
    return form.ListBox1;
  }
  return nullptr;
}

// The name of the control that has the focus, for the cases' comparisons and their messages.
std::string FocusName(WindowDriver& d, TForm1& form) {
  // The driver's focused control, or null when nothing has the focus; it is matched against each
  // of the four controls in turn.
  const framework::TControl* focus = d.Focused();
  for (Control c : {Control::Button, Control::Field, Control::View, Control::List})
    if (focus == ControlOf(form, c))
      return NameOf(c);
  // Anything outside the four controls reads differently from "nothing", so a failure message
  // tells a focus that left the form from one that was lost.
  return focus ? "another control" : "nothing";
}

// Unpacks a case's keystroke into the driver's key and modifiers.
void Press(WindowDriver& d, const Keystroke& k) { d.Press(k.key, k.modifiers); }

// After a lookup of 八: two lines listed, the view's selection its last occurrence.
TForm1& AfterLookup(WindowDriver& d) {
  // Each call makes a fresh window with the table, so every case in a loop starts from the same
  // state.
  TForm1& form = d.CreateWithTable();
  d.ShowAndActivate();
  d.ClickLookup(u"八");
  return form;
}

} // namespace

TEST(WindowScenarioKeyboard, FocusLookupsAndEsc) {
  const auto d = NewDriver();
  for (const FocusKeyCase& c : kFocusKeyCases) {
    SCOPED_TRACE(c.name);
    TForm1& form = AfterLookup(*d);
    ASSERT_EQ(d->ListLines().size(), 2u);
    form.Edit1->SetText(u"媽");
    d->Focus(ControlOf(form, c.focus));
    ASSERT_EQ(FocusName(*d, form), NameOf(c.focus));
    Press(*d, c.key);
    ASSERT_TRUE(d->WindowShown()) << "the key closed the window";
    EXPECT_EQ(FocusName(*d, form), NameOf(c.focusAfter));
    EXPECT_EQ(d->ListLines().size(), c.looksUp ? 1u : 2u);
    // The view's Big5 text must still be the table's bytes, so no key edited it.
    EXPECT_EQ(form.RichEdit1->Text(), TableBig5());
    EXPECT_EQ(form.Edit1->Text(), u"媽");
  }
}

// One window each: on Windows the closed window ends the program's message loop.
class WindowScenarioKeyboardClose : public testing::TestWithParam<Control> {};

TEST_P(WindowScenarioKeyboardClose, AltF4ClosesTheWindow) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  d->Focus(ControlOf(form, GetParam()));
  ASSERT_EQ(FocusName(*d, form), NameOf(GetParam()));
  d->Press(Key::F4, kAlt);
  EXPECT_FALSE(d->WindowShown());
}

// Each instance is named after its control, as in "Button1".
INSTANTIATE_TEST_SUITE_P(EachControl, WindowScenarioKeyboardClose,
                         testing::ValuesIn(kCloseKeyFocus),
                         [](const testing::TestParamInfo<Control>& info) {
                           return std::string(NameOf(info.param));
                         });

TEST(WindowScenarioKeyboard, TheFocusComingIntoTheViewKeepsAndShowsItsSelection) {
  const auto d = NewDriver();
  for (const ViewFocusCase& c : kViewFocusCases) {
    SCOPED_TRACE(c.name);
    TForm1& form = AfterLookup(*d);
    // Positions are Big5 bytes of the view's text; a length of 2 is the selected 八 as one
    // double-byte character.
    const lookup::Position start = form.RichEdit1->SelStart(), length = form.RichEdit1->SelLength();
    ASSERT_EQ(length, 2);
    d->Focus(ControlOf(form, c.from));
    EXPECT_FALSE(d->ViewSelectionPainted()) << "shown while the view lacks the focus";
    Press(*d, c.key);
    ASSERT_EQ(FocusName(*d, form), "RichEdit1");
    EXPECT_EQ(form.RichEdit1->SelStart(), start);
    EXPECT_EQ(form.RichEdit1->SelLength(), length);
    EXPECT_TRUE(d->ViewSelectionPainted());
    d->Type(u"x");
    std::string expected = TableBig5();
    // Typing replaces just the selected two bytes: the expected text is the table with those two
    // bytes turned into the single byte "x".
    expected.replace(static_cast<std::size_t>(start), 2, "x");
    EXPECT_EQ(form.RichEdit1->Text(), expected);
  }
}

TEST(WindowScenarioKeyboard, UndoAndRedoInTheView) {
  const auto d = NewDriver();
  // At least one of the two keys must redo on this platform, or the loop below would only ever
  // check that nothing changed.
  EXPECT_TRUE(std::any_of(std::begin(kRedoCases), std::end(kRedoCases), [&d](const RedoCase& c) {
    return d->BindsRedo(c.redo);
  })) << "no key redoes";
  for (const RedoCase& c : kRedoCases) {
    SCOPED_TRACE(c.name);
    TForm1& form = d->CreateWithTable();
    d->ShowAndActivate();
    d->Focus(form.RichEdit1);
    d->SetCaret(0, static_cast<int>(lookup::big5::FromUtf8(kTableLines[0]).size()));
    d->Type(u"x");
    std::string typed = TableBig5();
    typed.insert(B5(kTableLines[0]).size(), "x");
    ASSERT_EQ(form.RichEdit1->Text(), typed);
    d->Press(Key::LetterZ, kControl);
    EXPECT_EQ(form.RichEdit1->Text(), TableBig5());
    Press(*d, c.redo);
    // A key the platform does not bind to redo must leave the undone text as it is.
    EXPECT_EQ(form.RichEdit1->Text(), d->BindsRedo(c.redo) ? typed : TableBig5());
  }
}

TEST(WindowScenarioKeyboard, MenuKeysOpenTheFocusedControlsContextMenu) {
  const auto d = NewDriver();
  // The list's copy menu is exactly these two captions, line first, then all lines.
  const std::vector<std::u16string> listMenu = {
      std::u16string(framework::ListCopyCaption(framework::ListCopy::Line)),
      std::u16string(framework::ListCopyCaption(framework::ListCopy::AllLines))};
  for (const MenuKeyCase& c : kMenuKeyCases) {
    SCOPED_TRACE(c.name);
    TForm1& form = d->CreateWithTable();
    d->ShowAndActivate();
    const std::vector<std::u16string> lines = d->ClickLookup(u"ㄚ");
    ASSERT_EQ(lines.size(), 3u);
    form.Edit1->SetText(u"ㄚ");
    d->Focus(ControlOf(form, c.focus));
    const WindowDriver::ShownMenu menu = d->OpenFocusedMenuAndClose(c.how);
    ASSERT_FALSE(menu.captions.empty()) << "no menu";
    if (c.focus == Control::List) {
      EXPECT_EQ(menu.captions, listMenu);
    } else {
      // The control's edit menu: not the list's, and with something to do on a text (its
      // select-all at least).
      EXPECT_NE(menu.captions, listMenu);
      // An edit menu has at least three entries, so it is not mistaken for a shorter menu.
      EXPECT_GE(menu.captions.size(), 3u);
      EXPECT_TRUE(std::find(menu.enabled.begin(), menu.enabled.end(), true) != menu.enabled.end())
          << "every entry greyed";
    }
    EXPECT_EQ(FocusName(*d, form), NameOf(c.focus)) << "after the menu closed";
    EXPECT_EQ(form.RichEdit1->Text(), TableBig5());
    EXPECT_EQ(form.Edit1->Text(), u"ㄚ");
    EXPECT_EQ(d->ListLines(), lines);
  }
}

// Copies, so not on a headless Wayland (no clipboard there): WindowScenarioClipboard.
TEST(WindowScenarioClipboard, TheListByKeys) {
  const auto d = NewDriver();
  for (const ListKeyCase& c : kListKeyCases) {
    SCOPED_TRACE(c.name);
    TForm1& form = d->CreateWithTable();
    d->ShowAndActivate();
    const std::vector<std::u16string> lines = d->ClickLookup(lookup::big5::FromUtf8(c.query));
    d->Focus(form.RichEdit1);
    // Tab from the view lands on the list, as the focus cases require, so the list gets the focus
    // by keyboard.
    d->Press(Key::Tab);
    ASSERT_EQ(FocusName(*d, form), "ListBox1");
    // Taking the focus alone must not select a line; any selection afterwards comes from the
    // program or the key.
    ASSERT_EQ(d->SelectedListLine(), -1) << "the focus alone selected a line";
    if (c.selectedBefore >= 0)
      d->SelectListLine(c.selectedBefore);
    Press(*d, c.key);
    EXPECT_EQ(d->SelectedListLine(), c.selectedAfter);
    // The clipboard is preset, so a Ctrl+C that copied nothing leaves "before" and fails the check
    // below.
    d->SetClipboard(u"before");
    d->Press(Key::LetterC, kControl);
    EXPECT_EQ(d->Clipboard(), lines[static_cast<std::size_t>(c.selectedAfter)]);
    EXPECT_EQ(d->ListLines(), lines);
  }
}

TEST(WindowScenarioClipboard, LongPastesArriveAsTheDesignKeepsThem) {
  const auto d = NewDriver();
  for (const PasteCase& c : PasteCases()) {
    SCOPED_TRACE(c.name);
    TForm1& form = d->CreateWithTable();
    d->ShowAndActivate();
    d->Focus(ControlOf(form, c.into));
    // The field is emptied so its whole text is the paste; in the view, Ctrl+End puts the caret at
    // the end so the paste is a suffix of its text.
    if (c.into == Control::Field)
      form.Edit1->SetText(u"");
    else
      d->Press(Key::End, kControl);
    const std::u16string before = d->ViewText();
    d->SetClipboard(c.text);
    d->Press(Key::LetterV, kControl);
    if (c.into == Control::Field) {
      const std::u16string text = form.Edit1->Text();
      // Compared with EXPECT_TRUE so that a failure prints the lengths, not texts of up to a
      // million characters.
      EXPECT_TRUE(text == c.kept) << text.size() << " characters of " << c.kept.size();
    } else {
      // The widget's own paragraph break read as a line break (a lone CR on Windows).
      std::u16string added = d->ViewText().substr(before.size());
      // The expected rows are joined by LF, so each CR the widget gives becomes LF before
      // comparing.
      std::replace(added.begin(), added.end(), u'\r', u'\n');
      EXPECT_TRUE(added == c.kept) << added.size() << " characters added of " << c.kept.size();
    }
  }
}
