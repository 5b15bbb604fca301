// Fuzz target for the lookup: RunLookup over a MemoryView with a random wrap width, checked
// against a plain scan written here from the rules alone, never from the core's code: it works
// on the text's code points (characters code page 950 lacks among them) and counts positions by
// the documented rule, two for a character the code page has as a double-byte one, one for any
// other and for each half of a CR LF. Likewise the view's line queries, FindText (which finds
// only with stMatchCase alone), and the table lines and text after an edit.
//
// Input: a header of 8 bytes, the query, then the table.
//   [0] wrap width, % 41 (0: no wrapping)
//   [1] query length (bits 0-2) and kind (bits 3-4): 0 or 3 Big5 bytes, 1 UTF-16LE units
//       (2 bytes each), 2 `length` code points of the view's own text, from the one [2] scales
//   [3] FindText options (bit 0 whole word, bit 1 match case); the table as Big5 bytes, or as
//       UTF-16LE text (bit 2), as a table file in UTF-16 gives the view its text
//   [4] [5] FindText's start and length, scaled to the text
//   [6] the first table line of the edit, scaled; [7] its line count - 1 (bits 0-3) and the
//       number of leading table lines it puts in their place (bits 4-7; 0: one empty line)
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/text_model.h"
#include "testing/memory_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lookup::Position;

bool IsLead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

// What a view with the fixed wrap rule must answer for a canonical Big5 text with CR LF breaks.
// One is kept for the whole run and filled again for each input, so that its tables cost no
// fresh memory each time (the sanitizers' allocator maps and fills every large block anew).
struct Reference {
  void Reset(const std::string& t, Position width) {
    text = t;
    lineStart.clear();
    viewStart.clear();
    lineOf.clear();
    viewOf.clear();
    const Position n = Size();
    boundary.assign(static_cast<std::size_t>(n) + 1, 0);
    for (Position i = 0; i < n; i += IsLead(text[i]) && i + 1 < n ? 2 : 1)
      boundary[i] = 1;
    boundary[n] = 1;

    // Table lines end at each CR LF; view lines start at each table line and wherever the
    // next character would pass the width, a character already on the line.
    lineStart.push_back(0);
    for (Position i = 0; i + 1 < n; ++i)
      if (text[i] == '\r' && text[i + 1] == '\n')
        lineStart.push_back(i + 2);
    for (std::size_t line = 0; line < lineStart.size(); ++line) {
      const Position end = LineEnd(line);
      viewStart.push_back(lineStart[line]);
      Position used = 0;
      for (Position i = lineStart[line]; i < end;) {
        Position next = i + 1;
        while (!boundary[next])
          ++next;
        if (width > 0 && used > 0 && used + (next - i) > width) {
          viewStart.push_back(i);
          used = 0;
        }
        used += next - i;
        i = next;
      }
    }
    std::size_t line = 0, view = 0;
    for (Position pos = 0; pos <= n; ++pos) {
      while (line + 1 < lineStart.size() && lineStart[line + 1] <= pos)
        ++line;
      while (view + 1 < viewStart.size() && viewStart[view + 1] <= pos)
        ++view;
      lineOf.push_back(static_cast<Position>(line));
      viewOf.push_back(static_cast<Position>(view));
    }
  }

  Position Size() const { return static_cast<Position>(text.size()); }
  Position LineEnd(std::size_t line) const {
    return line + 1 < lineStart.size() ? lineStart[line + 1] - 2 : Size();
  }
  // Text of view line `v`: up to the next view line of the same table line, or the line's end.
  std::string_view ViewText(std::size_t v) const {
    const std::size_t line = static_cast<std::size_t>(lineOf[viewStart[v]]);
    Position end = LineEnd(line);
    if (v + 1 < viewStart.size() && lineOf[viewStart[v + 1]] == static_cast<Position>(line))
      end = viewStart[v + 1];
    return std::string_view(text).substr(static_cast<std::size_t>(viewStart[v]),
                                         static_cast<std::size_t>(end - viewStart[v]));
  }
  static std::string_view NameOf(std::string_view line) {
    line = line.substr(0, 4096);
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
  }

  // An exact match, on character boundaries.
  bool MatchAt(const std::string& query, Position p) const {
    const auto m = static_cast<Position>(query.size());
    return p + m <= Size() && boundary[p] && boundary[p + m] &&
           text.compare(static_cast<std::size_t>(p), query.size(), query) == 0;
  }
  Position Find(const std::string& query, Position start, Position length) const {
    if (query.empty() || length <= 0)
      return -1;
    start = std::max<Position>(start, 0);
    const Position end = length > Size() - start ? Size() : start + length;
    for (Position p = start; p + static_cast<Position>(query.size()) <= end; ++p)
      if (MatchAt(query, p))
        return p;
    return -1;
  }

  std::string text;
  std::vector<char> boundary; // [0, size]: between two characters
  std::vector<Position> lineStart, viewStart;
  std::vector<Position> lineOf, viewOf; // per position [0, size]
};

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

// Every CR LF, lone CR, lone LF, U+2028 and U+2029 as CR LF: the view's text.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') {
      out += u"\r\n";
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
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

// Positions and table lines of `model` against the reference of the same text: the line
// query at every place where its answer changes (two positions either side of each table
// line's start) and at every seventh position between.
void CheckLines(lookup::TextModel& model, const Reference& ref) {
  FUZZ_CHECK(model.Text() == ref.text);
  FUZZ_CHECK(model.TableLineCount() == static_cast<Position>(ref.lineStart.size()));
  std::size_t line = 0;
  for (Position pos = 0; pos <= ref.Size(); ++pos) {
    FUZZ_CHECK(model.IsCharBoundary(pos) == (ref.boundary[pos] != 0));
    while (line < ref.lineStart.size() && ref.lineStart[line] + 2 < pos)
      ++line;
    if (pos % 7 == ref.Size() % 7 ||
        (line < ref.lineStart.size() && ref.lineStart[line] - 2 <= pos))
      FUZZ_CHECK(model.TableLineFromPosition(pos) == ref.lineOf[pos]);
  }
  for (std::size_t i = 0; i < ref.lineStart.size(); ++i)
    FUZZ_CHECK(model.TableLineStart(static_cast<Position>(i)) == ref.lineStart[i]);
}

} // namespace

FUZZ_ASAN_DEFAULTS

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 8;
  if (size < kHeader)
    return 0;
  const std::uint8_t* h = data;
  const Position width = h[0] % 41;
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

  // The table's text as the view is given it: Big5 bytes decoded by the code page, or text.
  std::u16string tableText;
  if (h[3] & 4) {
    for (std::size_t i = 0; i + 1 < table.size(); i += 2)
      tableText += static_cast<char16_t>(static_cast<unsigned char>(table[i]) |
                                         static_cast<unsigned char>(table[i + 1]) << 8);
  } else {
    tableText = lookup::big5::Decode(table);
  }
  lookup::MemoryView view(width);
  if (h[3] & 4)
    view.SetText(std::u16string_view(tableText));
  else
    view.SetText(table);
  static CodePoints text, editedText;
  static Reference ref, editedRef;
  text.Reset(WithCrLf(tableText));
  // Positions by the rule: the view's Big5 text is the code points' Big5, one after another.
  FUZZ_CHECK(view.Text() == text.big5);
  ref.Reset(text.big5, width);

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

  // The lookup against the reference.
  CodePoints queryPoints;
  queryPoints.Reset(query);
  Position last = -1;
  const std::vector<std::u16string> expected = ExpectedLookup(text, ref, queryPoints.points, &last);
  lookup::MemoryList list;
  list.items.push_back(u"left from before");
  lookup::RunLookup(view, query, list);
  FUZZ_CHECK(list.items == expected);
  FUZZ_CHECK(view.SelStart() == (last < 0 ? 0 : last));
  FUZZ_CHECK(view.SelLength() == (last < 0 ? 0 : queryPoints.at.back()));

  // The view's line queries, and each view line's name through the line buffer.
  FUZZ_CHECK(view.ViewLineFromPosition(view.SelStart()) == ref.viewOf[view.SelStart()]);
  for (std::size_t v = 0; v < ref.viewStart.size(); ++v) {
    FUZZ_CHECK(view.ViewLineStart(static_cast<Position>(v)) == ref.viewStart[v]);
    FUZZ_CHECK(lookup::LineName(view, ref.text, static_cast<Position>(v)) ==
               Reference::NameOf(ref.ViewText(v)));
  }

  // FindText with its options, over a random range.
  const bool wholeWord = h[3] & 1, matchCase = h[3] & 2;
  const Position start = static_cast<Position>(h[4]) * (ref.Size() + 2) / 256;
  const Position length =
      h[5] == 255 ? INT64_MAX / 2 : static_cast<Position>(h[5]) * (ref.Size() + 2) / 128 - 1;
  const lookup::SearchTypes options =
      (wholeWord ? lookup::stWholeWord : 0u) | (matchCase ? lookup::stMatchCase : 0u);
  FUZZ_CHECK(view.FindText(lookup::ModelTextOf(query), start, length, options) ==
             (matchCase && !wholeWord ? text.Find(queryPoints.points, start, length) : -1));

  // An edit of some table lines, after a question about them, against a fresh reference: the
  // lines and the text read back, each character as it is.
  lookup::TextModel model;
  model.Assign(lookup::ModelTextOf(WithCrLf(tableText)));
  model.TableLineFromPosition(static_cast<Position>(h[4]) * ref.Size() / 256);
  const auto lineCount = ref.lineStart.size();
  const std::size_t first = static_cast<std::size_t>(h[6]) * lineCount / 256;
  const std::size_t count = std::min<std::size_t>((h[7] & 15) + 1, lineCount - first);
  const std::size_t copied = std::min<std::size_t>(h[7] >> 4, lineCount);
  const auto lineText = [&](std::size_t line) {
    const std::size_t from = text.IndexAt(ref.lineStart[line]);
    return text.Text(from, text.IndexAt(ref.LineEnd(line)));
  };
  std::u16string replacement;
  for (std::size_t line = 0; line < copied; ++line)
    replacement += (line ? u"\r\n" : u"") + lineText(line);
  std::u16string edited;
  for (std::size_t line = 0; line < lineCount; ++line) {
    if (line >= first && line < first + count && line != first)
      continue;
    if (line)
      edited += u"\r\n";
    edited += line == first ? replacement : lineText(line);
  }
  model.ReplaceLines(static_cast<Position>(first), static_cast<Position>(count),
                     lookup::ModelTextOf(replacement));
  editedText.Reset(edited);
  editedRef.Reset(editedText.big5, width);
  CheckLines(model, editedRef);
  FUZZ_CHECK(model.TextOf(0, model.Length()) == edited);
  return 0;
}
