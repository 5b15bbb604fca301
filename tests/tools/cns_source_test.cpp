// Reading the CNS 11643 source files: lines, codes, and the faults each file can hold.
#include "tools/mktable/cns_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mktable {
namespace {

// Spells CR, LF and tab as backslash escapes so a failing case's trace shows where its breaks and
// tabs lie. For example, "a\r\nb" traces as a\r\nb. Every other byte passes through unchanged.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

TEST(CnsSource, SplitsLinesAcceptingBomCrLfAndAMissingFinalBreak) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // Only a byte-order mark at the very start is dropped. Both CR LF and LF end a line, a final
  // break adds no empty line, and empty content yields no lines at all.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\xEF\xBB\xBF"
       "a\nb\n",
       {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},                 // an empty line stays a line, to be reported
      {"a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}}, // a mark past the start is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Escaped(c.content));
    std::vector<std::string> lines;
    std::vector<std::size_t> numbers;
    // The callback gets each line's number and its text without the break. The numbers are kept to
    // check that they run 1, 2, 3 with no gaps, even across the empty line of "a\n\nb".
    ForEachLine(c.content, [&](std::size_t number, std::string_view text) {
      numbers.push_back(number);
      lines.emplace_back(text);
    });
    EXPECT_EQ(lines, c.lines);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      EXPECT_EQ(numbers[i], i + 1);
  }
}

TEST(CnsSource, ParsesAndFormatsCnsCodes) {
  struct Case {
    const char* text;
    std::optional<CnsCode> code;
    const char* formatted; // for good ones
  };
  // A code packs the plane above its two bytes. Tracing "15-7E7E": plane 15 becomes 0xF0000, plus
  // 0x7E7E, giving 0xF7E7E. The plane must lie in 1..15 here, and exactly four hex digits must
  // follow the dash. Formatting writes the hex in upper case, so "2-212a" comes back as "2-212A".
  const Case cases[] = {
      {"1-4421", 0x14421, "1-4421"},
      {"15-7E7E", 0xF7E7E, "15-7E7E"},
      {"2-212a", 0x2212A, "2-212A"},
      {"1-2020", std::nullopt, ""}, // bytes of a code lie in 0x21..0x7E
      {"1-447F", std::nullopt, ""},
      {"0-4421", std::nullopt, ""},
      {"100-4421", std::nullopt, ""},
      {"1-442", std::nullopt, ""},
      {"1-44211", std::nullopt, ""},
      {"1-44G1", std::nullopt, ""},
      {"-4421", std::nullopt, ""},
      {"14421", std::nullopt, ""},
      {"1-+421", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<CnsCode> code = ParseCnsCode(c.text);
    EXPECT_EQ(code, c.code);
    // The formatted text is compared only when both the parse and the expectation hold a code, so
    // the empty strings of bad cases are never used.
    if (code && c.code) {
      EXPECT_EQ(FormatCnsCode(*code), c.formatted);
    }
  }
}

// Each fault stops the parse with the file, the line number and the line's text.
TEST(CnsSource, ReportsEachFaultWithFileLineAndText) {
  enum class File { kReadings, kMapping };
  struct Case {
    File file;
    std::string content;
    std::size_t line;
    std::string text;
  };
  // Readings fail on a missing tab, a trailing tab or space, an empty line, a bad reading or cut
  // UTF-8. Mappings fail on a short or non-hex value, a surrogate, a value past U+10FFFF, or a
  // code repeated on a later line. In the ninth case the mark is stripped, so the reported text
  // starts at the code.
  const Case cases[] = {
      {File::kReadings, "1-4421\tㄧ\n1-4421ㄧ\n", 2, "1-4421ㄧ"},
      {File::kReadings, "1-4421\tㄧ\t\n", 1, "1-4421\tㄧ\t"},
      {File::kReadings, "1-4421\tㄧ\r\n\r\n1-4421\tㄧ", 2, ""},
      {File::kReadings, "1-4421\t\n", 1, "1-4421\t"},
      {File::kReadings, "1-4421 ㄧ\n", 1, "1-4421 ㄧ"},
      {File::kReadings, "1-4421\tㄧ \n", 1, "1-4421\tㄧ "},
      {File::kReadings, "1-4421\tㄧ\n1-4421\tㄧˊˋ", 2, "1-4421\tㄧˊˋ"},
      {File::kReadings, "1-4421\t\xE3\x84\n", 1, "1-4421\t\xE3\x84"}, // cut UTF-8
      {File::kReadings,
       "\xEF\xBB\xBF"
       "1-442\tㄧ\r\n",
       1, "1-442\tㄧ"},
      {File::kMapping, "1-4421\t4E00\n1-4422\t4E0\n", 2, "1-4422\t4E0"},
      {File::kMapping, "1-4421\t4E00\r\n1-4422\tXYZW\r\n", 2, "1-4422\tXYZW"},
      {File::kMapping, "1-4421\tD800\n", 1, "1-4421\tD800"},
      {File::kMapping, "1-4421\t110000\n", 1, "1-4421\t110000"},
      {File::kMapping, "1-4421\t4E00\n1-4422\t4E59\n1-4421\t4E00\n", 3, "1-4421\t4E00"},
      {File::kMapping, "1-4421 4E00\n", 1, "1-4421 4E00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Escaped(c.content));
    const std::string file = c.file == File::kReadings ? "readings.txt" : "mapping.txt";
    try {
      if (c.file == File::kReadings)
        ParseReadings(c.content, file);
      else
        ParseUnicodeMapping(c.content, file);
      // Reached only if the parse returned without throwing SourceError.
      ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
      std::string message = e.what();
      // Only the two ends of the message are checked: it must begin "file:line: " and end ":
      // text". The middle is free.
      std::string prefix = file + ":" + std::to_string(c.line) + ": ";
      EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
      // The extra 2 takes in the ": " that must precede the line's text.
      EXPECT_EQ(message.substr(message.size() - c.text.size() - 2), ": " + c.text) << message;
    }
  }
}

TEST(CnsSource, KeepsEveryLineOfWellFormedFiles) {
  // A leading mark, CR LF breaks and no final break appear together. All three lines are kept,
  // each with its 1-based line number and its text without the break.
  std::vector<ReadingLine> readings = ParseReadings("\xEF\xBB\xBF"
                                                    "1-4421\tㄧ\r\n1-4421\tㄧˊ\r\n3-2138\t˙ㄋㄧㄢ",
                                                    "r.txt");
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0].code, 0x14421u);
  EXPECT_EQ(readings[1].reading.tone, Tone::kSecond);
  EXPECT_EQ(readings[2].code, 0x32138u);
  EXPECT_EQ(readings[2].reading.tone, Tone::kNeutral);
  EXPECT_EQ(readings[2].line, 3u);
  EXPECT_EQ(readings[2].text, "3-2138\t˙ㄋㄧㄢ");

  // The value for 15-2121 lies past U+FFFF, so the mapping parser accepts code points beyond the
  // BMP.
  UnicodeMapping mapping = ParseUnicodeMapping("1-4421\t4E00\r\n15-2121\t20000", "m.txt");
  EXPECT_EQ(mapping, (UnicodeMapping{{0x14421, U'\u4E00'}, {0xF2121, U'\U00020000'}}));
}

} // namespace
} // namespace mktable
