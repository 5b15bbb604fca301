// The table file's own encoding: each encoding the load takes gives the view the table's text
// and the lookups of the same table in Big5; broken UTF-8 and UTF-16 show where they break;
// Big5 and rich text load as they always have.
#include "lookup/big5.h"
#include "lookup/table_encoding.h"
#include "lookup/table_file.h"
#include "support/big5_literals.h"
#include "support/encoding_cases.h"
#include "testing/memory_widget.h"

#include <gtest/gtest.h>

using lookup::LoadTableContent;
using lookup::TableEncoding;

namespace {
std::string U8(const std::u16string& text) { return lookup::big5::ToUtf8(text); }
std::vector<std::string> U8(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const std::u16string& line : lines)
    out.push_back(U8(line));
  return out;
}
} // namespace

TEST(TableEncoding, EveryEncodingLoadsTheTextAndLooksUpAsBig5) {
  for (const testsupport::EncodingCase& c : testsupport::EncodingCases()) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTableContent(c.file);
    const auto big5 = LoadTableContent(c.big5Table);
    ASSERT_TRUE(table && big5);
    EXPECT_EQ(U8(table->text), U8(c.text));
    EXPECT_EQ(table->model.big5, big5->model.big5);
    lookup::MemoryView view;
    view.SetText(std::u16string_view(table->text));
    for (const std::u16string& query : testsupport::EncodingQueries()) {
      SCOPED_TRACE(U8(query));
      EXPECT_EQ(testsupport::LookupLines(view, query),
                testsupport::LookupInBig5(c.big5Table, query));
    }
  }
}

// Characters code page 950 lacks, looked up through the program's own view over a widget (the
// table file loaded as the window loads it) and through the in-memory view.
TEST(TableEncoding, CharactersTheCodePageLacksAreFoundAsShown) {
  testsupport::ScratchDir dir;
  for (const testsupport::LackingCase& c : testsupport::LackingCases()) {
    SCOPED_TRACE(c.name);
    lookup::MemoryWidget widget;
    widget.LoadTable(dir.Write("phonetic.txt", c.file));
    EXPECT_EQ(U8(testsupport::LookupLines(widget, c.query)), U8(c.lines));
    lookup::MemoryView view;
    view.SetText(std::u16string_view(LoadTableContent(c.file)->text));
    EXPECT_EQ(U8(testsupport::LookupLines(view, c.query)), U8(c.lines));
  }
}

TEST(TableEncoding, TheBytesDecideTheEncodingAndBrokenPlacesShow) {
  const std::string yi = "\xE4\xB8\x80"; // 一 in UTF-8
  struct Case {
    const char* name;
    std::string content;
    TableEncoding encoding;
    std::u16string text;
  } cases[] = {
      {"ASCII alone is Big5", "a=1\r\n", TableEncoding::Big5, u"a=1\r\n"},
      {"Big5 with Zhuyin is no UTF-8", testsupport::B5("ㄅㄚ=八"), TableEncoding::Big5, u"ㄅㄚ=八"},
      // 一 in UTF-8 cut short: E4 B8 is a Big5 character, 80 a lone byte.
      {"UTF-8 broken without a BOM is Big5", "a\xE4\xB8", TableEncoding::Big5,
       lookup::big5::Decode("a\xE4\xB8")},
      {"valid UTF-8", "a=" + yi, TableEncoding::Utf8, u"a=一"},
      {"UTF-8 BOM, a sequence cut short, an overlong lead, a surrogate",
       "\xEF\xBB\xBF"
       "a\xE4\xB8"
       "b\xC0"
       "c\xED\xA0\x80",
       TableEncoding::Utf8Bom, u"a\uFFFDb\uFFFDc\uFFFD\uFFFD\uFFFD"},
      {"UTF-8 BOM before rich text: plain text", "\xEF\xBB\xBF{\\rtf1 a}", TableEncoding::Utf8Bom,
       u"{\\rtf1 a}"},
      {"UTF-16 LE BOM, then an odd length",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       TableEncoding::Utf16LeBom, u"a\uFFFD"},
      {"UTF-16 LE, an unpaired surrogate",
       std::string("\xFF\xFE\x00\xD8"
                   "a\0",
                   6),
       TableEncoding::Utf16LeBom, u"\uFFFDa"},
      {"UTF-16 BE, an astral character and a lone low surrogate",
       std::string("\xFE\xFF\xD8\x40\xDC\x00\xDC\x00", 8), TableEncoding::Utf16BeBom,
       u"\U00020000\uFFFD"},
      {"UTF-16 LE, a BOM alone", "\xFF\xFE", TableEncoding::Utf16LeBom, u""},
      {"UTF-16 BE, a BOM and one byte", "\xFE\xFF\x61", TableEncoding::Utf16BeBom, u"\uFFFD"},
      // A NUL shows as U+FFFD in every encoding.
      {"NUL in Big5", std::string("a\0b", 3), TableEncoding::Big5, u"a\uFFFDb"},
      {"NUL in UTF-16 BE", std::string("\xFE\xFF\0\0\0a", 6), TableEncoding::Utf16BeBom,
       u"\uFFFDa"},
      {"NUL in rich text", "{\\rtf1 a\\u0?b}", TableEncoding::Rtf, u"a\uFFFDb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTableContent(c.content);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->encoding, c.encoding);
    EXPECT_EQ(U8(table->text), U8(lookup::NormalizeLineBreaks(c.text)));
    // Each U+FFFD is one "?": every broken place still counts one position.
    EXPECT_EQ(table->model.big5, lookup::big5::Encode(table->text));
  }
}

TEST(TableEncoding, BrokenTextStillFailsOnlyOverTheLimit) {
  // "ㄅㄚ=" in UTF-16 LE and a byte more: five bytes of Big5 and a "?" after the load.
  const std::string utf16("\xFF\xFE\x05\x31\x1A\x31\x3D\0\x01", 9);
  EXPECT_EQ(LoadTableContent(utf16, 6)->model.big5, testsupport::B5("ㄅㄚ=") + "?");
  EXPECT_FALSE(LoadTableContent(utf16, 5));
}
