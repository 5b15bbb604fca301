// The keys the shared window cases press (window_driver.h, keyboard_cases.h), with their
// modifiers; each driver sends them as its platform's keyboard does.
#pragma once

namespace testsupport {

enum class Key {
  Enter,
  KeypadEnter,
  Space,
  Tab,
  Escape,
  Up,
  Down,
  Right,
  Home,
  End,
  Delete,
  Backspace,
  F4,
  F10,
  Menu, // the menu key (VK_APPS, Qt::Key_Menu)
  LetterA,
  LetterC,
  LetterV,
  LetterY,
  LetterZ
};
enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// A key with the modifiers held while it is pressed.
struct Keystroke {
  Key key;
  unsigned modifiers = kNoModifier;
};

} // namespace testsupport
