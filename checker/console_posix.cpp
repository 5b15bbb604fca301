// A console program's arguments, locale and output on POSIX systems: arguments as they are,
// output in the locale's character set through iconv.
#include "checker/console.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>

namespace checker::console {
namespace {

bool IsUtf8(std::string encoding) {
  for (char& c : encoding)
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return encoding == "UTF-8" || encoding == "UTF8";
}

// The length of the UTF-8 sequence that starts with `lead` (the text is valid UTF-8).
std::size_t SequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string UserLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value)
      return value;
  }
  return {};
}

void UseUserLocale() { std::setlocale(LC_ALL, ""); }

std::string Encode(std::string_view utf8, const std::string& encoding) {
  if (IsUtf8(encoding))
    return std::string(utf8);
  const iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::string(utf8);
  std::string out;
  char buffer[256];
  // One character at a time where the character set lacks one; runs of ASCII and others whole.
  for (std::size_t at = 0; at < utf8.size();) {
    char* in = const_cast<char*>(utf8.data() + at);
    std::size_t inLeft = utf8.size() - at;
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t n = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    at = static_cast<std::size_t>(in - utf8.data());
    if (n != static_cast<std::size_t>(-1) || errno == E2BIG)
      continue;
    // A character the set lacks (or a broken sequence): its code point instead.
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = std::min(SequenceLength(lead), utf8.size() - at);
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    out += code;
    at += length;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

std::string OutputEncoding(std::FILE*) { return nl_langinfo(CODESET); }

std::unique_ptr<Output> ConsoleWriter(std::FILE*) { return nullptr; }

} // namespace checker::console
