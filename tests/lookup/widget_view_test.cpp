// The core's table view over a text widget, through an in-memory widget: the widget's text as
// the model's Big5 and back, the user's edits brought in, the widget's view lines asked once,
// the held selection, and a text the widget does not take whole.
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "support/big5_literals.h"
#include "testing/memory_view.h"
#include "testing/memory_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lookup::MemoryWidget;
using lookup::Position;
using testsupport::B5;
using testsupport::U8;

namespace {

// The widget given `text` the way a user gives it: typed into the empty view.
void Type(MemoryWidget& view, std::u16string_view text) { view.Edit(0, 0, text); }

} // namespace

// Each code point of the widget's text is one character of the model's Big5, each paragraph
// one table line; a place inside a character (in either text) or inside a break stands for its
// start. Both kinds of widget: paragraphs ended by CR, and by LF.
TEST(WidgetView, MapsTheWidgetsTextToBig5AndEveryPositionBothWays) {
  struct Place {
    Position big5;
    std::int64_t widget;
  };
  struct Case {
    const char* name;
    std::u16string typed;
    std::string big5;            // the model's text
    std::vector<Place> toWidget; // a Big5 position, and the widget position it gives
    std::vector<Place> toBig5;   // a widget position, and the Big5 position it gives (big5)
  } cases[] = {
      {"a surrogate pair: two units, one ?",
       u"a\U00020000八",
       "a?" + B5("八"),
       {{1, 1}, {2, 3}, {4, 4}},
       {{1, 1}, {1, 2}, {2, 3}, {4, 4}}},
      {"a character code page 950 lacks: one ?",
       u"é=八",
       "?=" + B5("八"),
       {{1, 1}, {2, 2}, {4, 3}},
       {{1, 1}, {2, 2}, {4, 3}}},
      {"a position inside a double-byte character: its start",
       u"ㄅ八",
       B5("ㄅ八"),
       {{1, 0}, {2, 1}, {3, 1}, {4, 2}},
       {{2, 1}, {4, 2}, {4, 9}}},
      {"CR LF, lone CR and lone LF paragraphs",
       u"a\r\nb\rc\nd",
       "a\r\nb\r\nc\r\nd",
       // between the CR and the LF of a break: its start; the lone CR and LF are one unit
       {{1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 5}, {9, 7}},
       {{1, 2}, {3, 3}, {4, 4}, {6, 5}, {7, 6}, {9, 7}}},
  };
  for (const char16_t* end : {u"\r", u"\n"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      MemoryWidget view(end);
      Type(view, c.typed);
      EXPECT_EQ(U8(view.Text()), U8(c.big5));
      EXPECT_EQ(view.GetTextLen(), static_cast<Position>(c.big5.size()));
      for (const Place& p : c.toWidget)
        EXPECT_EQ(view.WidgetPosition(p.big5), p.widget) << "Big5 " << p.big5;
      for (const Place& p : c.toBig5)
        EXPECT_EQ(view.Big5Position(p.widget), p.big5) << "widget " << p.widget;
    }
  }
}

// An edit that splits a line or joins two, a CR meeting an LF or parted from it, comes into
// the model, by its range or by the text compared; so does it into the view lines, which the
// widget is asked about again.
TEST(WidgetView, EditsThatSplitOrJoinLinesComeIntoTheModelAndTheViewLines) {
  struct Case {
    const char* name;
    std::u16string before;
    std::int64_t at, removed;
    std::u16string added;
    std::string after; // the model's text
    Position viewLines;
  } cases[] = {
      {"a CR splits a line", u"ㄅ=八\rㄆ=巴", 1, 0, u"\r", B5("ㄅ\r\n=八\r\nㄆ=巴"), 3},
      {"a removed CR joins two", u"ㄅ=八\rㄆ=巴", 3, 1, u"", B5("ㄅ=八ㄆ=巴"), 1},
      {"an LF after a CR: one break", u"a\rb", 2, 0, u"\n", "a\r\nb", 2},
      {"a character between CR and LF: two breaks", u"a\r\nb", 2, 0, u"x", "a\r\nx\r\nb", 3},
      {"a CR and a break typed at the end", u"a", 1, 0, u"\r\n\r", "a\r\n\r\n", 3},
      {"the whole text replaced", u"a\rb\rc", 0, 5, u"八", B5("八"), 1},
      {"a surrogate pair split by a break", u"\U00020000", 1, 0, u"\r", "?\r\n?", 2},
  };
  for (const bool tells : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (tells ? ", by its range" : ", compared"));
      MemoryWidget view;
      view.SetTellsRanges(tells);
      Type(view, c.before);
      view.ViewLineFromPosition(view.GetTextLen()); // answers kept from before the edit
      view.ViewLineStart(1);
      const int reads = view.WholeReads();
      view.Edit(c.at, c.removed, c.added);
      EXPECT_EQ(U8(view.Text()), U8(c.after));
      EXPECT_EQ(view.WholeReads(), tells ? reads : reads + 1);
      EXPECT_EQ(view.ViewLineFromPosition(view.GetTextLen()), c.viewLines - 1);
      EXPECT_EQ(view.ViewLineStart(c.viewLines), -1);
      const Position lastStart = view.ViewLineStart(c.viewLines - 1);
      EXPECT_EQ(U8(view.ReadingAt(lastStart)),
                U8(lookup::ReadingOf(
                    std::string_view(view.Text()).substr(static_cast<std::size_t>(lastStart)))));
    }
}

// Edits told with their ranges, several before the model takes them in (after the range so far,
// before it, inside it, across it), come in as one range without the whole text read again, and
// the model is what a fresh view of the edited text holds.
TEST(WidgetView, EditsToldByTheirRangesComeInTogetherAsOne) {
  struct Edit {
    std::int64_t at, removed;
    std::u16string added;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
  } cases[] = {
      {"typed one after another", {{3, 0, u"x"}, {4, 0, u"y"}, {5, 0, u"\r"}}},
      {"the later one before the first", {{9, 0, u"x"}, {1, 1, u"yz"}}},
      {"the later one far after", {{1, 0, u"x"}, {12, 2, u"\r\r"}}},
      {"the later one inside the first", {{2, 0, u"abcd"}, {3, 2, u"八"}}},
      {"the later one across the first", {{4, 1, u"ab"}, {2, 5, u""}}},
      {"a CR, then an LF after it", {{5, 0, u"\r"}, {6, 0, u"\n"}}},
      {"all removed, then typed", {{0, 14, u""}, {0, 0, u"ㄅ\r"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryWidget view;
    Type(view, u"ㄅ=八\rㄆ=巴\r\U00020000=ab");
    view.GetTextLen();
    const int reads = view.WholeReads();
    for (const Edit& e : c.edits)
      view.Edit(e.at, e.removed, e.added);
    MemoryWidget fresh;
    Type(fresh, view.Widget());
    EXPECT_EQ(U8(view.Text()), U8(fresh.Text()));
    EXPECT_EQ(view.WholeReads(), reads);
    for (Position pos = 0; pos <= fresh.GetTextLen(); ++pos)
      EXPECT_EQ(view.WidgetPosition(pos), fresh.WidgetPosition(pos)) << pos;
  }
}

// A widget that can also tell a range that is not its edit's.
class MisToldWidget : public MemoryWidget {
public:
  void Tell(const lookup::WidgetEdit& edit) { WidgetTextChanged(edit); }
};

// A range told that does not add up to the widget's text (its lengths, or its place) is not
// taken: the model reads the whole text and holds what it gives.
TEST(WidgetView, ARangeThatDoesNotAddUpIsNotTakenTheWholeTextIs) {
  struct Case {
    const char* name;
    bool edits;                           // a true edit told first: 八 typed at 2
    std::vector<lookup::WidgetEdit> told; // then these, none of them made
  } cases[] = {
      {"units added that are not there", false, {{2, 0, 3}}},
      {"units removed that are still there", true, {{5, 1, 0}}},
      {"a range past the end", false, {{40, 0, 0}}},
      {"a range before the start", false, {{-1, 0, 1}}},
      {"more removed than the text held", false, {{0, 99, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MisToldWidget view;
    Type(view, u"ㄅ=八\rㄆ=巴\r\U00020000=ab");
    view.GetTextLen();
    const int reads = view.WholeReads();
    if (c.edits)
      view.Edit(2, 0, u"八");
    for (const lookup::WidgetEdit& e : c.told)
      view.Tell(e);
    MemoryWidget fresh;
    Type(fresh, view.Widget());
    EXPECT_EQ(U8(view.Text()), U8(fresh.Text()));
    EXPECT_EQ(view.WholeReads(), reads + 1);
    EXPECT_EQ(view.WidgetPosition(fresh.GetTextLen()), fresh.WidgetPosition(fresh.GetTextLen()));
  }
}

// The widget's view lines in Big5 positions, each question asked of the widget once until its
// text or its layout changes: a lookup repeated asks it nothing.
TEST(WidgetView, AsksTheWidgetAboutEachViewLineOnceUntilItsTextOrLayoutChanges) {
  MemoryWidget view(u"\r", 2); // wraps every two units
  Type(view, u"ㄅ=ㄆ=ㄇ\r\U00020000ab");
  // View lines: "ㄅ=", "ㄆ=", "ㄇ", then "\U00020000" (two units) and "ab".
  const Position starts[] = {0, 3, 6, 10, 11};
  const auto ask = [&] {
    for (Position line = 0; line < 5; ++line) {
      EXPECT_EQ(view.ViewLineStart(line), starts[line]) << line;
      EXPECT_EQ(view.ViewLineFromPosition(starts[line]), line) << line;
    }
    EXPECT_EQ(view.ViewLineStart(5), -1);
    EXPECT_EQ(view.ViewLineFromPosition(7), 2); // inside ㄇ
    EXPECT_EQ(lookup::LineName(view, 1), B5("ㄆ"));
  };
  ask();
  const int asked = view.LineQueries();
  ask();
  EXPECT_EQ(view.LineQueries(), asked);

  view.SetWrapWidth(0); // the widget lays its lines out anew
  EXPECT_EQ(view.ViewLineFromPosition(6), 0);
  EXPECT_EQ(view.ViewLineStart(1), 10);
  EXPECT_GT(view.LineQueries(), asked);

  // An edit of the last paragraph: the answers about the first stay, the last is asked again.
  EXPECT_EQ(view.ViewLineFromPosition(12), 1);
  const int beforeEdit = view.LineQueries();
  view.Edit(10, 0, u"c");
  EXPECT_EQ(view.ViewLineFromPosition(6), 0);
  EXPECT_EQ(view.ViewLineStart(0), 0);
  EXPECT_EQ(view.LineQueries(), beforeEdit);
  EXPECT_EQ(view.ViewLineFromPosition(13), 1);
  EXPECT_EQ(view.ViewLineStart(1), 10);
  EXPECT_GT(view.LineQueries(), beforeEdit);

  view.Edit(0, 0, u"\r");
  EXPECT_EQ(view.ViewLineFromPosition(8), 1);
  EXPECT_EQ(view.ViewLineStart(2), 12);
}

// Asked ahead of need, the first lines of the paragraphs answer for every position of a
// paragraph that is one view line; a wrapped one, the last one, and any after an edit are still
// the widget's to answer, and the answers stay those the widget gives.
TEST(WidgetView, AnswersFromTheParagraphsAskedAheadOfNeedAreTheWidgets) {
  MemoryWidget view(u"\r", 2);
  view.SetTellsRanges(false);
  Type(view, u"ab\rㄅ=ㄆ\rc\rd");
  // View lines: "ab" | "ㄅ=", "ㄆ" | "c" | "d".
  MemoryWidget fresh(u"\r", 2);
  Type(fresh, view.Widget());
  EXPECT_FALSE(view.AskAheadOfNeed(10)) << "nothing asked before the model took the text in";
  view.GetTextLen();
  EXPECT_TRUE(view.AskAheadOfNeed(2));
  EXPECT_FALSE(view.AskAheadOfNeed(10));
  const int asked = view.LineQueries();
  EXPECT_EQ(view.ViewLineFromPosition(1), 0); // "ab": one line
  EXPECT_EQ(view.ViewLineStart(0), 0);
  EXPECT_EQ(view.ViewLineFromPosition(11), 3); // "c"
  EXPECT_EQ(view.ViewLineStart(3), 11);
  EXPECT_EQ(view.LineQueries(), asked);
  EXPECT_EQ(view.ViewLineFromPosition(7), 2);  // "ㄆ", in a wrapped paragraph: asked
  EXPECT_EQ(view.ViewLineFromPosition(14), 4); // "d", the last: asked
  EXPECT_EQ(view.LineQueries(), asked + 2);

  // An edit in the second paragraph: the first keeps its answer, the rest are asked again.
  view.Edit(4, 0, u"\r");
  fresh.Edit(4, 0, u"\r");
  EXPECT_FALSE(view.AskAheadOfNeed(10)) << "nothing asked before the model took the edit in";
  EXPECT_EQ(view.ViewLineFromPosition(1), 0);
  for (Position pos = 0; pos <= view.GetTextLen(); ++pos)
    EXPECT_EQ(view.ViewLineFromPosition(pos), fresh.ViewLineFromPosition(pos)) << pos;
  view.AskAheadOfNeed(10);
  for (Position pos = 0; pos <= view.GetTextLen(); ++pos) {
    EXPECT_EQ(view.ViewLineFromPosition(pos), fresh.ViewLineFromPosition(pos)) << pos;
    EXPECT_EQ(view.ViewLineStart(view.ViewLineFromPosition(pos)),
              fresh.ViewLineStart(fresh.ViewLineFromPosition(pos)))
        << pos;
  }

  // Told its range, an edit is taken in by the work ahead of need without the whole text read;
  // the answers after it are kept, moved, and only the paragraphs it left are asked about.
  view.SetTellsRanges(true);
  view.Edit(1, 0, u"\r");
  fresh.Edit(1, 0, u"\r");
  const int reads = view.WholeReads();
  const int beforeEdit = view.LineQueries();
  EXPECT_FALSE(view.AskAheadOfNeed(1));
  EXPECT_EQ(view.WholeReads(), reads);
  EXPECT_EQ(view.LineQueries(), beforeEdit + 2);
  for (Position pos = 0; pos <= view.GetTextLen(); ++pos)
    EXPECT_EQ(view.ViewLineFromPosition(pos), fresh.ViewLineFromPosition(pos)) << pos;
}

// An edit keeps the answers about the paragraphs after the ones it touched, moved by the units
// and the view lines it added: the view then asks the widget about the touched paragraphs only,
// and every answer is a fresh view's. Whether the edit came with its range or by comparison,
// with every paragraph asked ahead of need or only some positions asked.
TEST(WidgetView, AnEditMovesTheAnswersAfterItByWhatItAdded) {
  std::u16string text;
  for (int i = 0; i < 200; ++i)
    text += std::u16string(static_cast<std::size_t>(i * 7 % 11), u'八') + u"\r";
  struct Edit {
    std::int64_t paragraph, offset, removed;
    std::u16string added;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
  } cases[] = {
      {"a character typed in a wrapped paragraph", {{50, 4, 0, u"x"}}},
      {"a character typed that wraps a line more", {{50, 9, 0, u"xy"}}},
      {"a character deleted that wraps a line less", {{50, 0, 1, u""}}},
      {"a break typed", {{50, 4, 0, u"\r"}}},
      {"a break removed", {{51, -1, 1, u""}}},
      {"wrapped lines pasted", {{50, 2, 0, u"ㄅㄚ=八巴叭\rab\r\rㄆ=爬爬爬爬"}}},
      {"deleted across paragraphs", {{50, 2, 30, u""}}},
      {"in the first paragraph", {{1, 0, 0, u"ab\rc"}}},
      {"in the last paragraph", {{199, 1, 0, u"abcdefg"}}},
      {"two edits, the later one before the first", {{52, 2, 0, u"a\rb"}, {50, 3, 5, u"c"}}},
  };
  for (const bool tells : {true, false})
    for (const bool ahead : {true, false})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (tells ? ", by its range" : ", compared")
                                        << (ahead ? ", asked ahead" : ", by positions only"));
        MemoryWidget view(u"\r", 3);
        view.SetTellsRanges(tells);
        Type(view, text);
        if (ahead)
          while (view.AskAheadOfNeed(64)) {
          }
        for (Position pos = 0; pos <= view.GetTextLen(); ++pos)
          view.ViewLineStart(view.ViewLineFromPosition(pos));
        std::u16string widget = view.Widget();
        for (const Edit& e : c.edits) {
          std::size_t at = 0;
          for (std::int64_t p = 0; p < e.paragraph; ++p)
            at = widget.find(u'\r', at) + 1;
          const auto start = static_cast<std::int64_t>(at) + e.offset;
          view.Edit(start, e.removed, e.added);
          widget = view.Widget();
        }
        const int asked = view.LineQueries();
        MemoryWidget fresh(u"\r", 3);
        Type(fresh, view.Widget());
        ASSERT_EQ(U8(view.Text()), U8(fresh.Text()));
        for (Position pos = 0; pos <= fresh.GetTextLen(); ++pos) {
          const Position line = fresh.ViewLineFromPosition(pos);
          ASSERT_EQ(view.ViewLineFromPosition(pos), line) << pos;
          ASSERT_EQ(view.ViewLineStart(line), fresh.ViewLineStart(line)) << pos;
        }
        const Position lines = fresh.ViewLineFromPosition(fresh.GetTextLen()) + 1;
        EXPECT_EQ(view.ViewLineStart(lines), -1);
        // The touched paragraphs take a few dozen view lines at most; those after, hundreds.
        EXPECT_LT(view.LineQueries() - asked, 60);
      }
}

// A lookup's selection is held exactly as set, between a CR and its LF included, and given to
// the widget once, at the end, a part of a break taking in the whole break.
TEST(WidgetView, HoldsTheSelectionAsSetAndShowsItOnceAtTheEnd) {
  MemoryWidget view;
  view.SetText("a\r\n" + B5("八") + "\r\nb"); // widget: a CR 八 CR b
  const int shownBefore = view.SelectionsShown();
  view.BeginUpdate();
  view.SetSelStart(0);
  view.SetSelStart(2); // between the CR and the LF
  view.SetSelLength(1);
  EXPECT_EQ(view.SelStart(), 2);
  EXPECT_EQ(view.SelLength(), 1);
  view.SetSelStart(4); // inside 八: its start
  EXPECT_EQ(view.SelStart(), 3);
  view.SetSelStart(6); // the second LF
  view.SetSelLength(1);
  EXPECT_EQ(view.SelectionsShown(), shownBefore);
  view.EndUpdate();
  EXPECT_EQ(view.SelectionsShown(), shownBefore + 1);
  EXPECT_EQ(view.Selection().start, 3); // the second CR
  EXPECT_EQ(view.Selection().end, 4);
  EXPECT_TRUE(view.Scrolled());
  // Read back from the widget: the whole break it could show.
  EXPECT_EQ(view.SelStart(), 5);
  EXPECT_EQ(view.SelLength(), 2);

  // A selection ending after a CR takes in its LF; one of length 0 stays where it is.
  view.BeginUpdate();
  view.SetSelStart(0);
  view.SetSelLength(2);
  view.EndUpdate();
  EXPECT_EQ(view.Selection().end, 2);
  view.SetSelStart(2); // outside the bracket: shown at once, not scrolled
  EXPECT_EQ(view.Selection().start, 1);
  EXPECT_EQ(view.Selection().end, 1);
  EXPECT_FALSE(view.Scrolled());
  EXPECT_EQ(view.SelStart(), 1);

  // A new text puts a held selection back at the top.
  view.BeginUpdate();
  view.SetSelStart(5);
  view.SetText("xy");
  EXPECT_EQ(view.SelStart(), 0);
  view.EndUpdate();
}

// What the widget does not take is not in the model either; a table the widget cannot hold
// whole fails to load, and the widget keeps its own small limit.
TEST(WidgetView, TheModelHoldsWhatTheWidgetTookAndATableItCannotHoldFails) {
  testsupport::ScratchDir dir;
  const std::string table = dir.Write("phonetic.txt", B5("ㄅ=八\r\nㄆ=巴"));
  {
    MemoryWidget view;
    view.LoadTable(table);
    EXPECT_EQ(U8(view.Text()), "ㄅ=八\r\nㄆ=巴");
    EXPECT_TRUE(view.LargeTextAllowed());
    EXPECT_EQ(view.Widget(), u"ㄅ=八\rㄆ=巴");
  }
  {
    MemoryWidget view;
    view.SetCapacity(4);
    view.SetText(B5("ㄅ=八\r\nㄆ"));
    EXPECT_EQ(U8(view.Text()), "ㄅ=八\r\n");
    EXPECT_THROW(view.LoadTable(table), lookup::EOutOfResources);
    EXPECT_FALSE(view.LargeTextAllowed());
    EXPECT_EQ(U8(view.Text()), "ㄅ=八\r\n");
    EXPECT_THROW(view.LoadTable(dir.path() + "/missing.txt"), lookup::EFOpenError);
    EXPECT_EQ(U8(view.Text()), "ㄅ=八\r\n");
  }
}
