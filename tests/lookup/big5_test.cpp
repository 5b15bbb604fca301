// Code page 950 conversion: character boundaries as the converter reads them, and the
// canonical text that positions count in.
#include "lookup/big5.h"
#include "lookup/table_view.h"
#include "support/big5_literals.h"

#include <gtest/gtest.h>

#include <vector>

#if __has_include(<unicode/uchar.h>) // the Linux build's converter library
#include <unicode/uchar.h>
#endif

using lookup::CanonicalText;
using testsupport::B5;
using testsupport::kWindowsConverter;
namespace big5 = lookup::big5;

TEST(Big5, DecodesWhereTheConverterDrawsCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"double-byte ideograph", "\xA4\x40", u"一"},
      {"euro sign is in this table", "\xA3\xE1", u"€"},
      {"ASCII trail value is still a trail", "\xA4\x61", u"兀"},
      {"lead before LF stands alone", "\xA4\n", u"\uFFFD\n"},
      {"lead before CR stands alone", "\xA4\r\n", u"\uFFFD\r\n"},
      {"lead before blank: alone for ICU, one pair for Windows", "\xA4 a",
       kWindowsConverter ? u"\uFFFDa" : u"\uFFFD a"},
      {"lead before NUL stands alone", std::string("\xA4\0", 2), std::u16string(u"\uFFFD\0", 2)},
      {"undefined pair in the trail ranges is one", "\xA4\x80", u"\uFFFD"},
      {"lead at the end stands alone", "a\xA4", u"a\uFFFD"},
      {"single bytes outside the lead range", "\x80\xFF",
       kWindowsConverter ? u"\u0080\uFFFD" : u"\u0080\uF8F8"},
      {"NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(big5::Decode(c.bytes), c.text);
  }
}

TEST(Big5, EncodesMissingCharactersAsOneQuestionMarkEach) {
  EXPECT_EQ(big5::Encode(u"一é\uFFFD𠀀"), "\xA4\x40???");
  EXPECT_EQ(big5::Encode(std::u16string(1, u'\xD800')), "?"); // unpaired surrogate
  EXPECT_FALSE(big5::EncodeExact(u"一é").has_value());
  EXPECT_EQ(big5::EncodeExact(u"ㄅㄚ=八"), B5("ㄅㄚ=八"));
}

// Unicode 15's default-ignorable code points (DerivedCoreProperties.txt), 4,174 in all.
struct CodePointRange {
  char32_t first, last;
};
constexpr CodePointRange kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

std::u16string Utf16(char32_t c) {
  if (c < 0x10000)
    return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

#if __has_include(<unicode/uchar.h>)
// The table is ICU's set (Unicode 15, as ICU 72 has it), where ICU is at hand.
TEST(Big5, DefaultIgnorableTableIsIcusSet) {
  std::vector<char32_t> icu, table;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
      icu.push_back(static_cast<char32_t>(c));
  for (const CodePointRange& r : kDefaultIgnorable)
    for (char32_t c = r.first; c <= r.last; ++c)
      table.push_back(c);
  EXPECT_EQ(table, icu);
}
#endif

// ICU's own callbacks skip these as if they were not there; each must stay one character of the
// Big5 text, or the view's positions drift from its widget's after one (U+200B, U+FE0F in ❤️).
TEST(Big5, EveryDefaultIgnorableCodePointIsOneQuestionMarkAndNotExact) {
  int count = 0;
  std::u16string all;
  for (const CodePointRange& r : kDefaultIgnorable) {
    for (char32_t c = r.first; c <= r.last; ++c) {
      ++count;
      const std::u16string one = Utf16(c);
      // None of them is in code page 950; if one were, it would have to encode to its bytes.
      ASSERT_EQ(big5::Encode(u"一" + one + u"二"), "\xA4\x40?\xA4\x47") << std::hex << c;
      ASSERT_FALSE(big5::EncodeExact(u"一" + one).has_value()) << std::hex << c;
      all += one;
    }
  }
  EXPECT_EQ(count, 4174);
  EXPECT_EQ(big5::Encode(all), std::string(count, '?'));
  EXPECT_EQ(big5::Encode(u"ㄅ\u2764\uFE0F"), B5("ㄅ") + "??"); // ❤️: two code points
}

// Every position rule (search boundaries, wrap points, line starts) relies on this: in
// canonical text a lead-range byte is always followed by its trail, so characters can be
// found from any line start by the lead-byte rule alone.
TEST(Big5, CanonicalTextSplitsIntoWholeCharactersByTheLeadByteRule) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string canonical = CanonicalText(bytes);
      std::size_t i = 0;
      while (i < canonical.size()) {
        const bool lone =
            big5::IsLeadByte(static_cast<unsigned char>(canonical[i])) && i + 1 == canonical.size();
        ASSERT_FALSE(lone) << std::hex << lead << " " << trail;
        i += big5::CharLength(canonical, i);
      }
    }
  }
}

TEST(Big5, CanonicalTextGivesOnePositionPerUndefinedSequenceAndCrLfBreaks) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string canonical;
  } cases[] = {
      {"lone lead then LF", "\xA4\n", "?\r\n"},
      {"lone CR", "a\rb", "a\r\nb"},
      {"CR LF kept", "a\r\nb", "a\r\nb"},
      {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
      {"unassigned pair", "\xA3\xFE", "?"},
      {"defined text unchanged", B5("ㄅㄚ=八巴"), B5("ㄅㄚ=八巴")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanonicalText(c.bytes), c.canonical);
  }
}

// Long texts go to the converter in pieces; whatever stands at a piece's edge (a character, an
// undefined pair, a lone lead before a break) decodes as it would anywhere else.
TEST(Big5, LongTextsDecodeAndConvertAsTheirParts) {
  const std::string tail = B5("一") + "\xA3\xFE" + B5("二") + "\xA4\r\n" + B5("三");
  const std::u16string decodedTail = big5::Decode(tail);
  ASSERT_EQ(decodedTail, u"一\uFFFD二\uFFFD\r\n三");
  for (std::size_t start = (1u << 16) - tail.size(); start <= (1u << 16) + 1; ++start) {
    SCOPED_TRACE(start);
    const std::string filler(start, 'a');
    ASSERT_EQ(big5::Decode(filler + tail),
              std::u16string(filler.begin(), filler.end()) + decodedTail);
  }
  // UTF-8 of one to four bytes per character, across the same edges.
  const std::string utf8 = "a一é\U0001F600";
  for (std::size_t start = (1u << 16) - utf8.size(); start <= (1u << 16) + 1; ++start) {
    SCOPED_TRACE(start);
    const std::string text = std::string(start, 'a') + utf8 + utf8;
    ASSERT_EQ(big5::ToUtf8(big5::FromUtf8(text)), text);
    ASSERT_EQ(big5::FromUtf8(text).size(), start + 10);
  }
}
