// The table checker: a table of planted faults, one fixture each, with the exact lines it must
// print; the messages in Chinese; the command's arguments, exit status and errors; the bundled
// table, which must check clean and whose every syllable the core's list must hold.
#include "checker/syllables.h"
#include "checker/table_check.h"
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_file.h"
#include "support/big5_literals.h"
#include "support/character_cases.h"
#include "support/encoding_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

using checker::Language;
using testsupport::EncodeAs;
using testsupport::FileEncoding;

namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunChecker(const std::vector<std::string>& args, const std::string& dir = ".",
                  Language language = Language::English) {
  std::string out, err;
  const int status = checker::Run(args, dir, language, out, err);
  return {status, out, err};
}

// The lines the checker prints for one table file named t.txt.
Result CheckFile(const std::string& content, Language language = Language::English) {
  testsupport::ScratchDir dir;
  const std::string path = dir.Write("t.txt", content);
  Result result = RunChecker({path}, dir.path(), language);
  // Name the file as the fixtures do.
  for (std::size_t at; (at = result.out.find(path)) != std::string::npos;)
    result.out.replace(at, path.size(), "t.txt");
  return result;
}

std::string Utf8Table(const char* utf8) { return EncodeAs(utf8, FileEncoding::Utf8); }

} // namespace

TEST(TableCheck, EachPlantedFaultGivesItsLine) {
  const std::string big5 = testsupport::B5("ㄅㄚ=八");
  struct Case {
    const char* name;
    std::string table;
    std::string expected;
  } cases[] = {
      {"一 for ㄧ", Utf8Table("ㄅ一ㄢ=邊"),
       "t.txt:1:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"丨 for ㄧ", Utf8Table("ㄉ丨ㄢ=點"),
       "t.txt:1:2: 丨 (U+4E28) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"乂 for ㄨ", Utf8Table("ㄏ乂ㄚ=花"),
       "t.txt:1:2: 乂 (U+4E42) in a reading: the Zhuyin symbol is ㄨ (U+3128)\n"},
      {"厶 for ㄙ", Utf8Table("厶ㄢ=三"),
       "t.txt:1:1: 厶 (U+53B6) in a reading: the Zhuyin symbol is ㄙ (U+3119)\n"},
      {"a grave accent for ˋ", Utf8Table("ㄅㄚ`=爸"),
       "t.txt:1:3: ` (U+0060) in a reading: the tone mark is ˋ (U+02CB)\n"},
      {"a tone mark before its syllable", Utf8Table("ˋㄅㄚ=爸"),
       "t.txt:1:1: tone mark ˋ before the syllable: it follows it, ㄅㄚˋ\n"},
      {"˙ after its syllable", Utf8Table("ㄅㄚ˙=吧"),
       "t.txt:1:3: neutral tone mark ˙ after the syllable: it comes first, ˙ㄅㄚ\n"},
      {"a first tone mark", Utf8Table("ㄅㄚˉ=八"),
       "t.txt:1:3: first tone mark ˉ: the first tone is unmarked, ㄅㄚ\n"},
      {"two tone marks", Utf8Table("˙ㄅㄚˋ=吧"),
       "t.txt:1:4: a second tone mark ˋ in the reading (after ˙): a reading has one tone\n"},
      {"a line without =", Utf8Table("ㄅㄚ八巴"),
       "t.txt:1:1: no \"=\" in the line: a table line is a reading, \"=\", then its characters\n"},
      {"no reading", Utf8Table("=八巴"), "t.txt:1:1: no reading before \"=\"\n"},
      {"a blank in a reading", Utf8Table("ㄅㄚ =八"),
       "t.txt:1:3: U+0020 in a reading is no Zhuyin symbol: remove it\n"},
      {"a character twice under one reading", Utf8Table("ㄅㄚ=八巴八"),
       "t.txt:1:6: 八 stands twice under ㄅㄚ (first at column 4): remove one\n"},
      {"one reading on two lines", Utf8Table("ㄅㄚ=八\nㄅㄚ=巴"),
       "t.txt:2:1: the reading ㄅㄚ is on line 1 too: join the two lines\n"},
      {"no Mandarin syllable", Utf8Table("ㄅㄩˊ=八"), "t.txt:1:1: ㄅㄩ is no Mandarin syllable\n"},
      {"a character code page 950 lacks", Utf8Table("ㄅㄚ=八한"),
       "t.txt:1:5: 한 (U+D55C) is not in code page 950 (Big5): the program shows it as \"?\"\n"},
      // Columns count characters: the astral one is one.
      {"an astral character, then a repeat", Utf8Table("ㄅㄚ=\U00020000八八"),
       "t.txt:1:4: \U00020000 (U+20000) is not in code page 950 (Big5): the program shows it as "
       "\"?\"\nt.txt:1:6: 八 stands twice under ㄅㄚ (first at column 5): remove one\n"},
      {"mixed line ends", Utf8Table("ㄅㄚ=八\r\nㄇㄚ=媽\nㄆㄚ=趴\r\n"),
       "t.txt:2:5: the line ends in LF, most lines in CR LF: save the table with one kind of "
       "line end\n"},
      {"a pair Big5 does not define", big5 + "\xA3\xFE",
       "t.txt:1:5: U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character "
       "again\n"},
      {"a NUL", std::string("ㄅㄚ=\0", 8),
       "t.txt:1:4: U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character "
       "again\n"},
      // Read as the program loads them.
      {"UTF-16 with its BOM", EncodeAs("ㄇㄚ=媽\r\nㄅ一ㄢ=邊", FileEncoding::Utf16LeBom),
       "t.txt:2:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"rich text", testsupport::Rtf({"ㄇㄚ=媽", "ㄅ一ㄢ=邊"}),
       "t.txt:2:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"Big5", testsupport::B5("ㄇㄚ=媽\r\nㄅ一ㄢ=邊\r\n"),
       "t.txt:2:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"a clean table", testsupport::B5("ㄅㄚ=八巴\r\n˙ㄅㄚ=吧\r\nㄅㄚˋ=爸\r\n\r\n"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = CheckFile(c.table);
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, c.expected.empty() ? 0 : 1);
  }
}

TEST(TableCheck, MessagesAreChineseUnderAChineseLocale) {
  struct Case {
    std::string table;
    std::string expected;
  } cases[] = {
      {Utf8Table("ㄅ一ㄢ=邊"), "t.txt:1:2: 注音裡的 一 (U+4E00) 不是注音符號：應為 ㄧ (U+3127)\n"},
      {Utf8Table("ㄅㄚ=八\nㄅㄚ=巴"), "t.txt:2:1: 注音 ㄅㄚ 在第 1 列已有：請把兩列合併\n"},
      {Utf8Table("ˋㄅㄚ=爸"), "t.txt:1:1: 聲調符號 ˋ 在音節前：應在音節後，寫成 ㄅㄚˋ\n"},
      {Utf8Table("ㄅㄚ八"),
       "t.txt:1:1: 這一列沒有「=」：表格的每一列是注音、「=」，再接該音的字\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CheckFile(c.table, Language::Chinese).out, c.expected);
  }
  const struct {
    const char* locale;
    Language language;
  } locales[] = {{"zh_TW.UTF-8", Language::Chinese},
                 {"zh-TW", Language::Chinese},
                 {"zh_HK", Language::Chinese},
                 {"zh", Language::Chinese},
                 {"C.UTF-8", Language::English},
                 {"en_US.UTF-8", Language::English},
                 {"", Language::English}};
  for (const auto& l : locales)
    EXPECT_EQ(checker::LanguageOf(l.locale), l.language) << l.locale;
}

TEST(TableCheck, ExitStatusOptionsAndUnreadableFiles) {
  EXPECT_EQ(RunChecker({"--version"}).out, "zhuyin-check 1.0.0\n");
  const Result help = RunChecker({"--help", "missing.txt"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zhuyin-check [FILE...]\n", 0), 0u) << help.out;
  EXPECT_EQ(RunChecker({"--help"}, ".", Language::Chinese).out.rfind("用法：zhuyin-check", 0), 0u);
  const Result unknown = RunChecker({"--fix"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "zhuyin-check: unknown option --fix (see --help)\n");

  // An unreadable file: the program's own error text; the other files are still checked, and
  // the worst status wins.
  testsupport::ScratchDir dir;
  const std::string missing = dir.path() + "/missing.txt";
  std::string programsText;
  try {
    lookup::LoadTableFile(missing);
  } catch (const lookup::Exception& e) {
    programsText = e.Message();
  }
  ASSERT_FALSE(programsText.empty());
  const std::string faulty = dir.Write("faulty.txt", Utf8Table("ㄅㄚ八"));
  const Result both = RunChecker({missing, faulty});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, missing + ": " + programsText + "\n");
  EXPECT_EQ(both.out.rfind(faulty + ":1:1: ", 0), 0u) << both.out;

  // Without a file: phonetic.txt in the current folder; a file named "-" after "--".
  dir.Write("phonetic.txt", Utf8Table("ㄅㄚ八"));
  EXPECT_EQ(RunChecker({}, dir.path()).status, 1);
  EXPECT_EQ(RunChecker({"--", dir.path() + "/phonetic.txt"}).status, 1);
  // It writes nothing: the file is as it was.
  std::ifstream in(faulty, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Utf8Table("ㄅㄚ八"));
}

// The tests run in data/: the bundled table is the current folder's phonetic.txt.
TEST(TableCheck, TheBundledTableChecksClean) {
  const Result result = RunChecker({}, lookup::GetCurrentDir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

// The list against its evidence: the bundled table's syllables are exactly those it gives the
// bundled table as their source, and the others are exactly these, each with a character its
// source reads so (where the source writes Zhuyin, that reading spells the syllable).
TEST(Syllables, EachSyllableHasItsEvidence) {
  const lookup::TableText table = lookup::LoadTableFile(lookup::TablePath(lookup::GetCurrentDir()));
  std::set<std::u16string> bundled;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < table.text.size(); ++lines) {
    const std::size_t end = table.text.find(u"\r\n", start);
    const std::u16string line = table.text.substr(start, end - start);
    std::u16string symbols;
    for (const char16_t c : line.substr(0, line.find(u'=')))
      if (!checker::zhuyin::IsToneMark(c))
        symbols += c;
    bundled.insert(symbols);
    start = end + 2;
  }
  EXPECT_EQ(lines, 1354u);

  const std::u16string_view inputMethod =
      u"the dictionary of a Taiwan input method (Debian libchewing3-data)";
  const std::u16string_view unihan = u"Unihan (kMandarin, kHanyuPinyin)";
  const std::u16string_view ministry = u"the Ministry of Education's 重編國語辭典修訂本";
  const struct Elsewhere {
    std::u16string_view symbols, source, example;
  } elsewhere[] = {
      {u"ㄉㄧㄚ", ministry, u"嗲 ㄉㄧㄚˇ"},
      {u"ㄊㄟ", ministry, u"忒 ㄊㄟ"},
      {u"ㄎㄟ", ministry, u"剋 ㄎㄟ"},
      {u"ㄋㄨㄣ",
       u"the dictionary of a Taiwan input method (Debian libchewing3-data); Unihan kMandarin and "
       u"kXHC1983",
       u"嫩 ㄋㄨㄣˋ, 黁 ㄋㄨㄣˊ"},
      {u"ㄉㄧㄤ", u"the Ministry of Education's 國語一字多音審訂表 (1999 and 2012)", u"噹 ㄉㄧㄤ"},
      {u"ㄋㄧㄚ",
       u"the dictionary of a Taiwan input method (Debian libchewing3-data); Unihan kHanyuPinyin",
       u"娘 ㄋㄧㄚˊ"},
      {u"ㄖㄨㄚ", u"Unihan kMandarin and kXHC1983", u"挼 ruá"},
      {u"ㄈㄨㄥ", inputMethod, u"甮 ㄈㄨㄥˋ"},
      {u"ㄘㄟ", unihan, u"𤭢 cèi"},
      {u"ㄉㄧㄣ", unihan, u"𨈖 dìn"},
      {u"ㄅㄧㄤ", unihan, u"𰻝 biáng"},
      {u"ㄌㄣ", unihan, u""},
  };

  std::set<std::u16string> listed;
  std::size_t others = 0;
  const auto text = [](std::u16string_view s) { return lookup::big5::ToUtf8(s); };
  for (const checker::zhuyin::Syllable& s : checker::zhuyin::Syllables()) {
    SCOPED_TRACE(text(s.symbols));
    EXPECT_TRUE(listed.insert(std::u16string(s.symbols)).second) << "listed twice";
    for (const char16_t c : s.symbols)
      EXPECT_TRUE(checker::zhuyin::IsSymbol(c));
    EXPECT_TRUE(checker::zhuyin::IsSyllable(s.symbols));
    if (s.source.empty()) {
      EXPECT_EQ(bundled.count(std::u16string(s.symbols)), 1u) << "not in the bundled table";
      continue;
    }
    ++others;
    EXPECT_EQ(bundled.count(std::u16string(s.symbols)), 0u) << "the bundled table's";
    const auto e = std::find_if(std::begin(elsewhere), std::end(elsewhere),
                                [&](const Elsewhere& e) { return e.symbols == s.symbols; });
    ASSERT_NE(e, std::end(elsewhere));
    EXPECT_EQ(text(s.source), text(e->source));
    EXPECT_EQ(text(s.example), text(e->example));
    // A reading in Zhuyin spells the syllable.
    if (s.example.find(s.symbols.substr(0, 1)) != std::u16string_view::npos) {
      const std::u16string_view first = s.example.substr(0, s.example.find(u','));
      std::u16string symbols;
      for (const char16_t c : first.substr(first.find(u' ') + 1))
        if (!checker::zhuyin::IsToneMark(c))
          symbols += c;
      EXPECT_EQ(text(symbols), text(s.symbols));
    }
  }
  EXPECT_EQ(others, std::size(elsewhere));
  for (const std::u16string& b : bundled)
    EXPECT_EQ(listed.count(b), 1u) << text(b);
  // The bundled table's source writes ㄋㄨㄟ and a bare ㄑ.
  EXPECT_TRUE(checker::zhuyin::IsSyllable(u"ㄋㄨㄟ"));
  EXPECT_TRUE(checker::zhuyin::IsSyllable(u"ㄑ"));
  EXPECT_FALSE(checker::zhuyin::IsSyllable(u"ㄅㄩ"));
  EXPECT_FALSE(checker::zhuyin::IsSyllable(u""));
}
