// Code page 950 (Big5 as Windows has it): on Windows the system's own converter
// (big5_win32.cpp), elsewhere ICU's "windows-950-2000" table (big5_icu.cpp).
//
// The view holds text; the Big5 text that all positions count in is that text encoded back.
// Decoding gives U+FFFD for every byte sequence the code page does not define; encoding gives
// one "?" for every character it lacks (U+FFFD included). So Encode(Decode(b)) is the
// canonical form of b: in it, a byte 0x81..0xFE is always the lead of a two-byte character
// and is followed by its trail, and every other byte is a character of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lookup::big5 {

// In canonical Big5 text: true for the first byte of a two-byte character.
constexpr bool IsLeadByte(unsigned char b) noexcept { return b >= 0x81 && b <= 0xFE; }

// Bytes to text. Character boundaries are those the converter reads: a lead byte forms one
// character with the next byte when the converter takes that byte as its trail; otherwise
// the lead alone becomes U+FFFD and the next byte is read afresh (a line break byte is never
// a trail). Unpaired input never throws.
std::u16string Decode(std::string_view bytes);

// Text to bytes, "?" for each code point code page 950 lacks (an unpaired surrogate too).
std::string Encode(std::u16string_view text);

// Text to bytes, or nothing when any character is missing from code page 950.
std::optional<std::string> EncodeExact(std::u16string_view text);

// Length in bytes of the canonical character starting at text[i] (1 or 2); i < text.size().
inline std::size_t CharLength(std::string_view text, std::size_t i) noexcept {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// UTF-8 <-> UTF-16 helpers for messages, file names and tests.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

} // namespace lookup::big5
