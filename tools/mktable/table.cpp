// The table of code page 950's characters: joining the sources, ordering, writing in Big5.
#include "tools/mktable/table.h"

#include "lookup/big5.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace mktable {
namespace {

struct CodeRange {
  Big5Code first, last;
};
// Inclusive bounds; each range also spans trail bytes 7F–A0, which IsTrailByte filters out.
constexpr CodeRange kIdeographRanges[] = {{0xA440, 0xC67E}, {0xC940, 0xF9D5}, {0xF9D6, 0xF9DC}};

bool IsTrailByte(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

// A code point above 0xFFFF becomes a surrogate pair: U+20000 gives D840 DC00.
std::u16string ToUtf16(char32_t c) {
  std::u16string text;
  if (c <= 0xFFFF) {
    text += static_cast<char16_t>(c);
  } else {
    text += static_cast<char16_t>(U16_LEAD(c));
    text += static_cast<char16_t>(U16_TRAIL(c));
  }
  return text;
}

// The code page 950 code of c: every character the table can hold is a double-byte one.
enum class Encoded { kDoubleByte, kMissing, kSingleByte };
// code is written only on kDoubleByte; the other results leave it as the caller set it.
Encoded EncodeCharacter(char32_t c, Big5Code& code) {
  std::optional<std::string> bytes = lookup::big5::EncodeExact(ToUtf16(c));
  if (!bytes)
    return Encoded::kMissing;
  if (bytes->size() != 2)
    return Encoded::kSingleByte;
  // Lead byte high: the bytes A4 40 give 0xA440.
  code = static_cast<Big5Code>(static_cast<unsigned char>((*bytes)[0]) << 8 |
                               static_cast<unsigned char>((*bytes)[1]));
  return Encoded::kDoubleByte;
}

// The single character c is canonically equivalent to, if its decomposition is one.
std::optional<char32_t> CanonicalSingleton(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // A failure to load NFD data is not a fault of the sources, so it throws runtime_error rather
  // than SourceError.
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("NFD: ") + u_errorName(status));
  icu::UnicodeString decomposition;
  // false means c has no decomposition.
  if (!nfd->getDecomposition(static_cast<UChar32>(c), decomposition))
    return std::nullopt;
  // A decomposition into several code points is no singleton.
  if (decomposition.countChar32() != 1)
    return std::nullopt;
  return static_cast<char32_t>(decomposition.char32At(0));
}

} // namespace

bool IsCp950Ideograph(Big5Code code) {
  // The trail-byte test comes first, so 0xA480, inside the first range, is not an ideograph.
  if (!IsTrailByte(code & 0xFF))
    return false;
  for (const CodeRange& range : kIdeographRanges)
    if (code >= range.first && code <= range.last)
      return true;
  return false;
}

std::vector<Big5Code> Cp950Ideographs() {
  std::vector<Big5Code> codes;
  // Ranges are listed in ascending order and walked upward, so the result ascends.
  for (const CodeRange& range : kIdeographRanges)
    for (unsigned code = range.first; code <= range.last; ++code)
      if (IsTrailByte(code & 0xFF))
        codes.push_back(static_cast<Big5Code>(code));
  return codes;
}

std::vector<TableLine> BuildTable(const UnicodeMapping& mapping,
                                  const std::vector<ReadingLine>& readings,
                                  const std::string& readings_file, BuildSummary* summary) {
  BuildSummary local;
  // With a null summary the counts go to a local and are dropped; resetting sum makes a reused
  // summary start from zero.
  BuildSummary& sum = summary ? *summary : local;
  sum = BuildSummary();
  sum.source_readings = readings.size();

  std::map<Big5Code, std::set<Reading>> readings_of;
  for (const ReadingLine& line : readings) {
    auto found = mapping.find(line.code);
    if (found == mapping.end()) {
      // Planes 1 and 2 must all be mapped, so a gap there is a source fault; higher planes may lie
      // outside the BMP mapping file.
      if (CnsPlane(line.code) <= 2)
        throw SourceError(readings_file, line.line,
                          "CNS code " + FormatCnsCode(line.code) + " has no Unicode mapping",
                          line.text);
      ++sum.outside_mapping; // outside the BMP, so outside code page 950
      continue;
    }
    Big5Code code = 0;
    // The encoder gives a character its main code, so one that code page 950 repeats among
    // its symbols (十 A2CC, 卅 A2CE) comes out once, where its ideographs stand.
    switch (EncodeCharacter(found->second, code)) {
    case Encoded::kDoubleByte:
      // The std::set drops a reading listed twice for one character and keeps the rest in Reading
      // order.
      readings_of[code].insert(line.reading);
      break;
    case Encoded::kMissing:
      ++sum.not_in_cp950;
      break;
    case Encoded::kSingleByte:
      ++sum.single_byte;
      break;
    }
  }

  // This pass starts only after every source reading is in, so the readings a character borrows
  // are complete; a code that has its own readings never borrows.
  for (Big5Code code : Cp950Ideographs()) {
    if (readings_of.count(code))
      continue;
    std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::u16string text = lookup::big5::Decode(bytes);
    // Anything but one unit other than U+FFFD is skipped as unassigned.
    if (text.size() != 1 || text[0] == u'\uFFFD')
      continue; // unassigned in code page 950
    std::optional<char32_t> canonical = CanonicalSingleton(text[0]);
    Big5Code canonical_code = 0;
    // The canonical character must itself sit at a double-byte code that already holds readings.
    if (!canonical || EncodeCharacter(*canonical, canonical_code) != Encoded::kDoubleByte)
      continue;
    auto source = readings_of.find(canonical_code);
    if (source == readings_of.end())
      continue;
    std::set<Reading> copy = source->second;
    readings_of.emplace(code, std::move(copy));
    // Both are recorded as code points for the summary's messages.
    sum.borrowed.emplace_back(text[0], *canonical);
  }

  // Walking the characters in code order leaves each line's characters ascending and unique.
  std::map<Reading, std::vector<Big5Code>> lines;
  for (const auto& [code, its_readings] : readings_of)
    for (const Reading& reading : its_readings)
      lines[reading].push_back(code);
  // covered counts characters after borrowing, so borrowed ones are included.
  sum.covered = readings_of.size();
  for (const auto& entry : readings_of)
    if (!IsCp950Ideograph(entry.first))
      sum.outside_ideographs.push_back(entry.first);

  std::vector<TableLine> table;
  table.reserve(lines.size());
  for (auto& [reading, characters] : lines) {
    // pairs adds up each line's characters, so it equals the number of character-reading pairs in
    // the table.
    sum.pairs += characters.size();
    table.push_back({reading, std::move(characters)});
  }
  return table;
}

std::string FormatTable(const std::vector<TableLine>& table) {
  std::string out;
  for (const TableLine& line : table) {
    // ParseReading admits only Zhuyin symbols and tone marks, so an encoding failure here is a
    // logic_error, not a source fault.
    std::optional<std::string> reading = lookup::big5::EncodeExact(line.reading.Text());
    if (!reading)
      throw std::logic_error("a Zhuyin reading code page 950 cannot encode");
    out += *reading;
    out += '=';
    // Characters follow with no separator, two bytes each, lead first: A440 and A441 write A4 40
    // A4 41.
    for (Big5Code code : line.characters) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
    out += "\r\n";
  }
  return out;
}

} // namespace mktable
