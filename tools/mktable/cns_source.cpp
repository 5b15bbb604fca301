// The two CNS 11643 open-data files the table is made from, read line by line and checked.
#include "tools/mktable/cns_source.h"

#include "lookup/big5.h"

#include <cstdio>

namespace mktable {
namespace {

// The UTF-8 encoding of U+FEFF; ForEachLine drops it only at the very start of content.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Value of hex digits, all of them; nothing for an empty or non-hex string.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  // Callers pass at most six digits, so value stays below 0x1000000 and never wraps; e.g. "4421"
  // builds ((4*16+4)*16+2)*16+1 = 0x4421.
  std::uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The two fields of a "key TAB value" line, or nothing when it has not exactly one TAB.
std::optional<std::pair<std::string_view, std::string_view>> SplitFields(std::string_view line) {
  std::size_t tab = line.find('\t');
  // A second TAB rejects the line too, so "1-4421\tㄅ\tx" fails rather than giving a value with a
  // TAB in it.
  if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
    return std::nullopt;
  return std::pair(line.substr(0, tab), line.substr(tab + 1));
}

} // namespace

std::optional<CnsCode> ParseCnsCode(std::string_view text) {
  std::size_t dash = text.find('-');
  // The plane is one or two decimal digits before the dash, so it is at most 99 and plane << 16
  // fits in 32 bits; "-4421" and "123-4421" fail here.
  if (dash == std::string_view::npos || dash == 0 || dash > 2)
    return std::nullopt;
  unsigned plane = 0;
  for (char c : text.substr(0, dash)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    plane = plane * 10 + static_cast<unsigned>(c - '0');
  }
  std::string_view cell = text.substr(dash + 1);
  // The cell must be exactly four hex digits, so "1-421" fails before ParseHex sees it.
  std::optional<std::uint32_t> code = cell.size() == 4 ? ParseHex(cell) : std::nullopt;
  // Plane 0 is rejected, so "0-4421" and "00-4421" fail.
  if (plane == 0 || !code)
    return std::nullopt;
  // Both bytes must lie in 0x21..0x7E; 0x4421 splits into 0x44 and 0x21 and passes, 0x4420 fails.
  unsigned first = *code >> 8, second = *code & 0xFF;
  if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E)
    return std::nullopt;
  // "1-4421" returns 1 << 16 | 0x4421 = 0x14421.
  return plane << 16 | *code;
}

std::string FormatCnsCode(CnsCode code) {
  char text[16];
  // The inverse of ParseCnsCode: 0x14421 prints "1-4421".
  std::snprintf(text, sizeof text, "%u-%04X", CnsPlane(code), code & 0xFFFF);
  return text;
}

SourceError::SourceError(const std::string& file, std::size_t line, const std::string& problem,
                         std::string_view text)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem + ": " +
                         std::string(text)) {}

void ForEachLine(std::string_view content,
                 const std::function<void(std::size_t number, std::string_view text)>& visit) {
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    content.remove_prefix(kByteOrderMark.size());
  std::size_t number = 0;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // Without a further LF the rest is the last line; after a final LF content is empty, so the
    // loop ends with no extra empty line.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Only a CR just before the break is removed.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // Blank lines are counted and visited too, so numbers match the file's lines.
    visit(++number, line);
  }
}

UnicodeMapping ParseUnicodeMapping(std::string_view content, const std::string& file) {
  UnicodeMapping mapping;
  ForEachLine(content, [&](std::size_t number, std::string_view text) {
    auto fields = SplitFields(text);
    std::optional<CnsCode> code = fields ? ParseCnsCode(fields->first) : std::nullopt;
    std::optional<std::uint32_t> point;
    // Four to six hex digits; other lengths leave point empty and the line fails.
    if (fields && fields->second.size() >= 4 && fields->second.size() <= 6)
      point = ParseHex(fields->second);
    if (!code || !point)
      throw SourceError(file, number, "not \"CNS code TAB hex\"", text);
    // Rejecting surrogates and values above 0x10FFFF keeps every stored char32_t a scalar value
    // that ToUtf16 can encode.
    if (*point > 0x10FFFF || (*point >= 0xD800 && *point <= 0xDFFF))
      throw SourceError(file, number, "not a Unicode scalar value", text);
    // emplace keeps the first entry; a repeated code throws even when it names the same code
    // point.
    if (!mapping.emplace(*code, static_cast<char32_t>(*point)).second)
      throw SourceError(file, number, "CNS code mapped twice", text);
  });
  return mapping;
}

std::vector<ReadingLine> ParseReadings(std::string_view content, const std::string& file) {
  std::vector<ReadingLine> lines;
  ForEachLine(content, [&](std::size_t number, std::string_view text) {
    auto fields = SplitFields(text);
    std::optional<CnsCode> code = fields ? ParseCnsCode(fields->first) : std::nullopt;
    if (!code)
      throw SourceError(file, number, "not \"CNS code TAB reading\"", text);
    // Bytes that are not UTF-8 become U+FFFD, which no reading holds.
    std::optional<Reading> reading = ParseReading(lookup::big5::FromUtf8(fields->second));
    if (!reading)
      throw SourceError(file, number, "not a well-formed Zhuyin reading", text);
    // The line number and text go along so BuildTable can report a code that mapping lacks at its
    // source line.
    lines.push_back({*code, std::move(*reading), number, std::string(text)});
  });
  return lines;
}

} // namespace mktable
