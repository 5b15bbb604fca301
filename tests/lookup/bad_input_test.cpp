// Hostile and extreme table files: what the load makes of them and what a lookup then reports,
// and faults that fuzzing and benchmarking brought up.
#include "framework/sysutils.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"
#include "lookup/text_model.h"
#include "support/big5_literals.h"
#include "support/memory_lookup.h"
#include "testing/memory_view.h"
#include "testing/memory_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using lookup::LoadTableContent;
using lookup::LoadTableFile;
using lookup::MemoryList;
using lookup::MemoryView;
using lookup::Position;
using testsupport::B5;
using testsupport::kWindowsConverter;
using testsupport::Lookup;
using testsupport::ScratchDir;

namespace {

[[maybe_unused]] std::string OpenErrorOf(const std::string& path) {
  try {
    LoadTableFile(path);
  } catch (const framework::EFOpenError& e) {
    return e.Message();
  }
  return "loaded";
}

} // namespace

// Reading a device or a FIFO would never end or would block; neither is ever read.
TEST(BadInput, FilesThatNeverEndOrBlockAreRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs or /dev on Windows";
#else
  ScratchDir dir;
  const std::string zero = dir.path() + "/zero/phonetic.txt";
  const std::string fifo = dir.path() + "/fifo/phonetic.txt";
  ASSERT_EQ(mkdir((dir.path() + "/zero").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir.path() + "/fifo").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A writer holds the FIFO open with data waiting, so that a read would succeed, forever.
  const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "a=1\r\n", 5), 5);

  EXPECT_EQ(OpenErrorOf(zero), "Cannot open file \"" + zero + "\". Invalid argument");
  EXPECT_EQ(OpenErrorOf(fifo), "Cannot open file \"" + fifo + "\". Invalid argument");
  close(writer);
#endif
}

// RTF that the reader rejects, however deep or large it claims to be, costs one pass and loads
// as plain text: the file's bytes as they are.
TEST(BadInput, RtfTheReaderRejectsLoadsAsPlainText) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"a million nested groups, all closed",
       "{\\rtf1" + std::string(999999, '{') + "x" + std::string(1000000, '}')},
      {"a million groups left open", "{\\rtf1" + std::string(1000000, '{') + "x"},
      {"binary data of 2 GiB claimed", "{\\rtf1 a\\bin2147483647 xyz}"},
      {"binary length past 32 bits", "{\\rtf1 a\\bin18446744073709551617 xyz}"},
      {"Unicode value past 32 bits", "{\\rtf1 a\\u4294967393?}"},
      {"control word of 40 letters", "{\\rtf1 a\\" + std::string(40, 'q') + " b}"},
      {"hex escape cut short", "{\\rtf1 a\\'a"},
      {"backslash at the end", "{\\rtf1 a\\"},
      {"groups left open", "{\\rtf1 {a}{b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTableContent(c.content);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->model.big5, c.content);
  }
}

// RTF the reader accepts; the view's positions count the Big5 of its text.
TEST(BadInput, RtfEdgesLoadAsTheirText) {
  struct Case {
    const char* name;
    std::string content;
    std::u16string text;
    std::string big5;
  } cases[] = {
      {"\\u-3091 is U+F3ED, one double-byte character", "{\\rtf1 \\u-3091?}", u"\uF3ED",
       "\x89\xAF"},
      {"no-break space: one position, as code page 950 lacks it", "{\\rtf1 a\\u160?c}", u"a\u00A0c",
       "a?c"},
      {"fallback count past 32 bits skips to the group's end",
       "{\\rtf1 a{\\uc99999999999 \\u19968 bc}d}", u"a一d", "a" + B5("一") + "d"},
      {"a closing brace too many ends the document", "{\\rtf1 a\\par b}}", u"a\r\nb", "a\r\nb"},
      {"text after the last brace is not read", "{\\rtf1 a}" + B5("ㄅ=八") + "\r\n", u"a", "a"},
      {"a field naming another file shows its result only",
       "{\\rtf1{\\field{\\*\\fldinst INCLUDETEXT \"/etc/passwd\"}{\\fldrslt x}}}", u"x", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTableContent(c.content);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text, c.text);
    EXPECT_EQ(table->model.big5, c.big5);
  }
}

// Each byte sequence code page 950 does not define is one position, "?"; the bytes after it
// are read afresh, so the column of what follows counts it once.
TEST(BadInput, UndefinedSequencesTakeOnePositionEach) {
  struct Case {
    const char* name;
    std::string content;
    std::string big5;
    Position columnOfZ;
  } cases[] = {
      {"lead byte at the end of the file", "=\xA4", "=?", -1},
      // Windows' converter takes these bytes as the lead's trail (support/big5_literals.h).
      {"lead byte before a byte that is no trail", "=\xA4\x7Fz",
       kWindowsConverter ? "=?z" : "=?\x7Fz", kWindowsConverter ? 3 : 4},
      {"lead byte before a blank", "=\xA4 z", kWindowsConverter ? "=?z" : "=? z",
       kWindowsConverter ? 3 : 4},
      {"lead byte before CR LF", "=\xA4\r\nz", "=?\r\nz", 1},
      // The NUL shows as U+FFFD: one "?" in the Big5.
      {"lead byte before a NUL", std::string("=\xA4\0z", 4), "=??z", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTableContent(c.content);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->model.big5, c.big5);
    MemoryView view;
    view.SetText(c.content);
    const auto lines = Lookup(view, "z");
    if (c.columnOfZ < 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("第 " + std::to_string(c.columnOfZ) + " 行"), std::string::npos)
          << lines[0];
    }
  }
}

TEST(BadInput, TableOf64MiBLoadsAndItsLastLineIsFound) {
  const std::string line = B5("ㄅㄚ=八巴叭扒吧芭疤捌笆") + "\r\n"; // 25 bytes
  const std::size_t lineCount = (64u << 20) / line.size();
  std::string content;
  content.reserve(lineCount * line.size() + 16);
  for (std::size_t i = 0; i < lineCount; ++i)
    content += line;
  content += B5("ㄌㄨㄥˊ=龍");
  ScratchDir dir;
  MemoryView view;
  view.LoadFromFile(dir.Write("phonetic.txt", content));
  EXPECT_EQ(view.GetTextLen(), static_cast<Position>(content.size()));
  EXPECT_EQ(Lookup(view, "龍"), std::vector<std::string>{"第 " + std::to_string(lineCount + 1) +
                                                         " 列 : 第 10 行，注音為： ㄌㄨㄥˊ"});
}

// One table line of 6 MiB, wrapped every 60 positions: the row is the view line, the reading
// that of the table line, although its "=" is millions of bytes before the occurrence.
TEST(BadInput, SingleLineOfSeveralMiB) {
  const std::size_t count = 3u << 20; // characters of two bytes after "ㄅ="
  std::string content = B5("ㄅ=");
  for (std::size_t i = 0; i < count; ++i)
    content += B5("八");
  content += B5("龍");
  MemoryView view(60);
  view.SetText(content);
  // The first view line holds "ㄅ=" and 28 characters (59 positions); each further one 30.
  const Position at = 3 + 2 * static_cast<Position>(count);
  const Position row = 2 + (at - 59) / 60;
  const Position column = (at - 59) % 60 + 1;
  EXPECT_EQ(Lookup(view, "龍"),
            std::vector<std::string>{"第 " + std::to_string(row) + " 列 : 第 " +
                                     std::to_string(column) + " 行，注音為： ㄅ"});
}

// The file is read in pieces of 64 KiB; a character or a CR LF across the edge of two pieces
// loads as it would from one piece.
TEST(BadInput, ReadingInPiecesSplitsNoCharacterAndNoLineBreak) {
  const std::string tail = B5("一") + "\r\n" + B5("二") + "\n\r" + B5("三");
  const std::string expected = B5("一") + "\r\n" + B5("二") + "\r\n\r\n" + B5("三");
  ScratchDir dir;
  constexpr std::size_t kPiece = 1u << 16;
  for (std::size_t start = kPiece - tail.size(); start <= kPiece; ++start) {
    SCOPED_TRACE(start);
    const std::string filler(start, '=');
    EXPECT_EQ(LoadTableFile(dir.Write("phonetic.txt", filler + tail)).model.big5,
              filler + expected);
  }
}

// The table line query starts from the previous answer; the answers must not depend on the
// order in which they are asked, nor on an edit that made the text shorter than the last answer.
TEST(LineQueries, AnswerTheSameInAnyOrder) {
  // ASCII lines of 0 to 22 bytes: line i has i % 23 bytes.
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += std::string(static_cast<std::size_t>(i % 23), 'a') + "\r\n";

  // The expected answer for each position, from the breaks alone.
  const auto expect = [](const std::string& t) {
    std::vector<Position> tableLine;
    Position table = 0;
    for (Position pos = 0; pos <= static_cast<Position>(t.size()); ++pos) {
      tableLine.push_back(table);
      if (pos < static_cast<Position>(t.size()) && t[pos] == '\n')
        ++table;
    }
    return tableLine;
  };

  lookup::TextModel model;
  model.Assign(text);
  std::mt19937 random(5);
  const auto check = [&](const char* order, std::vector<Position> positions) {
    SCOPED_TRACE(order);
    const std::vector<Position> e = expect(model.Text());
    for (Position pos : positions)
      ASSERT_EQ(model.TableLineFromPosition(pos), e[pos]) << pos;
  };
  std::vector<Position> all(text.size() + 1);
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i] = static_cast<Position>(i);
  check("forward", all);
  check("backward", {all.rbegin(), all.rend()});
  std::shuffle(all.begin(), all.end(), random);
  check("random", all);

  // The last answers stand near the end; now the text keeps only its first 20 lines.
  model.ReplaceLines(20, model.TableLineCount() - 20, "");
  std::vector<Position> shorter(static_cast<std::size_t>(model.Length()) + 1);
  for (std::size_t i = 0; i < shorter.size(); ++i)
    shorter[i] = static_cast<Position>(i);
  std::shuffle(shorter.begin(), shorter.end(), random);
  check("after an edit", shorter);
}

// Queries that are no text of the table: unpaired surrogates (a paste can leave one; found by
// fuzzing, a query field ending in one made the encoder report a truncated character, which
// escaped the lookup as an error), half of a pair the table holds, a NUL (the table's shows as
// U+FFFD), and a query longer than the table. Each gives an empty list, through the in-memory
// view and through the program's view over a widget.
TEST(BadInput, QueriesThatAreNoTextOfTheTableFindNothing) {
  const auto table = LoadTableContent(std::string("\xEF\xBB\xBFㄅㄚ=八\U00020000\0巴", 21));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->text, u"ㄅㄚ=八\U00020000\uFFFD巴");
  const std::u16string queries[] = {
      u"八\xD800",        u"\xD800",   u"\xDC00八",     u"\xD840",
      u"\xDC00",          u"\xD840八", u"\xDC00\uFFFD", std::u16string(1, u'\0'),
      table->text + u"巴"};
  MemoryView view;
  view.SetText(std::u16string_view(table->text));
  lookup::MemoryWidget widget;
  widget.Edit(0, 0, table->text);
  for (lookup::TableView* v :
       {static_cast<lookup::TableView*>(&view), static_cast<lookup::TableView*>(&widget)}) {
    for (const auto& query : queries) {
      SCOPED_TRACE(testsupport::U8(query));
      v->SetSelStart(3);
      MemoryList list;
      list.Add(u"left from before");
      EXPECT_NO_THROW(lookup::RunLookup(*v, query, list));
      EXPECT_TRUE(list.items.empty());
      EXPECT_EQ(v->SelStart(), 0);
    }
  }
}
