// Fuzz target for the core's table view over a text widget (lookup::WidgetView, through the
// in-memory widget): every position of every paragraph both ways against encoding the
// paragraph's prefixes afresh, the model kept under a series of the user's edits against the
// edited text split afresh, and the widget's view lines as the view gives them, asked again
// after each edit. The reference here is written from the rules alone: a paragraph ends at each
// CR LF, lone CR and lone LF; each code point (an unpaired surrogate too) is one character of
// the Big5 text.
//
// Input: [0] the number of edits (% 8), the widget's wrap width (bits 3-4: none, or 1 to 3
// units), what it makes of a break it is given (bits 5-6: CR, LF, CR LF) and whether the view
// asks about the paragraphs' lines ahead of need (bit 7); then UTF-16 units
// until a 0xFF 0xFF pair, then the edits, 4 bytes each: where (scaled to the text), how many
// units go (% 5; with bit 7, the widget does not tell the edit's range; with bit 6, a further
// edit follows before the view is asked anything), and two units to put in. A unit is one byte standing for a character of
// kUnits (a byte below 0xC0), or two bytes of a code unit as it is (little-endian; the first at
// least 0xC0).
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/view_map.h"
#include "testing/memory_widget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lookup::Position;

const char16_t kUnits[] = {u'\r',  u'\n',  u'a',   u'=',   u'八',  u'ㄅ',  u'é',   0xD83D,
                           0xDE00, 0xD800, 0xDC00, 0x0301, 0x200B, 0x2028, 0xFEFF, 0x9F98};

struct Reader {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  bool More() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  char16_t Unit() {
    const std::uint8_t b = Byte();
    if (b < 0xC0)
      return kUnits[b % std::size(kUnits)];
    return static_cast<char16_t>(b | Byte() << 8);
  }
};

struct Paragraph {
  std::size_t start;
  std::u16string text;
};

std::vector<Paragraph> Split(const std::u16string& text) {
  std::vector<Paragraph> paragraphs{{0, {}}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      paragraphs.push_back({i + 1, {}});
    } else {
      paragraphs.back().text += text[i];
    }
  }
  return paragraphs;
}

bool IsSurrogatePair(const std::u16string& t, std::size_t i) {
  return (t[i] & 0xFC00) == 0xD800 && i + 1 < t.size() && (t[i + 1] & 0xFC00) == 0xDC00;
}

// The Big5 of one code point (one or two units) encoded alone. Those of a single unit are
// kept for the run, in a table that costs no memory as it fills: an input asks about the same
// few code points at every position of every paragraph.
std::string_view Big5OfCodePoint(std::u16string_view units) {
  struct Known {
    std::uint8_t size = 0; // 0: not encoded yet
    char bytes[2] = {};
  };
  static std::vector<Known> known(0x10000);
  static std::string pair;
  if (units.size() == 2) {
    pair = lookup::big5::Encode(units);
    return pair;
  }
  Known& k = known[units[0]];
  if (k.size == 0) {
    const std::string big5 = lookup::big5::Encode(units);
    FUZZ_CHECK(big5.size() == 1 || big5.size() == 2); // one character
    k.size = static_cast<std::uint8_t>(big5.size());
    big5.copy(k.bytes, big5.size());
  }
  return std::string_view(k.bytes, k.size);
}

// Every offset of the paragraph's text and of its Big5, through the view, against the
// character boundaries found by encoding each code point alone: the paragraph's Big5 must be
// their concatenation. The paragraph starts at widget position `start` and its table line at
// Big5 position `big5Start`.
void CheckMap(lookup::WidgetView& view, const std::u16string& text, const std::string& big5,
              std::int64_t start, Position big5Start) {
  // Kept for the run, so that each paragraph costs no fresh memory.
  static std::vector<std::size_t> u16Of; // boundary Big5 offset -> UTF-16
  static std::vector<Position> big5Of;   // boundary UTF-16 offset -> Big5
  static std::string joined;
  u16Of.assign(big5.size() + 1, SIZE_MAX);
  big5Of.assign(text.size() + 1, -1);
  joined.clear();
  for (std::size_t i = 0;;) {
    const std::size_t b = joined.size();
    FUZZ_CHECK(b <= big5.size());
    u16Of[b] = i;
    big5Of[i] = static_cast<Position>(b);
    if (i == text.size())
      break;
    const std::size_t units = IsSurrogatePair(text, i) ? 2 : 1;
    const std::string_view one = Big5OfCodePoint(std::u16string_view(text).substr(i, units));
    FUZZ_CHECK(one.size() == 1 || one.size() == 2); // one character
    joined += one;
    i += units;
  }
  FUZZ_CHECK(joined == big5);
  FUZZ_CHECK(u16Of[big5.size()] == text.size()); // one character per code point, to the end
  // Forward, as a scan asks, then backwards, each offset standing for the last boundary before.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k <= text.size(); ++k) {
      const std::size_t i = pass ? text.size() - k : k;
      std::size_t j = i;
      while (big5Of[j] < 0)
        --j;
      FUZZ_CHECK(view.Big5Position(start + static_cast<std::int64_t>(i)) == big5Start + big5Of[j]);
    }
    for (std::size_t k = 0; k <= big5.size(); ++k) {
      const std::size_t b = pass ? big5.size() - k : k;
      std::size_t j = b;
      while (u16Of[j] == SIZE_MAX)
        --j;
      FUZZ_CHECK(view.WidgetPosition(big5Start + static_cast<Position>(b)) ==
                 start + static_cast<std::int64_t>(u16Of[j]));
    }
  }
}

// The view lines, each starting after the one before, each start on its own line, and none
// past the last; the last holds the end of the text.
void CheckViewLines(lookup::WidgetView& view) {
  Position previous = -1, line = 0;
  for (;; ++line) {
    const Position start = view.ViewLineStart(line);
    if (start < 0)
      break;
    FUZZ_CHECK(start > previous && start <= view.GetTextLen());
    FUZZ_CHECK(view.ViewLineFromPosition(start) == line);
    previous = start;
  }
  FUZZ_CHECK(line >= 1);
  FUZZ_CHECK(view.ViewLineFromPosition(view.GetTextLen()) == line - 1);
}

} // namespace

FUZZ_ASAN_DEFAULTS

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const int edits = in.Byte() % 8;
  std::u16string text;
  while (in.More()) {
    if (in.at + 1 < size && data[in.at] == 0xFF && data[in.at + 1] == 0xFF) {
      in.at += 2;
      break;
    }
    text += in.Unit();
  }

  const char16_t* const ends[] = {u"\r", u"\n", u"\r\n"};
  lookup::MemoryWidget widget(ends[(data[0] >> 5) % 3 * (size > 0)],
                              (data[0] >> 3) % 4 * (size > 0));
  widget.Edit(0, 0, text);
  for (int step = 0;; ++step) {
    // Each paragraph encoded, joined by CR LF: the model's text.
    const std::vector<Paragraph> paragraphs = Split(text);
    std::vector<std::string> encoded(paragraphs.size());
    std::string big5;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      encoded[i] = lookup::big5::Encode(paragraphs[i].text);
      big5 += (i ? "\r\n" : "") + encoded[i];
    }
    FUZZ_CHECK(widget.Widget() == text);
    FUZZ_CHECK(widget.Text() == big5);
    Position big5Start = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      const auto start = static_cast<std::int64_t>(paragraphs[i].start);
      FUZZ_CHECK(widget.WidgetPosition(big5Start) == start);
      FUZZ_CHECK(widget.Big5Position(start) == big5Start);
      if (step == 0)
        CheckMap(widget, paragraphs[i].text, encoded[i], start, big5Start);
      big5Start += static_cast<Position>(encoded[i].size()) + 2;
    }
    // With bit 7, the paragraphs' first lines asked ahead of need, as a background layout would.
    if (data[0] & 0x80)
      widget.AskAheadOfNeed(SIZE_MAX);
    CheckViewLines(widget);
    if (step == edits)
      break;

    // The next edits.
    for (bool more = true; more;) {
      const std::size_t at = in.Byte() * (text.size() + 1) / 256;
      const std::uint8_t how = in.Byte();
      const std::size_t removed = std::min<std::size_t>(how % 5, text.size() - at);
      std::u16string added;
      added += in.Unit();
      added += in.Unit();
      text.replace(at, removed, added);
      widget.SetTellsRanges(!(how & 0x80));
      widget.Edit(static_cast<std::int64_t>(at), static_cast<std::int64_t>(removed), added);
      more = (how & 0x40) && in.More();
    }
  }
  return 0;
}
