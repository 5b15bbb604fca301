// Windows' own code page 950 behind the converter interface: the lead bytes the canonical text
// relies on, and no look-alike ever written for a character the code page lacks.
#include "lookup/big5.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace big5 = lookup::big5;

TEST(Big5Windows, LeadByteRuleIsTheSystemsOwn) {
  ASSERT_TRUE(IsValidCodePage(950));
  for (int b = 0; b <= 0xFF; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(big5::IsLeadByte(byte), IsDBCSLeadByteEx(950, byte) != 0) << std::hex << b;
  }
}

// The system has a best fit for these: a look-alike it would write in their place. The core
// writes "?" and its exact encode fails.
TEST(Big5Windows, CharactersMissingFromTheCodePageGetNoLookAlike) {
  struct Case {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"capital E with acute, E at best", u"\u00C9"},
      {"cent sign, full-width cent at best", u"\u00A2"},
      {"copyright sign, c at best", u"\u00A9"},
      {"soft hyphen, hyphen-minus at best", u"\u00AD"},
      {"compatibility ideograph, its unified ideograph at best", u"\uF952"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char bestFit[4];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(950, 0, reinterpret_cast<const wchar_t*>(c.text.data()), 1,
                                      bestFit, sizeof bestFit, "?", &usedDefault);
    ASSERT_TRUE(n > 0 && !usedDefault && bestFit[0] != '?') << "the system has no best fit";
    EXPECT_EQ(big5::Encode(c.text), "?");
    EXPECT_FALSE(big5::EncodeExact(c.text).has_value());
  }
}
