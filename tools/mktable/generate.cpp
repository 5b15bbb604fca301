// One run of the generator: the table's bytes from the folder that holds the CNS 11643 files.
#include "tools/mktable/generate.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mktable {
namespace {

// Binary mode keeps CR bytes, so ForEachLine rather than the stream strips CR LF.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // End of file is expected here; only badbit marks a read error.
  if (in.bad())
    throw std::runtime_error("cannot read " + path.string());
  return content;
}

} // namespace

Generated GenerateTable(const std::filesystem::path& folder) {
  std::filesystem::path mapping_path = folder / kMappingFileName;
  std::filesystem::path readings_path = folder / kReadingsFileName;
  // The mapping is read and parsed first, and both files are parsed in full before BuildTable
  // runs, so a fault throws before any table bytes exist.
  UnicodeMapping mapping = ParseUnicodeMapping(ReadFile(mapping_path), mapping_path.string());
  std::vector<ReadingLine> readings =
      ParseReadings(ReadFile(readings_path), readings_path.string());
  Generated generated;
  // BuildTable fills generated.summary through the pointer.
  generated.table =
      FormatTable(BuildTable(mapping, readings, readings_path.string(), &generated.summary));
  return generated;
}

} // namespace mktable
