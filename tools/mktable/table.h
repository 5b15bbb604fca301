// The table of code page 950's characters: joining the sources, ordering, writing in Big5.
#pragma once

#include "tools/mktable/cns_source.h"
#include "tools/mktable/reading.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mktable {

// A two-byte Big5 code, lead byte high: sorting these sorts the bytes.
using Big5Code = std::uint16_t;

// Code page 950's double-byte ideographs, each of which the table holds: A440–C67E (Big5's
// frequent characters), C940–F9D5 (its less frequent ones) and F9D6–F9DC (the seven ideographs
// code page 950 adds after them), trail bytes 40–7E and A1–FE; 13,060 in all. The symbol rows
// A1–A3 hold a few ideographic characters too (units such as 兙, the Hangzhou numerals, 卄);
// those are not counted here, but the table holds any of them the data reads.
bool IsCp950Ideograph(Big5Code code);
std::vector<Big5Code> Cp950Ideographs(); // ascending

// One table line: a reading and its characters, ascending and each once.
struct TableLine {
  Reading reading;
  std::vector<Big5Code> characters;
};

// What a build kept and left out, so that nothing is dropped unseen.
struct BuildSummary {
  std::size_t source_readings = 0; // lines of the readings file
  std::size_t outside_mapping = 0; // left out: a code of plane 3 or up with no BMP character
  std::size_t not_in_cp950 = 0;    // left out: a character code page 950 lacks
  std::size_t single_byte = 0;     // left out: a character code page 950 has as a single byte
  // Code page 950 ideographs with no reading of their own that take those of the character
  // they are canonically equivalent to: (the duplicate, the canonical character).
  std::vector<std::pair<char32_t, char32_t>> borrowed;
  std::size_t pairs = 0;                    // character-reading pairs in the table
  std::size_t covered = 0;                  // code page 950 characters with at least one reading
  std::vector<Big5Code> outside_ideographs; // of those, the ones in no ideograph range, ascending
};

// Joins each reading to its character through mapping and keeps every character that code page
// 950 encodes in two bytes, wherever it stands in the code page; one the code page holds twice
// stands once, at the code its encoder gives. A code page 950 ideograph without readings whose
// canonical equivalent (a singleton decomposition, as for U+FA0C 兀 and U+FA0D 嗀) has some
// gets those. A code of planes 1 and 2, which hold Big5's characters and all map into the BMP,
// that mapping lacks is an error: SourceError at its line of readings_file. Lines come in table
// order (Reading's operator<).
std::vector<TableLine> BuildTable(const UnicodeMapping& mapping,
                                  const std::vector<ReadingLine>& readings,
                                  const std::string& readings_file, BuildSummary* summary);

// The table file: "reading=characters" in Big5, each line ending in CR LF.
std::string FormatTable(const std::vector<TableLine>& table);

} // namespace mktable
