// One run of the generator: the table's bytes from the folder that holds the CNS 11643 files.
#pragma once

#include "tools/mktable/table.h"

#include <filesystem>
#include <string>

namespace mktable {

inline constexpr const char* kReadingsFileName = "CNS_phonetic.txt";
inline constexpr const char* kMappingFileName = "CNS2UNICODE_BMP.txt";

struct Generated {
  std::string table; // the table file's bytes
  BuildSummary summary;
};

// Reads kReadingsFileName and kMappingFileName from folder. Throws SourceError for a fault in
// them, std::runtime_error when one cannot be read.
Generated GenerateTable(const std::filesystem::path& folder);

} // namespace mktable
