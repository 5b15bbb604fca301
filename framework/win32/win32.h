// The one place the window layer includes the Windows headers, with what they must not define:
// the min/max macros, and the macros whose names the framework and the core use for their own
// constants (the font character sets, the two line queries; the values are the same).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <windowsx.h>

#include <commctrl.h>
#include <richedit.h>
#include <imm.h>

#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
#undef CHINESEBIG5_CHARSET
#undef EM_LINEINDEX
#undef EM_LINEFROMCHAR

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
