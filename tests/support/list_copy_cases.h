// The results list's copy commands as the user meets them, the same on every platform: each
// window's tests drive these cases through its own list, menu, keys and clipboard, on a list of
// three lines (a lookup of ㄚ in the window tests' small table).
#pragma once

#include "framework/list_copy.h"

namespace testsupport {

// By a right click, or from the keyboard by Shift+F10 or the menu key, through the platform's
// own input path.
enum class MenuOpened { ByMouse, ByShiftF10, ByMenuKey };

// What a case copies: a line's index, every line, or nothing (the clipboard keeps what it held).
constexpr int kCopiesAll = -1;
constexpr int kCopiesNothing = -2;

struct ListMenuCase {
  const char* name;
  bool emptied;       // the list emptied before the menu opens
  MenuOpened how;     // a right click at `under`, or a key
  int selectedBefore; // -1: none
  int under;          // the line under the pointer; -1: below the last line
  framework::ListCopy chosen;
  bool lineEnabled, allEnabled;
  int selectedAfter; // once the menu is open, and after it: -1 for none
  int copied;        // a line, kCopiesAll or kCopiesNothing
};

inline const ListMenuCase kListMenuCases[] = {
    {"複製 on line 2", false, MenuOpened::ByMouse, -1, 1, framework::ListCopy::Line, true, true, 1,
     1},
    {"複製 on line 3, line 1 selected", false, MenuOpened::ByMouse, 0, 2, framework::ListCopy::Line,
     true, true, 2, 2},
    {"全部複製 on line 1", false, MenuOpened::ByMouse, -1, 0, framework::ListCopy::AllLines, true,
     true, 0, kCopiesAll},
    // The right click there clears the selection, as a left click does.
    {"全部複製 below the lines", false, MenuOpened::ByMouse, 1, -1, framework::ListCopy::AllLines,
     false, true, -1, kCopiesAll},
    {"複製 below the lines, greyed, copies nothing", false, MenuOpened::ByMouse, 1, -1,
     framework::ListCopy::Line, false, true, -1, kCopiesNothing},
    {"複製 by the menu key, line 3 selected", false, MenuOpened::ByMenuKey, 2, -1,
     framework::ListCopy::Line, true, true, 2, 2},
    {"複製 by the menu key, nothing selected, greyed", false, MenuOpened::ByMenuKey, -1, -1,
     framework::ListCopy::Line, false, true, -1, kCopiesNothing},
    {"複製 by Shift+F10, line 2 selected", false, MenuOpened::ByShiftF10, 1, -1,
     framework::ListCopy::Line, true, true, 1, 1},
    {"全部複製 by Shift+F10, nothing selected", false, MenuOpened::ByShiftF10, -1, -1,
     framework::ListCopy::AllLines, false, true, -1, kCopiesAll},
    {"全部複製 in an empty list, greyed", true, MenuOpened::ByMouse, -1, -1,
     framework::ListCopy::AllLines, false, false, -1, kCopiesNothing},
};

// The copy key (Ctrl+C) in the list, the focus come in by Tab: it copies the selected line;
// with none selected, the current one, which the list frames (the first, where the focus coming
// in put it); in an empty list nothing, and the clipboard keeps what it held.
struct CopyKeyCase {
  const char* name;
  bool emptied; // the list emptied before the focus comes in
  int selected; // -1: none, as right after a lookup
  int copied;   // a line or kCopiesNothing
};

inline const CopyKeyCase kCopyKeyCases[] = {
    {"line 2 selected", false, 1, 1},
    {"line 3 selected", false, 2, 2},
    {"nothing selected: the current line", false, -1, 0},
    {"an empty list", true, -1, kCopiesNothing},
};

} // namespace testsupport
