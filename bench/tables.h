// Benchmark tables: the bundled phonetic table repeated to a given size, and the queries the
// benchmarks look up in it.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// The bundled table's bytes (data/phonetic.txt, or the file named by $ZL_BENCH_TABLE).
// Exits with a message when it cannot be read.
const std::string& BundledTable();

// The bundled table repeated and cut after the last whole line that fits in `bytes`; a table
// line is never cut, so the result is a little shorter than `bytes`.
std::string TableOfSize(std::size_t bytes);

// Queries chosen from the bundled table, as Big5 and as the query field's text (UTF-16).
struct Query {
  std::string big5;
  std::u16string text;
  std::size_t occurrencesInTable; // in the bundled table
};
// A character that occurs once in the table, from a reading that has no other character.
const Query& RareQuery();
// The character whose occurrences come closest to one per 100 bytes of the table.
const Query& CommonQuery();
// 的, the most frequent character of written Chinese: a lookup a user makes every day.
const Query& EverydayQuery();

// The bundled table as text, every tenth character after a line's "=" one that code page 950
// lacks (堃, 𠀀, 😀 in turn), repeated and cut after the last whole line within `bytes` of its
// UTF-8.
std::u16string TableWithLackingCharacters(std::size_t bytes);
// 堃: in that table every thirtieth character after "=", in the code page nowhere.
const Query& LackingQuery();

// "64KiB", "16MiB": a size for benchmark names.
std::string SizeName(std::size_t bytes);

} // namespace bench
