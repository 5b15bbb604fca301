// Text the layer gets from the system: UTF-16 between the system's wchar_t and the framework's
// char16_t, a window's text, the clipboard's, an input method's commit, and an error code's.
#pragma once

#include "framework/win32/win32.h"

#include <string>
#include <string_view>

namespace framework::win32 {

// UTF-16 both ways: wchar_t is 16 bits on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
inline std::u16string Utf16(std::wstring_view text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The text of a window (GetWindowTextW), whole.
std::wstring WindowText(HWND window);

// The clipboard's Unicode text (CF_UNICODETEXT), to its first NUL; empty without one.
std::u16string ClipboardText(HWND owner);
// The text an input method has just committed to the window, from its WM_IME_COMPOSITION.
std::u16string CompositionResult(HWND window);
// A WM_IME_COMPOSITION's flags without the commit's, for a window that has put the commit in itself.
inline LPARAM WithoutCommit(LPARAM flags) {
  return flags & ~(GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE);
}

// The system's text for an error code, without its trailing line break and full stop.
std::wstring SystemErrorText(DWORD error);

} // namespace framework::win32
