// A console program's arguments, locale and output on Windows: the wide command line, the
// user's interface language; WriteConsoleW for a console, and for a pipe or a file the console's
// output code page (the ANSI code page without a console), as the system's own tools write.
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

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console's writer: its characters, as the console shows them whatever its code page.
class CharacterWriter : public Output {
public:
  explicit CharacterWriter(HANDLE handle) : handle_(handle) {}
  void Write(std::string_view utf8) override {
    const std::u16string text = lookup::big5::FromUtf8(utf8);
    DWORD written = 0;
    WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

private:
  HANDLE handle_;
};

} // namespace

std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv)
    return args;
  for (int i = 1; i < count; ++i) {
    std::string arg = Utf8(argv[i]);
    args.push_back(arg == "/?" ? "--help" : arg);
  }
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

void UseUserLocale() {}

std::string Encode(std::string_view utf8, const std::string& encoding) {
  const UINT codePage = static_cast<UINT>(std::strtoul(encoding.c_str(), nullptr, 10));
  if (codePage == CP_UTF8 || codePage == 0)
    return std::string(utf8);
  const std::u16string text = lookup::big5::FromUtf8(utf8);
  std::string out;
  // One character (or surrogate pair) at a time: the code page's bytes, or its code point where
  // the code page lacks it (no best fit: a look-alike would hide what the table holds).
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      length = 2;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data() + i);
    if (text[i] < 0x80) {
      out += static_cast<char>(text[i]);
    } else {
      char bytes[8];
      BOOL lacking = FALSE;
      const int n =
          WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(length), bytes,
                              sizeof bytes, nullptr, &lacking);
      if (n > 0 && !lacking) {
        out.append(bytes, static_cast<std::size_t>(n));
      } else {
        const char32_t cp =
            length == 2 ? 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        out += code;
      }
    }
    i += length;
  }
  return out;
}

std::string OutputEncoding(std::FILE*) {
  const UINT console = GetConsoleOutputCP();
  return std::to_string(console != 0 ? console : GetACP());
}

std::unique_ptr<Output> ConsoleWriter(std::FILE* stream) {
  const HANDLE handle = HandleOf(stream);
  if (!IsConsole(handle))
    return nullptr;
  return std::make_unique<CharacterWriter>(handle);
}

} // namespace checker::console
