// The lookup scan through the in-memory view: result lines, rows, columns, readings, the end
// rule and the selection it leaves.
#include "lookup/lookup_scan.h"
#include "support/big5_literals.h"
#include "support/memory_lookup.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

using lookup::MemoryView;
using lookup::Position;
using testsupport::B5;
using testsupport::Lookup;

namespace {

using Lines = std::vector<std::string>;

// Columns count Big5 positions from 1, two per Zhuyin symbol or Chinese character and one per
// ASCII byte: "ㄅㄚ=" fills 5, so 八 on the first line is at column 6, and "ㄅㄚˋ=" fills 7, so 八 on
// the second line is at column 8.
const char kTable[] = "ㄅㄚ=八巴叭\n"
                      "ㄅㄚˋ=八爸\n"
                      "ㄇ=ㄈ=媽\n"
                      "一二三\n"
                      "ab=Ab aB ab\n"
                      "ㄨˋ=兀";

} // namespace

// Each expected list holds one result line per occurrence in text order; the reading is what the
// table line holds before its first "=", or nothing when it has none.
TEST(LookupScan, ListsEveryOccurrenceWithRowColumnAndReading) {
  struct Case {
    const char* name;
    const char* query;
    Lines expected;
  } cases[] = {
      {"reading of two symbols: first character at column 6",
       "巴",
       {"第 1 列 : 第 8 行，注音為： ㄅㄚ"}},
      {"one character in two lines with two readings",
       "八",
       {"第 1 列 : 第 6 行，注音為： ㄅㄚ", "第 2 列 : 第 8 行，注音為： ㄅㄚˋ"}},
      {"a Zhuyin symbol matched inside readings",
       "ㄚ",
       {"第 1 列 : 第 3 行，注音為： ㄅㄚ", "第 2 列 : 第 3 行，注音為： ㄅㄚˋ"}},
      {"line with two =: reading before the first", "媽", {"第 3 列 : 第 7 行，注音為： ㄇ"}},
      {"line without =: empty reading after the blank", "二", {"第 4 列 : 第 3 行，注音為： "}},
      {"Latin letters match only in the same case",
       "ab",
       {"第 5 列 : 第 1 行，注音為： ab", "第 5 列 : 第 10 行，注音為： ab"}},
      {"an ASCII letter never matches the trail byte of 兀 (A4 61)",
       "a",
       {"第 5 列 : 第 1 行，注音為： ab", "第 5 列 : 第 7 行，注音為： ab",
        "第 5 列 : 第 10 行，注音為： ab"}},
      {"a query of several characters", "八巴叭", {"第 1 列 : 第 6 行，注音為： ㄅㄚ"}},
      {"absent", "龍", {}},
      {"empty query", "", {}},
      {"a character code page 950 lacks", "é", {}},
  };
  // Each case gets its own view, so no selection from an earlier case carries over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryView view;
    view.SetText(B5(kTable));
    EXPECT_EQ(Lookup(view, c.query), c.expected);
    // When nothing is found, the view's starting selection of 0 and 0 must be left as it was.
    if (c.expected.empty()) {
      EXPECT_EQ(view.SelStart(), 0);
      EXPECT_EQ(view.SelLength(), 0);
    }
  }
}

// Every table line here is "ㄅ=巴", "ㄆ=巴" or "ㄇ=巴", so each line has one occurrence.
TEST(LookupScan, LeavesTheLastOccurrenceSelectedAndScrolledIntoView) {
  MemoryView view;
  view.SetText(B5("ㄅ=巴\nㄆ=巴\nㄇ=巴"));
  EXPECT_EQ(Lookup(view, "巴").size(), 3u);
  EXPECT_EQ(view.SelStart(), 2 * (5 + 2) + 3); // third line starts at 14, 巴 at column 4
  EXPECT_EQ(view.SelLength(), 2);
  // One scroll request per occurrence: three found, three requests.
  EXPECT_EQ(view.ScrollRequests(), 3);
}

// The second lookup starts with the last two positions selected, yet must list the same lines, so
// the scan cannot begin at the selection.
TEST(LookupScan, RepeatedLookupReplacesTheListWhereverTheSelectionWas) {
  MemoryView view;
  view.SetText(B5(kTable));
  const Lines first = Lookup(view, "八");
  // The table ends in 兀, so its last two positions are one whole character.
  view.SetSelStart(view.GetTextLen() - 2);
  view.SetSelLength(2);
  EXPECT_EQ(Lookup(view, "八"), first);
}

TEST(LookupScan, TextWrittenIntoTheViewTakesPart) {
  MemoryView view;
  view.SetText(B5(kTable));
  EXPECT_EQ(Lookup(view, "龍"), Lines{});
  // The appended line is the seventh table line, and "ㄌㄨㄥˊ=" fills 4 × 2 + 1 = 9 positions, so 龍
  // is at row 7, column 10.
  view.SetText(B5(kTable) + "\r\n" + B5("ㄌㄨㄥˊ=龍"));
  EXPECT_EQ(Lookup(view, "龍"), Lines{"第 7 列 : 第 10 行，注音為： ㄌㄨㄥˊ"});
}

TEST(LookupScan, LineBreaksOfAnyKindGiveTheSameRowsAndColumns) {
  for (const char* br : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(br));
    MemoryView view;
    view.SetText(B5("ㄅㄚ=八") + br + B5("ㄅㄚˋ=爸"));
    // The column counts from the start of the table line, so the length of the break before it
    // cannot change the result.
    EXPECT_EQ(Lookup(view, "爸"), Lines{"第 2 列 : 第 8 行，注音為： ㄅㄚˋ"});
  }
}

// Width 8: "ㄅㄚ=八" fills 7 positions, so 巴 would straddle the edge and starts view line 2.
TEST(LookupScan, WrappedLinesGiveTheViewRowAndTheTableLinesReading) {
  // The row is the view line where the match starts, while the reading still comes from the table
  // line.
  struct Case {
    const char* name;
    const char* query;
    Lines expected;
  } cases[] = {
      {"on the wrapped remainder", "叭", {"第 2 列 : 第 3 行，注音為： ㄅㄚ"}},
      {"across the wrap: row and column of its start",
       "八巴",
       {"第 1 列 : 第 6 行，注音為： ㄅㄚ"}},
      {"the next table line counts after both view lines",
       "趴",
       {"第 3 列 : 第 4 行，注音為： ㄆ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryView view(8);
    view.SetText(B5("ㄅㄚ=八巴叭拔跋\nㄆ=趴"));
    EXPECT_EQ(Lookup(view, c.query), c.expected);
  }
}

// The numbers are printed as given, including negative ones, with exact spacing and full-width
// punctuation around them.
TEST(LookupScan, ResultLineSeparatorsAreExact) {
  EXPECT_EQ(testsupport::U8(lookup::ResultLine(12, -3, u"ㄅ")), "第 12 列 : 第 -3 行，注音為： ㄅ");
}
