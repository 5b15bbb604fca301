// The committed data/phonetic.txt: its form, its coverage of code page 950's characters, what a
// lookup finds in it, and that the generator makes it byte for byte from the CNS 11643 data.
#include "tools/mktable/generate.h"
#include "tools/mktable/reading.h"
#include "tools/mktable/table.h"

#include "lookup/big5.h"
#include "support/memory_lookup.h"
#include "testing/memory_view.h"

#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace mktable {
namespace {

namespace fs = std::filesystem;

std::string ReadCommittedTable() {
  std::ifstream in(ZL_TABLE_FILE, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << ZL_TABLE_FILE;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether bytes are one character of code page 950: it decodes them and encodes them back.
bool IsCp950Character(const std::string& bytes) {
  std::u16string text = lookup::big5::Decode(bytes);
  return text.size() == 1 && text[0] != u'\uFFFD' && lookup::big5::EncodeExact(text) == bytes;
}

// Code page 950's ideographs as ICU sees them, apart from the generator's ranges: two-byte
// codes that decode to an Ideographic character and encode back to themselves, outside the
// symbol rows A1..A3.
std::set<Big5Code> IcuIdeographs() {
  std::set<Big5Code> codes;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string text = lookup::big5::Decode(bytes);
      if (text.size() != 1 || !u_hasBinaryProperty(text[0], UCHAR_IDEOGRAPHIC))
        continue;
      if (lookup::big5::EncodeExact(text) != bytes || lead <= 0xA3)
        continue;
      codes.insert(static_cast<Big5Code>(lead << 8 | trail));
    }
  }
  return codes;
}

TEST(TableData, IdeographRangesAreCodePage950sIdeographs) {
  std::set<Big5Code> icu = IcuIdeographs();
  std::vector<Big5Code> ranges = Cp950Ideographs();
  EXPECT_EQ(std::set<Big5Code>(ranges.begin(), ranges.end()), icu);
  EXPECT_EQ(icu.size(), 13060u);
  for (unsigned code = 0x8140; code <= 0xFEFE; ++code)
    if (IsCp950Ideograph(static_cast<Big5Code>(code)) != (icu.count(code) == 1))
      ADD_FAILURE() << std::hex << code;
}

// Every line is "reading=characters" CR LF, readings well formed and ascending, characters
// code page 950 characters ascending; together they cover all of its ideographs, and of its
// other characters 卄 (A2CD), the one the data reads. 十 and 卅, which the symbol row repeats,
// stand only at their codes among the ideographs.
TEST(TableData, CommittedTableHoldsEveryIdeographInOrder) {
  const std::string table = ReadCommittedTable();
  ASSERT_FALSE(table.empty());
  ASSERT_EQ(table.substr(table.size() - 2), "\r\n") << "the last line ends in CR LF";
  const std::set<Big5Code> ideographs = IcuIdeographs();
  std::set<Big5Code> covered;
  std::size_t pairs = 0, number = 0;
  std::optional<Reading> previous;
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string line = table.substr(start, end - start);
    start = end + 2;
    SCOPED_TRACE("line " + std::to_string(++number));
    ASSERT_EQ(line.find('\n'), std::string::npos);
    std::size_t equals = line.find('=');
    ASSERT_NE(equals, std::string::npos);
    std::u16string reading_text = lookup::big5::Decode(line.substr(0, equals));
    std::optional<Reading> reading = ParseReading(reading_text);
    ASSERT_TRUE(reading) << lookup::big5::ToUtf8(reading_text);
    ASSERT_EQ(reading->Text(), reading_text);
    if (previous) {
      ASSERT_TRUE(*previous < *reading);
    }
    previous = reading;
    std::string characters = line.substr(equals + 1);
    ASSERT_FALSE(characters.empty());
    ASSERT_EQ(characters.size() % 2, 0u);
    Big5Code last = 0;
    for (std::size_t i = 0; i < characters.size(); i += 2) {
      Big5Code code = static_cast<Big5Code>(static_cast<unsigned char>(characters[i]) << 8 |
                                            static_cast<unsigned char>(characters[i + 1]));
      ASSERT_TRUE(IsCp950Character(characters.substr(i, 2))) << std::hex << code;
      ASSERT_GT(code, last);
      last = code;
      covered.insert(code);
      ++pairs;
    }
  }
  std::set<Big5Code> others;
  std::set_difference(covered.begin(), covered.end(), ideographs.begin(), ideographs.end(),
                      std::inserter(others, others.end()));
  EXPECT_TRUE(std::includes(covered.begin(), covered.end(), ideographs.begin(), ideographs.end()));
  EXPECT_EQ(others, std::set<Big5Code>{0xA2CD});
  EXPECT_GE(pairs, 16000u);
}

// A user who types one of these finds it with its readings, and nowhere else.
TEST(TableData, LookupInTheCommittedTableGivesTheReadings) {
  struct Case {
    const char* what;
    const char* query;
    std::vector<std::string> readings;
  };
  const Case cases[] = {
      {"卄, among the symbols of code page 950", "卄", {"ㄋㄧㄢˋ"}},
      {"十, also among them, at its main code", "十", {"ㄕˊ"}},
      {"U+FA0C, with the readings of 兀", "\uFA0C", {"ㄨˋ"}},
      {"U+FA0D, with the readings of 嗀", "\uFA0D", {"ㄏㄨㄛˋ"}},
  };
  lookup::MemoryView view;
  view.LoadFromFile(ZL_TABLE_FILE);
  const std::string marker = "注音為： ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> readings;
    for (const std::string& line : testsupport::Lookup(view, c.query)) {
      std::size_t at = line.find(marker);
      ASSERT_NE(at, std::string::npos) << line;
      readings.push_back(line.substr(at + marker.size()));
    }
    EXPECT_EQ(readings, c.readings);
  }
}

TEST(TableData, CommittedTableIsWhatTheGeneratorMakes) {
  const fs::path folder = ZL_CNS_DIR;
  // The data is part of the repository: without it the table cannot be rebuilt, a fault.
  ASSERT_TRUE(fs::exists(folder / kReadingsFileName) && fs::exists(folder / kMappingFileName))
      << "no CNS 11643 data in " << folder << " to regenerate the table from";
  const std::string made = GenerateTable(folder).table;
  const std::string committed = ReadCommittedTable();
  if (made == committed)
    return;
  auto [at, unused] = std::mismatch(made.begin(), made.end(), committed.begin(), committed.end());
  std::size_t offset = static_cast<std::size_t>(at - made.begin());
  ADD_FAILURE() << ZL_TABLE_FILE << " is not what the generator makes from " << folder << ": sizes "
                << committed.size() << " and " << made.size() << ", first difference at byte "
                << offset << ", line " << 1 + std::count(made.begin(), at, '\n')
                << "; regenerate it with the target regenerate-table";
}

} // namespace
} // namespace mktable
