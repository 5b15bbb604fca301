// The Mandarin syllables a table line's reading may spell, in Zhuyin, and the marks of its tone:
// the one list the table checker and its tests share.
#pragma once

#include <string_view>
#include <vector>

namespace checker::zhuyin {

// The Zhuyin symbols ㄅ (U+3105) to ㄩ (U+3129).
constexpr bool IsSymbol(char32_t c) noexcept { return c >= 0x3105 && c <= 0x3129; }

// The tone marks: ˊ ˇ ˋ (second to fourth tone) follow the syllable, ˙ (neutral) comes before
// it, and the first tone is unmarked (ˉ is its mark where one is written).
constexpr char16_t kSecondTone = u'\u02CA', kThirdTone = u'\u02C7', kFourthTone = u'\u02CB',
                   kNeutralTone = u'\u02D9', kFirstTone = u'\u02C9';
constexpr bool IsToneMark(char32_t c) noexcept {
  return c == kSecondTone || c == kThirdTone || c == kFourthTone || c == kNeutralTone ||
         c == kFirstTone;
}

// A syllable without its tone, as a string of Zhuyin symbols, and where it is attested: the
// bundled table (`source` empty), or a named source and one character it reads so (`example`,
// the character and its reading as the source writes it).
struct Syllable {
  std::u16string_view symbols;
  std::u16string_view source;
  std::u16string_view example;
};

// Every syllable, in code point order of its symbols.
const std::vector<Syllable>& Syllables();
bool IsSyllable(std::u16string_view symbols);

} // namespace checker::zhuyin
