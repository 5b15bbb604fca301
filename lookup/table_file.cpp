// Loading the table file, read once whole by the system's back end: rich text first, plain
// text second.
#include "lookup/table_file.h"

#include "lookup/errors.h"
#include "lookup/big5.h"
#include "lookup/rtf_reader.h"
#include "lookup/table_file_backend.h"

#include <algorithm>

namespace lookup {

std::string detail::TrimSystemText(std::string text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    if (c > ' ' && c != '.' && c != 0x7F) break;
    text.pop_back();
  }
  return text;
}

void detail::ThrowOpenError(const std::string& path, const std::string& systemText) {
  throw lookup::EFOpenError("Cannot open file \"" + path + "\". " + TrimSystemText(systemText));
}

namespace {

// The view takes the text when its Big5 form fits the limit.
std::optional<TableText> Accept(std::u16string text, Position maxPositions) {
  TableText table{NormalizeLineBreaks(text), {}};
  table.big5 = big5::Encode(table.text);
  if (static_cast<Position>(table.big5.size()) > maxPositions) return std::nullopt;
  return table;
}

} // namespace

std::optional<TableText> LoadTableContent(std::string_view content, Position maxPositions) {
  if (std::optional<std::u16string> rich = ReadRtf(content)) {
    if (auto table = Accept(std::move(*rich), maxPositions)) return table;
  }
  return Accept(big5::Decode(content), maxPositions);
}

TableText LoadTableFile(const std::string& path, Position maxPositions) {
  std::optional<TableText> table = LoadTableContent(detail::ReadWholeFile(path), maxPositions);
  if (!table) throw lookup::EOutOfResources("Failed to Load Stream");
  return std::move(*table);
}

} // namespace lookup
