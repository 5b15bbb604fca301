// Prints code page 950 as the core's converter reads and writes it, one line per case, so that
// the tables of two platforms can be compared with diff (see compare.sh):
//   D xx        U+....          every single byte decoded
//   D xxyy      U+.... [U+....] every pair with a lead-range first byte (80..FF) decoded
//   E U+....    xx[yy] | ?!     every UTF-16 code unit encoded; "?!" when EncodeExact fails
#include "lookup/big5.h"

#include <cstdio>
#include <string>

namespace big5 = lookup::big5;

namespace {

void PrintDecoded(const std::string& bytes) {
  std::printf("D ");
  for (unsigned char b : bytes)
    std::printf("%02X", b);
  std::printf(" ");
  for (char16_t c : big5::Decode(bytes))
    std::printf(" U+%04X", static_cast<unsigned>(c));
  std::printf("\n");
}

} // namespace

int main() {
  for (int b = 0; b <= 0xFF; ++b)
    PrintDecoded(std::string(1, static_cast<char>(b)));
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail)
      PrintDecoded({static_cast<char>(lead), static_cast<char>(trail)});
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const std::u16string text(1, static_cast<char16_t>(u));
    std::printf("E U+%04X ", u);
    if (big5::EncodeExact(text)) {
      for (unsigned char b : big5::Encode(text))
        std::printf("%02X", b);
    } else {
      std::printf("%s!", big5::Encode(text).c_str());
    }
    std::printf("\n");
  }
  return 0;
}
