// Fuzz target for the lookup on the program's own path: RunLookup over the core's table view
// over a text widget (WidgetView), the widget held in memory with a random wrap width and
// paragraph end; then the user's edit, told with its range or without, and the lookup again.
// Both are checked against a plain scan written here from the rules alone, never from the
// core's code: it works on the widget text's code points (characters code page 950 lacks among
// them), counts positions by the documented rule (two for a character the code page has as a
// double-byte one, one for any other and for each half of a CR LF), and wraps view lines as the
// widget does, by its units. Likewise the view's line queries, each view line's name, the
// selection the widget is left with, and FindText (which finds only with stMatchCase alone).
//
// Input: a header of 8 bytes, the query, then the table.
//   [0] wrap width in the widget's units, % 41 (0: no wrapping)
//   [1] query length (bits 0-2) and kind (bits 3-4): 0 or 3 Big5 bytes, 1 UTF-16LE units
//       (2 bytes each), 2 `length` code points of the view's own text, from the one [2] scales
//   [3] FindText options (bit 0 whole word, bit 1 match case); the table as Big5 bytes, or as
//       UTF-16LE text (bit 2), as a table file in UTF-16 gives the view its text; what the
//       widget makes of a break (bits 3-4: CR, LF, CR LF, CR); the table pasted into the empty
//       widget as it is, breaks as they come, instead of loaded (bit 5)
//   [4] [5] FindText's start and length, scaled to the text
//   [6] where the edit starts, scaled to the widget's text; [7] the units it removes (bits
//       0-3), five times bits 4-6 units of the widget's text, from its start, that it puts in,
//       and, with bit 7, the widget does not tell the edit's range
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/text_model.h"
#include "lookup/text_rules.h"
#include "testing/memory_view.h"
#include "testing/memory_widget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lookup::Position;

// A text as its code points (an unpaired surrogate is one of its own), each with its place in
// positions and its Big5; its lines end at each CR LF.
struct CodePoints {
  void Reset(std::u16string_view text) {
    points.clear();
    at.assign(1, 0);
    big5.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if ((c & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      points.push_back(c);
      const std::string& b = Big5Of(c);
      big5 += b;
      at.push_back(at.back() + static_cast<Position>(b.size()));
    }
  }
  // The code point's Big5: what the code page has for it, else "?".
  static const std::string& Big5Of(char32_t c) {
    static std::map<char32_t, std::string> known;
    auto it = known.find(c);
    if (it == known.end()) {
      std::u16string unit;
      if (c > 0xFFFF) {
        unit += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        unit += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        unit += static_cast<char16_t>(c);
      }
      it = known.emplace(c, lookup::big5::EncodeExact(unit).value_or("?")).first;
    }
    return it->second;
  }
  std::size_t Size() const { return points.size(); }
  // The code point at or after position `pos`.
  std::size_t IndexAt(Position pos) const {
    return static_cast<std::size_t>(std::lower_bound(at.begin(), at.end(), pos) - at.begin());
  }
  // First match of `query` that starts at or after `start` and ends by start + length.
  Position Find(const std::u32string& query, Position start, Position length) const {
    if (query.empty() || length <= 0)
      return -1;
    start = std::max<Position>(start, 0);
    const Position end = length > at.back() - start ? at.back() : start + length;
    for (std::size_t i = IndexAt(start); i + query.size() <= Size(); ++i) {
      if (at[i + query.size()] > end)
        return -1;
      if (std::equal(query.begin(), query.end(), points.begin() + static_cast<std::ptrdiff_t>(i)))
        return at[i];
    }
    return -1;
  }
  std::u16string Text(std::size_t from, std::size_t to) const {
    std::u16string out;
    for (std::size_t i = from; i < to; ++i) {
      const char32_t c = points[i];
      if (c > 0xFFFF) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        out += static_cast<char16_t>(c);
      }
    }
    return out;
  }
  // The reading of the table line holding code point `i`: its code points before the first
  // "=" that starts within the line's first 4096 positions; empty without one.
  std::u16string ReadingAt(std::size_t i) const {
    std::size_t first = i;
    while (first > 0 && !(points[first - 1] == U'\n' && first >= 2 && points[first - 2] == U'\r'))
      --first;
    for (std::size_t k = first; k < Size() && at[k] - at[first] < 4096; ++k) {
      if (points[k] == U'\r' && k + 1 < Size() && points[k + 1] == U'\n')
        break;
      if (points[k] == U'=')
        return Text(first, k);
    }
    return {};
  }

  std::u32string points;
  std::vector<Position> at; // [0, size]: the position where each code point starts
  std::string big5;
};

// The view lines and table lines of a model's text, by the widget's rule: a table line ends at
// each CR LF; a view line starts at each table line and wherever the next code point would pass
// the width in the widget's units (two for a code point beyond U+FFFF, one for any other), a
// code point already on the line. One is kept for the whole run and filled again for each
// input, so that its tables cost no fresh memory each time (the sanitizers' allocator maps and
// fills every large block anew).
struct Reference {
  void Reset(const CodePoints& text, std::int64_t width) {
    big5 = &text.big5;
    lineStart.assign(1, 0);
    viewStart.assign(1, 0);
    lineOf.clear();
    viewOf.clear();
    std::int64_t used = 0;
    for (std::size_t k = 0; k < text.Size(); ++k) {
      if (text.points[k] == U'\r' && k + 1 < text.Size() && text.points[k + 1] == U'\n') {
        ++k;
        lineStart.push_back(text.at[k + 1]);
        viewStart.push_back(text.at[k + 1]);
        used = 0;
        continue;
      }
      const int units = text.points[k] > 0xFFFF ? 2 : 1;
      if (width > 0 && used > 0 && used + units > width) {
        viewStart.push_back(text.at[k]);
        used = 0;
      }
      used += units;
    }
    std::size_t line = 0, view = 0;
    for (Position pos = 0; pos <= Size(); ++pos) {
      while (line + 1 < lineStart.size() && lineStart[line + 1] <= pos)
        ++line;
      while (view + 1 < viewStart.size() && viewStart[view + 1] <= pos)
        ++view;
      lineOf.push_back(static_cast<Position>(line));
      viewOf.push_back(static_cast<Position>(view));
    }
  }

  Position Size() const { return static_cast<Position>(big5->size()); }
  Position LineEnd(std::size_t line) const {
    return line + 1 < lineStart.size() ? lineStart[line + 1] - 2 : Size();
  }
  // Text of view line `v`: up to the next view line of the same table line, or the line's end.
  std::string_view ViewText(std::size_t v) const {
    const std::size_t line = static_cast<std::size_t>(lineOf[viewStart[v]]);
    Position end = LineEnd(line);
    if (v + 1 < viewStart.size() && lineOf[viewStart[v + 1]] == static_cast<Position>(line))
      end = viewStart[v + 1];
    return std::string_view(*big5).substr(static_cast<std::size_t>(viewStart[v]),
                                          static_cast<std::size_t>(end - viewStart[v]));
  }
  static std::string_view NameOf(std::string_view line) {
    line = line.substr(0, 4096);
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
  }

  const std::string* big5 = nullptr;
  std::vector<Position> lineStart, viewStart;
  std::vector<Position> lineOf, viewOf; // per position [0, size]
};

// Every CR LF, lone CR, lone LF, U+2028 and U+2029 as `end`: the text a load gives the
// widget (`end` CR LF), and then what the widget makes of it.
std::u16string WithBreaks(std::u16string_view text, std::u16string_view end) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') {
      out += end;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The widget's text with each paragraph ended by CR LF: each CR LF, lone CR and lone LF ends
// one, whatever the widget takes them for.
std::u16string ParagraphsOf(std::u16string_view widgetText) {
  std::u16string out;
  for (std::size_t i = 0; i < widgetText.size(); ++i) {
    const char16_t c = widgetText[i];
    if (c == u'\r' || c == u'\n') {
      out += u"\r\n";
      if (c == u'\r' && i + 1 < widgetText.size() && widgetText[i + 1] == u'\n')
        ++i;
    } else {
      out += c;
    }
  }
  return out;
}

bool HasUnpaired(const std::u32string& points) {
  return std::any_of(points.begin(), points.end(),
                     [](char32_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

// The lookup's result lines, from the rules: occurrences in text order, each searched from the
// end of the previous one; row of the start's view line, column from that line's start, the
// reading of the table line that holds it, as its code points. A query holding half of a
// surrogate pair finds nothing.
std::vector<std::u16string> ExpectedLookup(const CodePoints& text, const Reference& ref,
                                           const std::u32string& query, Position* last) {
  std::vector<std::u16string> lines;
  *last = -1;
  if (HasUnpaired(query))
    return lines;
  const auto number = [](Position n) {
    std::u16string digits;
    for (const char c : std::to_string(n))
      digits += static_cast<char16_t>(c);
    return digits;
  };
  for (Position from = 0;;) {
    const Position p = text.Find(query, from, text.at.back());
    if (p < 0)
      break;
    const Position view = ref.viewOf[p];
    lines.push_back(u"第 " + number(view + 1) + u" 列 : 第 " + number(p - ref.viewStart[view] + 1) +
                    u" 行，注音為： " + text.ReadingAt(text.IndexAt(p)));
    *last = p;
    from = text.at[text.IndexAt(p) + query.size()];
  }
  return lines;
}

// The selection the widget shows after a lookup whose last occurrence is [start, start +
// length) (nothing found: 0 and 0), as the view reads it back: the widget has no place between
// the CR and the LF of a break, so a start there stands for the break's start, and an end there
// takes in the whole break.
void CheckSelection(lookup::TableView& view, const std::string& big5, Position start,
                    Position length) {
  const auto insideBreak = [&](Position q) {
    return q > 0 && q < static_cast<Position>(big5.size()) &&
           big5[static_cast<std::size_t>(q) - 1] == '\r' &&
           big5[static_cast<std::size_t>(q)] == '\n';
  };
  Position end = start + length;
  if (length > 0 && insideBreak(end))
    ++end;
  if (insideBreak(start))
    --start;
  FUZZ_CHECK(view.SelStart() == start);
  FUZZ_CHECK(view.SelLength() == end - start);
}

// The lookup of `query` over `view` against the reference of its text, then the view's line
// queries: every view line's start and name (through the line buffer), none past the last, and
// the view line of every place where its answer changes (two positions either side of each
// view line's start) and of every seventh position between.
void CheckLookup(lookup::WidgetView& view, const CodePoints& text, const Reference& ref,
                 const std::u16string& query, const CodePoints& queryPoints) {
  Position last = -1;
  const std::vector<std::u16string> expected = ExpectedLookup(text, ref, queryPoints.points, &last);
  lookup::MemoryList list;
  list.items.push_back(u"left from before");
  lookup::RunLookup(view, query, list);
  FUZZ_CHECK(list.items == expected);
  CheckSelection(view, text.big5, last < 0 ? 0 : last, last < 0 ? 0 : queryPoints.at.back());

  FUZZ_CHECK(view.Text() == text.big5);
  for (std::size_t v = 0; v < ref.viewStart.size(); ++v) {
    FUZZ_CHECK(view.ViewLineStart(static_cast<Position>(v)) == ref.viewStart[v]);
    FUZZ_CHECK(lookup::LineName(view, text.big5, static_cast<Position>(v)) ==
               Reference::NameOf(ref.ViewText(v)));
  }
  FUZZ_CHECK(view.ViewLineStart(static_cast<Position>(ref.viewStart.size())) == -1);
  std::size_t next = 0;
  for (Position pos = 0; pos <= ref.Size(); ++pos) {
    while (next < ref.viewStart.size() && ref.viewStart[next] + 2 < pos)
      ++next;
    if (pos % 7 == ref.Size() % 7 ||
        (next < ref.viewStart.size() && ref.viewStart[next] - 2 <= pos))
      FUZZ_CHECK(view.ViewLineFromPosition(pos) == ref.viewOf[static_cast<std::size_t>(pos)]);
  }
}

// The in-memory widget, also given a text as a table file's load gives it.
class LoadingWidget : public lookup::MemoryWidget {
public:
  using MemoryWidget::MemoryWidget;
  void Load(std::u16string_view text) { Replace(lookup::NormalizeLineBreaks(text)); }
};

} // namespace

FUZZ_ASAN_DEFAULTS

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 8;
  if (size < kHeader)
    return 0;
  const std::uint8_t* h = data;
  const std::int64_t width = h[0] % 41;
  const std::size_t queryLength = h[1] & 7;
  const int queryKind = (h[1] >> 3) & 3;
  std::size_t at = kHeader;
  const auto take = [&](std::size_t n) {
    n = std::min(n, size - at);
    std::string bytes(reinterpret_cast<const char*>(data) + at, n);
    at += n;
    return bytes;
  };
  std::string queryBytes = take(queryKind == 1   ? 2 * queryLength
                                : queryKind == 2 ? 0
                                                 : queryLength);
  const std::string table = take(size - at);

  // The table's text: Big5 bytes decoded by the code page, or text.
  std::u16string tableText;
  if (h[3] & 4) {
    for (std::size_t i = 0; i + 1 < table.size(); i += 2)
      tableText += static_cast<char16_t>(static_cast<unsigned char>(table[i]) |
                                         static_cast<unsigned char>(table[i + 1]) << 8);
  } else {
    tableText = lookup::big5::Decode(table);
  }
  // The widget ends its paragraphs as the rich edit control (CR) or a text document (LF) does,
  // or by CR LF, and is given the table as a load gives it (Lines.Text = the Big5, or a table
  // file in UTF-16), or pasted into it as it is.
  const char16_t* const ends[] = {u"\r", u"\n", u"\r\n", u"\r"};
  const std::u16string_view end = ends[(h[3] >> 3) & 3];
  const bool pasted = h[3] & 32;
  LoadingWidget widget{std::u16string(end), width};
  std::u16string widgetText;
  if (pasted) {
    widget.Edit(0, 0, tableText);
    widgetText = tableText;
  } else {
    if (h[3] & 4)
      widget.Load(tableText);
    else
      widget.SetText(table);
    widgetText = WithBreaks(tableText, end);
  }
  FUZZ_CHECK(widget.Widget() == widgetText);
  static CodePoints text, queryPoints;
  static Reference ref;
  // Positions by the rule: the view's Big5 text is the code points' Big5, one after another.
  text.Reset(ParagraphsOf(widgetText));
  ref.Reset(text, width);

  std::u16string query;
  if (queryKind == 1) {
    for (std::size_t i = 0; i + 1 < queryBytes.size(); i += 2)
      query += static_cast<char16_t>(static_cast<unsigned char>(queryBytes[i]) |
                                     static_cast<unsigned char>(queryBytes[i + 1]) << 8);
  } else if (queryKind == 2) {
    const auto from = static_cast<std::size_t>(h[2]) * text.Size() / 256;
    query = text.Text(from, std::min(text.Size(), from + queryLength));
  } else {
    query = lookup::big5::Decode(queryBytes);
  }
  queryPoints.Reset(query);
  CheckLookup(widget, text, ref, query, queryPoints);

  // FindText with its options, over a random range.
  const bool wholeWord = h[3] & 1, matchCase = h[3] & 2;
  const Position start = static_cast<Position>(h[4]) * (ref.Size() + 2) / 256;
  const Position length =
      h[5] == 255 ? INT64_MAX / 2 : static_cast<Position>(h[5]) * (ref.Size() + 2) / 128 - 1;
  const lookup::SearchTypes options =
      (wholeWord ? lookup::stWholeWord : 0u) | (matchCase ? lookup::stMatchCase : 0u);
  FUZZ_CHECK(widget.FindText(lookup::ModelTextOf(query), start, length, options) ==
             (matchCase && !wholeWord ? text.Find(queryPoints.points, start, length) : -1));

  // The user's edit, told with its range or without: some units of the widget's text (half of
  // a surrogate pair or of a CR LF among them) replaced by the units its text starts with; then
  // the lookup again, against a reference of the edited text.
  const auto editAt = static_cast<std::size_t>(h[6]) * (widgetText.size() + 1) / 256;
  const std::size_t removed = std::min<std::size_t>(h[7] & 15, widgetText.size() - editAt);
  const std::u16string added = widgetText.substr(0, ((h[7] >> 4) & 7) * 5u);
  widgetText.replace(editAt, removed, added);
  widget.SetTellsRanges(!(h[7] & 0x80));
  widget.Edit(static_cast<std::int64_t>(editAt), static_cast<std::int64_t>(removed), added);
  FUZZ_CHECK(widget.Widget() == widgetText);
  text.Reset(ParagraphsOf(widgetText));
  ref.Reset(text, width);
  CheckLookup(widget, text, ref, query, queryPoints);
  return 0;
}
