// The table file on Windows: the current directory, the path, the read. Paths are UTF-8 here
// and UTF-16 for the system (the W functions), so a folder name outside code page 950 works.
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_file.h"
#include "lookup/table_file_backend.h"

#include <windows.h>

namespace lookup {
namespace {

// The system's own text for an error, in UTF-8.
std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0)
    return "System error " + std::to_string(error);
  const std::u16string copy(reinterpret_cast<char16_t*>(text), n);
  LocalFree(text);
  return big5::ToUtf8(copy);
}

[[noreturn]] void FailOpen(const std::string& path, DWORD error) {
  detail::ThrowOpenError(path, SystemText(error));
}

std::wstring Wide(const std::string& utf8) {
  const std::u16string text = big5::FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

class Handle {
public:
  explicit Handle(HANDLE h) noexcept : h_(h) {}
  Handle(const Handle&) = delete; // owns the handle
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE)
      CloseHandle(h_);
  }
  HANDLE get() const noexcept { return h_; }

private:
  HANDLE h_;
};

} // namespace

// Others may go on reading the file but not write it while it is read; a file another handle
// holds open for writing fails with the sharing violation. A directory fails to open (no
// backup semantics asked for); anything but a disk file is refused before any read.
std::string detail::ReadWholeFile(const std::string& path) {
  Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE)
    FailOpen(path, GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK)
    FailOpen(path, ERROR_INVALID_PARAMETER);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size))
    FailOpen(path, GetLastError());

  std::string content;
  content.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr))
      FailOpen(path, GetLastError());
    if (n == 0)
      break;
    content.append(buffer, n);
  }
  return content;
}

std::string TablePath(const std::string& currentDir) { return currentDir + "\\phonetic.txt"; }

std::string GetCurrentDir() {
  std::wstring dir(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data());
    if (n == 0)
      throw lookup::Exception(detail::TrimSystemText(SystemText(GetLastError())));
    if (n < dir.size()) {
      dir.resize(n);
      break;
    }
    dir.resize(n); // n is the size needed, its terminating NUL included
  }
  return big5::ToUtf8(std::u16string(dir.begin(), dir.end()));
}

} // namespace lookup
