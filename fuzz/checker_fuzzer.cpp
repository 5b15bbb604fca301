// Fuzz target for the table checker: any bytes as a table. Every finding stands on a line of
// the text the program loads, at a column of that line or just past its end, and formats in
// both languages as one line of UTF-8; checking again finds the same.
#include "checker/table_check.h"
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "lookup/view_map.h"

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
    FUZZ_CHECK(f.line >= 1 && f.line <= static_cast<std::int64_t>(lengths.size()));
    FUZZ_CHECK(f.column >= 1 && f.column <= lengths[f.line - 1] + 1);
    for (const auto language : {checker::Language::English, checker::Language::Chinese}) {
      const std::string line = checker::Format("t", f, language);
      FUZZ_CHECK(line.size() > 2);
      FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
      FUZZ_CHECK(lookup::big5::ToUtf8(lookup::big5::FromUtf8(line)) == line);
    }
  }
  const std::vector<checker::Finding> again = checker::CheckContent(content);
  FUZZ_CHECK(again.size() == findings.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    FUZZ_CHECK(again[i].line == findings[i].line && again[i].column == findings[i].column &&
               again[i].fault == findings[i].fault && again[i].subject == findings[i].subject);
  return 0;
}
