// The table checker's rules and messages, and its two passes over a table: the first tells the
// encoding, the line end most lines have and whether the table is UTF-8 but for a few
// sequences; the second reads line by line, decoding each as the program's load does, and
// reports each line's findings when it is done.
#include "checker/table_check.h"

#include "checker/lookalikes.h"
#include "checker/syllables.h"
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_encoding.h"
#include "lookup/table_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#ifndef ZL_VERSION
#error "ZL_VERSION is the program's version"
#endif

namespace checker {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

std::u16string Utf16(std::u32string_view text) {
  std::u16string out;
  for (const char32_t c : text)
    AppendUtf16(out, c);
  return out;
}

std::u16string Utf16(char32_t c) { return Utf16(std::u32string_view(&c, 1)); }

// One character of UTF-8 from bytes[i], by the step the load takes.
using lookup::Utf8Step;
Utf8Step StepUtf8(const unsigned char* bytes, std::size_t size, std::size_t i) noexcept {
  return lookup::StepUtf8({reinterpret_cast<const char*>(bytes), size}, i);
}

// Code page 950 as the load decodes it, one byte or pair at a time: built once from the
// converter, so that it reads what the load reads (big5.h: a lead takes the next byte as its
// trail when the converter does; a line break byte is never a trail).
class Big5Table {
public:
  Big5Table() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
      if (b == '\n')
        continue; // the separator
      bytes += static_cast<char>(b);
      bytes += '\n';
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0; trail < 256; ++trail) {
        if (trail == '\n' || trail == '\r')
          continue;
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(trail);
        bytes += '\n';
      }
    }
    const std::u16string text = lookup::big5::Decode(bytes);
    std::size_t at = 0;
    const auto piece = [&] {
      const std::size_t end = text.find(u'\n', at);
      const std::u16string_view p(text.data() + at, end - at);
      at = end + 1;
      return p;
    };
    for (int b = 0; b < 256; ++b) {
      if (b == '\n')
        continue;
      const std::u16string_view p = piece();
      single_[b] = p.size() == 1 ? p[0] : u'\uFFFD';
    }
    single_['\n'] = u'\n';
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0; trail < 256; ++trail) {
        std::uint16_t& entry = pair_[(lead - 0x81) * 256 + trail];
        entry = 0; // the lead alone
        if (trail == '\n' || trail == '\r')
          continue;
        const std::u16string_view p = piece();
        if (p.size() == 1)
          entry = p[0] == 0 ? 0xFFFD : p[0];
      }
    }
  }
  char32_t Single(unsigned char b) const noexcept { return single_[b]; }
  // The pair's character, or 0 when the converter reads the lead alone.
  char32_t Pair(unsigned char lead, unsigned char trail) const noexcept {
    return pair_[(lead - 0x81) * 256 + trail];
  }

private:
  std::array<char16_t, 256> single_{};
  std::array<std::uint16_t, 126 * 256> pair_{};
};

const Big5Table& Big5() {
  static const Big5Table table;
  return table;
}

enum class Encoding { Big5, Utf8, Utf16Le, Utf16Be };

// A line's characters, decoded one at a time as the load decodes the file; NUL becomes U+FFFD.
class Decoder {
public:
  Decoder(Encoding encoding, const unsigned char* begin, const unsigned char* end)
      : encoding_(encoding), p_(begin), end_(end) {}
  bool Done() const noexcept { return p_ >= end_; }
  const unsigned char* Position() const noexcept { return p_; }
  char32_t Next() noexcept {
    if (encoding_ == Encoding::Big5) { // the common case inline: ASCII, then a pair
      const unsigned char b = *p_;
      if (b - 1u < 0x7Fu) {
        ++p_;
        return b;
      }
      if (lookup::big5::IsLeadByte(b) && p_ + 1 < end_) {
        if (const char32_t c = big5_.Pair(b, p_[1])) {
          p_ += 2;
          return c;
        }
      }
    }
    const char32_t c = Decode();
    return c == 0 ? kReplacement : c;
  }

private:
  char32_t Decode() noexcept {
    switch (encoding_) {
    case Encoding::Big5: {
      const unsigned char b = *p_++;
      if (b < 0x80)
        return b;
      if (lookup::big5::IsLeadByte(b) && p_ < end_) {
        if (const char32_t c = big5_.Pair(b, *p_)) {
          ++p_;
          return c;
        }
      }
      return big5_.Single(b);
    }
    case Encoding::Utf8: {
      if (*p_ < 0x80)
        return *p_++;
      const Utf8Step step = StepUtf8(p_, static_cast<std::size_t>(end_ - p_), 0);
      p_ += step.next;
      return step.ok ? step.cp : kReplacement;
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      if (end_ - p_ < 2) {
        p_ = end_;
        return kReplacement; // an odd last byte
      }
      const char16_t u = Unit(p_);
      p_ += 2;
      if (u < 0xD800 || u > 0xDFFF)
        return u;
      if (u <= 0xDBFF && end_ - p_ >= 2) {
        const char16_t low = Unit(p_);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          p_ += 2;
          return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
        }
      }
      return kReplacement;
    }
    }
    return kReplacement;
  }
  char16_t Unit(const unsigned char* p) const noexcept {
    return encoding_ == Encoding::Utf16Le ? static_cast<char16_t>(p[0] | p[1] << 8)
                                          : static_cast<char16_t>(p[0] << 8 | p[1]);
  }

  Encoding encoding_;
  const unsigned char* p_;
  const unsigned char* end_;
  const Big5Table& big5_ = Big5();
};

enum class Break { CrLf, Lf, Cr, LineSeparator, ParagraphSeparator, None };
const char16_t* BreakName(Break b) {
  switch (b) {
  case Break::CrLf:
    return u"CR LF";
  case Break::Lf:
    return u"LF";
  case Break::Cr:
    return u"CR";
  case Break::LineSeparator:
    return u"U+2028";
  case Break::ParagraphSeparator:
    return u"U+2029";
  case Break::None:
    break;
  }
  return u"";
}

// Where the line that starts at `p` ends: its break and the break's length, or nothing when
// the bytes end before any break and more may follow.
struct LineEnd {
  const unsigned char* end; // the break's first byte
  std::size_t length;       // of the break, in bytes
  Break kind;
};
// `from`, at or after `p`, is where to look from: the bytes before it hold no break.
std::optional<LineEnd> FindLineEnd(Encoding encoding, const unsigned char* p,
                                   const unsigned char* end, bool last, const unsigned char* from) {
  if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
    const bool le = encoding == Encoding::Utf16Le;
    for (const unsigned char* q = p + ((from - p) & ~std::ptrdiff_t{1}); end - q >= 2; q += 2) {
      const char16_t u =
          le ? static_cast<char16_t>(q[0] | q[1] << 8) : static_cast<char16_t>(q[0] << 8 | q[1]);
      if (u == u'\n')
        return LineEnd{q, 2, Break::Lf};
      if (u == u'\u2028' || u == u'\u2029')
        return LineEnd{q, 2, u == u'\u2028' ? Break::LineSeparator : Break::ParagraphSeparator};
      if (u == u'\r') {
        if (end - q < 4 && !last)
          return std::nullopt;
        const bool lf =
            end - q >= 4 && (le ? q[2] == '\n' && q[3] == 0 : q[2] == 0 && q[3] == '\n');
        return lf ? LineEnd{q, 4, Break::CrLf} : LineEnd{q, 2, Break::Cr};
      }
    }
  } else {
    const bool utf8 = encoding == Encoding::Utf8;
    for (const unsigned char* q = from; q < end; ++q) {
      // The first LF, CR or (in UTF-8) lead of a line separator.
      const auto size = static_cast<std::size_t>(end - q);
      const void* lf = std::memchr(q, '\n', size);
      const auto* stop = lf ? static_cast<const unsigned char*>(lf) : end;
      if (const void* cr = std::memchr(q, '\r', static_cast<std::size_t>(stop - q)))
        stop = static_cast<const unsigned char*>(cr);
      if (utf8) {
        if (const void* e2 = std::memchr(q, 0xE2, static_cast<std::size_t>(stop - q)))
          stop = static_cast<const unsigned char*>(e2);
      }
      q = stop;
      if (q == end)
        break;
      const unsigned char b = *q;
      if (b == '\n')
        return LineEnd{q, 1, Break::Lf};
      if (b == '\r') {
        if (q + 1 == end && !last)
          return std::nullopt;
        return q + 1 < end && q[1] == '\n' ? LineEnd{q, 2, Break::CrLf} : LineEnd{q, 1, Break::Cr};
      }
      if (utf8 && b == 0xE2) {
        if (end - q < 3 && !last)
          return std::nullopt;
        if (end - q >= 3 && q[1] == 0x80 && (q[2] == 0xA8 || q[2] == 0xA9))
          return LineEnd{q, 3, q[2] == 0xA8 ? Break::LineSeparator : Break::ParagraphSeparator};
      }
    }
  }
  if (!last)
    return std::nullopt;
  return LineEnd{end, 0, Break::None};
}

bool IsControl(char32_t c) noexcept { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// "=", or its full-width or small form (the look-alikes of "=" in lookalikes.cpp).
bool IsSeparator(char32_t c) noexcept { return c == U'=' || c == U'\uFF1D' || c == U'\uFE66'; }

// What the first pass learns of a plain-text table.
struct Survey {
  Encoding encoding = Encoding::Big5;
  std::size_t skip = 0;                 // the byte-order mark
  std::array<std::int64_t, 5> breaks{}; // lines ending in each kind of break
  bool anyText = false;                 // a line holds anything
  std::int64_t validSequences = 0;      // multi-byte UTF-8
  std::int64_t brokenSequences = 0;     // read as UTF-8
  std::int64_t firstBrokenLine = 0;     // where the first broken one stands, as lines count
  std::int64_t firstBrokenColumn = 0;   // in the table read as Big5, columns as UTF-8 does
  unsigned char firstBrokenByte = 0;
  std::int64_t longestLine = 0; // in bytes, without its break
  std::size_t size = 0;         // of the whole table
};

class Buffer {
public:
  // Reads more of `source` after what is kept from `keep` on; false at the end.
  bool Fill(Source& source, std::size_t keep) {
    data_.erase(0, keep);
    // Pieces from 4 KiB up, so that a small table costs little.
    if (chunkSize_ < kChunk) {
      chunkSize_ = chunkSize_ ? chunkSize_ * 4 : 4096;
      chunk_.reset(new char[chunkSize_]);
    }
    const std::size_t n = source.Read(chunk_.get(), chunkSize_);
    data_.append(chunk_.get(), n);
    total_ += n;
    return n > 0;
  }
  // Room for a line of `line` bytes and a piece more, in a table of `total` bytes.
  void Reserve(std::size_t line, std::size_t total) {
    data_.reserve(std::min(line + 2 * kChunk, total) + 8);
  }
  std::size_t Total() const noexcept { return total_; }
  const unsigned char* begin() const noexcept {
    return reinterpret_cast<const unsigned char*>(data_.data());
  }
  const unsigned char* end() const noexcept { return begin() + data_.size(); }
  std::size_t size() const noexcept { return data_.size(); }

private:
  static constexpr std::size_t kChunk = 1 << 18;
  std::string data_;
  std::unique_ptr<char[]> chunk_;
  std::size_t chunkSize_ = 0;
  std::size_t total_ = 0;
};

// The first pass: the encoding by DetectEncoding's rule, and what the second pass needs to know
// before its first line.
Survey SurveyTable(Source& source) {
  Survey s;
  Buffer buffer;
  bool more = buffer.Fill(source, 0);
  while (more && buffer.size() < 3)
    more = buffer.Fill(source, 0);
  const std::string_view head(reinterpret_cast<const char*>(buffer.begin()),
                              std::min<std::size_t>(buffer.size(), 3));
  if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
    s.encoding = head[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
    s.skip = 2;
  } else if (head == "\xEF\xBB\xBF") {
    s.encoding = Encoding::Utf8;
    s.skip = 3;
  }
  const bool utf16 = s.encoding == Encoding::Utf16Le || s.encoding == Encoding::Utf16Be;
  const bool bom = s.skip > 0;

  // Line ends as Big5 and UTF-8 both have them, UTF-8's own separators apart; UTF-8 validity.
  std::array<std::int64_t, 5> utf8Separators{};
  std::int64_t separatorBytes = 0, textBytes = 0, lineBytes = 0;
  bool beyondAscii = false, counting = true;
  std::int64_t line = 1, column = 1;
  std::size_t at = s.skip;
  for (;;) {
    const unsigned char* p = buffer.begin() + at;
    const unsigned char* end = buffer.end();
    if (utf16) {
      const bool le = s.encoding == Encoding::Utf16Le;
      for (; end - p >= 2; p += 2) {
        const char16_t u =
            le ? static_cast<char16_t>(p[0] | p[1] << 8) : static_cast<char16_t>(p[0] << 8 | p[1]);
        Break kind = Break::None;
        if (u == u'\n') {
          kind = Break::Lf;
        } else if (u == u'\u2028' || u == u'\u2029') {
          kind = u == u'\u2028' ? Break::LineSeparator : Break::ParagraphSeparator;
        } else if (u == u'\r') {
          if (end - p < 4 && more)
            break;
          const bool lf =
              end - p >= 4 && (le ? p[2] == '\n' && p[3] == 0 : p[2] == 0 && p[3] == '\n');
          kind = lf ? Break::CrLf : Break::Cr;
          if (lf)
            p += 2;
        }
        if (kind == Break::None) {
          s.anyText = true;
          lineBytes += 2;
          continue;
        }
        ++s.breaks[static_cast<int>(kind)];
        s.longestLine = std::max(s.longestLine, lineBytes);
        lineBytes = 0;
      }
      if (!more && end - p == 1)
        s.anyText = true; // an odd last byte, one U+FFFD
    } else {
      while (p < end) {
        const unsigned char b = *p;
        if (b == '\n' || b == '\r') {
          std::size_t length = 1;
          Break kind = b == '\n' ? Break::Lf : Break::Cr;
          if (b == '\r') {
            if (p + 1 == end && more)
              break;
            if (p + 1 < end && p[1] == '\n') {
              length = 2;
              kind = Break::CrLf;
            }
          }
          ++s.breaks[static_cast<int>(kind)];
          s.longestLine = std::max(s.longestLine, lineBytes);
          lineBytes = 0;
          ++line;
          column = 1;
          p += length;
          continue;
        }
        if (b < 0x80 || !counting) {
          // A run of bytes that need no UTF-8 step.
          const unsigned char* q = p + 1;
          while (q < end && (*q > '\r' || (*q != '\n' && *q != '\r')) && (*q < 0x80 || !counting))
            ++q;
          textBytes += q - p;
          lineBytes += q - p;
          column += q - p;
          p = q;
          continue;
        }
        ++textBytes;
        ++lineBytes;
        const Utf8Step step = StepUtf8(p, static_cast<std::size_t>(end - p), 0);
        if (!step.complete && more)
          break;
        if (step.ok) {
          beyondAscii = true;
          ++s.validSequences;
          if (step.cp == 0x2028 || step.cp == 0x2029) {
            ++utf8Separators[step.cp == 0x2028 ? 3 : 4];
            separatorBytes += 3;
          }
        } else {
          if (s.brokenSequences == 0) {
            s.firstBrokenLine = line;
            s.firstBrokenColumn = column;
            s.firstBrokenByte = b;
          }
          ++s.brokenSequences;
          // A table this broken is no UTF-8 with a few faults: the rest need not be counted.
          counting = s.brokenSequences < 64 || s.validSequences >= 10 * s.brokenSequences;
        }
        ++column;
        textBytes += static_cast<std::int64_t>(step.next) - 1;
        lineBytes += static_cast<std::int64_t>(step.next) - 1;
        p += step.next;
      }
    }
    at = static_cast<std::size_t>(p - buffer.begin());
    if (!more)
      break;
    more = buffer.Fill(source, at);
    at = 0;
  }
  s.longestLine = std::max(s.longestLine, lineBytes);
  s.size = buffer.Total();
  if (utf16)
    return s;
  if (!bom)
    s.encoding = s.brokenSequences == 0 && beyondAscii ? Encoding::Utf8 : Encoding::Big5;
  if (s.encoding == Encoding::Utf8) {
    // Its separators break lines too.
    s.breaks[3] = utf8Separators[3];
    s.breaks[4] = utf8Separators[4];
    textBytes -= separatorBytes;
  }
  s.anyText = textBytes > 0;
  return s;
}

// The second pass over one table, line by line.
class LineChecker {
public:
  LineChecker(const Options& options, const std::function<void(const Finding&)>& report)
      : options_(options), report_(report) {}

  void SetMostLineEnds(std::optional<Break> most) { most_ = most; }
  void SetMostlyUtf8(const Survey& s) {
    mostlyUtf8_ = true;
    survey_ = s;
  }

  void Line(Encoding encoding, const unsigned char* begin, const unsigned char* end, Break kind) {
    ++line_;
    encoding_ = encoding;
    // A line that is UTF-8 in a table so read but for a few sequences: its characters are
    // other than the load shows, so only what its bytes alone tell is reported.
    quiet_ = false;
    if (mostlyUtf8_) {
      if (line_ == survey_.firstBrokenLine)
        Emit(
            {line_, survey_.firstBrokenColumn, Fault::MostlyUtf8, {}, {}, survey_.firstBrokenByte});
      quiet_ = IsUtf8BeyondAscii(begin, end);
    }
    std::int64_t length = 0;
    if (begin < end)
      length = CheckText(begin, end);
    if (most_ && kind != Break::None && kind != *most_)
      Emit({line_, length + 1, Fault::MixedLineEnds, BreakName(kind), BreakName(*most_), 0});
  }

  void EmptyTable() { Emit({1, 1, Fault::EmptyTable, {}, {}, 0}); }

private:
  static bool IsUtf8BeyondAscii(const unsigned char* begin, const unsigned char* end) {
    bool beyond = false;
    for (std::size_t i = 0, n = static_cast<std::size_t>(end - begin); i < n;) {
      const Utf8Step step = StepUtf8(begin, n, i);
      if (!step.ok)
        return false;
      beyond = beyond || step.cp > 0x7F;
      i = step.next;
    }
    return beyond;
  }

  void Emit(Finding finding) {
    if (quiet_) {
      switch (finding.fault) {
      case Fault::MostlyUtf8:
      case Fault::NoSeparator:
      case Fault::EmptyReading:
      case Fault::SecondSeparator:
      case Fault::NoCharacters:
      case Fault::MixedLineEnds:
        break;
      default:
        return;
      }
    }
    report_(finding);
  }

  bool Lacking(char32_t c) {
    if (c >= 0x10000)
      return true;
    const auto i = static_cast<std::size_t>(c);
    if (known_.empty()) {
      known_.resize(0x10000);
      lacking_.resize(0x10000);
    }
    if (!known_[i]) {
      known_[i] = true;
      lacking_[i] = !lookup::big5::EncodeExact(Utf16(c));
    }
    return lacking_[i];
  }

  // What any character can be wrong in, wherever it stands: unreadable, a control character,
  // missing from code page 950 (when asked, and not for a look-alike in the reading, whose fix
  // says more).
  template <typename Add>
  void CheckCharacter(char32_t c, std::int64_t column, bool inReading, Add add) {
    if (c == kReplacement)
      add(Finding{line_, column, Fault::Unreadable, Utf16(c), {}, 0});
    else if (IsControl(c))
      add(Finding{line_, column, Fault::ControlCharacter, Utf16(c), {}, 0});
    else if (options_.big5 && c > 0x7F && !(inReading && MeantBy(c)) && Lacking(c))
      add(Finding{line_, column, Fault::NotInCodePage, Utf16(c), {}, 0});
  }

  // The line's characters; returns how many there are.
  std::int64_t CheckText(const unsigned char* begin, const unsigned char* end) {
    // Where the reading ends: the first "=" or a look-alike of it.
    Decoder scan(encoding_, begin, end);
    std::int64_t separator = 0;
    const unsigned char* afterSeparator = nullptr;
    char32_t separatorChar = 0;
    for (std::int64_t column = 1; !scan.Done(); ++column) {
      const char32_t c = scan.Next();
      if (IsSeparator(c)) {
        separator = column;
        separatorChar = c;
        afterSeparator = scan.Position();
        break;
      }
    }
    if (!separator) {
      Emit({line_, 1, Fault::NoSeparator, {}, {}, 0});
      Decoder all(encoding_, begin, end);
      std::int64_t column = 0;
      while (!all.Done())
        CheckCharacter(all.Next(), ++column, false, [this](Finding f) { Emit(std::move(f)); });
      return column;
    }

    // The reading and the separator: their findings, in column order, the same for every line
    // that begins with the same bytes (kept for short readings), but for the repeat.
    const std::string key(reinterpret_cast<const char*>(begin),
                          static_cast<std::size_t>(afterSeparator - begin));
    Analysis local;
    Analysis* analysis = &local;
    const auto known = analyses_.find(key);
    if (known != analyses_.end()) {
      analysis = &known->second;
    } else {
      Analyze(begin, end, separator, separatorChar, local);
      // Kept while small: a few findings at most, so that the cache stays within a few MiB.
      if (key.size() <= 32 && local.found.size() <= 2 && analyses_.size() < (1u << 13))
        analysis = &analyses_.emplace(key, std::move(local)).first->second;
    }
    // The same reading on an earlier line, once look-alikes are fixed.
    const bool repeated =
        analysis->firstLine && *analysis->firstLine != 0 && *analysis->firstLine != line_;
    if (analysis->firstLine && *analysis->firstLine == 0)
      *analysis->firstLine = line_;
    bool repeatDone = !repeated;
    for (const Finding& f : analysis->found) {
      if (!repeatDone && f.column > 1) {
        Emit({line_, 1, Fault::ReadingRepeated, analysis->fixed, {}, *analysis->firstLine});
        repeatDone = true;
      }
      Finding copy = f;
      copy.line = line_;
      Emit(std::move(copy));
    }
    if (!repeatDone)
      Emit({line_, 1, Fault::ReadingRepeated, analysis->fixed, {}, *analysis->firstLine});

    // The characters, each checked as it comes.
    seen_.Clear();
    Decoder rest(encoding_, afterSeparator, end);
    std::int64_t column = separator;
    bool first = true;
    const std::u16string& reading = analysis->written;
    while (!rest.Done()) {
      const char32_t c = rest.Next();
      ++column;
      if (first && c == U'=')
        Emit({line_, column, Fault::SecondSeparator, u"=", {}, 0});
      first = false;
      CheckCharacter(c, column, false, [this](Finding f) { Emit(std::move(f)); });
      if (c <= 0x7F || c == kReplacement)
        continue;
      if (const std::int64_t earlier = seen_.FirstColumn(c, column))
        Emit({line_, column, Fault::CharacterRepeated, Utf16(c), reading, earlier});
    }
    if (column == separator)
      Emit({line_, column + 1, Fault::NoCharacters, {}, {}, 0});
    return column;
  }

  // What a reading and its separator hold, but for the repeat; `line_` of its findings unset.
  struct Analysis {
    std::vector<Finding> found;
    std::u16string written, fixed;     // the reading as written, and with look-alikes fixed
    std::int64_t* firstLine = nullptr; // of the fixed reading (readings_), 0 before any
  };
  void Analyze(const unsigned char* begin, const unsigned char* end, std::int64_t separator,
               char32_t separatorChar, Analysis& analysis) {
    reading_.clear();
    Decoder readingDecoder(encoding_, begin, end);
    for (std::int64_t column = 1; column < separator; ++column)
      reading_ += readingDecoder.Next();
    std::vector<Finding>& found = analysis.found;
    const auto collect = [&found](Finding f) { found.push_back(std::move(f)); };
    for (std::size_t i = 0; i < reading_.size(); ++i)
      CheckCharacter(reading_[i], static_cast<std::int64_t>(i) + 1, true, collect);
    fixed_.assign(reading_);
    if (separator == 1) {
      found.push_back({0, 1, Fault::EmptyReading, {}, {}, 0});
    } else {
      CheckReading(found);
      analysis.firstLine = &readings_.emplace(fixed_, 0).first->second;
    }
    if (separatorChar != U'=')
      found.push_back({0, separator, Fault::LookalikeSeparator, Utf16(separatorChar), u"=", 0});
    std::stable_sort(found.begin(), found.end(),
                     [](const Finding& a, const Finding& b) { return a.column < b.column; });
    analysis.written = Utf16(reading_);
    analysis.fixed = Utf16(fixed_);
  }

  // The reading (reading_, before the separator): look-alikes, other characters, the order of
  // tone marks, the syllable, and a reading an earlier line has.
  void CheckReading(std::vector<Finding>& found) {
    const std::u32string_view reading = reading_;
    bool foreign = false;
    for (std::size_t i = 0; i < reading.size(); ++i) {
      const char32_t c = reading[i];
      const auto column = static_cast<std::int64_t>(i) + 1;
      const char32_t meant = MeantBy(c);
      if (meant && meant != U'=') {
        fixed_[i] = meant;
        found.push_back({line_, column, Fault::LookalikeSymbol, Utf16(c), Utf16(meant), 0});
      } else if (c == kReplacement || IsControl(c)) {
        foreign = true; // found already
      } else if (!zhuyin::IsSymbol(c) && !zhuyin::IsToneMark(c)) {
        foreign = true;
        found.push_back({line_, column, Fault::NotZhuyin, Utf16(c), {}, 0});
      }
    }
    if (foreign)
      return;
    const std::u32string_view fixed = fixed_;

    // The reading as the table writes it: ˙ first, the syllable, then ˊ ˇ or ˋ.
    std::u32string symbols;
    char32_t tone = 0;
    bool neutral = false;
    for (const char32_t c : fixed) {
      if (zhuyin::IsSymbol(c))
        symbols += c;
      else if (c == zhuyin::kNeutralTone)
        neutral = true;
      else if (c != zhuyin::kFirstTone)
        tone = c;
    }
    std::u32string canonical = neutral ? std::u32string(1, zhuyin::kNeutralTone) : U"";
    canonical += symbols;
    if (tone && !neutral)
      canonical += tone;
    // One tone mark at most: of two, which is meant cannot be told, nor where it goes.
    const std::size_t firstMark =
        std::find_if(fixed.begin(), fixed.end(), zhuyin::IsToneMark) - fixed.begin();
    bool several = false;
    for (std::size_t i = firstMark + 1; i < fixed.size(); ++i) {
      if (!zhuyin::IsToneMark(fixed[i]))
        continue;
      several = true;
      found.push_back({line_, static_cast<std::int64_t>(i) + 1, Fault::TwoToneMarks,
                       Utf16(fixed.substr(i, 1)), Utf16(fixed.substr(firstMark, 1)), 0});
    }
    for (std::size_t i = 0; i < fixed.size() && !several; ++i) {
      const char32_t c = fixed[i];
      const auto column = static_cast<std::int64_t>(i) + 1;
      if (c == zhuyin::kNeutralTone && i != 0)
        found.push_back({line_, column, Fault::NeutralToneAfter, Utf16(c), Utf16(canonical), 0});
      else if (c == zhuyin::kFirstTone)
        found.push_back({line_, column, Fault::FirstToneMark, Utf16(c), Utf16(canonical), 0});
      else if (zhuyin::IsToneMark(c) && c != zhuyin::kNeutralTone && i + 1 != fixed.size())
        found.push_back({line_, column, Fault::ToneBeforeSyllable, Utf16(c), Utf16(canonical), 0});
    }
    if (!zhuyin::IsSyllable(Utf16(symbols)))
      found.push_back(
          {line_, 1, Fault::NotASyllable, Utf16(symbols.empty() ? fixed : symbols), {}, 0});
  }

  // The column where each character first stood on the line: a small open hash table, cleared
  // for each line, grown with the characters it holds.
  class Seen {
  public:
    // A new line: every slot of another generation is empty.
    void Clear() {
      if (++generation_ == 0 || slots_.empty()) {
        slots_.assign(std::max<std::size_t>(slots_.size(), 64), Slot{});
        generation_ = 1;
      }
      used_ = 0;
    }
    // The column where `c` stood before, or 0, when it is first seen here at `column`.
    std::int64_t FirstColumn(char32_t c, std::int64_t column) {
      Slot* slot = Find(c);
      if (slot->generation == generation_)
        return slot->column;
      *slot = {c, generation_, column};
      if (++used_ * 2 > slots_.size())
        Grow();
      return 0;
    }

  private:
    struct Slot {
      char32_t c = 0;
      std::uint32_t generation = 0; // the line's, or an empty slot
      std::int64_t column = 0;
    };
    Slot* Find(char32_t c) {
      const std::size_t mask = slots_.size() - 1;
      // The product's high bits, which every bit of the character reaches.
      for (std::size_t i = (static_cast<std::uint64_t>(c) * 0x9E3779B97F4A7C15u >> 40) & mask;;
           i = (i + 1) & mask)
        if (slots_[i].generation != generation_ || slots_[i].c == c)
          return &slots_[i];
    }
    void Grow() {
      std::vector<Slot> old(slots_.size() * 2);
      old.swap(slots_);
      for (const Slot& s : old)
        if (s.generation == generation_)
          *Find(s.c) = s;
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 0;
  };

  const Options& options_;
  const std::function<void(const Finding&)>& report_;
  Encoding encoding_ = Encoding::Big5;
  std::int64_t line_ = 0;
  std::optional<Break> most_;
  bool mostlyUtf8_ = false, quiet_ = false;
  Survey survey_;
  std::u32string reading_, fixed_;
  std::unordered_map<std::u32string, std::int64_t> readings_; // first line of each
  std::unordered_map<std::string, Analysis> analyses_;
  Seen seen_;
  std::vector<bool> known_, lacking_; // of the BMP's characters, once one is asked about
};

void CheckRichText(const std::u16string& text, const Options& options,
                   const std::function<void(const Finding&)>& report) {
  LineChecker checker(options, report);
  if (text.empty()) {
    checker.EmptyTable();
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const Encoding host = [] {
    const char16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1 ? Encoding::Utf16Le : Encoding::Utf16Be;
  }();
  bool any = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
    any = any || end > start;
    checker.Line(host, bytes + 2 * start, bytes + 2 * end, Break::None);
    start = end + 2;
  }
  if (!any)
    checker.EmptyTable();
}

// UTF-16 to UTF-8 for messages (the text is well formed: the decoders give U+FFFD for the rest).
std::string U8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// "一 (U+4E00)", or "U+0020" alone for what shows nothing.
std::string Describe(std::u16string_view character) {
  char32_t c = character.empty() ? 0 : character[0];
  if (c >= 0xD800 && c <= 0xDBFF && character.size() > 1)
    c = 0x10000 + ((c - 0xD800) << 10) + (character[1] - 0xDC00);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  const bool invisible = c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x3000 || c == 0xFEFF ||
                         (c >= 0x2000 && c <= 0x200F) || c == 0xFFFD ||
                         (c >= 0x0300 && c <= 0x036F);
  return invisible ? std::string(code) : U8(character) + " (" + code + ")";
}

std::string Message(const Finding& f, Language language) {
  const bool zh = language == Language::Chinese;
  const std::string subject = U8(f.subject), fix = U8(f.fix), other = std::to_string(f.other);
  const bool toneMark = !f.fix.empty() && zhuyin::IsToneMark(f.fix[0]);
  switch (f.fault) {
  case Fault::EmptyTable:
    return zh ? "表格是空的：沒有任何一列注音" : "the table is empty: it holds no reading";
  case Fault::MostlyUtf8: {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(f.other));
    return zh ? std::string("位元組 ") + byte +
                    " 不是 UTF-8：檔案其餘都是 UTF-8，但因此整個檔案以 Big5 讀入；請以 UTF-8 "
                    "重新輸入這裡的字"
              : std::string("byte ") + byte +
                    " is not UTF-8: the rest of the file is, but so the whole file was read as "
                    "Big5; type the text here again in UTF-8";
  }
  case Fault::NoSeparator:
    return zh ? "這一列沒有「=」：表格的每一列是注音、「=」，再接該音的字"
              : "no \"=\" in the line: a table line is a reading, \"=\", then its characters";
  case Fault::EmptyReading:
    return zh ? "「=」前沒有注音" : "no reading before \"=\"";
  case Fault::LookalikeSeparator:
    return zh ? Describe(f.subject) + " 不是「=」：請改用半形的 ="
              : Describe(f.subject) + ": use =";
  case Fault::LookalikeSymbol:
    if (zh)
      return "注音裡的 " + Describe(f.subject) +
             (toneMark ? " 不是聲調符號：應為 " : " 不是注音符號：應為 ") + Describe(f.fix);
    return Describe(f.subject) + " in a reading: the " +
           (toneMark ? "tone mark" : "Zhuyin symbol") + " is " + Describe(f.fix);
  case Fault::NotZhuyin:
    return zh ? "注音裡的 " + Describe(f.subject) + " 不是注音符號：請刪去"
              : Describe(f.subject) + " in a reading is no Zhuyin symbol: remove it";
  case Fault::ToneBeforeSyllable:
    return zh ? "聲調符號 " + subject + " 在音節前：應在音節後，寫成 " + fix
              : "tone mark " + subject + " before the syllable: it follows it, " + fix;
  case Fault::NeutralToneAfter:
    return zh ? "輕聲符號 " + subject + " 在音節後：應在音節前，寫成 " + fix
              : "neutral tone mark " + subject + " after the syllable: it comes first, " + fix;
  case Fault::FirstToneMark:
    return zh ? "一聲符號 " + subject + "：一聲不標調，寫成 " + fix
              : "first tone mark " + subject + ": the first tone is unmarked, " + fix;
  case Fault::TwoToneMarks:
    return zh ? "注音裡有第二個聲調符號 " + subject + "（前面已有 " + fix +
                    "）：一個注音只標一個聲調"
              : "a second tone mark " + subject + " in the reading (after " + fix +
                    "): a reading has one tone";
  case Fault::NotASyllable:
    return zh ? subject + " 不是國語的音節" : subject + " is no Mandarin syllable";
  case Fault::ReadingRepeated:
    return zh ? "注音 " + subject + " 在第 " + other + " 列已有：請把兩列合併"
              : "the reading " + subject + " is on line " + other + " too: join the two lines";
  case Fault::SecondSeparator:
    return zh ? "「=」後又是「=」：請刪去一個" : "a second \"=\" right after the first: remove one";
  case Fault::NoCharacters:
    return zh ? "「=」後沒有字：請補上該音的字，或刪去這一列"
              : "no characters after \"=\": add the reading's characters, or remove the line";
  case Fault::CharacterRepeated:
    if (zh)
      return subject + (f.fix.empty() ? "" : " 在 " + fix + " 下") + "出現兩次（第一次在第 " +
             other + " 字）：請刪去一個";
    return subject + " stands twice" + (f.fix.empty() ? "" : " under " + fix) +
           " (first at column " + other + "): remove one";
  case Fault::Unreadable:
    return zh ? "U+FFFD：檔案的編碼讀不出的位元組，或 NUL：請重新輸入這個字"
              : "U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character again";
  case Fault::ControlCharacter:
    return zh ? Describe(f.subject) + " 是控制字元：請刪去"
              : Describe(f.subject) + " is a control character: remove it";
  case Fault::NotInCodePage:
    return zh ? Describe(f.subject) + "：這個字沒有 Big5 碼，表格存成 Big5 時會失去它"
              : Describe(f.subject) +
                    ": this character has no Big5 code; a Big5 copy of the table loses it";
  case Fault::MixedLineEnds:
    return zh ? "這一列以 " + subject + " 結尾，多數列以 " + fix + " 結尾：請以同一種換行儲存表格"
              : "the line ends in " + subject + ", most lines in " + fix +
                    ": save the table with one kind of line end";
  }
  return {};
}

const char* Help(Language language) {
  if (language == Language::Chinese)
    return "用法：zhuyin-check [選項] [檔案…]\n"
           "依注音查詢載入表格的方式（Big5、UTF-8、UTF-16 或 RTF）檢查注音表格，\n"
           "每個問題以「檔案:列:字:說明」列出，並說明改法。沒有指定檔案時，\n"
           "檢查目前資料夾中的 phonetic.txt。不會更改任何檔案。\n"
           "\n"
           "  --big5     也列出 Big5（字碼頁 950）沒有的字：UTF-8、UTF-16 或 RTF 表格\n"
           "             可以有這些字，存成 Big5 時會失去它們\n"
           "  --utf8     以 UTF-8 輸出，不論終端機或系統的編碼\n"
           "  --help     顯示這段說明\n"
           "  --version  顯示版本\n"
           "\n"
           "結束狀態：0 沒有問題，1 有問題，2 檔案無法讀取（或選項有誤）。\n";
  return "Usage: zhuyin-check [OPTION...] [FILE...]\n"
         "Checks phonetic tables as the Zhuyin lookup loads them (Big5, UTF-8, UTF-16 or rich\n"
         "text) and reports each fault as FILE:LINE:COLUMN: message, with its fix. Without FILE,\n"
         "checks phonetic.txt in the current folder. Never changes a file.\n"
         "\n"
         "  --big5     also report characters code page 950 (Big5) lacks: a UTF-8, UTF-16 or\n"
         "             rich text table can hold them, and a Big5 copy of it loses them\n"
         "  --utf8     write UTF-8, whatever the console's or the system's encoding\n"
         "  --help     show this help\n"
         "  --version  show the version\n"
         "\n"
         "Exit status: 0 no findings, 1 findings, 2 a file could not be read (or a wrong\n"
         "option).\n";
}

} // namespace

void Check(Source& source, const Options& options,
           const std::function<void(const Finding&)>& report) {
  // Rich text is read whole, as the load reads it.
  char head[5] = {};
  std::size_t got = 0;
  while (got < sizeof head) {
    const std::size_t n = source.Read(head + got, sizeof head - got);
    if (n == 0)
      break;
    got += n;
  }
  source.Rewind();
  if (std::string_view(head, got) == "{\\rtf") {
    std::string content;
    char chunk[1 << 16];
    for (std::size_t n; (n = source.Read(chunk, sizeof chunk)) > 0;)
      content.append(chunk, n);
    if (std::optional<lookup::TableText> table = lookup::LoadTableContent(content)) {
      if (table->encoding == lookup::TableEncoding::Rtf) {
        CheckRichText(table->text, options, report);
        return;
      }
    }
    source.Rewind();
  }

  const Survey survey = SurveyTable(source);
  source.Rewind();
  LineChecker checker(options, report);
  if (!survey.anyText) {
    checker.EmptyTable();
    return;
  }
  std::optional<Break> most;
  int kinds = 0;
  for (int k = 0; k < 5; ++k) {
    if (!survey.breaks[k])
      continue;
    ++kinds;
    if (!most || survey.breaks[k] > survey.breaks[static_cast<int>(*most)])
      most = static_cast<Break>(k);
  }
  if (kinds > 1)
    checker.SetMostLineEnds(most);
  // A Big5 table holds almost no valid UTF-8 sequence; a UTF-8 table with a stray byte or a
  // Big5 line has few broken ones against many valid.
  if (survey.encoding == Encoding::Big5 && survey.brokenSequences > 0 &&
      survey.validSequences >= 10 * survey.brokenSequences)
    checker.SetMostlyUtf8(survey);

  // Room for the longest line and a piece more, so that the buffer never moves.
  Buffer buffer;
  buffer.Reserve(static_cast<std::size_t>(survey.longestLine), survey.size);
  bool more = buffer.Fill(source, 0);
  while (more && buffer.size() < survey.skip) // the byte-order mark whole
    more = buffer.Fill(source, 0);
  std::size_t at = survey.skip;
  std::size_t searched = 0; // bytes from `at` on that hold no break
  for (;;) {
    const unsigned char* p = buffer.begin() + at;
    while (p < buffer.end()) {
      const std::optional<LineEnd> le =
          FindLineEnd(survey.encoding, p, buffer.end(), !more, p + searched);
      if (!le) {
        // A break's first bytes may end the buffer: look again from a few bytes before.
        searched = static_cast<std::size_t>(buffer.end() - p);
        searched -= std::min<std::size_t>(searched, 4);
        break;
      }
      searched = 0;
      checker.Line(survey.encoding, p, le->end, le->kind);
      p = le->end + le->length;
    }
    at = static_cast<std::size_t>(p - buffer.begin());
    if (!more)
      break;
    more = buffer.Fill(source, at);
    at = 0;
  }
}

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min({size, piece_, content_.size() - at_});
  std::memcpy(buffer, content_.data() + at_, n);
  at_ += n;
  return n;
}

std::vector<Finding> CheckContent(std::string_view content, const Options& options) {
  MemorySource source(content);
  std::vector<Finding> findings;
  Check(source, options, [&findings](const Finding& f) { findings.push_back(f); });
  return findings;
}

std::string Format(const std::string& file, const Finding& finding, Language language) {
  std::string line;
  line.reserve(file.size() + 96);
  line += file;
  for (const std::int64_t n : {finding.line, finding.column}) {
    char digits[24];
    line += ':';
    line.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }
  line += ": ";
  line += Message(finding, language);
  return line;
}

Language LanguageOf(std::string_view locale) {
  return locale.substr(0, 2) == "zh" ? Language::Chinese : Language::English;
}

int Run(const std::vector<std::string>& args, const std::string& currentDir, Language language,
        Output& out, Output& err, const Opener& open) {
  std::vector<std::string> files;
  Options options;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
      out.Write(Help(language));
      return 0;
    } else if (!optionsEnd && arg == "--version") {
      out.Write("zhuyin-check " ZL_VERSION "\n");
      return 0;
    } else if (!optionsEnd && arg == "--big5") {
      options.big5 = true;
    } else if (!optionsEnd && arg == "--utf8") {
      // The writer's (main.cpp).
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      const bool zh = language == Language::Chinese;
      err.Write((zh ? "zhuyin-check：不明的選項 " : "zhuyin-check: unknown option ") + arg +
                (zh ? "（請見 --help）\n" : " (see --help)\n"));
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty())
    files.push_back(lookup::TablePath(currentDir));

  int status = 0;
  for (const std::string& file : files) {
    std::unique_ptr<Source> source;
    try {
      source = open(file);
    } catch (const OpenError& e) {
      err.Write(file + ": " + e.systemText + "\n");
      status = 2;
      continue;
    }
    bool any = false;
    try {
      Check(*source, options, [&](const Finding& f) {
        any = true;
        std::string line = Format(file, f, language);
        line += '\n';
        out.Write(line);
      });
    } catch (const OpenError& e) {
      err.Write(file + ": " + e.systemText + "\n");
      status = 2;
    } catch (const lookup::Exception& e) {
      err.Write(file + ": " + e.Message() + "\n");
      status = 2;
    }
    if (any)
      status = std::max(status, 1);
  }
  return status;
}

} // namespace checker
