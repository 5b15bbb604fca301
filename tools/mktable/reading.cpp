// Zhuyin readings: the check every reading passes before use, and the table's order of readings.
#include "tools/mktable/reading.h"

#include <tuple>

namespace mktable {
namespace {

constexpr char16_t kSecondMark = u'\u02CA';  // ˊ
constexpr char16_t kThirdMark = u'\u02C7';   // ˇ
constexpr char16_t kFourthMark = u'\u02CB';  // ˋ
constexpr char16_t kNeutralMark = u'\u02D9'; // ˙

// Slot of a Zhuyin symbol within a syllable: 0 initial, 1 medial, 2 final; -1 for anything else.
int Slot(char16_t c) {
  if (c >= u'\u3105' && c <= u'\u3119')
    return 0; // ㄅ..ㄙ
  if (c >= u'\u3127' && c <= u'\u3129')
    return 1; // ㄧㄨㄩ
  if (c >= u'\u311A' && c <= u'\u3126')
    return 2; // ㄚ..ㄦ
  return -1;
}

} // namespace

std::u16string Reading::Text() const {
  switch (tone) {
  case Tone::kFirst:
    return syllable;
  case Tone::kSecond:
    return syllable + kSecondMark;
  case Tone::kThird:
    return syllable + kThirdMark;
  case Tone::kFourth:
    return syllable + kFourthMark;
  case Tone::kNeutral:
    return kNeutralMark + syllable;
  }
  return syllable;
}

std::optional<Reading> ParseReading(std::u16string_view text) {
  Reading reading;
  if (!text.empty() && text.front() == kNeutralMark) {
    reading.tone = Tone::kNeutral;
    text.remove_prefix(1);
  } else if (!text.empty()) {
    switch (text.back()) {
    case kSecondMark:
      reading.tone = Tone::kSecond;
      break;
    case kThirdMark:
      reading.tone = Tone::kThird;
      break;
    case kFourthMark:
      reading.tone = Tone::kFourth;
      break;
    default:
      break;
    }
    if (reading.tone != Tone::kFirst)
      text.remove_suffix(1);
  }
  // What is left are the symbols alone: any further mark has no slot and fails here.
  if (text.empty())
    return std::nullopt;
  int previous = -1;
  for (char16_t c : text) {
    int slot = Slot(c);
    if (slot <= previous)
      return std::nullopt; // not a symbol, or a slot repeated or out of order
    previous = slot;
  }
  reading.syllable.assign(text);
  return reading;
}

bool operator<(const Reading& a, const Reading& b) {
  return std::tie(a.syllable, a.tone) < std::tie(b.syllable, b.tone);
}

bool operator==(const Reading& a, const Reading& b) {
  return a.syllable == b.syllable && a.tone == b.tone;
}

} // namespace mktable
