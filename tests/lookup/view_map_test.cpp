// The map between a widget's text and the Big5 model, with no window: positions in a table line
// both ways, the widget's paragraphs, and the paragraphs kept in step with edits.
#include "lookup/big5.h"
#include "lookup/table_view.h"
#include "lookup/text_model.h"
#include "lookup/view_map.h"

#include <gtest/gtest.h>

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
      {"Big5 pairs: two bytes a character", u"ㄅ八=", {{1, 2}, {2, 4}, {3, 5}},
       {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}}},
      {"one ? for a character the code page lacks", u"é八", {{1, 1}, {2, 3}},
       {{1, 1}, {2, 1}, {3, 2}}},
      {"a surrogate pair: two units, one ?", u"\U00020000八", {{1, 0}, {2, 1}, {3, 3}},
       {{1, 2}, {2, 2}, {3, 3}}},
      {"lone surrogates: one unit and one ? each", u"\xD800" u"a\xDC00",
       {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
      {"a combining mark: a code point of its own", u"e\u0301八", {{1, 1}, {2, 2}, {3, 4}},
       {{2, 2}, {3, 2}, {4, 3}}},
      {"default-ignorable code points", u"\u200B\uFEFF八", {{1, 1}, {2, 2}, {3, 4}},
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
  const std::u16string pieces[] = {u"a",      u"=",      u"八",     u"ㄅ",     u"é",
                                   u"\U0001F600", u"\xD800", u"\xDFFF", u"\u0301", u"\u200B",
                                   u"\uFEFF", u"\u9F98", u"\u2028", u"?"};
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    for (int n = random() % 24; n > 0; --n) text += pieces[random() % std::size(pieces)];
    const std::string big5 = lookup::big5::Encode(text);
    const auto points = Boundaries(text);
    ASSERT_EQ(points.back().second, static_cast<Position>(big5.size())) << round;
    // The last boundary at or before an offset, in either text.
    const auto before = [&](bool u16, std::int64_t at) {
      std::pair<std::int64_t, Position> found{0, 0};
      for (const auto& p : points)
        if ((u16 ? p.first : p.second) <= at) found = p;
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

TEST(LineMap, WrapPointsAreTheBig5OffsetsOfTheWidgetsLineStarts) {
  const std::u16string text = u"ㄅㄚ=八\U00020000巴a";
  const std::string big5 = lookup::big5::Encode(text);
  // 0 and a start past the text give no point; one inside the pair stands for its start.
  EXPECT_EQ(lookup::WrapPointsOf(text, big5, {0, 2, 4, 5, 99}), (std::vector<Position>{4, 7}));
  EXPECT_EQ(lookup::WrapPointsOf(text, big5, {}), std::vector<Position>{});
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
    for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(text.Start(i), c.starts[i]);
    EXPECT_EQ(text.Big5(), c.big5);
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
  const std::u16string pieces[] = {u"\r", u"\n", u"\r\n", u"a", u"八", u"=", u"\U0001F600",
                                   u"\u2028", u"é"};
  std::mt19937 random(11);
  for (int round = 0; round < 100; ++round) {
    std::u16string now;
    for (int n = random() % 12; n > 0; --n) now += pieces[random() % std::size(pieces)];
    WidgetText text;
    text.Assign(now);
    lookup::TextModel model;
    model.Assign(text.Big5());
    for (int step = 0; step < 20; ++step) {
      const std::size_t at = random() % (now.size() + 1);
      const std::size_t removed = std::min<std::size_t>(random() % 4, now.size() - at);
      std::u16string added;
      for (int n = random() % 3; n > 0; --n) added += pieces[random() % std::size(pieces)];
      now.replace(at, removed, added);
      if (const auto edit = text.Update(now))
        model.ReplaceLines(edit->first, edit->count, edit->lines);
      WidgetText fresh;
      fresh.Assign(now);
      ASSERT_EQ(text.ParagraphCount(), fresh.ParagraphCount()) << round << " " << step;
      for (std::size_t i = 0; i < fresh.ParagraphCount(); ++i)
        ASSERT_EQ(text.Start(i), fresh.Start(i)) << round << " " << step << " " << i;
      ASSERT_EQ(model.Text(), fresh.Big5()) << round << " " << step;
      ASSERT_EQ(model.TableLineCount(), static_cast<Position>(fresh.ParagraphCount()));
    }
  }
}

namespace {
// A view over a pretend widget that, like every widget, has no place between a CR and its LF
// nor inside a double-byte character: it takes such a place for the start of the break or the
// character.
class PretendWidgetView : public lookup::WidgetView {
public:
  explicit PretendWidgetView(const std::string& big5) { model_.Assign(big5); }
  void SetText(std::string_view) override {}
  struct Shown {
    Position start, end;
    bool scroll;
  };
  std::vector<Shown> shown;

protected:
  lookup::TextModel& Model() override { return model_; }
  Position WidgetSelStart() override { return start_; }
  Position WidgetSelEnd() override { return end_; }
  void ShowSelection(Position start, Position end, bool scroll) override {
    shown.push_back({start, end, scroll});
    start_ = Place(start);
    end_ = Place(end);
  }

private:
  Position Place(Position pos) const {
    const std::string& t = model_.Text();
    if (pos > 0 && static_cast<std::size_t>(pos) < t.size() && t[pos - 1] == '\r' && t[pos] == '\n')
      return pos - 1;
    return model_.IsCharBoundary(pos) ? pos : pos - 1;
  }
  lookup::TextModel model_;
  Position start_ = 0, end_ = 0;
};
} // namespace

// A lookup's selection is held exactly as set, between a CR and its LF included, and given to
// the widget once, at the end, a part of a break taking in the whole break.
TEST(WidgetView, HoldsTheSelectionAsSetAndShowsItOnceAtTheEnd) {
  PretendWidgetView view("a\r\n\xA4K\r\nb"); // a, break, 八, break, b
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
  EXPECT_TRUE(view.shown.empty());
  view.EndUpdate();
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].start, 6);
  EXPECT_EQ(view.shown[0].end, 7);
  EXPECT_TRUE(view.shown[0].scroll);
  // Read back from the widget: the whole break it could show.
  EXPECT_EQ(view.SelStart(), 5);
  EXPECT_EQ(view.SelLength(), 2);

  // A selection ending after a CR takes in its LF; one of length 0 stays where it is.
  view.BeginUpdate();
  view.SetSelStart(0);
  view.SetSelLength(2);
  view.EndUpdate();
  EXPECT_EQ(view.shown.back().end, 3);
  view.SetSelStart(2); // outside the bracket: shown at once, not scrolled
  EXPECT_EQ(view.shown.back().start, 2);
  EXPECT_EQ(view.shown.back().end, 2);
  EXPECT_FALSE(view.shown.back().scroll);
  EXPECT_EQ(view.SelStart(), 1);
}
