// A console program's arguments, locale and output on Windows: the wide command line, the
// user's interface language, and WriteConsoleW for a console (a pipe or file gets UTF-8 bytes).
#include "checker/console.h"

#include "lookup/big5.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

namespace checker::console {
namespace {

std::string Utf8(const wchar_t* text) {
  const std::wstring_view w(text);
  return lookup::big5::ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(w.data()), w.size()));
}

} // namespace

std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv)
    return args;
  for (int i = 1; i < count; ++i)
    args.push_back(Utf8(argv[i]));
  LocalFree(argv);
  return args;
}

std::string UserLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LANGID language = GetUserDefaultUILanguage();
  if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
    return {};
  return Utf8(name);
}

void Write(std::FILE* stream, std::string_view utf8) {
  std::fflush(stream);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::u16string text = lookup::big5::FromUtf8(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

} // namespace checker::console
