// Test helpers: Big5 text written as UTF-8 literals, and a scratch folder.
#pragma once

#include "lookup/big5.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

// The converters of the two platforms read some bytes differently; their tables of defined
// characters are the same (tools/cp950dump/compare.sh lists every case):
// - after a lead byte, a byte outside Big5's trail ranges other than NUL and the line breaks
//   (01..3F, 7F, FF): ICU lets the lead stand alone and reads that byte afresh; Windows'
//   converter takes the byte as the trail, and the pair is one undefined sequence;
// - the single byte FF: U+F8F8 for ICU, undefined for Windows.
#ifdef _WIN32
constexpr bool kWindowsConverter = true;
#else
constexpr bool kWindowsConverter = false;
#endif

// Big5 bytes of a UTF-8 literal; every character must exist in code page 950.
inline std::string B5(std::string_view utf8) {
  auto bytes = lookup::big5::EncodeExact(lookup::big5::FromUtf8(utf8));
  if (!bytes)
    throw std::invalid_argument("not in code page 950: " + std::string(utf8));
  return *bytes;
}

// UTF-8 of Big5 bytes, for readable failure messages.
inline std::string U8(std::string_view big5) {
  return lookup::big5::ToUtf8(lookup::big5::Decode(big5));
}
// UTF-8 of text.
inline std::string U8(std::u16string_view text) { return lookup::big5::ToUtf8(text); }

// A fresh folder under the system's temporary folder, removed with its content at the end.
// Paths are UTF-8, as the core's are.
class ScratchDir {
public:
  ScratchDir() {
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100)
        throw std::runtime_error("cannot make a scratch folder");
      const fs::path dir = fs::temp_directory_path() / ("zhuyin-test-" + std::to_string(random()));
      if (fs::create_directory(dir))
        path_ = dir.u8string();
    }
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(std::filesystem::u8path(file), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

private:
  std::string path_;
};

} // namespace testsupport
