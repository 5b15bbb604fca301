// The cases both windows' tests run through their own drivers: the small phonetic table, and
// lookups on it with the lines each must list.
#pragma once

#include "support/big5_literals.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A small phonetic table, as UTF-8 lines. Its fifth line is long enough to wrap in the view.
inline const char* const kTableLines[] = {
    "ㄅㄚ=八巴叭",
    "ㄅㄚˋ=八爸",
    "ㄇㄚ=媽麻",
    "一二三",
    // Wraps in the view: 龍 stands on a wrapped remainder.
    "ㄧˋ=意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意意"
    "意意意意意意意意意意意意意意意意意意意意意龍意意意意意意意意意意意意意意意意意意意",
    "ㄌㄨㄥˊ=龍隆",
};
inline const std::size_t kTableLineCount = std::size(kTableLines);

// The table as Big5 with CR LF breaks.
inline std::string TableBig5() {
  std::string text;
  for (std::size_t i = 0; i < kTableLineCount; ++i) {
    if (i)
      text += "\r\n";
    text += B5(kTableLines[i]);
  }
  return text;
}

// "第 row 列 : 第 column 行，注音為： reading".
inline std::u16string Line(int row, int column, std::u16string_view reading) {
  const auto number = [](int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  };
  return u"第 " + number(row) + u" 列 : 第 " + number(column) + u" 行，注音為： " +
         std::u16string(reading);
}

// A result line: row, column, reading (UTF-8).
struct Found {
  int row;
  int column;
  const char* reading;
};
// Lookups by the button on the small table, and the first lines (at most three) each lists.
struct LookupCase {
  const char* query; // UTF-8
  std::vector<Found> lines;
};
inline const std::vector<LookupCase>& LookupCases() {
  static const std::vector<LookupCase> cases = {
      {"八", {{1, 6, "ㄅㄚ"}, {2, 8, "ㄅㄚˋ"}}},
      {"媽", {{3, 6, "ㄇㄚ"}}},
      {"二", {{4, 3, ""}}},
      {"ㄚ", {{1, 3, "ㄅㄚ"}, {2, 3, "ㄅㄚˋ"}, {3, 3, "ㄇㄚ"}}},
      {"=", {{1, 5, "ㄅㄚ"}, {2, 7, "ㄅㄚˋ"}, {3, 5, "ㄇㄚ"}}},
      {"鳥", {}},
      {"", {}},
      {"한", {}}, // not in code page 950: finds nothing
  };
  return cases;
}

} // namespace testsupport
