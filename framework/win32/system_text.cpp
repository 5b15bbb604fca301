// The system's text: a window's, the clipboard's, an input method's commit, an error code's.
#include "framework/win32/system_text.h"

#include <algorithm>

namespace framework::win32 {

std::wstring WindowText(HWND window) {
  // The length can run over what the copy gives, so the buffer holds one more for the NUL and is
  // then cut to the count GetWindowTextW reports.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::u16string CompositionResult(HWND window) {
  std::u16string text;
  if (HIMC context = ImmGetContext(window)) {
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
      text.resize(static_cast<std::size_t>(bytes) / sizeof(char16_t));
      ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(window, context);
  }
  return text;
}

std::u16string ClipboardText(HWND owner) {
  std::u16string text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
    return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(GlobalLock(data))) {
      // The block need not end in a NUL; the search stops at the block's end, and the block may be
      // larger than the text.
      const std::size_t limit = GlobalSize(data) / sizeof(char16_t);
      text.assign(p, std::find(p, p + limit, u'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

std::wstring SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // On failure n is 0 and buffer stays null, giving an empty text.
  std::wstring text(buffer ? buffer : L"", n);
  LocalFree(buffer);
  // Strips every trailing control character, space and full stop: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!text.empty() && (text.back() <= L' ' || text.back() == L'.'))
    text.pop_back();
  return text;
}

} // namespace framework::win32
