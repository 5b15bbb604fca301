// Lookups through the real window: the result lines in the list, the occurrence left selected,
// lookups on the bundled table against the core's own scan over the control's layout, repeated
// lookups, text typed into the view, and rows that are the control's wrapped lines.
#include "window_support.h"

#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"
#include "lookup/table_file.h"
#include "support/encoding_cases.h"

#include <gtest/gtest.h>

using namespace win32test;
using framework::win32::Utf16;

namespace {

// The row and column the view shows for the first occurrence of `ch` in paragraph
// `paragraph`, read from the control's own lines; the column counts Big5 bytes.
struct Place {
  int row = 0;
  int column = 0;
};
Place ShownPlace(TForm1& form, int paragraph, char16_t ch) {
  const std::vector<ShownLine> lines = ShownLines(form);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].paragraph != paragraph)
      continue;
    const std::size_t at = lines[i].text.find(ch);
    if (at == std::u16string::npos)
      continue;
    const std::string before = lookup::big5::Encode(lines[i].text.substr(0, at));
    return {static_cast<int>(i) + 1, static_cast<int>(before.size()) + 1};
  }
  return {};
}

CHARRANGE ControlSelection(TForm1& form) {
  CHARRANGE range{};
  SendMessageW(HandleOf(form.RichEdit1), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

std::u16string SelectedText(TForm1& form) {
  const CHARRANGE r = ControlSelection(form);
  const std::wstring text = View(form).ControlText();
  return Utf16(std::wstring_view(text).substr(r.cpMin, r.cpMax - r.cpMin));
}

} // namespace

TEST(Win32Lookup, ClickListsTheOccurrencesAndLeavesTheLastSelected) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  for (const testsupport::LookupCase& c : testsupport::LookupCases()) {
    SCOPED_TRACE(c.query);
    std::vector<std::u16string> expected;
    for (const testsupport::Found& f : c.lines)
      expected.push_back(Line(f.row, f.column, lookup::big5::FromUtf8(f.reading)));
    std::vector<std::u16string> lines = ClickLookup(*w.form, lookup::big5::FromUtf8(c.query));
    lines.resize(std::min(lines.size(), std::size_t{3}));
    EXPECT_EQ(lines, expected);
  }

  ClickLookup(*w.form, u"八");
  // The second 八: the first line (11 bytes) and its CR LF, then 7 bytes into the second.
  EXPECT_EQ(w->RichEdit1->SelStart(), 20);
  EXPECT_EQ(w->RichEdit1->SelLength(), 2);
  EXPECT_EQ(SelectedText(*w.form), u"八");
  // In the control: paragraph 1 (after "ㄅㄚ=八巴叭" and its CR), 4 characters in.
  EXPECT_EQ(ControlSelection(*w.form).cpMin, 7 + 4);
  // The caret at the end: Shift+Right in the view takes in the character after it.
  SetFocus(HandleOf(w->RichEdit1));
  Key(VK_RIGHT, {VK_SHIFT});
  EXPECT_EQ(SelectedText(*w.form), u"八爸");

  ClickLookup(*w.form, u"鳥");
  EXPECT_EQ(ControlSelection(*w.form).cpMin, 0);
  EXPECT_EQ(ControlSelection(*w.form).cpMax, 0);
}

TEST(Win32Lookup, LookupsOnTheBundledTableGiveTheCoresLinesAndSelection) {
  testsupport::ScratchDir dir;
  const std::string table = lookup::LoadTableFile(BundledTablePath()).big5;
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

TEST(Win32Lookup, RepeatedLookupReplacesTheListAlsoAfterTheSelectionMoved) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const std::vector<std::u16string> first = ClickLookup(*w.form, u"八");
  ASSERT_EQ(first.size(), 2u);
  const HWND view = HandleOf(w->RichEdit1);
  Click(view, {100, 100});
  Key('A', {VK_CONTROL}); // everything selected
  EXPECT_EQ(ClickLookup(*w.form, u"八"), first);
  EXPECT_EQ(ClickLookup(*w.form, u"八"), first);
  EXPECT_EQ(ClickLookup(*w.form, u"媽").size(), 1u);
}

TEST(Win32Lookup, TextTypedIntoTheViewIsFoundByTheNextLookup) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  const Place last = ShownPlace(*w.form, 5, u'龍');
  ASSERT_EQ(ClickLookup(*w.form, u"龍").size(), 2u);

  // A new line at the end, and a character typed inside the first line.
  const HWND view = HandleOf(w->RichEdit1);
  SetFocus(view);
  Key(VK_END, {VK_CONTROL});
  Key(VK_RETURN);
  Type(u"ㄌㄨㄥˇ=龍");
  SendMessageW(view, EM_SETSEL, 3, 3); // after "ㄅㄚ="
  Type(u"龍");

  const std::vector<std::u16string> expected = {
      Line(1, 6, u"ㄅㄚ"), Line(wrapped.row, wrapped.column, u"ㄧˋ"),
      Line(last.row, last.column, u"ㄌㄨㄥˊ"), Line(last.row + 1, 10, u"ㄌㄨㄥˇ")};
  EXPECT_EQ(ClickLookup(*w.form, u"龍"), expected);
  // The view's text, not the file's, is what was searched: 八 moved two bytes on in line 1.
  EXPECT_EQ(ClickLookup(*w.form, u"八").at(0), Line(1, 8, u"ㄅㄚ"));

  // Removing the line break joins the lines; the rows follow.
  SetFocus(view);
  SendMessageW(view, EM_SETSEL, 7, 7); // the end of the first line
  Key(VK_DELETE);
  EXPECT_EQ(ClickLookup(*w.form, u"媽"), std::vector<std::u16string>{Line(2, 6, u"ㄇㄚ")});
  EXPECT_EQ(ClickLookup(*w.form, u"龍"), CoreLookup(*w.form, u"龍").lines);
}

TEST(Win32Lookup, ALongTableLineWrapsAndTheRowIsTheViewLineShown) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const std::vector<ShownLine> shown = ShownLines(*w.form);
  ASSERT_GT(shown.size(), kTableLineCount) << "the long line does not wrap";
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  ASSERT_GT(wrapped.row, 5) << "龍 is not on a wrapped remainder";
  ASSERT_GT(wrapped.column, 0);
  const Place last = ShownPlace(*w.form, 5, u'龍');

  // The reading is the table line's, though the view line holds no "=".
  EXPECT_EQ(ClickLookup(*w.form, u"龍"),
            (std::vector<std::u16string>{Line(wrapped.row, wrapped.column, u"ㄧˋ"),
                                         Line(last.row, last.column, u"ㄌㄨㄥˊ")}));
  // The line query agrees with the control about where that view line starts.
  lookup::Position tableLineStart = 0;
  for (int i = 0; i < 4; ++i)
    tableLineStart += static_cast<lookup::Position>(testsupport::B5(kTableLines[i]).size()) + 2;
  const ShownLine& line = shown[wrapped.row - 1];
  const std::u16string paragraph = lookup::big5::FromUtf8(kTableLines[4]);
  EXPECT_EQ(w->RichEdit1->Perform(framework::EM_LINEINDEX, wrapped.row - 1, 0),
            tableLineStart + static_cast<lookup::Position>(
                                 lookup::big5::Encode(paragraph.substr(0, line.start)).size()));
  // A view line's name is its own text before "=": empty for a wrapped remainder.
  EXPECT_EQ(w->RichEdit1->Lines->Names(wrapped.row - 1), "");
  EXPECT_EQ(w->RichEdit1->Lines->Names(4), testsupport::B5("ㄧˋ"));

  // A narrower view wraps sooner; the rows follow the new layout.
  const HWND view = HandleOf(w->RichEdit1);
  RECT r;
  GetWindowRect(view, &r);
  SetWindowPos(view, nullptr, 0, 0, r.right - r.left - 120, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  const Place narrow = ShownPlace(*w.form, 4, u'龍');
  EXPECT_GT(narrow.row, wrapped.row);
  EXPECT_EQ(ClickLookup(*w.form, u"龍").at(0), Line(narrow.row, narrow.column, u"ㄧˋ"));
  EXPECT_EQ(ClickLookup(*w.form, u"意"), CoreLookup(*w.form, u"意").lines);
}

TEST(Win32Lookup, HiddenWindowLaysOutAtItsRealWidth) {
  Window w = CreateWithTable();
  // Never shown yet: the lookup lays the view out as it will show.
  const std::vector<std::u16string> hidden = ClickLookup(*w.form, u"龍");
  ShowAndActivate(*w.form);
  const Place wrapped = ShownPlace(*w.form, 4, u'龍');
  ASSERT_GT(wrapped.row, 5);
  EXPECT_EQ(hidden.at(0), Line(wrapped.row, wrapped.column, u"ㄧˋ"));
  EXPECT_EQ(ClickLookup(*w.form, u"龍"), hidden);
}

TEST(Win32Lookup, LastOccurrenceIsScrolledIntoView) {
  std::string table = TableBig5();
  for (int i = 0; i < 300; ++i)
    table += "\r\n" + testsupport::B5("ㄆㄚ=爬");
  table += "\r\n" + testsupport::B5("ㄋㄧㄠˇ=鳥");
  Window w = CreateWithTable(table);
  ShowAndActivate(*w.form);
  const HWND view = HandleOf(w->RichEdit1);
  ASSERT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  ASSERT_EQ(ClickLookup(*w.form, u"鳥").size(), 1u);
  EXPECT_GT(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  POINTL at{};
  SendMessageW(view, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at),
               ControlSelection(*w.form).cpMin);
  RECT client;
  GetClientRect(view, &client);
  EXPECT_TRUE(at.x >= 0 && at.x < client.right && at.y >= 0 && at.y < client.bottom)
      << at.x << "," << at.y;

  // Setting the start alone scrolls nowhere.
  const LRESULT top = SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0);
  w->RichEdit1->SetSelStart(0);
  Pump();
  EXPECT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), top);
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
    std::vector<std::u16string> lines;
    for (const std::string& line : list.items)
      lines.push_back(lookup::big5::Decode(line));
    EXPECT_EQ(lines, core.lines);
    EXPECT_EQ(lines.size(), kTableLineCount - 1);
    const std::string text = w->RichEdit1->Text();
    const auto insideBreak = [&](lookup::Position at) {
      return text[static_cast<std::size_t>(at) - 1] == '\r' && text[static_cast<std::size_t>(at)] == '\n';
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

// The encoding cases both windows run (support/encoding_cases.h): each table file as the window
// loads it shows its text and lists what the same table in Big5 lists.
TEST(Win32Lookup, EveryEncodingShowsItsTextAndListsWhatBig5Lists) {
  for (const testsupport::EncodingCase& c : testsupport::EncodingCases()) {
    SCOPED_TRACE(c.name);
    Window w = CreateWithTable(c.file);
    ShowAndActivate(*w.form);
    EXPECT_EQ(lookup::big5::ToUtf8(lookup::NormalizeLineBreaks(Utf16(View(*w.form).ControlText()))),
              lookup::big5::ToUtf8(c.text));
    for (const std::u16string& query : testsupport::EncodingQueries()) {
      SCOPED_TRACE(lookup::big5::ToUtf8(query));
      EXPECT_EQ(ClickLookup(*w.form, query), testsupport::LookupInBig5(c.big5Table, query));
    }
  }
}
