// Fuzz target for the lookup: RunLookup over a MemoryView with a random wrap width, checked
// against a plain scan written here from the rules alone, never from the core's code; likewise
// the view's line queries, FindText (which finds only with stMatchCase alone), and the line
// index after an edit.
//
// Input: a header of 8 bytes, the query, then the table.
//   [0] wrap width, % 41 (0: no wrapping)
//   [1] query length (bits 0-2) and kind (bits 3-4): 0 or 3 Big5 bytes, 1 UTF-16LE units
//       (2 bytes each), 2 `length` bytes of the view's own text, from the offset [2] scales
//   [3] FindText options (bit 0 whole word, bit 1 match case)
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

const std::string& Fixed(int part) {
  static const std::string parts[] = {lookup::big5::Encode(u"第 "),
                                      lookup::big5::Encode(u" 列 : 第 "),
                                      lookup::big5::Encode(u" 行，注音為： ")};
  return parts[part];
}

// The lookup's result lines, from the rules: occurrences in text order, each searched from the
// end of the previous one; row of the start's view line, column from that line's start, the
// name of the table line that holds it.
std::vector<std::string> ExpectedLookup(const Reference& ref, const std::string& needle,
                                        Position* last) {
  std::vector<std::string> lines;
  *last = -1;
  for (Position from = 0;;) {
    const Position p = ref.Find(needle, from, ref.Size());
    if (p < 0)
      break;
    const Position view = ref.viewOf[p];
    const auto line = static_cast<std::size_t>(ref.lineOf[p]);
    const std::string_view tableLine = std::string_view(ref.text).substr(
        static_cast<std::size_t>(ref.lineStart[line]),
        static_cast<std::size_t>(ref.LineEnd(line) - ref.lineStart[line]));
    lines.push_back(Fixed(0) + std::to_string(view + 1) + Fixed(1) +
                    std::to_string(p - ref.viewStart[view] + 1) + Fixed(2) +
                    std::string(Reference::NameOf(tableLine)));
    *last = p;
    from = p + static_cast<Position>(needle.size());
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

  lookup::MemoryView view(width);
  view.SetText(table);
  static Reference ref, editedRef;
  ref.Reset(view.Text(), width);
  // The view's text is canonical with CR LF breaks: the reference's rules hold for it.
  for (Position i = 0; i < ref.Size(); ++i) {
    FUZZ_CHECK(ref.text[i] != '\r' || (i + 1 < ref.Size() && ref.text[i + 1] == '\n'));
    FUZZ_CHECK(ref.text[i] != '\n' || (i > 0 && ref.text[i - 1] == '\r'));
  }

  std::u16string query;
  if (queryKind == 1) {
    for (std::size_t i = 0; i + 1 < queryBytes.size(); i += 2)
      query += static_cast<char16_t>(static_cast<unsigned char>(queryBytes[i]) |
                                     static_cast<unsigned char>(queryBytes[i + 1]) << 8);
  } else if (queryKind == 2) {
    const auto from = static_cast<std::size_t>(h[2]) * ref.text.size() / 256;
    query = lookup::big5::Decode(ref.text.substr(from, queryLength));
  } else {
    query = lookup::big5::Decode(queryBytes);
  }

  // The lookup against the reference.
  const auto needle = lookup::big5::EncodeExact(query);
  Position last = -1;
  const std::vector<std::string> expected =
      needle ? ExpectedLookup(ref, *needle, &last) : std::vector<std::string>();
  lookup::MemoryList list;
  list.items.push_back("left from before");
  lookup::RunLookup(view, query, list);
  FUZZ_CHECK(list.items == expected);
  FUZZ_CHECK(view.SelStart() == (last < 0 ? 0 : last));
  FUZZ_CHECK(view.SelLength() == (last < 0 ? 0 : static_cast<Position>(needle->size())));

  // The view's line queries, and each view line's name through the line buffer.
  FUZZ_CHECK(view.ViewLineFromPosition(view.SelStart()) == ref.viewOf[view.SelStart()]);
  for (std::size_t v = 0; v < ref.viewStart.size(); ++v) {
    FUZZ_CHECK(view.ViewLineStart(static_cast<Position>(v)) == ref.viewStart[v]);
    FUZZ_CHECK(lookup::LineName(view, ref.text, static_cast<Position>(v)) ==
               Reference::NameOf(ref.ViewText(v)));
  }

  // FindText with its options, over a random range.
  const bool wholeWord = h[3] & 1, matchCase = h[3] & 2;
  const std::string findQuery = needle.value_or(std::string());
  const Position start = static_cast<Position>(h[4]) * (ref.Size() + 2) / 256;
  const Position length =
      h[5] == 255 ? INT64_MAX / 2 : static_cast<Position>(h[5]) * (ref.Size() + 2) / 128 - 1;
  const lookup::SearchTypes options =
      (wholeWord ? lookup::stWholeWord : 0u) | (matchCase ? lookup::stMatchCase : 0u);
  FUZZ_CHECK(view.FindText(findQuery, start, length, options) ==
             (matchCase && !wholeWord ? ref.Find(findQuery, start, length) : -1));

  // An edit of some table lines, after a question about them, against a fresh reference.
  lookup::TextModel model;
  model.Assign(ref.text);
  model.TableLineFromPosition(static_cast<Position>(h[4]) * ref.Size() / 256);
  const auto lineCount = ref.lineStart.size();
  const std::size_t first = static_cast<std::size_t>(h[6]) * lineCount / 256;
  const std::size_t count = std::min<std::size_t>((h[7] & 15) + 1, lineCount - first);
  const std::size_t copied = std::min<std::size_t>(h[7] >> 4, lineCount);
  const auto lineText = [&](std::size_t line) {
    return ref.text.substr(static_cast<std::size_t>(ref.lineStart[line]),
                           static_cast<std::size_t>(ref.LineEnd(line) - ref.lineStart[line]));
  };
  std::string replacement;
  for (std::size_t line = 0; line < copied; ++line)
    replacement += (line ? "\r\n" : "") + lineText(line);
  std::string edited;
  for (std::size_t line = 0; line < lineCount; ++line) {
    if (line >= first && line < first + count && line != first)
      continue;
    if (line)
      edited += "\r\n";
    edited += line == first ? replacement : lineText(line);
  }
  model.ReplaceLines(static_cast<Position>(first), static_cast<Position>(count), replacement);
  editedRef.Reset(edited, width);
  CheckLines(model, editedRef);
  return 0;
}
