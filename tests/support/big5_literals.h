// Test helpers: Big5 text written as UTF-8 literals, and a scratch folder.
#pragma once

#include "lookup/big5.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

// Big5 bytes of a UTF-8 literal; every character must exist in code page 950.
inline std::string B5(std::string_view utf8) {
  auto bytes = lookup::big5::EncodeExact(lookup::big5::FromUtf8(utf8));
  if (!bytes) throw std::invalid_argument("not in code page 950: " + std::string(utf8));
  return *bytes;
}

// UTF-8 of Big5 bytes, for readable failure messages.
inline std::string U8(std::string_view big5) {
  return lookup::big5::ToUtf8(lookup::big5::Decode(big5));
}

// A fresh folder under the test temp dir, removed with its content at the end.
class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/zhuyin-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

private:
  std::string path_;
};

} // namespace testsupport
