// The text model: table lines and the search rule; the in-memory view's view lines.
#include "lookup/table_view.h"
#include "lookup/text_model.h"
#include "support/big5_literals.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

#include <vector>

using lookup::MemoryView;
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
  Position expected;
};

} // namespace

TEST(TextModelFind, NeverMatchesInsideADoubleByteCharacter) {
  const FindCase cases[] = {
      {"a against the trail of 兀 (A4 61)", B5("兀a"), "a", 2},
      {"@ against the trail of 一 (A4 40)", B5("一"), "@", -1},
      {"backslash against the trail of 功 (A5 5C)", B5("功\\"), "\\", 2},
      {"backslash against the trail of 許 (B3 5C)", B5("許"), "\\", -1},
      // 中 is A4 A4: any A4 byte is a lead or a trail; only pairs from a boundary count.
      {"character straddling two others", B5("中中"), "\xA4\xA4", 0},
      {"a trail-lead pair is not a character", B5("巴中"), B5("巴").substr(1) + "\xA4", -1},
      {"lone lead query matches nothing", B5("中"), "\xA4", -1},
      {"ASCII after double-byte text", B5("中中中a"), "a", 6},
      {"case must match", "Abc abc", "abc", 4},
      {"empty query", "abc", "", -1},
      {"CR LF is two positions", "a\r\nb", "b", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextModel model;
    model.Assign(c.text);
    EXPECT_EQ(model.Find(c.query, 0, model.Length()), c.expected);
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
          ASSERT_EQ(model.Find(query, 0, model.Length()), expected)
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
    EXPECT_EQ(model.Find("abc", c.start, c.length), c.expected);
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
  for (Position pos; (pos = model.Find("\xA4\xA4", from, model.Length())) != -1;) {
    ASSERT_EQ(pos % 2, 0) << "match inside a character at " << pos;
    from = pos + 2;
    ++found;
  }
  EXPECT_EQ(found, 2000);
  // Probing backwards after the forward scan must not trust the later boundary.
  EXPECT_EQ(model.Find("\xA4\xA4", 3, model.Length()), 4);
}

// Characters code page 950 lacks are each one "?" of the model's text: a query's "?" matches
// only the same character, and the text reads back as it was given.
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
    Position found;
  } cases[] = {
      {u"?", 0, 1},           {u"?", 2, 5},       {u"?", 6, -1},   {u"堃", 0, 3},
      {u"堃", 4, 8},          {u"A堃", 0, 2},     {u"a堃", 0, -1}, {u"\U0001F600?", 0, 4},
      {u"\U0001F601", 0, -1}, {u"\xD83D", 0, -1}, // half of the pair of 😀
      {u"?\r\n", 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::U8(c.query) + " from " + std::to_string(c.start));
    EXPECT_EQ(model.Find(lookup::ModelTextOf(c.query), c.start, model.Length()), c.found);
  }
  // A table without stand-ins: "?" is a question mark, a stand-in of the query matches nothing.
  TextModel plain;
  plain.Assign(std::string("a?b"));
  EXPECT_EQ(plain.Find(lookup::ModelTextOf(u"?"), 0, 3), 1);
  EXPECT_EQ(plain.Find(lookup::ModelTextOf(u"堃"), 0, 3), -1);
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

// The view's search is the lookup's; another set of options finds nothing rather than
// something the lookup never asked for.
TEST(ViewFindText, FindsOnlyWithMatchCaseAlone) {
  MemoryView view;
  view.SetText("Abc abc");
  struct Case {
    const char* name;
    lookup::SearchTypes options;
    Position expected;
  } cases[] = {
      {"match case", stMatchCase, 4},
      {"no option", 0, -1},
      {"whole word", stWholeWord, -1},
      {"both", stWholeWord | stMatchCase, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(view.FindText(lookup::ModelTextOf(u"abc"), 0, view.GetTextLen(), c.options),
              c.expected)
        << c.name;
}

// The tests' reference for view lines: the fixed width never splits a character, and the
// positions of a line between its wraps belong to it.
TEST(MemoryViewLines, TheFixedWidthWrapsWithoutSplittingCharacters) {
  MemoryView view(5);
  // "ㄅ=八巴叭" is 2+1+2+2+2 = 9 positions: wraps before 巴 (a pair must not straddle 5).
  view.SetText(B5("ㄅ=八巴叭") + "\r\nxy");
  EXPECT_EQ(view.ViewLineCount(), 3);
  EXPECT_EQ(view.ViewLineStart(0), 0);
  EXPECT_EQ(view.ViewLineStart(1), 5);
  EXPECT_EQ(view.ViewLineStart(2), 11);
  EXPECT_EQ(view.ViewLineStart(3), -1);
  EXPECT_EQ(view.ViewLineFromPosition(4), 0);
  EXPECT_EQ(view.ViewLineFromPosition(5), 1);  // a wrap point starts the lower line
  EXPECT_EQ(view.ViewLineFromPosition(9), 1);  // end of the table line, before its break
  EXPECT_EQ(view.ViewLineFromPosition(10), 1); // inside the break
  EXPECT_EQ(view.ViewLineFromPosition(11), 2);
  EXPECT_EQ(lookup::LineName(view, 0), B5("ㄅ"));
  EXPECT_EQ(lookup::LineName(view, 1), "");
  view.SetWrapRule([](Position line, std::string_view) {
    return line == 1 ? std::vector<Position>{1} : std::vector<Position>{};
  });
  EXPECT_EQ(view.ViewLineCount(), 3);
  EXPECT_EQ(view.ViewLineStart(1), 11);
  EXPECT_EQ(view.ViewLineStart(2), 12);
}

// An edit replaces table lines in place; the result must be what a fresh model of the edited
// text gives.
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
    TextModel edit, fresh;
    edit.Assign(join(original));
    edit.TableLineFromPosition(edit.Length()); // a line answer near the end before the edit
    edit.ReplaceLines(c.first, c.count, c.lines);
    fresh.Assign(join(edited));
    ASSERT_EQ(edit.Text(), fresh.Text());
    ASSERT_EQ(edit.TableLineCount(), fresh.TableLineCount());
    for (Position i = 0; i < fresh.TableLineCount(); ++i)
      EXPECT_EQ(edit.TableLineStart(i), fresh.TableLineStart(i)) << i;
    for (Position pos = 0; pos <= fresh.Length(); ++pos)
      EXPECT_EQ(edit.TableLineFromPosition(pos), fresh.TableLineFromPosition(pos)) << pos;
  }
}
