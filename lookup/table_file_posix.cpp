// The table file on POSIX systems: the current directory, the path, the read.
#include "lookup/errors.h"
#include "lookup/table_file.h"
#include "lookup/table_file_backend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {
namespace {

[[noreturn]] void FailOpen(const std::string& path, int error) {
  detail::ThrowOpenError(path, std::strerror(error));
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete; // owns the descriptor
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const noexcept { return fd_; }

private:
  int fd_;
};

} // namespace

// A directory, a FIFO or a device is refused before any read, so nothing can block or run.
std::string detail::ReadWholeFile(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0)
    FailOpen(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    FailOpen(path, errno);
  if (S_ISDIR(st.st_mode))
    FailOpen(path, EISDIR);
  if (!S_ISREG(st.st_mode))
    FailOpen(path, EINVAL);

  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0)
      break;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      FailOpen(path, errno);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

std::string TablePath(const std::string& currentDir) { return currentDir + "/phonetic.txt"; }

std::string GetCurrentDir() {
  std::string dir(256, '\0');
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    if (errno != ERANGE)
      throw lookup::Exception(detail::TrimSystemText(std::strerror(errno)));
    dir.resize(dir.size() * 2);
  }
  dir.resize(std::strlen(dir.c_str()));
  return dir;
}

} // namespace lookup
