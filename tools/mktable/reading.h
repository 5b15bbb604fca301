// Zhuyin readings: the check every reading passes before use, and the table's order of readings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mktable {

// Tones in table order. The first tone is unmarked; ˊ ˇ ˋ follow the syllable, ˙ precedes it.
enum class Tone { kFirst, kSecond, kThird, kFourth, kNeutral };

// A well-formed reading: one to three Zhuyin symbols (an initial ㄅ–ㄙ, a medial ㄧㄨㄩ and a
// final ㄚ–ㄦ, each optional, in that order) and one tone.
struct Reading {
  std::u16string syllable; // the symbols alone, without the tone mark
  Tone tone = Tone::kFirst;

  // The reading as the table writes it, e.g. "ㄅㄚˋ" or "˙ㄅㄚ".
  std::u16string Text() const;
};

// The reading that text spells, or nothing when text is not exactly one well-formed reading.
std::optional<Reading> ParseReading(std::u16string_view text);

// Table order: syllables symbol by symbol in the order of the Zhuyin block (ㄅ…ㄙ, ㄚ…ㄦ, ㄧㄨㄩ,
// which is code point order), a syllable before its extensions; equal syllables by tone.
bool operator<(const Reading& a, const Reading& b);
bool operator==(const Reading& a, const Reading& b);

} // namespace mktable
