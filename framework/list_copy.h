// The results list's copy commands, the same on every front end: their captions, when each is
// available and what it puts on the clipboard. Plain C++, no window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

// The list's context menu holds both, in this order; Line also answers the platform's copy key.
enum class ListCopy { Line, AllLines };

inline std::u16string_view ListCopyCaption(ListCopy command) {
  return command == ListCopy::Line ? u"複製" : u"全部複製";
}

// Whether `command` has anything to copy from a list of `count` lines: Line needs a line at
// `at` (the one under the pointer, or the selected one for the copy key; -1 for none), AllLines
// one line at least. An unavailable command is shown disabled and copies nothing.
inline bool ListCopyAvailable(ListCopy command, int count, int at) {
  return command == ListCopy::Line ? at >= 0 && at < count : count > 0;
}

// The line the copy key copies: the selected one; with none selected, the current one, which the
// list frames where the keyboard stands in it (-1 for none).
inline int CopyKeyLine(int selected, int current) { return selected >= 0 ? selected : current; }

// What an available `command` copies, `line(i)` giving the list's line i: Line the line at `at`,
// AllLines every line in the list's order, joined by `lineBreak` (the platform's, for text on
// its clipboard), none after the last. So a list of one line copies the same either way.
inline std::u16string ListCopyText(ListCopy command, int count, int at,
                                   const std::function<std::u16string(int)>& line,
                                   std::u16string_view lineBreak) {
  if (command == ListCopy::Line)
    return line(at);
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      text += lineBreak;
    text += line(i);
  }
  return text;
}

} // namespace framework
