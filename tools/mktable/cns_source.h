// The two CNS 11643 open-data files the table is made from, read line by line and checked.
#pragma once

#include "tools/mktable/reading.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mktable {

// A CNS 11643 code: plane << 16 | the two-byte code in the plane (each byte 0x21..0x7E).
using CnsCode = std::uint32_t;

constexpr unsigned CnsPlane(CnsCode code) { return code >> 16; }

// Text form "plane-XXXX" as the files write it (plane in decimal, code in hex: "1-4421").
std::optional<CnsCode> ParseCnsCode(std::string_view text);
std::string FormatCnsCode(CnsCode code);

// A fault in a source file: the message is "<file>:<line>: <problem>: <the line's text>".
class SourceError : public std::runtime_error {
public:
  SourceError(const std::string& file, std::size_t line, const std::string& problem,
              std::string_view text);
};

// Calls visit(number, text) for each line of a source file, numbered from 1, without its line
// break. A UTF-8 byte-order mark at the start is skipped; lines end in LF or CR LF; the last
// line may lack a break, and a break at the very end starts no further line.
void ForEachLine(std::string_view content,
                 const std::function<void(std::size_t number, std::string_view text)>& visit);

// CNS2UNICODE_BMP.txt: CNS code TAB Unicode code point in hex. Every line must parse and name
// a code once.
using UnicodeMapping = std::unordered_map<CnsCode, char32_t>;
UnicodeMapping ParseUnicodeMapping(std::string_view content, const std::string& file);

// One line of CNS_phonetic.txt: CNS code TAB reading, one line per reading of a character.
struct ReadingLine {
  CnsCode code = 0;
  Reading reading;
  std::size_t line = 0; // where it stands, for messages
  std::string text;     // the line as read
};

// Every line must parse and its reading pass ParseReading.
std::vector<ReadingLine> ParseReadings(std::string_view content, const std::string& file);

} // namespace mktable
