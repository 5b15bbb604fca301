// Benchmark tables and queries, all derived from the bundled table so that the figures follow it.
#include "bench/tables.h"

#include "lookup/big5.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#ifndef ZL_BUNDLED_TABLE
#error "ZL_BUNDLED_TABLE must name the bundled table"
#endif

namespace bench {
namespace {

// Reads in binary so that the CR LF breaks stay intact for Lines and TableOfSize; when the file
// cannot be opened it prints a message and exits with status 2.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read the table %s\n", path);
    std::exit(2);
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The table's lines, without their breaks.
std::vector<std::string_view> Lines(std::string_view table) {
  // Splits only on CR LF, so a lone LF stays inside a line; a last line with no break runs to the
  // end, e.g. "a=b\r\nc" gives "a=b" and "c".
  std::vector<std::string_view> lines;
  while (!table.empty()) {
    const std::size_t end = table.find("\r\n");
    lines.push_back(table.substr(0, end));
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 2);
  }
  return lines;
}

// Occurrences of every character of the (canonical) table, by its Big5 bytes.
std::map<std::string, std::size_t> CharacterCounts(std::string_view table) {
  std::map<std::string, std::size_t> counts;
  for (std::size_t i = 0; i < table.size();) {
    const std::size_t n = lookup::big5::CharLength(table, i);
    ++counts[std::string(table.substr(i, n))];
    i += n;
  }
  return counts;
}

// The Big5 bytes are kept as the query for memmem, and the UTF-16 text is decoded from them for
// the lookup.
Query MakeQuery(std::string big5, std::size_t occurrences) {
  Query q{std::move(big5), {}, occurrences};
  q.text = lookup::big5::Decode(q.big5);
  return q;
}

} // namespace

const std::string& BundledTable() {
  // Read once and cached; $ZL_BENCH_TABLE wins only when it is set and not empty.
  static const std::string table = [] {
    const char* path = std::getenv("ZL_BENCH_TABLE");
    return ReadFile(path && *path ? path : ZL_BUNDLED_TABLE);
  }();
  return table;
}

std::string TableOfSize(std::size_t bytes) {
  const std::string& unit = BundledTable();
  std::string table;
  table.reserve(bytes + unit.size());
  while (table.size() < bytes)
    table += unit;
  // Whole copies are appended until there are at least `bytes`, then cut after the last CR LF that
  // ends within `bytes`. With a 10-byte unit breaking at 8, 18 and 28 and a `bytes` of 25, the
  // search starts at 23, finds 18, and the result is 20 bytes; with no break the result is empty.
  const std::size_t lastBreak = table.rfind("\r\n", bytes - 2);
  table.resize(lastBreak == std::string::npos ? 0 : lastBreak + 2);
  return table;
}

const Query& RareQuery() {
  static const Query query = [] {
    const std::string& table = BundledTable();
    const auto counts = CharacterCounts(table);
    for (std::string_view line : Lines(table)) {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos)
        continue;
      // Exactly two bytes starting with a lead byte means the reading has a single Big5 character;
      // the first such character found once in the whole table is chosen.
      const std::string characters(line.substr(eq + 1));
      if (characters.size() != 2 ||
          !lookup::big5::IsLeadByte(static_cast<unsigned char>(characters[0])))
        continue;
      if (counts.at(characters) == 1)
        return MakeQuery(characters, 1);
    }
    std::fprintf(stderr, "the table has no reading with a single, unique character\n");
    std::exit(2);
  }();
  return query;
}

const Query& CommonQuery() {
  static const Query query = [] {
    const std::string& table = BundledTable();
    // For a 200,000-byte table the target is 2,000 occurrences; because the comparison is strict,
    // ties keep the earliest key in map order.
    const double target = static_cast<double>(table.size()) / 100.0;
    std::string best;
    std::size_t bestCount = 0;
    for (const auto& [ch, count] : CharacterCounts(table)) {
      if (ch.size() != 2)
        continue; // a Big5 character, as a user would type it
      const double d = std::abs(static_cast<double>(count) - target);
      if (best.empty() || d < std::abs(static_cast<double>(bestCount) - target)) {
        best = ch;
        bestCount = count;
      }
    }
    return MakeQuery(best, bestCount);
  }();
  return query;
}

const Query& EverydayQuery() {
  static const Query query = [] {
    const std::string big5 = *lookup::big5::EncodeExact(u"的");
    // The map's operator[] yields 0 when the character is absent from the table.
    return MakeQuery(big5, CharacterCounts(BundledTable())[big5]);
  }();
  return query;
}

std::string SizeName(std::size_t bytes) {
  // MiB is used only for whole multiples of 1 MiB, so 1.5 MiB prints as "1536KiB".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
    return std::to_string(bytes >> 20) + "MiB";
  return std::to_string(bytes >> 10) + "KiB";
}

std::u16string TableWithLackingCharacters(std::size_t bytes) {
  const std::u16string text = lookup::big5::Decode(BundledTable());
  static const std::u16string lacking[] = {u"堃", u"\U00020000", u"\U0001F600"};
  std::u16string unit;
  std::size_t n = 0;
  bool afterEq = false;
  for (const char16_t c : text) {
    if (c == u'\n' || c == u'\r')
      afterEq = false;
    // n counts CJK characters after "=" across the whole text. n = 10 picks index 1, 20 picks 2,
    // and 30 picks 0 (堃), so 堃 comes every thirtieth. The "=" itself is copied before afterEq is
    // set.
    if (afterEq && c >= 0x4E00 && ++n % 10 == 0)
      unit += lacking[(n / 10) % 3];
    else
      unit += c;
    if (c == u'=')
      afterEq = true;
  }
  // Ending the unit in CR LF guarantees that the find below always succeeds.
  if (unit.size() >= 2 && unit.compare(unit.size() - 2, 2, u"\r\n") != 0)
    unit += u"\r\n";
  const std::size_t unitBytes = lookup::big5::ToUtf8(unit).size();
  std::u16string table;
  std::size_t size = 0;
  for (; size + unitBytes <= bytes; size += unitBytes)
    table += unit;
  // The rest, line by line.
  for (std::size_t from = 0; from < unit.size();) {
    const std::size_t end = unit.find(u"\r\n", from) + 2;
    const std::size_t lineBytes = lookup::big5::ToUtf8(unit.substr(from, end - from)).size();
    if (size + lineBytes > bytes)
      break;
    table += unit.substr(from, end - from);
    size += lineBytes;
    from = end;
  }
  return table;
}

const Query& LackingQuery() {
  // The Big5 side is "?", which is what memmem counts; occurrencesInTable is 0.
  static const Query query{"?", u"堃", 0};
  return query;
}

} // namespace bench
