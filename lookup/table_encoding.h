// The encoding of a plain-text table file, told from its bytes alone, and its text in that
// encoding. The same rule on every system: a table loads alike wherever it is opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lookup {

enum class TableEncoding {
  Rtf,        // rich text (decided by the load, never by DetectEncoding)
  Big5,       // code page 950
  Utf8,       // UTF-8 without a byte-order mark
  Utf8Bom,    // UTF-8 after EF BB BF
  Utf16LeBom, // UTF-16 LE after FF FE
  Utf16BeBom, // UTF-16 BE after FE FF
};

// The encoding of plain text: a UTF-16 byte-order mark, then a UTF-8 one; else UTF-8 when the
// bytes are valid UTF-8 and hold a byte above 0x7F; else Big5. A Big5 table that holds any
// Zhuyin symbol is never valid UTF-8 (their lead byte 0xA3 is a UTF-8 continuation byte), and
// neither FF FE nor FE FF begins Big5 text (0xFF is never a lead byte, nor a trail).
TableEncoding DetectEncoding(std::string_view content) noexcept;

// Plain text decoded by DetectEncoding's rule, without its byte-order mark and with its line
// breaks as they stand. Broken UTF-8 and UTF-16 become U+FFFD: one for each maximal part of a
// sequence that cannot be completed (as Unicode recommends), one for an unpaired surrogate and
// one for an odd byte at the end of UTF-16; Big5 decodes as big5::Decode does. Nothing is left
// out, so each broken place shows.
std::u16string DecodePlainText(std::string_view content, TableEncoding encoding);
inline std::u16string DecodePlainText(std::string_view content) {
  return DecodePlainText(content, DetectEncoding(content));
}

// The UTF-8 decoding above; `broken`, when given, is set when any sequence was broken.
std::u16string DecodeUtf8(std::string_view bytes, bool* broken = nullptr);

// One character of UTF-8 from bytes[i] (i < bytes.size()), the step DecodeUtf8 and
// DetectEncoding take: where the next begins and its code point, or not ok for a broken
// sequence (its lead and the continuation bytes it took, as one U+FFFD). `complete` is false
// when the bytes end inside a sequence that more bytes could complete.
struct Utf8Step {
  std::size_t next;
  bool ok;
  bool complete;
  char32_t cp;
};
Utf8Step StepUtf8(std::string_view bytes, std::size_t i) noexcept;

} // namespace lookup
