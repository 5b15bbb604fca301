// A table file read in pieces on POSIX systems, opened as the program's load opens it: a
// directory, a FIFO or a device is refused before any read.
#include "checker/table_check.h"
#include "lookup/table_file_backend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace checker {
namespace {

[[noreturn]] void Fail(int error) {
  throw OpenError{lookup::detail::TrimSystemText(std::strerror(error))};
}

class FileSource : public Source {
public:
  explicit FileSource(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
    if (fd_ < 0)
      Fail(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
      Close(errno);
    if (S_ISDIR(st.st_mode))
      Close(EISDIR);
    if (!S_ISREG(st.st_mode))
      Close(EINVAL);
  }
  FileSource(const FileSource&) = delete; // owns the descriptor
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override { ::close(fd_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0)
        return static_cast<std::size_t>(n);
      if (errno != EINTR)
        Fail(errno);
    }
  }
  void Rewind() override {
    if (::lseek(fd_, 0, SEEK_SET) != 0)
      Fail(errno);
  }

private:
  [[noreturn]] void Close(int error) {
    ::close(fd_);
    Fail(error);
  }
  int fd_;
};

} // namespace

std::unique_ptr<Source> OpenTableFile(const std::string& path) {
  return std::make_unique<FileSource>(path);
}

} // namespace checker
