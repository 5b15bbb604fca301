// A table file read in pieces on Windows, opened as the program's load opens it: others may
// read it meanwhile but not write it; anything but a disk file is refused before any read.
// Errors carry the system's own text, in the user's language.
#include "checker/table_check.h"
#include "lookup/big5.h"
#include "lookup/table_file_backend.h"

#include <algorithm>

#include <windows.h>

namespace checker {
namespace {

[[noreturn]] void Fail(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0)
    throw OpenError{"System error " + std::to_string(error)};
  const std::u16string copy(reinterpret_cast<char16_t*>(text), n);
  LocalFree(text);
  std::string trimmed = lookup::detail::TrimSystemText(lookup::big5::ToUtf8(copy));
  // A Chinese system ends its sentence in a full-width full stop.
  for (const std::string stop = "\xE3\x80\x82";
       trimmed.size() >= stop.size() &&
       trimmed.compare(trimmed.size() - stop.size(), stop.size(), stop) == 0;)
    trimmed = lookup::detail::TrimSystemText(trimmed.substr(0, trimmed.size() - stop.size()));
  throw OpenError{trimmed};
}

class FileSource : public Source {
public:
  explicit FileSource(const std::string& path) {
    const std::u16string wide = lookup::big5::FromUtf8(path);
    file_ = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), GENERIC_READ,
                        FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
      Fail(GetLastError());
    if (GetFileType(file_) != FILE_TYPE_DISK) {
      CloseHandle(file_);
      Fail(ERROR_INVALID_PARAMETER);
    }
  }
  FileSource(const FileSource&) = delete; // owns the handle
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override { CloseHandle(file_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    DWORD n = 0;
    if (!ReadFile(file_, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n,
                  nullptr))
      Fail(GetLastError());
    return n;
  }
  void Rewind() override {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(file_, zero, nullptr, FILE_BEGIN))
      Fail(GetLastError());
  }

private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

} // namespace

std::unique_ptr<Source> OpenTableFile(const std::string& path) {
  return std::make_unique<FileSource>(path);
}

} // namespace checker
