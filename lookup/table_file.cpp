// Loading the table file, read once whole by the system's back end: rich text first, plain
// text (in its own encoding) second.
#include "lookup/table_file.h"

#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/rtf_reader.h"
#include "lookup/table_encoding.h"
#include "lookup/table_file_backend.h"

#include <algorithm>

namespace lookup {

std::string detail::TrimSystemText(std::string text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    if (c > ' ' && c != '.' && c != 0x7F)
      break;
    text.pop_back();
  }
  return text;
}

void detail::ThrowOpenError(const std::string& path, const std::string& systemText) {
  throw lookup::EFOpenError("Cannot open file \"" + path + "\". " + TrimSystemText(systemText));
}

namespace {

// The view takes the text when its Big5 form fits the limit.
std::optional<TableText> Accept(std::u16string text, TableEncoding encoding,
                                Position maxPositions) {
  // A NUL would end the text for whoever reads it as a C string (assistive technology does).
  std::replace(text.begin(), text.end(), u'\0', u'\uFFFD');
  TableText table{NormalizeLineBreaks(text), {}, encoding};
  table.model = ModelTextOf(table.text);
  if (static_cast<Position>(table.model.big5.size()) > maxPositions)
    return std::nullopt;
  return table;
}

} // namespace

std::optional<TableText> LoadTableContent(std::string_view content, Position maxPositions) {
  if (std::optional<std::u16string> rich = ReadRtf(content)) {
    if (auto table = Accept(std::move(*rich), TableEncoding::Rtf, maxPositions))
      return table;
  }
  const TableEncoding encoding = DetectEncoding(content);
  return Accept(DecodePlainText(content, encoding), encoding, maxPositions);
}

std::string ReadTableFile(const std::string& path) { return detail::ReadWholeFile(path); }

TableText LoadTableFile(const std::string& path, Position maxPositions) {
  std::optional<TableText> table = LoadTableContent(ReadTableFile(path), maxPositions);
  if (!table)
    throw lookup::EOutOfResources("Failed to Load Stream");
  return std::move(*table);
}

} // namespace lookup
