// Code page 950 conversion: character boundaries as the converter reads them, and the
// canonical text that positions count in.
#include "lookup/big5.h"
#include "lookup/table_view.h"
#include "support/big5_literals.h"

#include <gtest/gtest.h>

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
        const bool lone = big5::IsLeadByte(static_cast<unsigned char>(canonical[i])) &&
                          i + 1 == canonical.size();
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
