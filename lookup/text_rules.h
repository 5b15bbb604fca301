// The rules of the view's text, whatever holds it: what ends a line, the one form every line
// break takes, the canonical Big5 of a text, and the reading of a table line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lookup {

// Size of the buffer a view line is read through; a longer line is cut there.
constexpr std::size_t kLineBufferSize = 4096;

// A character that ends a line of text: CR, LF, and Unicode's line and paragraph separators
// (U+2028, U+2029), which a text view lays out as a new line as well.
constexpr bool IsLineBreak(char16_t c) noexcept {
  return c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029';
}

// Every CR LF, and every other line break character of `text` on its own, as CR LF.
std::u16string NormalizeLineBreaks(std::u16string_view text);

// Canonical Big5 text for a view: code page 950 round trip, every break CR LF.
std::string CanonicalText(std::string_view big5);

// The text before the first "=" of `line`, looked for in its first kLineBufferSize bytes.
std::string ReadingOf(std::string_view line);

} // namespace lookup
