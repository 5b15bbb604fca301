// The text model: table lines, view lines from a layout, and the search rule.
#include "lookup/memory_view.h"
#include "lookup/table_view.h"
#include "lookup/text_model.h"
#include "support/big5_literals.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

using lookup::FixedWidthLayout;
using lookup::Position;
using lookup::stMatchCase;
using lookup::stWholeWord;
using lookup::TextModel;
using testsupport::B5;

namespace {

struct FindCase {
  const char* name;
  std::string text;
  std::string query;
  lookup::SearchTypes options;
  Position expected;
};

} // namespace

TEST(TextModelFind, NeverMatchesInsideADoubleByteCharacter) {
  const FindCase cases[] = {
      {"a against the trail of 兀 (A4 61)", B5("兀a"), "a", stMatchCase, 2},
      {"@ against the trail of 一 (A4 40)", B5("一"), "@", stMatchCase, -1},
      {"backslash against the trail of 功 (A5 5C)", B5("功\\"), "\\", stMatchCase, 2},
      {"backslash against the trail of 許 (B3 5C)", B5("許"), "\\", stMatchCase, -1},
      // 中 is A4 A4: any A4 byte is a lead or a trail; only pairs from a boundary count.
      {"character straddling two others", B5("中中"), "\xA4\xA4", stMatchCase, 0},
      {"a trail-lead pair is not a character", B5("巴中"), B5("巴").substr(1) + "\xA4", stMatchCase,
       -1},
      {"lone lead query matches nothing", B5("中"), "\xA4", stMatchCase, -1},
      {"ASCII after double-byte text", B5("中中中a"), "a", stMatchCase, 6},
      {"case must match with stMatchCase", "Abc abc", "abc", stMatchCase, 4},
      {"either case without it", "xABC", "abc", 0, 1},
      {"caseless still skips trail bytes", B5("兀A"), "a", 0, 2},
      {"whole word: inside a word", "cat concat cat", "cat", stWholeWord | stMatchCase, 0},
      {"whole word: skips a suffix match", "concat cat", "cat", stWholeWord | stMatchCase, 7},
      {"whole word: the trail of 兀 is no letter", B5("兀cat"), "cat", stWholeWord | stMatchCase,
       2},
      {"whole word: digit after", "cat1 cat", "cat", stWholeWord | stMatchCase, 5},
      {"empty query", "abc", "", stMatchCase, -1},
      {"CR LF is two positions", "a\r\nb", "b", stMatchCase, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextModel model;
    model.Assign(c.text);
    EXPECT_EQ(model.Find(c.query, 0, model.Length(), c.options), c.expected);
  }
}

// The search rule under the platform's converter, for every lead-range byte followed by every
// byte: in the canonical text of two such pairs and the second byte again, each piece of one
// to four bytes is found only where it starts on a character boundary, and a piece that is no
// whole characters is never found.
TEST(TextModelFind, EveryPairOfBytesIsFoundOnlyAsWholeCharacters) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const char l = static_cast<char>(lead), t = static_cast<char>(trail);
      const std::string text = lookup::CanonicalText(std::string{l, t, l, t, t});
      std::vector<bool> boundary(text.size() + 1, false);
      for (std::size_t i = 0; i < text.size(); i += lookup::big5::CharLength(text, i))
        boundary[i] = true;
      boundary[text.size()] = true;
      TextModel model;
      model.Assign(text);
      for (std::size_t from = 0; from < text.size(); ++from) {
        for (std::size_t length = 1; length <= 4 && from + length <= text.size(); ++length) {
          const std::string query = text.substr(from, length);
          Position expected = -1;
          for (std::size_t p = 0; p + length <= text.size() && expected < 0; ++p)
            if (boundary[p] && boundary[p + length] && text.compare(p, length, query) == 0)
              expected = static_cast<Position>(p);
          ASSERT_EQ(model.Find(query, 0, model.Length(), stMatchCase), expected)
              << std::hex << lead << " " << trail << ": at " << from << ", " << length;
        }
      }
    }
  }
}

TEST(TextModelFind, SearchesOnlyTheGivenRange) {
  TextModel model;
  model.Assign("abcabc");
  struct Case {
    Position start, length, expected;
  } cases[] = {
      {0, 6, 0},
      {1, 5, 3},
      {1, 4, -1} /* match must fit */,
      {3, 1000, 3} /* stops at end */,
      {4, 2, -1},
      {6, 1, -1},
      {-5, 100, 0},
      {0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    EXPECT_EQ(model.Find("abc", c.start, c.length, stMatchCase), c.expected);
  }
}

// A long run of lead-range bytes makes the boundary check walk back; searching after a match
// must still tell pairs apart (the check remembers boundaries it has seen).
TEST(TextModelFind, RepeatedSearchesDownALongLineKeepCharacterBoundaries) {
  std::string line;
  for (int i = 0; i < 2000; ++i)
    line += B5("中");
  TextModel model;
  model.Assign(B5("八") + line);
  Position from = 0;
  int found = 0;
  for (Position pos; (pos = model.Find("\xA4\xA4", from, model.Length(), stMatchCase)) != -1;) {
    ASSERT_EQ(pos % 2, 0) << "match inside a character at " << pos;
    from = pos + 2;
    ++found;
  }
  EXPECT_EQ(found, 2000);
  // Probing backwards after the forward scan must not trust the later boundary.
  EXPECT_EQ(model.Find("\xA4\xA4", 3, model.Length(), stMatchCase), 4);
}

// Characters code page 950 lacks are each one "?" of the model's text: a query's "?" matches
// only the same character, under every option, and the text reads back as it was given.
TEST(TextModelFind, AQuestionMarkMatchesOnlyTheCharacterItIs) {
  // a 0, ? 1, A 2, 堃 3, 😀 4, ? 5, CR LF 6-7, 堃 8
  const std::u16string text = u"a?A堃\U0001F600?\r\n堃";
  TextModel model;
  model.Assign(lookup::ModelTextOf(text));
  ASSERT_EQ(model.Text(), "a?A???\r\n?");
  EXPECT_EQ(model.TextOf(0, model.Length()), text);
  EXPECT_EQ(model.TextOf(3, 5), u"堃\U0001F600");
  struct Case {
    std::u16string query;
    Position start;
    lookup::SearchTypes options;
    Position found;
  } cases[] = {
      {u"?", 0, stMatchCase, 1},
      {u"?", 2, stMatchCase, 5},
      {u"?", 6, 0, -1},
      {u"堃", 0, stMatchCase, 3},
      {u"堃", 4, stMatchCase, 8},
      {u"堃", 0, stMatchCase | stWholeWord, 8}, // after "A", 堃 is no whole word
      {u"a堃", 0, 0, 2},                        // caseless: "A堃"
      {u"a堃", 0, stMatchCase, -1},
      {u"\U0001F600?", 0, stMatchCase, 4},
      {u"\U0001F601", 0, stMatchCase, -1},
      {u"\xD83D", 0, stMatchCase, -1}, // half of the pair of 😀
      {u"?\r\n", 0, stMatchCase, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::U8(c.query) + " from " + std::to_string(c.start));
    EXPECT_EQ(model.Find(lookup::ModelTextOf(c.query), c.start, model.Length(), c.options),
              c.found);
  }
  // A table without stand-ins: "?" is a question mark, a stand-in of the query matches nothing.
  TextModel plain;
  plain.Assign(std::string("a?b"));
  EXPECT_EQ(plain.Find(lookup::ModelTextOf(u"?"), 0, 3, stMatchCase), 1);
  EXPECT_EQ(plain.Find(lookup::ModelTextOf(u"堃"), 0, 3, stMatchCase), -1);
}

TEST(TextModelLines, CrLfIsOneBreakOfTwoPositions) {
  TextModel model;
  model.Assign("ab\r\nc\r\n");
  ASSERT_EQ(model.TableLineCount(), 3);
  EXPECT_EQ(model.TableLineStart(1), 4);
  EXPECT_EQ(model.TableLineText(0), "ab");
  EXPECT_EQ(model.TableLineText(1), "c");
  EXPECT_EQ(model.TableLineText(2), "");
  struct Case {
    Position pos, line;
  } cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {99, 2}, {-1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(model.TableLineFromPosition(c.pos), c.line) << c.pos;
}

TEST(TextModelLines, ViewLinesFollowTheLayoutWithoutSplittingCharacters) {
  FixedWidthLayout layout(5);
  TextModel model;
  model.SetLayout(&layout);
  // "ㄅ=八巴叭" is 2+1+2+2+2 = 9 positions: wraps before 巴 (a pair must not straddle 5).
  model.Assign(B5("ㄅ=八巴叭") + "\r\nxy");
  EXPECT_EQ(model.ViewLineCount(), 3);
  EXPECT_EQ(model.ViewLineStart(0), 0);
  EXPECT_EQ(model.ViewLineStart(1), 5);
  EXPECT_EQ(model.ViewLineStart(2), 11);
  EXPECT_EQ(model.ViewLineStart(3), -1);
  EXPECT_EQ(model.ViewLineText(1), B5("巴叭"));
  EXPECT_EQ(model.ViewLineFromPosition(4), 0);
  EXPECT_EQ(model.ViewLineFromPosition(5), 1); // a wrap point starts the lower line
  EXPECT_EQ(model.ViewLineFromPosition(9), 1); // end of the table line, before its break
  EXPECT_EQ(model.ViewLineFromPosition(11), 2);
}

// An edit replaces table lines in place; the result must be what a fresh model of the edited
// text gives, view lines included.
TEST(TextModelLines, ReplacingLinesEqualsAssigningTheEditedText) {
  struct Case {
    const char* name;
    Position first, count;
    std::string lines;
  } cases[] = {
      {"one line for one", 1, 1, "NEW"},
      {"one line for three", 0, 1, "x\r\ny\r\nz"},
      {"three lines for one", 1, 3, "joined"},
      {"last line", 4, 1, "tail\r\n"},
      {"to empty", 2, 1, ""},
  };
  const std::vector<std::string> original = {"alpha", "beta-beta-beta", "gamma", "delta", "eps"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> edited = original;
    edited.erase(edited.begin() + c.first, edited.begin() + c.first + c.count);
    edited.insert(edited.begin() + c.first, c.lines);
    auto join = [](const std::vector<std::string>& lines) {
      std::string text;
      for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
      return text;
    };
    FixedWidthLayout layout(4);
    TextModel edit, fresh;
    edit.SetLayout(&layout);
    fresh.SetLayout(&layout);
    edit.Assign(join(original));
    edit.ViewLineCount(); // lay everything out before the edit
    edit.ReplaceLines(c.first, c.count, c.lines);
    fresh.Assign(join(edited));
    ASSERT_EQ(edit.Text(), fresh.Text());
    ASSERT_EQ(edit.TableLineCount(), fresh.TableLineCount());
    for (Position i = 0; i < fresh.TableLineCount(); ++i)
      EXPECT_EQ(edit.TableLineStart(i), fresh.TableLineStart(i)) << i;
    ASSERT_EQ(edit.ViewLineCount(), fresh.ViewLineCount());
    for (Position v = 0; v < fresh.ViewLineCount(); ++v)
      EXPECT_EQ(edit.ViewLineStart(v), fresh.ViewLineStart(v)) << v;
  }
}

namespace {
// The fixed rule, noting which table lines it was asked to lay out.
class CountingLayout : public lookup::LineLayout {
public:
  explicit CountingLayout(Position width) : rule_(width) {}
  std::vector<Position> WrapPoints(Position line, std::string_view text) override {
    asked.push_back(line);
    return rule_.WrapPoints(line, text);
  }
  std::vector<Position> asked;

private:
  FixedWidthLayout rule_;
};

std::vector<Position> ViewLineStarts(TextModel& model) {
  std::vector<Position> starts;
  for (Position v = 0, start; (start = model.ViewLineStart(v)) >= 0; ++v)
    starts.push_back(start);
  return starts;
}
} // namespace

// The lines an edit leaves alone keep their layout, before it and after it: only the new lines
// are laid out again, whether the layout runs ahead in steps or a query asks for it.
TEST(TextModelLines, AnEditLaysOutOnlyTheLinesItReplaces) {
  CountingLayout layout(4);
  TextModel model;
  model.SetLayout(&layout);
  model.Assign("alpha\r\nbeta-beta\r\ngamma\r\ndelta\r\nepsilon-epsilon");
  while (model.LayOutNextLine()) {
  }
  EXPECT_EQ(layout.asked, (std::vector<Position>{0, 1, 2, 3, 4}));
  EXPECT_EQ(model.FirstLineNotLaidOut(), 5);

  layout.asked.clear();
  model.ReplaceLines(1, 2, "b\r\nlonger-than-four\r\nc"); // lines 1-2 become 1-3
  EXPECT_EQ(model.FirstLineNotLaidOut(), 1);
  const Position last = model.ViewLineFromPosition(model.Length());
  EXPECT_EQ(layout.asked, (std::vector<Position>{1, 2, 3}));

  CountingLayout freshLayout(4);
  TextModel fresh;
  fresh.SetLayout(&freshLayout);
  fresh.Assign(model.Text());
  EXPECT_EQ(last, fresh.ViewLineCount() - 1);
  EXPECT_EQ(ViewLineStarts(model), ViewLineStarts(fresh));
}

// Layout in steps, with edits between them anywhere (before, inside and beyond what is laid out,
// adding and removing lines), ends with the view lines of a fresh layout of the edited text.
TEST(TextModelLines, LayoutInStepsWithEditsBetweenEqualsAFreshLayout) {
  const std::string pieces[] = {"",
                                "x",
                                "ab-cd-ef-gh",
                                B5("八巴叭"),
                                "a\r\nb",
                                "\r\n",
                                B5("意意意意意意意意意意意意"),
                                "tail\r\n\r\nmore"};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::string text;
    for (int i = 0; i < 60; ++i)
      text += (i ? "\r\n" : "") + pieces[pick(std::size(pieces))];
    FixedWidthLayout layout(5);
    TextModel model;
    model.SetLayout(&layout);
    model.Assign(text);
    for (int round = 0; round < 80; ++round) {
      for (std::size_t steps = pick(6); steps > 0; --steps)
        model.LayOutNextLine();
      if (round % 9 == 8)
        model.ViewLineFromPosition(static_cast<Position>(pick(text.size() + 1)));
      const auto first =
          static_cast<Position>(pick(static_cast<std::size_t>(model.TableLineCount())));
      const Position count = 1 + static_cast<Position>(pick(3));
      model.ReplaceLines(first, count, pieces[pick(std::size(pieces))]);
      text = model.Text();
    }
    while (model.LayOutNextLine()) {
    }
    EXPECT_EQ(model.FirstLineNotLaidOut(), model.TableLineCount());
    TextModel fresh;
    fresh.SetLayout(&layout);
    fresh.Assign(text);
    ASSERT_EQ(ViewLineStarts(model), ViewLineStarts(fresh));
    EXPECT_EQ(model.ViewLineCount(), fresh.ViewLineCount());
    for (Position pos = 0; pos <= model.Length(); ++pos)
      ASSERT_EQ(model.ViewLineFromPosition(pos), fresh.ViewLineFromPosition(pos)) << pos;
  }
}
