// The reading check and the table's order of readings.
#include "tools/mktable/reading.h"

#include "lookup/big5.h"

#include <gtest/gtest.h>

#include <vector>

namespace mktable {
namespace {

using lookup::big5::FromUtf8;
using lookup::big5::ToUtf8;

TEST(Reading, ParsesWellFormedReadingsOnly) {
  struct Case {
    const char* text;
    bool good;
    const char* syllable = nullptr; // for good ones
    Tone tone = Tone::kFirst;
  };
  const Case cases[] = {
      // Every shape: initial, medial or final alone, each pair, all three; every tone.
      {"ㄅ", true, "ㄅ", Tone::kFirst},
      {"ㄧ", true, "ㄧ", Tone::kFirst},
      {"ㄦˋ", true, "ㄦ", Tone::kFourth},
      {"ㄅㄧ", true, "ㄅㄧ", Tone::kFirst},
      {"ㄅㄚˇ", true, "ㄅㄚ", Tone::kThird},
      {"ㄧㄚˊ", true, "ㄧㄚ", Tone::kSecond},
      {"ㄅㄧㄠˋ", true, "ㄅㄧㄠ", Tone::kFourth},
      {"ㄓㄨㄤˇ", true, "ㄓㄨㄤ", Tone::kThird},
      {"ㄙㄩㄥ", true, "ㄙㄩㄥ", Tone::kFirst},
      {"˙ㄉㄜ", true, "ㄉㄜ", Tone::kNeutral},
      {"˙ㄌㄧㄡ", true, "ㄌㄧㄡ", Tone::kNeutral},
      // No symbol at all.
      {"", false},
      {"ˊ", false},
      {"˙", false},
      // Two tone marks, a mark in the wrong place.
      {"ㄅㄚˊˋ", false},
      {"˙ㄅㄚˋ", false},
      {"˙˙ㄅㄚ", false},
      {"ㄅˊㄚ", false},
      {"ㄅㄚ˙", false},
      {"ˋㄅㄚ", false},
      // Symbols out of order or repeated in a slot.
      {"ㄧㄅ", false},
      {"ㄚㄅ", false},
      {"ㄚㄧ", false},
      {"ㄅㄆ", false},
      {"ㄧㄨ", false},
      {"ㄢㄣ", false},
      {"ㄅㄅ", false},
      // Symbols outside U+3105..U+3129, and look-alikes.
      {"ㄪ", false},    // U+312A, extended Bopomofo
      {"ㆠ", false},    // U+31A0
      {"ㄅ一", false},  // U+4E00 for ㄧ
      {"ㄅㄚˉ", false}, // U+02C9 macron for the unmarked first tone
      {"ㄅㄚ ", false},
      {"ㄅ\xEF\xBF\xBD", false}, // U+FFFD, what broken UTF-8 becomes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Reading> reading = ParseReading(FromUtf8(c.text));
    ASSERT_EQ(reading.has_value(), c.good);
    if (!c.good)
      continue;
    EXPECT_EQ(ToUtf8(reading->syllable), c.syllable);
    EXPECT_EQ(reading->tone, c.tone);
    EXPECT_EQ(ToUtf8(reading->Text()), c.text); // the table writes it back as the data has it
  }
}

TEST(Reading, OrdersBySyllableSymbolBySymbolThenTone) {
  // Plain code unit order of the texts gets several of these wrong: ˙ (U+02D9) sorts before
  // every symbol, and ˇ (U+02C7) before ˊ (U+02CA).
  const char* const ordered[] = {
      "ㄅㄚ",  "ㄅㄚˊ",  "ㄅㄚˇ",   "ㄅㄚˋ", "˙ㄅㄚ", "ㄅㄛ",  "ㄅㄧ", "ㄅㄧˋ",
      "˙ㄅㄧ", "ㄅㄧㄝ", "ㄅㄧㄝˊ", "ㄅㄨ",  "ㄆㄚ",  "ㄙ",    "ㄙㄨ", "ㄚ",
      "ㄦˊ",   "ㄧ",     "ㄧㄚ",    "ㄨ",    "ㄩ",    "ㄩㄥˋ",
  };
  std::vector<Reading> readings;
  for (const char* text : ordered) {
    std::optional<Reading> reading = ParseReading(FromUtf8(text));
    ASSERT_TRUE(reading) << text;
    readings.push_back(*reading);
  }
  for (std::size_t i = 0; i < readings.size(); ++i) {
    for (std::size_t j = 0; j < readings.size(); ++j) {
      SCOPED_TRACE(std::string(ordered[i]) + " vs " + ordered[j]);
      EXPECT_EQ(readings[i] < readings[j], i < j);
      EXPECT_EQ(readings[i] == readings[j], i == j);
    }
  }
}

} // namespace
} // namespace mktable
