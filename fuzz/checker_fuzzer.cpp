// Fuzz target for the table checker: any bytes as a table. Every finding stands on a line of
// the text the program loads, at a column of that line or just past its end (an empty table's
// at 1:1), and formats in both languages as one line of UTF-8; the table read a few bytes at a
// time gives the same findings as read whole, and asking for code page 950 only adds findings.
#include "checker/table_check.h"
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "lookup/view_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const auto table = lookup::LoadTableContent(content);
  FUZZ_CHECK(table.has_value());

  // Each table line's length in characters.
  std::vector<std::int64_t> lengths;
  const std::u16string& text = table->text;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
    std::int64_t characters = 0;
    for (std::size_t i = start; i < end; i += lookup::CodePointLength(text, i))
      ++characters;
    lengths.push_back(characters);
    start = end + 2;
  }

  const std::vector<checker::Finding> findings = checker::CheckContent(content);
  for (const checker::Finding& f : findings) {
    if (f.fault == checker::Fault::EmptyTable) {
      FUZZ_CHECK(f.line == 1 && f.column == 1 && findings.size() == 1);
      continue;
    }
    FUZZ_CHECK(f.line >= 1 && f.line <= static_cast<std::int64_t>(lengths.size()));
    FUZZ_CHECK(f.column >= 1 && f.column <= lengths[f.line - 1] + 1);
    for (const auto language : {checker::Language::English, checker::Language::Chinese}) {
      const std::string line = checker::Format("t", f, language);
      FUZZ_CHECK(line.size() > 2);
      FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
      FUZZ_CHECK(lookup::big5::ToUtf8(lookup::big5::FromUtf8(line)) == line);
    }
  }
  for (std::size_t i = 1; i < findings.size(); ++i)
    FUZZ_CHECK(findings[i - 1].line <= findings[i].line);

  // Read in pieces of a few bytes: lines, breaks and sequences cut anywhere.
  checker::MemorySource source(content, size ? 1 + data[0] % 7 : 1);
  std::vector<checker::Finding> again;
  checker::Check(source, {}, [&again](const checker::Finding& f) { again.push_back(f); });
  FUZZ_CHECK(again.size() == findings.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    FUZZ_CHECK(again[i].line == findings[i].line && again[i].column == findings[i].column &&
               again[i].fault == findings[i].fault && again[i].subject == findings[i].subject &&
               again[i].fix == findings[i].fix && again[i].other == findings[i].other);

  checker::Options big5;
  big5.big5 = true;
  std::size_t lacking = 0;
  const std::vector<checker::Finding> withBig5 = checker::CheckContent(content, big5);
  for (const checker::Finding& f : withBig5)
    lacking += f.fault == checker::Fault::NotInCodePage;
  FUZZ_CHECK(withBig5.size() == findings.size() + lacking);
  return 0;
}
