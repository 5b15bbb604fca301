// Reading the table file: open read-only, read once whole, rich text first, plain text second.
#include "lookup/table_file.h"

#include "framework/sysutils.h"
#include "lookup/big5.h"
#include "lookup/rtf_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {
namespace {

// The system's text for an error, without trailing blanks, control characters and full stops.
std::string SystemErrorText(int error) {
  std::string text = std::strerror(error);
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    if (c > ' ' && c != '.' && c != 0x7F) break;
    text.pop_back();
  }
  return text;
}

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw framework::EFOpenError("Cannot open file \"" + path + "\". " + SystemErrorText(error));
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete; // owns the descriptor
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }

private:
  int fd_;
};

// Reads a regular file whole. A directory, a FIFO or a device is refused before any read, so
// nothing can block or run.
std::string ReadWholeFile(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowOpenError(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) ThrowOpenError(path, EINVAL);

  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(path, errno);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

// The view takes the text when its Big5 form fits the limit.
std::optional<TableText> Accept(std::u16string text, Position maxPositions) {
  TableText table{NormalizeLineBreaks(text), {}};
  table.big5 = big5::Encode(table.text);
  if (static_cast<Position>(table.big5.size()) > maxPositions) return std::nullopt;
  return table;
}

} // namespace

std::string TablePath(const std::string& currentDir) { return currentDir + "/phonetic.txt"; }

std::string GetCurrentDir() {
  std::string dir(256, '\0');
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    if (errno != ERANGE) throw framework::Exception(SystemErrorText(errno));
    dir.resize(dir.size() * 2);
  }
  dir.resize(std::strlen(dir.c_str()));
  return dir;
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t brk = std::min(text.find_first_of(u"\r\n\u2028\u2029", i), text.size());
    out.append(text, i, brk - i);
    if (brk == text.size()) break;
    out += u"\r\n";
    i = brk + (text.compare(brk, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return out;
}

std::optional<TableText> LoadTableContent(std::string_view content, Position maxPositions) {
  if (std::optional<std::u16string> rich = ReadRtf(content)) {
    if (auto table = Accept(std::move(*rich), maxPositions)) return table;
  }
  return Accept(big5::Decode(content), maxPositions);
}

TableText LoadTableFile(const std::string& path, Position maxPositions) {
  std::optional<TableText> table = LoadTableContent(ReadWholeFile(path), maxPositions);
  if (!table) throw framework::EOutOfResources("Failed to Load Stream");
  return std::move(*table);
}

} // namespace lookup
