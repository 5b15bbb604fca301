// The table checker: a table of planted faults, one fixture each, with the exact lines it must
// print; the messages in Chinese; the command's arguments, exit status and errors; the bundled
// table, which must check clean and whose every syllable the core's list must hold.
#include "checker/console.h"
#include "checker/lookalikes.h"
#include "checker/syllables.h"
#include "checker/table_check.h"
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_file.h"
#include "support/big5_literals.h"
#include "support/character_cases.h"
#include "support/encoding_cases.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#endif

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

struct StringOutput : checker::Output {
  std::string text;
  void Write(std::string_view utf8) override { text += utf8; }
};

Result RunChecker(const std::vector<std::string>& args, const std::string& dir = ".",
                  Language language = Language::English) {
  StringOutput out, err;
  const int status = checker::Run(args, dir, language, out, err);
  return {status, out.text, err.text};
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

// How many findings the checker makes of `content` read `piece` bytes at a time.
std::size_t InPieces(std::string_view content, std::size_t piece) {
  checker::MemorySource source(content, piece);
  std::size_t findings = 0;
  checker::Check(source, {}, [&findings](const checker::Finding&) { ++findings; });
  return findings;
}

} // namespace

// Each kind of fault, as the checker prints it, in a UTF-8 table and, where code page 950
// holds the line, in the same table as Big5: columns count characters, so the lines are equal.
TEST(TableCheck, EachPlantedFaultGivesItsLine) {
  struct Case {
    const char* name;
    const char* table; // UTF-8 text
    std::string expected;
  } cases[] = {
      {"一 for ㄧ", "ㄅ一ㄢ=邊",
       "t.txt:1:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"丫 for ㄚ", "ㄅ丫=八",
       "t.txt:1:2: 丫 (U+4E2B) in a reading: the Zhuyin symbol is ㄚ (U+311A)\n"},
      {"儿 for ㄦ", "儿ˊ=而",
       "t.txt:1:1: 儿 (U+513F) in a reading: the Zhuyin symbol is ㄦ (U+3126)\n"},
      {"力 for ㄌ", "力ㄧˋ=立",
       "t.txt:1:1: 力 (U+529B) in a reading: the Zhuyin symbol is ㄌ (U+310C)\n"},
      {"厂 for ㄏ", "厂ㄠˇ=好",
       "t.txt:1:1: 厂 (U+5382) in a reading: the Zhuyin symbol is ㄏ (U+310F)\n"},
      {"刀 for ㄉ", "刀ㄚˋ=大",
       "t.txt:1:1: 刀 (U+5200) in a reading: the Zhuyin symbol is ㄉ (U+3109)\n"},
      {"勹 for ㄅ", "勹ㄚ=八",
       "t.txt:1:1: 勹 (U+52F9) in a reading: the Zhuyin symbol is ㄅ (U+3105)\n"},
      {"幺 for ㄠ", "ㄇ幺=貓",
       "t.txt:1:2: 幺 (U+5E7A) in a reading: the Zhuyin symbol is ㄠ (U+3120)\n"},
      {"卩 for ㄗ", "卩ˋ=字",
       "t.txt:1:1: 卩 (U+5369) in a reading: the Zhuyin symbol is ㄗ (U+3117)\n"},
      {"a full-width vertical line for ㄧ", "ㄉ｜ㄢˇ=點",
       "t.txt:1:2: ｜ (U+FF5C) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"〡 for ㄧ", "ㄉ〡ㄢˇ=點",
       "t.txt:1:2: 〡 (U+3021) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"a hyphenation point for ˙", "‧ㄅㄚ=吧",
       "t.txt:1:1: ‧ (U+2027) in a reading: the tone mark is ˙ (U+02D9)\n"},
      {"a prime for ˊ", "ㄅㄚ′=拔",
       "t.txt:1:3: ′ (U+2032) in a reading: the tone mark is ˊ (U+02CA)\n"},
      {"a reversed prime for ˋ", "ㄅㄚ‵=爸",
       "t.txt:1:3: ‵ (U+2035) in a reading: the tone mark is ˋ (U+02CB)\n"},
      {"an apostrophe for ˊ", "ㄅㄚ'=拔",
       "t.txt:1:3: ' (U+0027) in a reading: the tone mark is ˊ (U+02CA)\n"},
      {"a grave accent for ˋ", "ㄅㄚ`=爸",
       "t.txt:1:3: ` (U+0060) in a reading: the tone mark is ˋ (U+02CB)\n"},
      {"a logical or for ˇ", "ㄅㄚ∨=把",
       "t.txt:1:3: ∨ (U+2228) in a reading: the tone mark is ˇ (U+02C7)\n"},
      {"a Kangxi radical for ㄧ", "ㄅ⼀ㄢ=邊",
       "t.txt:1:2: ⼀ (U+2F00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"an acute accent for ˊ", "ㄅㄚ´=拔",
       "t.txt:1:3: ´ (U+00B4) in a reading: the tone mark is ˊ (U+02CA)\n"},
      {"a modifier arrowhead for ˇ", "ㄅㄚ˅=把",
       "t.txt:1:3: ˅ (U+02C5) in a reading: the tone mark is ˇ (U+02C7)\n"},
      {"a full-width grave for ˋ", "ㄅㄚ｀=爸",
       "t.txt:1:3: ｀ (U+FF40) in a reading: the tone mark is ˋ (U+02CB)\n"},
      {"a combining caron for ˇ", "ㄅㄚ\u030C=把",
       "t.txt:1:3: U+030C in a reading: the tone mark is ˇ (U+02C7)\n"},
      {"a no-break space", "ㄅㄚ\u00A0=八",
       "t.txt:1:3: U+00A0 in a reading is no Zhuyin symbol: remove it\n"},
      {"a full-width =", "ㄅㄚ＝八巴", "t.txt:1:3: ＝ (U+FF1D): use =\n"},
      {"a tone mark before its syllable", "ˋㄅㄚ=爸",
       "t.txt:1:1: tone mark ˋ before the syllable: it follows it, ㄅㄚˋ\n"},
      {"˙ after its syllable", "ㄅㄚ˙=吧",
       "t.txt:1:3: neutral tone mark ˙ after the syllable: it comes first, ˙ㄅㄚ\n"},
      {"a first tone mark", "ㄅㄚˉ=八",
       "t.txt:1:3: first tone mark ˉ: the first tone is unmarked, ㄅㄚ\n"},
      {"two tone marks", "˙ㄅㄚˋ=吧",
       "t.txt:1:4: a second tone mark ˋ in the reading (after ˙): a reading has one tone\n"},
      {"a line without =", "ㄅㄚ八巴",
       "t.txt:1:1: no \"=\" in the line: a table line is a reading, \"=\", then its characters\n"},
      {"no reading", "=八巴", "t.txt:1:1: no reading before \"=\"\n"},
      {"no characters", "ㄇㄚ=\nㄅㄚ=八",
       "t.txt:1:4: no characters after \"=\": add the reading's characters, or remove the "
       "line\n"},
      {"a second =", "ㄅㄚ==八", "t.txt:1:4: a second \"=\" right after the first: remove one\n"},
      {"a blank in a reading", "ㄅㄚ =八",
       "t.txt:1:3: U+0020 in a reading is no Zhuyin symbol: remove it\n"},
      {"a control character", "ㄅㄚ=八\t巴",
       "t.txt:1:5: U+0009 is a control character: remove it\n"},
      {"a character twice under one reading", "ㄅㄚ=八巴八",
       "t.txt:1:6: 八 stands twice under ㄅㄚ (first at column 4): remove one\n"},
      {"one reading on two lines", "ㄅㄚ=八\nㄅㄚ=巴",
       "t.txt:2:1: the reading ㄅㄚ is on line 1 too: join the two lines\n"},
      {"one reading once its look-alike is fixed", "ㄐ丨ㄚ=家\nㄐㄧㄚ=加",
       "t.txt:1:2: 丨 (U+4E28) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"
       "t.txt:2:1: the reading ㄐㄧㄚ is on line 1 too: join the two lines\n"},
      {"no Mandarin syllable", "ㄅㄩˊ=八", "t.txt:1:1: ㄅㄩ is no Mandarin syllable\n"},
      {"a character code page 950 lacks, not asked about", "ㄅㄚ=八한", ""},
      {"mixed line ends", "ㄅㄚ=八\r\nㄇㄚ=媽\nㄆㄚ=趴\r\n",
       "t.txt:2:5: the line ends in LF, most lines in CR LF: save the table with one kind of "
       "line end\n"},
      {"an empty table", "", "t.txt:1:1: the table is empty: it holds no reading\n"},
      {"a table of blank lines", "\r\n\r\n",
       "t.txt:1:1: the table is empty: it holds no reading\n"},
      // Look-alikes after "=" are the table's characters.
      {"look-alikes as characters",
       "ㄧ=一伊\nㄍㄨㄣˇ=丨\nㄦˊ=儿而\nㄌㄧˋ=力立\nㄚ=丫\nㄅㄚ=八＝\nㄉㄧㄢˇ=點｜‧′\n", ""},
      {"syllables other sources attest",
       "ㄋㄨㄣˋ=嫩\nㄉㄧㄤ=噹\nㄋㄧㄚˊ=娘\nㄖㄨㄚˊ=挼\nㄈㄨㄥˋ=甮\nㄘㄟˋ=x\nㄉㄧㄣˋ=x\nㄅㄧㄤˊ=x\n"
       "ㄌㄣˋ=x\nㄋㄨㄟˋ=內\nㄑ=x\n",
       ""},
      {"a clean table", "ㄅㄚ=八巴\r\n˙ㄅㄚ=吧\r\nㄅㄚˋ=爸\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    for (const FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Big5}) {
      const bool big5 = encoding == FileEncoding::Big5;
      if (big5 && !lookup::big5::EncodeExact(lookup::big5::FromUtf8(c.table)))
        continue; // code page 950 lacks a character of it
      SCOPED_TRACE(std::string(c.name) + (big5 ? ", Big5" : ", UTF-8"));
      const Result result = CheckFile(EncodeAs(c.table, encoding));
      EXPECT_EQ(result.out, c.expected);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.status, c.expected.empty() ? 0 : 1);
    }
  }
}

// What only bytes can show: the encodings' own faults, and each encoding the load reads.
TEST(TableCheck, EachEncodingsOwnFaultsGiveTheirLine) {
  const std::string big5 = testsupport::B5("ㄅㄚ=八");
  const std::string utf8Lines = [] {
    std::string lines;
    for (const char* line : {"ㄅㄚ=八巴", "ㄆㄚ=趴", "ㄇㄚ=媽", "ㄈㄚ=發", "ㄉㄚ=大"})
      for (int i = 0; i < 4; ++i)
        lines += std::string(line) + "\r\n";
    return lines;
  }();
  struct Case {
    const char* name;
    std::string table;
    std::string expected;
  } cases[] = {
      {"a pair Big5 does not define", big5 + "\xA3\xFE",
       "t.txt:1:5: U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character "
       "again\n"},
      {"a NUL", std::string("ㄅㄚ=\0", 8),
       "t.txt:1:4: U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character "
       "again\n"},
      {"a Big5 0x80 byte", big5 + "\x80", "t.txt:1:5: U+0080 is a control character: remove it\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF",
       "t.txt:1:1: the table is empty: it holds no reading\n"},
      {"only a UTF-16 byte-order mark", "\xFF\xFE",
       "t.txt:1:1: the table is empty: it holds no reading\n"},
      // One line in Big5 after twenty in UTF-8: one finding, on the line in the other encoding;
      // the lines that are UTF-8 are not read as the mojibake Big5 makes of them.
      {"a Big5 line after UTF-8 ones", utf8Lines + testsupport::B5("ㄊㄚ=他"),
       "t.txt:21:1: byte 0xA3 is not UTF-8: the rest of the file is, but so the whole file was "
       "read as Big5; type the text here again in UTF-8\n"},
      {"UTF-16 with its BOM", EncodeAs("ㄇㄚ=媽\r\nㄅ一ㄢ=邊", FileEncoding::Utf16LeBom),
       "t.txt:2:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"UTF-16 BE, a lone surrogate", EncodeAs("ㄇㄚ=媽", FileEncoding::Utf16BeBom) + "\xD8\x01",
       "t.txt:1:5: U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character "
       "again\n"},
      {"rich text", testsupport::Rtf({"ㄇㄚ=媽", "ㄅ一ㄢ=邊"}),
       "t.txt:2:2: 一 (U+4E00) in a reading: the Zhuyin symbol is ㄧ (U+3127)\n"},
      {"UTF-8 line separators", "ㄇㄚ=媽\u2028ㄅㄚ=八\u2028ㄆㄚ=趴\r\n",
       "t.txt:3:5: the line ends in CR LF, most lines in U+2028: save the table with one kind of "
       "line end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = CheckFile(c.table);
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.status, c.expected.empty() ? 0 : 1);
    // Read a few bytes at a time, byte-order marks, breaks and sequences cut: the same.
    for (std::size_t piece = 1; piece <= 3; ++piece)
      EXPECT_EQ(InPieces(c.table, piece), checker::CheckContent(c.table).size()) << piece;
  }

  // A stray byte in a UTF-8 table: the finding names it, and no other line has any.
  std::string stray = utf8Lines;
  stray.insert(stray.find("ㄈㄚ") + 3, "\xFF");
  const std::vector<checker::Finding> findings = checker::CheckContent(stray);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].fault, checker::Fault::MostlyUtf8);
  EXPECT_EQ(findings[0].line, 13);
  EXPECT_EQ(findings[0].column, 2);
  EXPECT_EQ(findings[0].other, 0xFF);
  for (const checker::Finding& f : findings)
    EXPECT_EQ(f.line, 13) << static_cast<int>(f.fault);
  // A Big5 table holds almost no valid UTF-8: the bundled one gets no such finding (it checks
  // clean, below), nor does a table of Big5 characters whose pairs happen to be valid UTF-8.
  EXPECT_EQ(CheckFile(testsupport::B5("ㄅㄚ=八\r\nㄌㄧˋ=立\r\n")).out, "");
}

// Characters code page 950 lacks are found only when asked, and never in a Big5 table.
TEST(TableCheck, Big5OptionFindsWhatABig5CopyLoses) {
  testsupport::ScratchDir dir;
  const std::string utf8 = dir.Write("u.txt", Utf8Table("ㄅㄚ=八한\nㄇㄚ=\U00020000媽"));
  const Result asked = RunChecker({"--big5", utf8});
  EXPECT_EQ(asked.status, 1);
  EXPECT_EQ(asked.out,
            utf8 +
                ":1:5: 한 (U+D55C): this character has no Big5 code; a Big5 copy of the table "
                "loses it\n" +
                utf8 +
                ":2:4: \U00020000 (U+20000): this character has no Big5 code; a Big5 "
                "copy of the table loses it\n");
  EXPECT_EQ(RunChecker({utf8}).status, 0);
  const std::string big5 = dir.Write("b.txt", testsupport::B5("ㄅㄚ=八巴\r\n"));
  EXPECT_EQ(RunChecker({"--big5", big5}).out, "");
}

// Every look-alike in the table gets its symbol as the fix, in every encoding that holds it,
// at its own column; after "=" it is a table character like any other.
TEST(TableCheck, EveryLookalikeGetsItsSymbol) {
  const checker::LookalikeTable table = checker::Lookalikes();
  ASSERT_GT(table.end - table.begin, 0);
  for (const checker::Lookalike* l = table.begin; l != table.end; ++l) {
    std::u16string typed;
    if (l->typed >= 0x10000) {
      typed += static_cast<char16_t>(0xD800 + ((l->typed - 0x10000) >> 10));
      typed += static_cast<char16_t>(0xDC00 + ((l->typed - 0x10000) & 0x3FF));
    } else {
      typed += static_cast<char16_t>(l->typed);
    }
    const std::string t = lookup::big5::ToUtf8(typed);
    SCOPED_TRACE(t);
    const bool tone = checker::zhuyin::IsToneMark(l->meant);
    // A symbol in ㄅ?ㄢ, a tone mark after ㄅㄚ, "=" where the line's "=" belongs.
    const std::string line = l->meant == U'=' ? "ㄅㄚ" + t + "八"
                             : tone           ? "ㄅㄚ" + t + "=八"
                                              : "ㄅ" + t + "ㄢ=八";
    const std::int64_t column = l->meant == U'=' || tone ? 3 : 2;
    for (const FileEncoding encoding :
         {FileEncoding::Utf8, FileEncoding::Utf16LeBom, FileEncoding::Big5}) {
      if (encoding == FileEncoding::Big5 &&
          !lookup::big5::EncodeExact(lookup::big5::FromUtf8(line)))
        continue;
      const std::vector<checker::Finding> findings =
          checker::CheckContent(EncodeAs(line, encoding));
      const auto at =
          std::find_if(findings.begin(), findings.end(), [&](const checker::Finding& f) {
            return f.fault == (l->meant == U'=' ? checker::Fault::LookalikeSeparator
                                                : checker::Fault::LookalikeSymbol);
          });
      ASSERT_NE(at, findings.end()) << static_cast<int>(encoding);
      EXPECT_EQ(at->column, column);
      EXPECT_EQ(at->subject, typed);
      EXPECT_EQ(at->fix, std::u16string(1, static_cast<char16_t>(l->meant)));
      for (const checker::Finding& f : findings)
        EXPECT_NE(f.fault, checker::Fault::NotZhuyin);
    }
    EXPECT_EQ(checker::CheckContent(Utf8Table(("ㄅㄚ=八" + t).c_str())).size(), 0u);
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
  EXPECT_EQ(help.out.rfind("Usage: zhuyin-check [OPTION...] [FILE...]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--big5"), std::string::npos);
  EXPECT_EQ(RunChecker({"--help"}, ".", Language::Chinese).out.rfind("用法：zhuyin-check", 0), 0u);
  const Result unknown = RunChecker({"--fix"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "zhuyin-check: unknown option --fix (see --help)\n");

  // An unreadable file: named once, the system's own text after it (the text the program's
  // error box ends in); the other files are still checked, and the worst status wins.
  testsupport::ScratchDir dir;
  const std::string missing = dir.path() + "/missing.txt";
  std::string programsText;
  try {
    lookup::LoadTableFile(missing);
  } catch (const lookup::Exception& e) {
    programsText = e.Message();
  }
  const std::string prefix = "Cannot open file \"" + missing + "\". ";
  ASSERT_EQ(programsText.rfind(prefix, 0), 0u) << programsText;
  const std::string faulty = dir.Write("faulty.txt", Utf8Table("ㄅㄚ八"));
  const Result both = RunChecker({missing, faulty});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, missing + ": " + programsText.substr(prefix.size()) + "\n");
  EXPECT_EQ(RunChecker({dir.path()}).err.rfind(dir.path() + ": ", 0), 0u);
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

#ifndef _WIN32
// The table holds every compatibility form of its ideographs: each character that Unicode's
// compatibility decomposition maps to one of them (a Kangxi radical, a compatibility ideograph)
// stands for the same symbol.
TEST(TableCheck, EveryCompatibilityFormOfALookalikeIsInTheTable) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  ASSERT_TRUE(U_SUCCESS(status));
  const checker::LookalikeTable table = checker::Lookalikes();
  for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    UChar in[2], out[8];
    int32_t length = 0;
    U16_APPEND_UNSAFE(in, length, c);
    status = U_ZERO_ERROR;
    const int32_t n = unorm2_normalize(nfkc, in, length, out, 8, &status);
    if (U_FAILURE(status) || n != 1 || out[0] == in[0])
      continue;
    const char32_t meant = checker::MeantBy(out[0]);
    if (!meant || !checker::zhuyin::IsSymbol(meant))
      continue;
    EXPECT_EQ(checker::MeantBy(static_cast<char32_t>(c)), meant)
        << std::hex << "U+" << c << " is a form of U+" << out[0];
  }
  EXPECT_LT(table.begin, table.end);
}
#endif

// Output in the character set the platform's tools read, each character it lacks as its code
// point; UTF-8 as it is.
TEST(Console, OutputIsInTheStreamsCharacterSetWithCodePointsForWhatItLacks) {
#ifdef _WIN32
  const std::string big5 = "950", utf8 = "65001";
#else
  const std::string big5 = "BIG5", utf8 = "UTF-8";
#endif
  const struct {
    const char* text;
    std::string inBig5;
  } cases[] = {
      {"t.txt:1:2: 一 (U+4E00)\n", testsupport::B5("t.txt:1:2: 一 (U+4E00)\n")},
      {"한 (U+D55C)", "U+D55C (U+D55C)"},
      {"ㄅ\U00020000ㄚ", testsupport::B5("ㄅ") + "U+20000" + testsupport::B5("ㄚ")},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(checker::console::Encode(c.text, big5), c.inBig5);
    EXPECT_EQ(checker::console::Encode(c.text, utf8), c.text);
  }
}

// The checker reports a line's findings when the line is done: the first line's before the
// second pass has read the table's end, however large the table.
TEST(TableCheck, FindingsComeAsTheirLinesAreRead) {
  std::string table = "ㄅ一ㄢ=邊\n";
  while (table.size() < (8 << 20))
    table += "ㄅㄚ=八巴叭\n";
  table += "ㄇㄚ=媽媽\n";

  checker::MemorySource source(table);
  std::vector<std::pair<std::int64_t, std::size_t>> seen; // line, bytes read by then
  checker::Check(source, {}, [&](const checker::Finding& f) {
    if (f.fault != checker::Fault::ReadingRepeated)
      seen.emplace_back(f.line, source.At());
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 1);
  EXPECT_LT(seen[0].second, table.size() / 2);
  EXPECT_EQ(seen[1].second, table.size());
}
