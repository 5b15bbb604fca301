// The text model: the table line index and the boundary-safe search.
#include "lookup/text_model.h"

#include "lookup/big5.h"
#include "lookup/sorted_search.h"

#include <algorithm>
#include <cstring>

namespace lookup {
namespace {

// The first occurrence of `needle` in [from, from + n), or nullptr: the C library's memmem
// where it has one (glibc's is fast on long texts), else the standard library's search.
const char* FindBytes(const char* from, std::size_t n, std::string_view needle) noexcept {
#ifdef ZL_HAVE_MEMMEM
  return static_cast<const char*>(memmem(from, n, needle.data(), needle.size()));
#else
  const std::size_t at = std::string_view(from, n).find(needle);
  return at == std::string_view::npos ? nullptr : from + at;
#endif
}

// True when `query` splits into whole characters by the lead-byte rule, i.e. it can begin and
// end on character boundaries of canonical text.
bool IsWholeCharacters(std::string_view query) noexcept {
  std::size_t i = 0;
  while (i < query.size())
    i += big5::IsLeadByte(static_cast<unsigned char>(query[i])) ? 2 : 1;
  return i == query.size();
}

bool IsHighSurrogate(char16_t c) noexcept { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char16_t c) noexcept { return (c & 0xFC00) == 0xDC00; }

// The "?" of a query, each with the code point it stands for ('?' for a question mark).
std::vector<StandIn> QuestionMarks(const ModelText& query) {
  std::vector<StandIn> marks;
  auto standIn = query.standIns.begin();
  for (std::size_t i = 0; i < query.big5.size(); ++i) {
    if (query.big5[i] != '?')
      continue;
    const auto at = static_cast<Position>(i);
    while (standIn != query.standIns.end() && standIn->at < at)
      ++standIn;
    const bool stands = standIn != query.standIns.end() && standIn->at == at;
    marks.push_back({at, stands ? standIn->codePoint : U'?'});
  }
  return marks;
}

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c > 0xFFFF) {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

} // namespace

ModelText ModelTextOf(std::u16string_view text) {
  ModelText model{big5::Encode(text), {}};
  // One Big5 character per code point: a "?" where the code point is none is a stand-in.
  const std::string& b = model.big5;
  std::size_t at = 0;
  for (std::size_t i = 0; i < text.size() && at < b.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (b[at] == '?' && c != U'?')
      model.standIns.push_back({static_cast<Position>(at), c});
    at += big5::CharLength(b, at);
  }
  return model;
}

bool HasUnpairedSurrogate(std::u16string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      ++i;
    else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
      return true;
  }
  return false;
}

TextModel::TextModel() { RebuildLineStarts(); }

void TextModel::Assign(ModelText text) {
  text_ = std::move(text.big5);
  standIns_ = std::move(text.standIns);
  RebuildLineStarts();
}

std::u16string TextModel::TextOf(Position from, Position to) const {
  from = std::clamp<Position>(from, 0, Length());
  to = std::clamp<Position>(to, from, Length());
  std::u16string out;
  const auto decode = [&](Position a, Position b) {
    if (b > a)
      out += big5::Decode(std::string_view(text_).substr(static_cast<std::size_t>(a),
                                                         static_cast<std::size_t>(b - a)));
  };
  auto s = std::lower_bound(standIns_.begin(), standIns_.end(), from,
                            [](const StandIn& x, Position p) { return x.at < p; });
  for (; s != standIns_.end() && s->at < to; ++s) {
    decode(from, s->at);
    AppendCodePoint(out, s->codePoint);
    from = s->at + 1;
  }
  decode(from, to);
  return out;
}

char32_t TextModel::QuestionMarkAt(Position pos) const noexcept {
  // A scan asks in text order: the first stand-in at `pos` or after, from the last answer.
  standInHint_ =
      PartitionPointFrom(standIns_, standInHint_, [pos](const StandIn& x) { return x.at < pos; });
  const auto s = standIns_.begin() + static_cast<std::ptrdiff_t>(standInHint_);
  return s != standIns_.end() && s->at == pos ? s->codePoint : U'?';
}

void TextModel::RebuildLineStarts() {
  lineStarts_.assign(1, 0);
  const char* base = text_.data();
  const char* end = base + text_.size();
  for (const char* p = base; p < end;) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!lf)
      break;
    p = static_cast<const char*>(lf) + 1;
    lineStarts_.push_back(p - base);
  }
  boundaryHint_ = 0;
}

void TextModel::ReplaceLines(Position first, Position count, const ModelText& replacement) {
  first = std::clamp<Position>(first, 0, TableLineCount() - 1);
  count = std::clamp<Position>(count, 1, TableLineCount() - first);
  const std::string_view lines = replacement.big5;
  const Position from = TableLineStart(first);
  const Position to = TableLineEnd(first + count - 1);
  const Position delta = static_cast<Position>(lines.size()) - (to - from);

  text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), lines);

  // The stand-ins of the replaced lines give way to the new ones; those after move by delta.
  const auto before = [](const StandIn& x, Position p) { return x.at < p; };
  const auto gone = std::lower_bound(standIns_.begin(), standIns_.end(), from, before);
  const auto kept = std::lower_bound(gone, standIns_.end(), to, before);
  for (auto it = kept; it != standIns_.end(); ++it)
    it->at += delta;
  const auto place = standIns_.erase(gone, kept);
  const auto added =
      standIns_.insert(place, replacement.standIns.begin(), replacement.standIns.end());
  for (auto it = added; it != added + static_cast<std::ptrdiff_t>(replacement.standIns.size());
       ++it)
    it->at += from;

  // New starts of the replaced lines, then the following lines' starts shifted by delta.
  std::vector<Position> inserted;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == '\n')
      inserted.push_back(from + static_cast<Position>(i) + 1);
  auto firstGone = lineStarts_.begin() + first + 1;
  auto lastGone = lineStarts_.begin() + first + count;
  for (auto it = lastGone; it != lineStarts_.end(); ++it)
    *it += delta;
  auto at = lineStarts_.erase(firstGone, lastGone);
  lineStarts_.insert(at, inserted.begin(), inserted.end());

  boundaryHint_ = 0;
}

Position TextModel::TableLineFromPosition(Position pos) const noexcept {
  const std::size_t after =
      PartitionPointFrom(lineStarts_, lineHint_, [pos](Position start) { return start <= pos; });
  lineHint_ = after == 0 ? 0 : after - 1;
  return static_cast<Position>(lineHint_);
}

Position TextModel::TableLineStart(Position line) const noexcept {
  line = std::clamp<Position>(line, 0, TableLineCount() - 1);
  return lineStarts_[static_cast<std::size_t>(line)];
}

Position TextModel::TableLineEnd(Position line) const noexcept {
  line = std::clamp<Position>(line, 0, TableLineCount() - 1);
  if (line + 1 == TableLineCount())
    return Length();
  Position end = lineStarts_[static_cast<std::size_t>(line) + 1] - 1; // at the LF
  if (end > lineStarts_[static_cast<std::size_t>(line)] && text_[end - 1] == '\r')
    --end;
  return end;
}

std::string_view TextModel::TableLineText(Position line) const noexcept {
  const Position start = TableLineStart(line);
  return std::string_view(text_).substr(static_cast<std::size_t>(start),
                                        static_cast<std::size_t>(TableLineEnd(line) - start));
}

bool TextModel::IsCharBoundary(Position pos) const noexcept {
  if (pos <= 0 || pos >= Length())
    return pos == 0 || pos == Length();
  // Every byte outside 0x81..0xFE ends a character, and so does the known boundary; from the
  // nearest of them, the lead-range bytes up to pos pair up.
  const Position floor = boundaryHint_ <= pos ? boundaryHint_ : 0;
  Position q = pos;
  while (q > floor && big5::IsLeadByte(static_cast<unsigned char>(text_[q - 1])))
    --q;
  const bool boundary = (pos - q) % 2 == 0;
  boundaryHint_ = boundary ? pos : pos - 1;
  return boundary;
}

Position TextModel::Find(const ModelText& text, Position start, Position length) const {
  const std::string_view query = text.big5;
  start = std::max<Position>(start, 0);
  if (query.empty() || start >= Length() || length <= 0)
    return -1;
  const Position end = std::min(Length(), length > Length() - start ? Length() : start + length);
  const auto m = static_cast<Position>(query.size());
  if (end - start < m || !IsWholeCharacters(query))
    return -1;
  // A stand-in of the query matches only one of the text for the same code point; a question
  // mark, only a question mark. Neither needs a check where the text has no stand-in.
  if (!text.standIns.empty() && standIns_.empty())
    return -1;
  const std::vector<StandIn> marks =
      standIns_.empty() ? std::vector<StandIn>() : QuestionMarks(text);
  // The byte search finds candidates; only those on a character boundary count (the query is
  // whole characters, so its end is one too).
  const char* base = text_.data();
  for (Position from = start; end - from >= m;) {
    const char* hit = FindBytes(base + from, static_cast<std::size_t>(end - from), query);
    if (!hit)
      return -1;
    const Position pos = hit - base;
    if (IsCharBoundary(pos) && std::all_of(marks.begin(), marks.end(), [&](const StandIn& mark) {
          return QuestionMarkAt(pos + mark.at) == mark.codePoint;
        }))
      return pos;
    from = pos + 1;
  }
  return -1;
}

} // namespace lookup
