// The map between a widget's text and the Big5 model, with no window: positions in a table line
// both ways, the widget's paragraphs, and the paragraphs kept in step with edits.
#include "lookup/big5.h"
#include "lookup/sorted_search.h"
#include "lookup/text_model.h"
#include "lookup/text_rules.h"
#include "lookup/view_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using lookup::LineMap;
using lookup::LinePoint;
using lookup::Position;
using lookup::WidgetText;

namespace {

// The Big5 offset of every code point boundary of `text`, by encoding each prefix afresh.
std::vector<std::pair<std::int64_t, Position>> Boundaries(const std::u16string& text) {
  std::vector<std::pair<std::int64_t, Position>> points{{0, 0}};
  for (std::size_t i = 0; i < text.size();) {
    i += lookup::CodePointLength(text, i);
    points.emplace_back(static_cast<std::int64_t>(i),
                        static_cast<Position>(lookup::big5::Encode(text.substr(0, i)).size()));
  }
  return points;
}

} // namespace

TEST(LineMap, MapsEveryCharacterBothWaysAndAPlaceInsideOneToItsStart) {
  struct Asked {
    std::int64_t offset; // asked, in one text
    std::int64_t given;  // the character start it stands for, in the other
  };
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Asked> toBig5; // UTF-16 offsets, and Big5 offsets given
    std::vector<Asked> toU16;  // Big5 offsets, and UTF-16 offsets given
  } cases[] = {
      {"ASCII", u"ab=", {{0, 0}, {2, 2}, {3, 3}, {9, 3}}, {{0, 0}, {1, 1}, {3, 3}, {9, 3}}},
      {"Big5 pairs: two bytes a character",
       u"ㄅ八=",
       {{1, 2}, {2, 4}, {3, 5}},
       {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}}},
      {"one ? for a character the code page lacks",
       u"é八",
       {{1, 1}, {2, 3}},
       {{1, 1}, {2, 1}, {3, 2}}},
      {"a surrogate pair: two units, one ?",
       u"\U00020000八",
       {{1, 0}, {2, 1}, {3, 3}},
       {{1, 2}, {2, 2}, {3, 3}}},
      {"lone surrogates: one unit and one ? each",
       u"\xD800"
       u"a\xDC00",
       {{1, 1}, {2, 2}, {3, 3}},
       {{1, 1}, {2, 2}, {3, 3}}},
      {"a combining mark: a code point of its own",
       u"e\u0301八",
       {{1, 1}, {2, 2}, {3, 4}},
       {{2, 2}, {3, 2}, {4, 3}}},
      {"default-ignorable code points",
       u"\u200B\uFEFF八",
       {{1, 1}, {2, 2}, {3, 4}},
       {{2, 2}, {4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string big5 = lookup::big5::Encode(c.text);
    LineMap map;
    for (const Asked& q : c.toBig5)
      EXPECT_EQ(map.ToBig5(0, c.text, big5, q.offset).big5, q.given) << "UTF-16 " << q.offset;
    for (const Asked& q : c.toU16)
      EXPECT_EQ(map.ToU16(0, c.text, big5, q.offset).u16, q.given) << "Big5 " << q.offset;
  }
}

// The map against encoding the line's prefixes afresh, over random lines mixing every kind of
// code point, at every offset of either text asked in random order (a point cached from an
// earlier walk must not carry over backwards).
TEST(LineMap, AgreesWithReencodingEachPrefix) {
  const std::u16string pieces[] = {u"a",          u"=",      u"八",     u"ㄅ",     u"é",
                                   u"\U0001F600", u"\xD800", u"\xDFFF", u"\u0301", u"\u200B",
                                   u"\uFEFF",     u"\u9F98", u"\u2028", u"?"};
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    for (int n = random() % 24; n > 0; --n)
      text += pieces[random() % std::size(pieces)];
    const std::string big5 = lookup::big5::Encode(text);
    const auto points = Boundaries(text);
    ASSERT_EQ(points.back().second, static_cast<Position>(big5.size())) << round;
    // The last boundary at or before an offset, in either text.
    const auto before = [&](bool u16, std::int64_t at) {
      std::pair<std::int64_t, Position> found{0, 0};
      for (const auto& p : points)
        if ((u16 ? p.first : p.second) <= at)
          found = p;
      return found;
    };
    LineMap map;
    for (int ask = 0; ask < 60; ++ask) {
      if (random() % 2) {
        const auto at = static_cast<std::int64_t>(random() % (text.size() + 1));
        EXPECT_EQ(map.ToBig5(round, text, big5, at).big5, before(true, at).second);
      } else {
        const auto at = static_cast<Position>(random() % (big5.size() + 1));
        EXPECT_EQ(map.ToU16(round, text, big5, at).u16, before(false, at).first);
      }
    }
  }
}

TEST(WidgetText, EachCrLfLoneCrAndLoneLfEndsAParagraph) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::int64_t> starts;
    std::string big5;
  } cases[] = {
      {"CR", u"a\rb", {0, 2}, "a\r\nb"},
      {"CR LF inside what the control holds as one paragraph", u"a\r\nb", {0, 3}, "a\r\nb"},
      {"lone LF", u"a\nb", {0, 2}, "a\r\nb"},
      {"LF CR: two breaks", u"a\n\rb", {0, 2, 3}, "a\r\n\r\nb"},
      {"a break at the end", u"a\r", {0, 2}, "a\r\n"},
      {"empty", u"", {0}, ""},
      {"Big5 and ? in paragraphs", u"八\ré", {0, 2}, "\xA4K\r\n?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetText text;
    text.Assign(c.text);
    ASSERT_EQ(text.ParagraphCount(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); ++i)
      EXPECT_EQ(text.Start(i), c.starts[i]);
    EXPECT_EQ(text.Encoded().big5, c.big5);
    EXPECT_EQ(lookup::CanonicalText(c.big5), c.big5);
  }
  WidgetText crlf;
  crlf.Assign(u"ab\r\ncd");
  EXPECT_EQ(crlf.ParagraphOf(3), 0u); // between CR and LF: the paragraph before the break
  EXPECT_EQ(crlf.ParagraphOf(4), 1u);
  EXPECT_EQ(crlf.End(0), 2);
  EXPECT_EQ(crlf.Paragraph(1), u"cd");
}

// Random edits of a widget's text: the paragraphs kept by Update, and the model given each edit,
// against the text split and encoded afresh.
TEST(WidgetText, UpdateKeepsTheParagraphsAndTheModelInStepWithEveryEdit) {
  const std::u16string pieces[] = {u"\r", u"\n",         u"\r\n",   u"a", u"八",
                                   u"=",  u"\U0001F600", u"\u2028", u"é", u"?"};
  std::mt19937 random(11);
  for (int round = 0; round < 100; ++round) {
    std::u16string now;
    for (int n = random() % 12; n > 0; --n)
      now += pieces[random() % std::size(pieces)];
    WidgetText text;
    text.Assign(now);
    lookup::TextModel model;
    model.Assign(text.Encoded());
    for (int step = 0; step < 20; ++step) {
      const std::size_t at = random() % (now.size() + 1);
      const std::size_t removed = std::min<std::size_t>(random() % 4, now.size() - at);
      std::u16string added;
      for (int n = random() % 3; n > 0; --n)
        added += pieces[random() % std::size(pieces)];
      now.replace(at, removed, added);
      if (const auto edit = text.Update(now))
        model.ReplaceLines(edit->first, edit->count, edit->lines);
      WidgetText fresh;
      fresh.Assign(now);
      ASSERT_EQ(text.ParagraphCount(), fresh.ParagraphCount()) << round << " " << step;
      for (std::size_t i = 0; i < fresh.ParagraphCount(); ++i)
        ASSERT_EQ(text.Start(i), fresh.Start(i)) << round << " " << step << " " << i;
      const lookup::ModelText encoded = fresh.Encoded();
      ASSERT_EQ(model.Text(), encoded.big5) << round << " " << step;
      ASSERT_EQ(model.StandIns(), encoded.standIns) << round << " " << step;
      ASSERT_EQ(model.TableLineCount(), static_cast<Position>(fresh.ParagraphCount()));
      // Paragraph searches start from the one found before the edit.
      for (std::size_t p = 0; p < fresh.ParagraphCount(); ++p) {
        const std::int64_t end = p + 1 < fresh.ParagraphCount()
                                     ? fresh.Start(p + 1)
                                     : static_cast<std::int64_t>(now.size()) + 1;
        for (std::int64_t pos = fresh.Start(p); pos < end; ++pos)
          ASSERT_EQ(text.ParagraphOf(pos), p) << round << " " << step << " " << pos;
      }
      text.ParagraphOf(static_cast<std::int64_t>(random() % (now.size() + 1)));
    }
  }
}

// The search from a hint against the standard library's, from every hint, in vectors with
// runs of equal elements and without; the partition point may be anywhere, the ends included.
TEST(PartitionPointFrom, AnswersAsTheWholeSearchFromAnyHint) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::vector<int> v(static_cast<std::size_t>(random() % 40));
    int next = 0;
    for (int& x : v)
      x = next += static_cast<int>(random() % 3); // steps of 0 make runs
    for (int value = -1; value <= next + 1; ++value) {
      const auto below = [value](int x) { return x <= value; };
      const auto expected =
          static_cast<std::size_t>(std::partition_point(v.begin(), v.end(), below) - v.begin());
      for (std::size_t hint = 0; hint <= v.size() + 1; ++hint)
        ASSERT_EQ(lookup::PartitionPointFrom(v, hint, below), expected)
            << round << " " << value << " " << hint;
    }
  }
}

// The kept answers against a plain map of the same answers, asked in text order, backwards and
// at random, with answers added in any order and forgotten from a key or from a value.
TEST(KeptAnswers, AnswerAsAMapDoesInAnyOrderAndForgetFromWhereTheyAreTold) {
  std::mt19937 random(7);
  lookup::KeptAnswers kept;
  std::map<std::int64_t, std::int64_t> plain;
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(kept.Size(), plain.size());
    for (std::int64_t key = -2; key < 260; ++key) {
      const std::int64_t* found = kept.Find(key);
      const auto it = plain.find(key);
      ASSERT_EQ(found != nullptr, it != plain.end()) << key;
      if (found) {
        ASSERT_EQ(*found, it->second) << key;
      }
    }
    for (std::int64_t key = 260; key-- > -2;)
      ASSERT_EQ(kept.Find(key) != nullptr, plain.count(key) == 1) << key;
  };
  // Keys 0, 3, 6, ... valued 10 times the key, added in text order, then others at random; a
  // key added again keeps its first value.
  for (std::int64_t key = 0; key < 150; key += 3)
    kept.Add(key, key * 10), plain.emplace(key, key * 10);
  for (int i = 0; i < 200; ++i) {
    const std::int64_t key = static_cast<std::int64_t>(random() % 250);
    kept.Add(key, key * 10), plain.emplace(key, key * 10);
  }
  kept.Add(3, -5);
  check("added");

  kept.ForgetFrom(120);
  plain.erase(plain.lower_bound(120), plain.end());
  check("forgotten from a key");

  kept.Add(500, -1), plain.emplace(500, -1); // a line past the last comes after every other
  kept.ForgetFromValue(455);
  plain.erase(plain.lower_bound(46), plain.end()); // values 10 times the keys: 460 and more go
  check("forgotten from a value");

  kept.ForgetFrom();
  plain.clear();
  check("all forgotten");
}
