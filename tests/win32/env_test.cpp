// The test programs run on Windows (under Wine here), with the system's code page 950.
#include <gtest/gtest.h>

#include <windows.h>

TEST(Win32Environment, CodePage950IsInstalled) {
  EXPECT_TRUE(IsValidCodePage(950));
  CPINFOEXW info{};
  ASSERT_TRUE(GetCPInfoExW(950, 0, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
}
