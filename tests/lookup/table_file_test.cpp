// Loading the table file: the path, the open errors and their messages, rich and plain text,
// line breaks, the text limit.
#include "framework/sysutils.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "support/big5_literals.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using lookup::LoadTableContent;
using lookup::LoadTableFile;
using testsupport::B5;
using testsupport::ScratchDir;

// The separator is added even when the folder already ends with one, so a root gets it twice.
TEST(TablePath, AlwaysInsertsTheSeparator) {
#ifdef _WIN32
  EXPECT_EQ(lookup::TablePath("C:\\Users\\u"), "C:\\Users\\u\\phonetic.txt");
  EXPECT_EQ(lookup::TablePath("C:\\"), "C:\\\\phonetic.txt");
#else
  EXPECT_EQ(lookup::TablePath("/home/u"), "/home/u/phonetic.txt");
  EXPECT_EQ(lookup::TablePath("/"), "//phonetic.txt");
#endif
}

// Windows' open errors are tested in table_file_win32_test.cpp.
TEST(TableFile, OpenErrorsNameThePathAndTheSystemText) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX errors, FIFOs";
#else
  // Three paths fail in different ways: the file is missing, the path is a directory, or the path
  // is a FIFO with no writer.
  ScratchDir dir;
  const std::string missing = dir.path() + "/phonetic.txt";
  const std::string directory = dir.path() + "/sub/phonetic.txt";
  const std::string fifo = dir.path() + "/fifo/phonetic.txt";
  // mkdir makes no parents, so each parent folder is created before the path inside it.
  ASSERT_EQ(mkdir((dir.path() + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir.path() + "/fifo").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); // no writer: reading it would block

  struct Case {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing", missing, "Cannot open file \"" + missing + "\". No such file or directory"},
      {"a directory", directory, "Cannot open file \"" + directory + "\". Is a directory"},
      {"a FIFO", fifo, "Cannot open file \"" + fifo + "\". Invalid argument"},
  };
  // Each load must throw EFOpenError with "Cannot open file", the quoted path and the system's
  // text. The FIFO case expects "Invalid argument", so the load has to fail instead of blocking on
  // the missing writer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      LoadTableFile(c.path);
      // Reached only when the load returns; any other exception escapes and fails the test.
      ADD_FAILURE() << "loaded";
    } catch (const framework::EFOpenError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
#endif
}

TEST(TableFile, EveryLineBreakBecomesCrLf) {
  const std::string lines[] = {"a=1\r\nb=2\r\n", "a=1\nb=2\n", "a=1\rb=2\r",
                               // Line and paragraph separators, which the view shows as breaks
                               "{\\rtf1 a=1\\u8232?b=2\\u8233?}"};
  for (const auto& content : lines) {
    auto table = LoadTableContent(content);
    ASSERT_TRUE(table);
    // Both the Big5 model and the Unicode text end with CR LF for every input.
    EXPECT_EQ(table->model.big5, "a=1\r\nb=2\r\n");
    EXPECT_EQ(table->text, u"a=1\r\nb=2\r\n");
  }
}

namespace {
// Big5 text as an RTF writer stores it: every byte above 0x7F as \'hh.
std::string RtfEscaped(const std::string& big5) {
  // ASCII bytes are copied unchanged; every byte from 0x80 up becomes \' with two lower-case hex
  // digits. Four characters and the NUL fit the 8-byte buffer.
  std::string out;
  for (unsigned char c : big5) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    }
  }
  return out;
}
} // namespace

TEST(TableFile, RichTextGivesTheSameTableAsPlainText) {
  // The rich version gives its one break with \par, and its source CR LF pairs are not text, so
  // neither version ends with a break.
  const std::string plain = B5("ㄅㄚ=八巴") + "\r\n" + B5("ㄆㄚ=趴");
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fnil\\fcharset136 PMingLiU;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
      "\\pard\\f0\\fs20 " +
      RtfEscaped(B5("ㄅㄚ=八巴")) + "\\par\r\n" + RtfEscaped(B5("ㄆㄚ=趴")) + "\r\n}";
  auto fromPlain = LoadTableContent(plain);
  auto fromRich = LoadTableContent(rtf);
  ASSERT_TRUE(fromPlain && fromRich);
  EXPECT_EQ(testsupport::U8(fromRich->model.big5), testsupport::U8(fromPlain->model.big5));
}

// The reader rejects the unclosed group, so the load falls back to plain Big5 and keeps every
// byte, braces and backslashes included.
TEST(TableFile, RtfTheReaderRejectsLoadsAsPlainText) {
  const std::string broken = "{\\rtf1 ab\\par cd"; // the group never closes
  auto table = LoadTableContent(broken);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->model.big5, broken);
}

// The lone lead becomes one "?" and its LF becomes CR LF. The unassigned two-byte pair becomes a
// single "?", and so does each NUL.
TEST(TableFile, UndefinedBytesAndEmptyFilesLoad) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::string big5;
  } cases[] = {
      {"empty", "", ""},
      {"lone lead before a break", "\xA4\nx", "?\r\nx"},
      {"unassigned pair",
       "a\xA3\xFE"
       "b",
       "a?b"},
      {"NUL bytes, shown as U+FFFD", std::string("a\0b", 3), "a?b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadTableFile(dir.Write("phonetic.txt", c.content)).model.big5, c.big5);
  }
}

TEST(TableFile, TextOverTheLimitFailsBothPasses) {
  ScratchDir dir;
  // "12345\r\n" is 7 positions, so a limit of 7 loads and a limit of 6 must throw.
  const std::string path = dir.Write("phonetic.txt", "12345\r\n");
  EXPECT_EQ(LoadTableFile(path, 7).model.big5, "12345\r\n");
  try {
    LoadTableFile(path, 6);
    ADD_FAILURE() << "loaded";
  } catch (const framework::EOutOfResources& e) {
    // The over-limit failure is EOutOfResources, not an open error, and it carries this fixed
    // message.
    EXPECT_EQ(e.Message(), "Failed to Load Stream");
  }
}

// A failed open must leave the view's limit as it was; only a successful load raises it to
// kMaxTextPositions.
TEST(TableFile, ViewAcceptsTheLargeLimitOnlyAfterASuccessfulLoad) {
  ScratchDir dir;
  lookup::MemoryView view;
  const lookup::Position before = view.MaxLength();
  // Nothing has been written to the folder yet, so this open fails.
  EXPECT_THROW(view.LoadFromFile(dir.path() + "/phonetic.txt"), framework::EFOpenError);
  EXPECT_EQ(view.MaxLength(), before);
  view.LoadFromFile(dir.Write("phonetic.txt", "a=1"));
  EXPECT_EQ(view.MaxLength(), lookup::kMaxTextPositions);
  EXPECT_EQ(view.Text(), "a=1");
}
