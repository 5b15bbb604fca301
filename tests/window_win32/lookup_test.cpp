// Lookups through the real window against the core's own scan over the control's layout: on
// the bundled table, and for a line break as the query. The lookups both windows run are in
// support/window_scenarios.cpp.
#include "window_support.h"

#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::win32::Utf16;

TEST(Win32Lookup, LookupsOnTheBundledTableGiveTheCoresLinesAndSelection) {
  testsupport::ScratchDir dir;
  const std::string table = lookup::LoadTableFile(BundledTablePath()).model.big5;
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  ASSERT_EQ(w->RichEdit1->Text(), table);
  struct Case {
    std::u16string query;
    std::size_t found; // lines
  } cases[] = {
      {u"的", 3},   {u"ˋ", 368}, {u"八", 1}, {u"ㄅㄚ", 5},
      {u"=", 1354}, {u"掰", 1},  {u"ㄅ", 0}, {u"A", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lookup::big5::ToUtf8(c.query));
    const std::vector<std::u16string> shown = ClickLookup(*w.form, c.query);
    const CoreResult core = CoreLookup(*w.form, c.query);
    if (c.found) {
      EXPECT_EQ(shown.size(), c.found);
    }
    EXPECT_EQ(shown, core.lines);
    EXPECT_EQ(w->RichEdit1->SelStart(), core.selStart);
    EXPECT_EQ(w->RichEdit1->SelLength(), core.selLength);
  }
}

// A line break as the query: given to the view's lookup directly, every break is listed once, as
// the core lists it, and the control shows the last one selected (a part of a break selects the
// whole break, as it does on Linux); through the query field, which keeps what comes before the
// first break, only that part is looked up.
TEST(Win32Lookup, ALineBreakAsTheQueryListsEveryBreakOnce) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  for (const char16_t* query : {u"\n", u"\r", u"\r\n"}) {
    SCOPED_TRACE(lookup::big5::ToUtf8(query));
    lookup::MemoryList list;
    lookup::RunLookup(*w->RichEdit1, query, list);
    const CoreResult core = CoreLookup(*w.form, query);
    const std::vector<std::u16string>& lines = list.items;
    EXPECT_EQ(lines, core.lines);
    EXPECT_EQ(lines.size(), kTableLineCount - 1);
    const std::string text = w->RichEdit1->Text();
    const auto insideBreak = [&](lookup::Position at) {
      return text[static_cast<std::size_t>(at) - 1] == '\r' &&
             text[static_cast<std::size_t>(at)] == '\n';
    };
    const lookup::Position end = core.selStart + core.selLength;
    EXPECT_EQ(w->RichEdit1->SelStart(), core.selStart - (insideBreak(core.selStart) ? 1 : 0));
    EXPECT_EQ(w->RichEdit1->SelStart() + w->RichEdit1->SelLength(),
              end + (insideBreak(end) ? 1 : 0));

    w->Edit1->SetText(query);
    EXPECT_EQ(w->Edit1->Text(), u"");
    EXPECT_EQ(ClickLookup(*w.form, u"八\n媽").size(), 2u); // 八 alone
  }
}
