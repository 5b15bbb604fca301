// The rules of the view's text.
#include "lookup/text_rules.h"

#include "lookup/big5.h"

#include <algorithm>

namespace lookup {

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t brk = std::min(text.find_first_of(u"\r\n\u2028\u2029", i), text.size());
    out.append(text, i, brk - i);
    if (brk == text.size())
      break;
    out += u"\r\n";
    i = brk + (text.compare(brk, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return out;
}

std::string CanonicalText(std::string_view big5) {
  return big5::Encode(NormalizeLineBreaks(big5::Decode(big5)));
}

std::string ReadingOf(std::string_view line) {
  line = line.substr(0, kLineBufferSize);
  // "=" (0x3D) is never a trail byte, so a plain byte search cannot stop inside a character.
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

} // namespace lookup
