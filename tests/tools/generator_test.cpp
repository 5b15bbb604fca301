// The generator end to end on a small pair of source files written into a temporary folder.
#include "tools/mktable/generate.h"

#include "lookup/big5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace mktable {
namespace {

namespace fs = std::filesystem;
using lookup::big5::Decode;
using lookup::big5::Encode;
using lookup::big5::ToUtf8;

// CR LF line ends. 巴 has two codes, as a character listed twice would.
const char kMapping[] = "1-442C\t516B\r\n" // 八 A44B
                        "1-453B\t5DF4\r\n" // 巴 A4DA
                        "2-2222\t5DF4\r\n"
                        "1-463C\t53ED\r\n" // 叭 A57A: Big5 order is not Unicode order
                        "1-4421\t4E00\r\n" // 一
                        "1-4442\t5140\r\n" // 兀 A461, canonical equivalent of U+FA0C (C94A)
                        "3-2138\t5344\r\n" // 卄: code page 950 has it only among its symbols (A2CD)
                        "1-4463\t5341\r\n"  // 十 A451, which the symbol row repeats at A2CC
                        "1-2430\t0041\r\n"  // A: a single byte in code page 950
                        "3-4337\t7881\r\n"  // 碁 F9D6, past Big5's own ideographs
                        "4-2121\t4EEC\r\n"  // 们, not in code page 950
                        "5-2121\t3400\r\n"; // 㐀, not in code page 950

// A byte-order mark, LF line ends, no break after the last line, readings out of order.
const char kReadings[] = "\xEF\xBB\xBF"
                         "1-463C\tㄅㄚ\n"
                         "1-453B\t˙ㄅㄚ\n"
                         "1-4421\tㄧˋ\n"
                         "1-442C\tㄅㄚ\n"
                         "1-4421\tㄧ\n"
                         "1-4421\tㄧˊ\n"
                         "1-453B\tㄅㄚ\n"
                         "2-2222\tㄅㄚ\n"
                         "1-4442\tㄨˋ\n"
                         "3-2138\tㄋㄧㄢˋ\n"
                         "1-4463\tㄕˊ\n"
                         "1-2430\tㄟ\n"
                         "3-4337\tㄑㄧˊ\n"
                         "4-2121\tㄇㄣˊ\n"
                         "5-2121\tㄑㄧㄡ\n"
                         "7-2121\tㄑㄧㄡ\n" // a code with no BMP character
                         "1-4421\tㄧ";

class Generator : public ::testing::Test {
protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("mktable_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const char* name, const std::string& content) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good());
  }

  fs::path folder_;
};

TEST_F(Generator, WritesCodePage950CharactersGroupedAndOrdered) {
  Write(kMappingFileName, kMapping);
  Write(kReadingsFileName, kReadings);
  Generated generated = GenerateTable(folder_);

  const std::string expected = Encode(u"ㄅㄚ=八巴叭\r\n"
                                      u"˙ㄅㄚ=巴\r\n"
                                      u"ㄋㄧㄢˋ=卄\r\n"
                                      u"ㄑㄧˊ=碁\r\n"
                                      u"ㄕˊ=十\r\n"
                                      u"ㄧ=一\r\n"
                                      u"ㄧˊ=一\r\n"
                                      u"ㄧˋ=一\r\n"
                                      u"ㄨˋ=兀\uFA0C\r\n");
  EXPECT_EQ(ToUtf8(Decode(generated.table)), ToUtf8(Decode(expected)));
  EXPECT_EQ(generated.table, expected);

  const BuildSummary& s = generated.summary;
  EXPECT_EQ(s.source_readings, 17u);
  EXPECT_EQ(s.outside_mapping, 1u);
  EXPECT_EQ(s.not_in_cp950, 2u);
  EXPECT_EQ(s.single_byte, 1u);
  EXPECT_EQ(s.borrowed, (std::vector<std::pair<char32_t, char32_t>>{{U'\uFA0C', U'\u5140'}}));
  EXPECT_EQ(s.pairs, 12u);
  EXPECT_EQ(s.covered, 9u);
  EXPECT_EQ(s.outside_ideographs, std::vector<Big5Code>{0xA2CD});
}

// Faults stop the run with the file, the line number and the line's text.
TEST_F(Generator, StopsAtAFaultWithFileAndLine) {
  struct Case {
    const char* what;
    std::string mapping, readings;
    std::string where; // "file:line: "
    std::string text;
  };
  const Case cases[] = {
      {"bad reading", kMapping, "1-442C\tㄅㄚ\n1-453B\tㄅㄚ\n1-463C\tㄅㄚˊˋ\n",
       "CNS_phonetic.txt:3: ", "1-463C\tㄅㄚˊˋ"},
      {"look-alike", kMapping, "1-442C\tㄅㄚ\r\n1-4421\t一\r\n",
       "CNS_phonetic.txt:2: ", "1-4421\t一"},
      {"unmapped code of plane 1", kMapping, "1-442C\tㄅㄚ\n1-7E7E\tㄅㄚ",
       "CNS_phonetic.txt:2: ", "1-7E7E\tㄅㄚ"},
      {"unparsable line", kMapping, "1-442C\tㄅㄚ\n\n1-453B\tㄅㄚ", "CNS_phonetic.txt:2: ", ""},
      {"mapping line", "1-442C\t516B\n1-453B\t5DF4 \n", "1-442C\tㄅㄚ\n",
       "CNS2UNICODE_BMP.txt:2: ", "1-453B\t5DF4 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(kMappingFileName, c.mapping);
    Write(kReadingsFileName, c.readings);
    try {
      GenerateTable(folder_);
      ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
      std::string message = e.what();
      std::string where = (folder_ / c.where).string();
      EXPECT_EQ(message.substr(0, where.size()), where) << message;
      EXPECT_EQ(message.substr(message.size() - c.text.size() - 2), ": " + c.text) << message;
    }
  }
}

TEST_F(Generator, NamesAMissingSourceFile) {
  Write(kMappingFileName, kMapping);
  try {
    GenerateTable(folder_);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((folder_ / kReadingsFileName).string()), std::string::npos)
        << e.what();
  }
}

} // namespace
} // namespace mktable
