// The window's keys as the user meets them, the same on every platform: which control the focus
// goes to, which keys start a lookup, that no key but the frame's closes the window, the view's
// undo and redo and its selection when the focus comes into it, the keys that open each
// control's context menu, the results list by keyboard, and what the query field and the view
// keep of a long paste. The cases run once, in support/keyboard_scenarios.cpp, through each
// window's driver, which presses the keys through its platform's own input path (the input
// queue and the program's message loop on Windows, the window system's key events on Linux) on
// the window tests' small table.
#pragma once

#include "support/keys.h"
#include "support/list_copy_cases.h"

#include <string>
#include <vector>

namespace testsupport {

enum class Control { Button, Field, View, List };

inline const char* NameOf(Control c) {
  switch (c) {
  case Control::Button:
    return "Button1";
  case Control::Field:
    return "Edit1";
  case Control::View:
    return "RichEdit1";
  case Control::List:
    return "ListBox1";
  }
  return "";
}

// --- focus, lookups and closing ---

// Before each key: a lookup of 八 has listed two lines and left its last occurrence selected,
// the field holds 媽, and `focus` has the focus. The key moves the focus to `focusAfter` (or
// leaves it), starts a lookup of 媽 (one line) or not, and changes neither the view's text nor
// the field's; the window stays.
struct FocusKeyCase {
  const char* name;
  Control focus;
  Keystroke key;
  Control focusAfter;
  bool looksUp;
};

inline const FocusKeyCase kFocusKeyCases[] = {
    {"Tab on the button", Control::Button, {Key::Tab}, Control::Field, false},
    {"Tab in the field", Control::Field, {Key::Tab}, Control::View, false},
    {"Tab in the view", Control::View, {Key::Tab}, Control::List, false},
    {"Tab in the list", Control::List, {Key::Tab}, Control::Button, false},
    {"Shift+Tab on the button", Control::Button, {Key::Tab, kShift}, Control::List, false},
    {"Shift+Tab in the field", Control::Field, {Key::Tab, kShift}, Control::Button, false},
    {"Shift+Tab in the view", Control::View, {Key::Tab, kShift}, Control::Field, false},
    {"Shift+Tab in the list", Control::List, {Key::Tab, kShift}, Control::View, false},
    // A dialog's Esc: the view in a dialog's message loop closes its parent on it.
    {"Esc on the button", Control::Button, {Key::Escape}, Control::Button, false},
    {"Esc in the field", Control::Field, {Key::Escape}, Control::Field, false},
    {"Esc in the view", Control::View, {Key::Escape}, Control::View, false},
    {"Esc in the list", Control::List, {Key::Escape}, Control::List, false},
    {"Enter on the button", Control::Button, {Key::Enter}, Control::Button, true},
    {"Space on the button", Control::Button, {Key::Space}, Control::Button, true},
    {"Enter in the field", Control::Field, {Key::Enter}, Control::Field, false},
    {"Enter in the list", Control::List, {Key::Enter}, Control::List, false},
};

// Alt+F4, the frame's key, closes the window whichever control has the focus.
inline const Control kCloseKeyFocus[] = {Control::Button, Control::Field, Control::View,
                                         Control::List};

// --- the view ---

// The focus comes into the view by `key` from `from` after a lookup of 八: the view's selection
// is still the last occurrence, shown, and a character typed replaces it alone.
struct ViewFocusCase {
  const char* name;
  Control from;
  Keystroke key;
};

inline const ViewFocusCase kViewFocusCases[] = {
    {"Tab from the field", Control::Field, {Key::Tab}},
    {"Shift+Tab from the list", Control::List, {Key::Tab, kShift}},
};

// "x" typed at the end of the view's first line, Ctrl+Z, then `redo`: the undo takes the "x"
// away on both; the redo brings it back where the platform binds that key to redo, and
// otherwise changes nothing. On Windows the rich edit control binds Ctrl+Y; on Linux Qt's text
// widgets take the desktop's key scheme (Ctrl+Shift+Z under X11 and Wayland; Qt's offscreen
// platform uses its Windows scheme, Ctrl+Y too): each driver tells which (BindsRedo), and one
// of them at least redoes.
struct RedoCase {
  const char* name;
  Keystroke redo;
};

inline const RedoCase kRedoCases[] = {
    {"Ctrl+Y", {Key::LetterY, kControl}},
    {"Ctrl+Shift+Z", {Key::LetterZ, kControl | kShift}},
};

// --- context menus ---

// Shift+F10 and the menu key open the context menu of the control that has the focus, after a
// lookup of ㄚ (three lines listed, none selected): the field's and the view's edit menus, the
// list's copy menu. Closed by Esc, it leaves the focus, the texts and the list as they were.
struct MenuKeyCase {
  const char* name;
  Control focus;
  MenuOpened how; // ByShiftF10 or ByMenuKey
};

inline const MenuKeyCase kMenuKeyCases[] = {
    {"Shift+F10 in the field", Control::Field, MenuOpened::ByShiftF10},
    {"the menu key in the field", Control::Field, MenuOpened::ByMenuKey},
    {"Shift+F10 in the view", Control::View, MenuOpened::ByShiftF10},
    {"the menu key in the view", Control::View, MenuOpened::ByMenuKey},
    {"Shift+F10 in the list", Control::List, MenuOpened::ByShiftF10},
    {"the menu key in the list", Control::List, MenuOpened::ByMenuKey},
};

// --- the results list ---

// The focus comes into the list by Tab after a lookup that listed `lines` lines (ㄚ: three,
// 媽: one), with line `selectedBefore` selected by the program (-1: none, as the lookup leaves
// it); `key` leaves line `selectedAfter` selected, and Ctrl+C then copies that line.
struct ListKeyCase {
  const char* name;
  const char* query; // UTF-8
  int selectedBefore;
  Keystroke key;
  int selectedAfter;
};

inline const ListKeyCase kListKeyCases[] = {
    {"Down, none selected", "ㄚ", -1, {Key::Down}, 1},
    {"Up, none selected", "ㄚ", -1, {Key::Up}, 0},
    {"Home, none selected", "ㄚ", -1, {Key::Home}, 0},
    {"End, none selected", "ㄚ", -1, {Key::End}, 2},
    {"Down from line 2", "ㄚ", 1, {Key::Down}, 2},
    {"Up from line 2", "ㄚ", 1, {Key::Up}, 0},
    {"Home from line 3", "ㄚ", 2, {Key::Home}, 0},
    {"End from line 1", "ㄚ", 0, {Key::End}, 2},
    {"Down on the only line", "媽", -1, {Key::Down}, 0},
    {"Up on the only line", "媽", -1, {Key::Up}, 0},
    {"Home on the only line", "媽", -1, {Key::Home}, 0},
    {"End on the only line", "媽", -1, {Key::End}, 0},
};

// --- long pastes ---

// Text pasted into the field or the view through the clipboard and the paste key. The field
// keeps what comes before the first line break, however long; the view takes it all.
struct PasteCase {
  const char* name;
  Control into;
  std::u16string text;
  std::u16string kept; // what arrives: the field's whole text, or what the view gained
};

inline std::vector<PasteCase> PasteCases() {
  // 100,000 characters on one line; 1 MiB of Big5 (524,288 double-byte characters) in lines
  // of 64 characters each.
  const std::u16string line(100000, u'意');
  std::u16string lines;
  const std::u16string row(64, u'龍');
  for (int i = 0; i < 8192; ++i)
    lines += (i ? u"\n" : u"") + row;
  return {
      {"a line of 100,000 characters into the field", Control::Field, line, line},
      {"1 MiB of lines into the field", Control::Field, lines, row},
      {"1 MiB of lines into the view", Control::View, lines, lines},
  };
}

} // namespace testsupport
