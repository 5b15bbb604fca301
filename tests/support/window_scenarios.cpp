// The scenarios every window runs, written once over the driver (window_driver.h): the caption
// rule, lookups by the button with the occurrence left selected, repeated lookups, text typed
// into the view, rows that are the view's wrapped lines, a hidden window's layout, the last
// occurrence scrolled into view, the focus and the keys that start a lookup, the list's copy
// commands (support/list_copy_cases.h), the start without a table, and what the query field
// keeps of a line break (support/character_cases.h), and tables in every encoding the load
// takes (support/encoding_cases.h). Built into each window's test program with
// its own driver.
#include "support/window_driver.h"

#include "support/encoding_cases.h"
#include "support/list_copy_cases.h"

#include "framework/application.h"
#include "lookup/big5.h"
#include "lookup/text_rules.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

using Lines = std::vector<std::u16string>;

std::u16string U16(const char* utf8) { return lookup::big5::FromUtf8(utf8); }

std::u16string First(const Lines& lines) { return lines.empty() ? u"" : lines[0]; }

// The row and column the view shows for the first occurrence of `ch` in table line
// `paragraph`, read from the widget's own layout; the column counts Big5 bytes, two per
// character.
struct Place {
  int row = 0;
  int column = 0;
};
Place ShownPlace(WindowDriver& d, int paragraph, char16_t ch) {
  const std::vector<ShownLine> lines = d.ShownLines();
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

} // namespace

TEST(WindowScenario, CaptionIsTheProgramFileNameCutAtItsFirstDot) {
  struct Case {
    std::u16string path, title;
  } cases[] = {
      {u"/usr/bin/Project1", u"Project1"},
      {u"/opt/x/PROJECT1.EXE", u"Project1"},
      {u"/home/a.b/tool.test.bin", u"tool"},
      {u"relative/ÄÖÜ", u"Äöü"},
      {u"/x/p", u"p"},
      {u"C:\\Program Files\\Zhuyin\\Project1.exe", u"Project1"},
      {u"C:\\x\\PROJECT1.EXE", u"Project1"},
      {u"D:\\a.b\\tool.test.exe", u"tool"},
      {u"relative/ÄÖÜ.exe", u"Äöü"},
      {u"C:\\p", u"p"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lookup::big5::ToUtf8(c.path));
    EXPECT_EQ(framework::TitleFromFileName(c.path), c.title);
  }
  // This program's own: the test program's name by the same rule.
  EXPECT_EQ(lookup::big5::ToUtf8(framework::Application->Title()), ZL_TEST_PROGRAM_NAME);
}

TEST(WindowScenario, ClickListsTheOccurrencesAndLeavesTheLastSelected) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  for (const LookupCase& c : LookupCases()) {
    SCOPED_TRACE(c.query);
    Lines expected;
    for (const Found& f : c.lines)
      expected.push_back(Line(f.row, f.column, U16(f.reading)));
    Lines lines = d->ClickLookup(U16(c.query));
    lines.resize(std::min(lines.size(), std::size_t{3}));
    EXPECT_EQ(lines, expected);
  }

  d->ClickLookup(u"八");
  // The second 八: the first line (11 bytes) and its CR LF, then 7 bytes into the second.
  EXPECT_EQ(form.RichEdit1->SelStart(), 20);
  EXPECT_EQ(form.RichEdit1->SelLength(), 2);
  EXPECT_EQ(d->SelectedText(), u"八");
  // In the widget: paragraph 1, after "ㄅㄚˋ=".
  EXPECT_EQ(d->ViewSelection(), (WidgetSelection{1, 4, 1}));
  // Looking up never moves the focus.
  EXPECT_EQ(d->Focused(), form.Button1);
  // The caret at the end: Shift+Right in the view takes in the character after it.
  d->Focus(form.RichEdit1);
  d->Press(Key::Right, kShift);
  EXPECT_EQ(d->SelectedText(), u"八爸");

  d->ClickLookup(u"鳥");
  EXPECT_EQ(d->ViewSelection(), (WidgetSelection{0, 0, 0}));
}

TEST(WindowScenario, RepeatedLookupReplacesTheListAlsoAfterTheSelectionMoved) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  const Lines first = d->ClickLookup(u"八");
  ASSERT_EQ(first.size(), 2u);
  d->Click(form.RichEdit1, 100, 100);
  d->Press(Key::LetterA, kControl); // everything selected
  ASSERT_NE(d->ViewSelection(), (WidgetSelection{1, 4, 1}));
  EXPECT_EQ(d->ClickLookup(u"八"), first);
  EXPECT_EQ(d->ClickLookup(u"八"), first);
  EXPECT_EQ(d->ClickLookup(u"媽").size(), 1u);
}

TEST(WindowScenario, TextTypedIntoTheViewIsFoundByTheNextLookup) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  const Place wrapped = ShownPlace(*d, 4, u'龍');
  const Place last = ShownPlace(*d, 5, u'龍');
  ASSERT_EQ(d->ClickLookup(u"龍").size(), 2u);

  // A new line at the end, and a character typed inside the first line.
  d->Focus(form.RichEdit1);
  d->Press(Key::End, kControl);
  d->Press(Key::Enter);
  d->Type(u"ㄌㄨㄥˇ=龍");
  d->SetCaret(0, 3); // after "ㄅㄚ="
  d->Type(u"龍");

  const Lines expected = {Line(1, 6, u"ㄅㄚ"), Line(wrapped.row, wrapped.column, u"ㄧˋ"),
                          Line(last.row, last.column, u"ㄌㄨㄥˊ"),
                          Line(last.row + 1, 10, u"ㄌㄨㄥˇ")};
  EXPECT_EQ(d->ClickLookup(u"龍"), expected);
  // The view's text, not the file's, is what was searched: 八 moved two bytes on in line 1.
  EXPECT_EQ(First(d->ClickLookup(u"八")), Line(1, 8, u"ㄅㄚ"));

  // Removing the line break joins the lines; the rows follow.
  d->Focus(form.RichEdit1);
  d->SetCaret(0, 7); // the end of the first line
  d->Press(Key::Delete);
  EXPECT_EQ(d->ClickLookup(u"媽"), Lines{Line(2, 6, u"ㄇㄚ")});
}

// Edits in the view, each in a fresh window, then lookups: the rows and columns are those of
// the edited text, and the model holds what the widget's text gives.
struct EditCase {
  const char* name;
  std::function<void(WindowDriver&)> edit;
  const char* query;
  std::vector<Found> lines; // the first ones listed
};

void ExpectEditsFound(WindowDriver& d, const EditCase& c) {
  SCOPED_TRACE(c.name);
  TForm1& form = d.CreateWithTable();
  d.ShowAndActivate();
  ASSERT_FALSE(d.ClickLookup(U16(c.query)).empty()); // the model read before the edit
  d.Focus(form.RichEdit1);
  c.edit(d);
  Lines expected;
  for (const Found& f : c.lines)
    expected.push_back(Line(f.row, f.column, U16(f.reading)));
  Lines lines = d.ClickLookup(U16(c.query));
  EXPECT_EQ(lines, d.CoreLines(U16(c.query)));
  lines.resize(std::min(lines.size(), expected.size()));
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(d.ViewTextDisagreement(), "");
  for (const char16_t* query : {u"八", u"龍", u"=", u"\U00020000"}) {
    SCOPED_TRACE(lookup::big5::ToUtf8(query));
    EXPECT_EQ(d.ClickLookup(query), d.CoreLines(query));
  }
}

TEST(WindowScenario, EditsAreFoundWhereTheyLeaveTheText) {
  const EditCase cases[] = {
      {"Enter splits a line",
       [](WindowDriver& d) {
         d.SetCaret(0, 4); // after "ㄅㄚ=八"
         d.Press(Key::Enter);
       },
       "叭",
       {{2, 3, ""}}},
      {"a character beyond the basic plane typed",
       [](WindowDriver& d) {
         d.SetCaret(2, 3); // after "ㄇㄚ="
         d.Type(u"\U00020000");
       },
       "媽",
       {{3, 7, "ㄇㄚ"}}},
      {"a selection across two lines typed over",
       [](WindowDriver& d) {
         d.SetCaret(1, 4); // after "ㄅㄚˋ=", to after "ㄇㄚ=" on the next line
         for (int i = 0; i < 6; ++i)
           d.Press(Key::Right, kShift);
         d.Type(u"龍");
       },
       "媽",
       {{2, 10, "ㄅㄚˋ"}}},
      {"Backspace joins two lines",
       [](WindowDriver& d) {
         d.SetCaret(3, 0);
         d.Press(Key::Backspace);
       },
       "二",
       {{3, 12, "ㄇㄚ"}}},
      {"typed after a character beyond the basic plane, then Backspace",
       [](WindowDriver& d) {
         d.SetCaret(0, 3);
         d.Type(u"\U00020000八");
         d.Press(Key::Backspace);
         d.Type(u"巴");
       },
       "巴",
       {{1, 7, "ㄅㄚ"}, {1, 11, "ㄅㄚ"}}},
  };
  const auto d = NewDriver();
  for (const EditCase& c : cases)
    ExpectEditsFound(*d, c);
}

TEST(WindowScenario, ALongTableLineWrapsAndTheRowIsTheViewLineShown) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  const std::vector<ShownLine> shown = d->ShownLines();
  ASSERT_GT(shown.size(), kTableLineCount) << "the long line does not wrap";
  const Place wrapped = ShownPlace(*d, 4, u'龍');
  ASSERT_GT(wrapped.row, 5) << "龍 is not on a wrapped remainder";
  ASSERT_GT(wrapped.column, 0);
  const Place last = ShownPlace(*d, 5, u'龍');

  // The reading is the table line's, though the view line holds no "=".
  EXPECT_EQ(d->ClickLookup(u"龍"), (Lines{Line(wrapped.row, wrapped.column, u"ㄧˋ"),
                                          Line(last.row, last.column, u"ㄌㄨㄥˊ")}));
  // The line query agrees with the widget about where that view line starts.
  lookup::Position tableLineStart = 0;
  for (int i = 0; i < 4; ++i)
    tableLineStart += static_cast<lookup::Position>(B5(kTableLines[i]).size()) + 2;
  const ShownLine& line = shown[wrapped.row - 1];
  const std::u16string paragraph = U16(kTableLines[4]);
  EXPECT_EQ(form.RichEdit1->ViewLineStart(wrapped.row - 1),
            tableLineStart + static_cast<lookup::Position>(
                                 lookup::big5::Encode(paragraph.substr(0, line.start)).size()));
  // A view line's name is its own text before "=": empty for a wrapped remainder.
  EXPECT_EQ(lookup::LineName(*form.RichEdit1, wrapped.row - 1), "");
  EXPECT_EQ(lookup::LineName(*form.RichEdit1, 4), B5("ㄧˋ"));

  // A narrower view wraps sooner; the rows follow the new layout.
  d->ResizeView(-120);
  const Place narrow = ShownPlace(*d, 4, u'龍');
  EXPECT_GT(narrow.row, wrapped.row);
  EXPECT_EQ(First(d->ClickLookup(u"龍")), Line(narrow.row, narrow.column, u"ㄧˋ"));
}

// The lines the core's scan gives over the widget's own text and lines, in a narrower view and
// after edits that add, join and fill lines.
TEST(WindowScenario, EditedAndNarrowedViewsGiveTheCoresLines) {
  const auto d = NewDriver();
  d->CreateWithTable();
  d->ShowAndActivate();
  d->ResizeView(-120);
  EXPECT_EQ(d->ClickLookup(u"意"), d->CoreLines(u"意"));

  TForm1& edited = d->CreateWithTable();
  d->ShowAndActivate();
  d->Focus(edited.RichEdit1);
  d->Press(Key::End, kControl);
  d->Press(Key::Enter);
  d->Type(u"ㄌㄨㄥˇ=龍");
  d->SetCaret(0, 3);
  d->Type(u"龍");
  d->SetCaret(0, 7); // the end of the first line: the next two lines joined
  d->Press(Key::Delete);
  const Lines lines = d->ClickLookup(u"龍");
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines, d->CoreLines(u"龍"));
}

TEST(WindowScenario, HiddenWindowLaysOutAtItsRealWidth) {
  const auto d = NewDriver();
  d->CreateWithTable();
  // Never shown yet: the lookup itself must lay the view out as it will show.
  const Lines hidden = d->ClickLookup(u"龍");
  d->ShowAndActivate();
  const Place wrapped = ShownPlace(*d, 4, u'龍');
  ASSERT_GT(wrapped.row, 5);
  EXPECT_EQ(First(hidden), Line(wrapped.row, wrapped.column, u"ㄧˋ"));
  EXPECT_EQ(d->ClickLookup(u"龍"), hidden);
}

TEST(WindowScenario, LastOccurrenceIsScrolledIntoView) {
  std::string table = TableBig5();
  for (int i = 0; i < 300; ++i)
    table += "\r\n" + B5("ㄆㄚ=爬");
  table += "\r\n" + B5("ㄋㄧㄠˇ=鳥");
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable(table);
  d->ShowAndActivate();
  ASSERT_EQ(d->FirstVisibleLine(), 0);
  ASSERT_EQ(d->ClickLookup(u"鳥").size(), 1u);
  EXPECT_GT(d->FirstVisibleLine(), 0);
  EXPECT_TRUE(d->CaretVisible());

  // Setting the start alone scrolls nowhere.
  const int top = d->FirstVisibleLine();
  form.RichEdit1->SetSelStart(0);
  d->Settle();
  EXPECT_EQ(d->FirstVisibleLine(), top);
}

namespace {
// The name of one of the window's controls, for a failure's message.
std::string NameOf(const TForm1& form, const framework::TControl* control) {
  const std::pair<const framework::TControl*, const char*> names[] = {
      {form.Button1, "Button1"},   {form.Edit1, "Edit1"},   {form.RichEdit1, "RichEdit1"},
      {form.ListBox1, "ListBox1"}, {form.Label1, "Label1"}, {form.Panel1, "Panel1"}};
  for (const auto& [c, name] : names)
    if (c == control)
      return name;
  return control ? "another control" : "nothing";
}
} // namespace

TEST(WindowScenario, ButtonHasTheFocusAtStartAndTabCyclesTheFourControls) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  EXPECT_EQ(NameOf(form, d->Focused()), "Button1");

  const framework::TControl *button = form.Button1, *field = form.Edit1, *view = form.RichEdit1,
                            *list = form.ListBox1;
  for (const framework::TControl* next : {field, view, list, button, field}) {
    d->Press(Key::Tab);
    EXPECT_EQ(NameOf(form, d->Focused()), NameOf(form, next));
  }
  for (const framework::TControl* next : {button, list, view, field}) {
    d->Press(Key::Tab, kShift);
    EXPECT_EQ(NameOf(form, d->Focused()), NameOf(form, next));
  }
  // Tab in the view moved the focus on and typed nothing.
  EXPECT_EQ(form.RichEdit1->Text(), TableBig5());
  // Neither the panel nor the label takes the focus, not even when clicked.
  for (framework::TControl* c : {static_cast<framework::TControl*>(form.Panel1),
                                 static_cast<framework::TControl*>(form.Label1)}) {
    d->Click(c, 3, 3);
    EXPECT_EQ(NameOf(form, d->Focused()), "Edit1") << "after a click on " << NameOf(form, c);
  }
}

TEST(WindowScenario, EnterOrSpaceOnTheButtonLooksUpEnterInTheFieldDoesNot) {
  struct Case {
    const char* name;
    bool onButton;
    Key key;
    unsigned modifiers;
    bool looksUp;
  } cases[] = {
      {"Enter in the field", false, Key::Enter, kNoModifier, false},
      {"keypad Enter in the field", false, Key::KeypadEnter, kNoModifier, false},
      {"Ctrl+Enter in the field", false, Key::Enter, kControl, false},
      {"Escape in the field", false, Key::Escape, kNoModifier, false},
      {"Enter on the button", true, Key::Enter, kNoModifier, true},
      {"keypad Enter on the button", true, Key::KeypadEnter, kNoModifier, true},
      {"Space on the button", true, Key::Space, kNoModifier, true},
      {"a letter on the button", true, Key::LetterA, kNoModifier, false},
      {"Escape on the button", true, Key::Escape, kNoModifier, false},
  };
  const auto d = NewDriver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1& form = d->CreateWithTable();
    d->ShowAndActivate();
    form.Edit1->SetText(u"媽");
    d->Focus(c.onButton ? static_cast<framework::TControl*>(form.Button1) : form.Edit1);
    d->Press(c.key, c.modifiers);
    EXPECT_EQ(d->ListLines().size(), c.looksUp ? 1u : 0u);
    EXPECT_EQ(form.Edit1->Text(), u"媽");
    EXPECT_TRUE(d->WindowShown()) << "a key closed the window";
  }
}

// --- copying results, through the clipboard (none on a headless Wayland: WindowScenarioClipboard)

namespace {

const std::u16string kUntouched = u"clipboard before";

// The window after a lookup of ㄚ, which lists three lines, with the clipboard holding
// kUntouched; what copying must leave as it is.
struct Listed {
  TForm1* form = nullptr;
  Lines lines;
  std::string table;
  lookup::Position selStart = 0, selLength = 0;
};
Listed LookUpThreeLines(WindowDriver& d) {
  Listed l;
  l.form = &d.CreateWithTable();
  d.ShowAndActivate();
  l.lines = d.ClickLookup(u"ㄚ");
  l.table = l.form->RichEdit1->Text();
  l.selStart = l.form->RichEdit1->SelStart();
  l.selLength = l.form->RichEdit1->SelLength();
  d.SetClipboard(kUntouched);
  return l;
}

void ExpectNothingElseChanged(WindowDriver& d, const Listed& l) {
  EXPECT_EQ(d.ListLines(), l.lines);
  EXPECT_EQ(l.form->RichEdit1->Text(), l.table);
  EXPECT_EQ(l.form->RichEdit1->SelStart(), l.selStart);
  EXPECT_EQ(l.form->RichEdit1->SelLength(), l.selLength);
}

} // namespace

TEST(WindowScenarioClipboard, ContextMenuCopiesTheLineUnderThePointerOrEveryLine) {
  const auto d = NewDriver();
  for (const ListMenuCase& c : kListMenuCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines(*d);
    ASSERT_EQ(l.lines.size(), 3u);
    if (c.emptied) {
      l.form->ListBox1->Items->Clear();
      l.lines.clear();
      d->Settle();
    }
    d->Focus(l.form->ListBox1);
    if (c.selectedBefore >= 0)
      d->SelectListLine(c.selectedBefore);

    const WindowDriver::ShownMenu menu =
        d->OpenListMenuAndChoose(c.how, c.under, c.chosen == framework::ListCopy::Line ? 0 : 1);
    ASSERT_EQ(menu.captions.size(), 2u);
    EXPECT_EQ(menu.captions[0], u"複製");
    EXPECT_EQ(menu.shortcuts[0], u"Ctrl+C");
    EXPECT_EQ(menu.captions[1], u"全部複製");
    EXPECT_EQ(menu.shortcuts[1], u"");
    EXPECT_EQ(menu.enabled[0], c.lineEnabled);
    EXPECT_EQ(menu.enabled[1], c.allEnabled);
    EXPECT_EQ(menu.selected, c.selectedAfter);

    std::u16string expected = kUntouched;
    if (c.copied == kCopiesAll) {
      expected.clear();
      for (std::size_t i = 0; i < l.lines.size(); ++i)
        expected += (i ? d->CopiedLineBreak() : u"") + l.lines[i];
    } else if (c.copied >= 0) {
      expected = l.lines[static_cast<std::size_t>(c.copied)];
    }
    EXPECT_EQ(d->Clipboard(), expected);
    EXPECT_EQ(d->SelectedListLine(), c.selectedAfter);
    EXPECT_EQ(NameOf(*l.form, d->Focused()), "ListBox1");
    ExpectNothingElseChanged(*d, l);
  }
}

TEST(WindowScenarioClipboard, CopyKeyCopiesTheSelectedOrTheCurrentLine) {
  const auto d = NewDriver();
  for (const CopyKeyCase& c : kCopyKeyCases) {
    SCOPED_TRACE(c.name);
    Listed l = LookUpThreeLines(*d);
    if (c.emptied) {
      l.form->ListBox1->Items->Clear();
      l.lines.clear();
      d->Settle();
    }
    d->Focus(l.form->RichEdit1);
    d->Press(Key::Tab);
    ASSERT_EQ(NameOf(*l.form, d->Focused()), "ListBox1");
    if (c.selected >= 0)
      d->ClickListLine(c.selected);
    ASSERT_EQ(d->SelectedListLine(), c.selected);
    d->Press(Key::LetterC, kControl);
    EXPECT_EQ(d->Clipboard(),
              c.copied >= 0 ? l.lines[static_cast<std::size_t>(c.copied)] : kUntouched);
    EXPECT_EQ(d->SelectedListLine(), c.selected) << "the copy changed the selection";
    ExpectNothingElseChanged(*d, l);
  }
}

// Lines pasted into the view, and the selection's lines replaced by a paste.
TEST(WindowScenarioClipboard, PastedLinesAreFoundWhereTheyLeaveTheText) {
  const EditCase cases[] = {
      {"lines pasted at a line's start",
       [](WindowDriver& d) {
         d.SetClipboard(u"ㄆㄚ=爬\nㄆㄚˊ=爬");
         d.SetCaret(3, 0);
         d.Press(Key::LetterV, kControl);
       },
       "二",
       {{5, 12, "ㄆㄚˊ"}}},
      {"a selection across two lines pasted over",
       [](WindowDriver& d) {
         d.SetClipboard(u"\U00020000\r\nㄆㄚ=爬");
         d.SetCaret(0, 5); // after "ㄅㄚ=八巴", to after "ㄅㄚ" on the next line
         for (int i = 0; i < 4; ++i)
           d.Press(Key::Right, kShift);
         d.Press(Key::LetterV, kControl);
       },
       "八",
       {{1, 6, "ㄅㄚ"}, {2, 11, "ㄆㄚ"}}},
  };
  const auto d = NewDriver();
  for (const EditCase& c : cases)
    ExpectEditsFound(*d, c);
}

// --- the start without a table

TEST(WindowScenario, WithoutATableTheBoxComesFirstThenAnEmptyUsableWindow) {
  const auto d = NewDriver();
  d->CatchBoxes();
  TForm1& form = d->CreateWithoutTable();
  std::vector<WindowDriver::ShownBox> boxes = d->CaughtBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const WindowDriver::ShownBox& box = boxes[0];
  EXPECT_EQ(lookup::big5::ToUtf8(box.text), lookup::big5::ToUtf8(d->MissingTableText(d->Folder())));
  EXPECT_EQ(lookup::big5::ToUtf8(box.caption), ZL_TEST_PROGRAM_NAME);
  EXPECT_TRUE(box.stopIcon);
  EXPECT_EQ(box.buttons, Lines{u"OK"});
  EXPECT_FALSE(box.windowShownMeanwhile) << "the window showed before the box";

  // The window, created all the same, empty, and usable.
  ASSERT_NE(form.RichEdit1, nullptr);
  EXPECT_EQ(form.Edit1->Text(), u"");
  EXPECT_EQ(form.RichEdit1->Text(), "");
  EXPECT_TRUE(d->ListLines().empty());
  d->ShowAndActivate();
  EXPECT_EQ(d->ClickLookup(u"八"), Lines{});
  d->Focus(form.RichEdit1);
  d->Type(u"ㄇㄚ=媽");
  EXPECT_EQ(d->ClickLookup(u"媽"), Lines{Line(1, 6, u"ㄇㄚ")});
  EXPECT_EQ(d->CaughtBoxes().size(), 1u);
}

// --- a line break in the query field (the clipboard's among the ways it comes in)

TEST(WindowScenarioClipboard, QueryFieldKeepsWhatComesBeforeTheFirstLineBreak) {
  const auto d = NewDriver();
  TForm1& form = d->CreateWithTable();
  d->ShowAndActivate();
  for (const QueryFieldCase& c : QueryFieldCases()) {
    SCOPED_TRACE(c.name);
    d->PutIntoField(c.before, c.at, c.put, c.text);
    EXPECT_EQ(lookup::big5::ToUtf8(form.Edit1->Text()), lookup::big5::ToUtf8(c.after));
    // Setting the text leaves the cursor where the platform's field leaves it.
    const int set = d->SettingLeavesTheCursorAtTheEnd() ? static_cast<int>(c.after.size()) : 0;
    EXPECT_EQ(d->FieldCursor(), c.cursor == kWhereSetLeavesIt ? set : c.cursor);
  }

  // What the lookup gets is what the field shows; a character the table lacks finds nothing.
  d->PutIntoField(u"", 0, FieldPut::Paste, u"龍\n隆");
  d->Click(form.Button1, 5, 5);
  const auto utf8 = [](const Lines& lines) {
    std::vector<std::string> out;
    for (const std::u16string& line : lines)
      out.push_back(lookup::big5::ToUtf8(line));
    return out;
  };
  EXPECT_EQ(utf8(d->ListLines()), utf8(FromWidget(d->ViewParagraphs(), u"龍").lines));
  EXPECT_EQ(d->ListLines().size(), 2u);
  EXPECT_EQ(d->ClickLookup(u"\U00020000").size(), 0u);
}

// --- tables in every encoding the load takes

// Each table file as the window loads it shows its text and lists what the same table in Big5
// lists.
TEST(WindowScenario, EveryEncodingShowsItsTextAndListsWhatBig5Lists) {
  for (const EncodingCase& c : EncodingCases()) {
    SCOPED_TRACE(c.name);
    const auto d = NewDriver();
    d->CreateWithTable(c.file);
    d->ShowAndActivate();
    EXPECT_EQ(lookup::big5::ToUtf8(lookup::NormalizeLineBreaks(d->ViewText())),
              lookup::big5::ToUtf8(c.text));
    for (const std::u16string& query : EncodingQueries()) {
      SCOPED_TRACE(lookup::big5::ToUtf8(query));
      EXPECT_EQ(d->ClickLookup(query), LookupInBig5(c.big5Table, query));
    }
  }
}

// A lookup of characters code page 950 lacks lists them as the view shows them, one position
// each; "?" lists only question marks.
TEST(WindowScenario, CharactersTheCodePageLacksAreFoundAsShown) {
  const auto utf8 = [](const Lines& lines) {
    std::vector<std::string> out;
    for (const std::u16string& line : lines)
      out.push_back(lookup::big5::ToUtf8(line));
    return out;
  };
  const auto d = NewDriver();
  std::string file;
  for (const LackingCase& c : LackingCases()) {
    SCOPED_TRACE(c.name);
    if (c.file != file) {
      d->CreateWithTable(c.file);
      d->ShowAndActivate();
      file = c.file;
    }
    EXPECT_EQ(utf8(d->ClickLookup(c.query)), utf8(c.lines));
  }
}
