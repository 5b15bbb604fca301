// The table file through Windows' own file functions: the open errors with the system's
// reasons, sharing with other handles, and the path from a current folder whose name code page
// 950 cannot write.
#include "framework/sysutils.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "support/big5_literals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <windows.h>

using lookup::LoadTableFile;
using testsupport::B5;
using testsupport::ScratchDir;

namespace {

std::wstring Wide(const std::string& utf8) {
  const std::u16string text = lookup::big5::FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

std::string OpenErrorOf(const std::string& path) {
  try {
    LoadTableFile(path);
  } catch (const framework::EFOpenError& e) {
    return e.Message();
  }
  return "loaded";
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The reason the message gives for `error`: under Wine its text as written here, so that the
// trimming is seen on the real text; elsewhere the system's text with its end trimmed.
std::string Reason(DWORD error, const char* wineText) {
  if (UnderWine())
    return wineText;
  wchar_t text[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, 512, nullptr);
  while (n > 0 && (text[n - 1] <= L' ' || text[n - 1] == L'.'))
    --n;
  return lookup::big5::ToUtf8(std::u16string(text, text + n));
}

class Handle {
public:
  Handle(const std::string& path, DWORD access, DWORD share)
      : h_(CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE)
      CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool open() const { return h_ != INVALID_HANDLE_VALUE; }

private:
  HANDLE h_;
};

// Makes `dir` the current folder for the test's duration.
class CurrentFolder {
public:
  explicit CurrentFolder(const std::string& dir) {
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, previous_);
    ok_ = n > 0 && n < MAX_PATH && SetCurrentDirectoryW(Wide(dir).c_str());
  }
  ~CurrentFolder() {
    if (ok_)
      SetCurrentDirectoryW(previous_);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  bool ok() const { return ok_; }

private:
  wchar_t previous_[MAX_PATH];
  bool ok_;
};

} // namespace

TEST(TableFileWindows, OpenErrorsNameThePathAndTheSystemsReason) {
  ScratchDir dir;
  const std::string directory = dir.path() + "\\sub\\phonetic.txt";
  ASSERT_TRUE(std::filesystem::create_directories(std::filesystem::u8path(directory)));
  const std::string held = dir.Write("held.txt", "a=1\r\n");
  const Handle writer(held, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.open());

  struct Case {
    const char* name;
    std::string path;
    std::string reason;
  } cases[] = {
      {"missing", dir.path() + "\\phonetic.txt", Reason(ERROR_FILE_NOT_FOUND, "File not found")},
      {"folder missing", dir.path() + "\\none\\phonetic.txt",
       Reason(ERROR_PATH_NOT_FOUND, "Path not found")},
      {"a directory named phonetic.txt", directory, Reason(ERROR_ACCESS_DENIED, "Access denied")},
      {"held open for writing by another handle", held,
       Reason(ERROR_SHARING_VIOLATION, "Sharing violation")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenErrorOf(c.path), "Cannot open file \"" + c.path + "\". " + c.reason);
  }
}

// The load denies writes by others while it reads, not reads; it closes the file at its end.
TEST(TableFileWindows, OthersMayReadTheTableWhileItLoads) {
  ScratchDir dir;
  const std::string path = dir.Write("phonetic.txt", B5("ㄅㄚ=八"));
  {
    const Handle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(LoadTableFile(path).model.big5, B5("ㄅㄚ=八"));
  }
  // A reader that lets others write is no writer.
  {
    const Handle reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(LoadTableFile(path).model.big5, B5("ㄅㄚ=八"));
  }
  EXPECT_TRUE(Handle(path, GENERIC_READ | GENERIC_WRITE, 0).open()) << "the load left it open";
}

TEST(TableFileWindows, PathFromACurrentFolderOutsideCodePage950) {
  ScratchDir dir;
  // 注音 is in code page 950; é and the emoji are not.
  const std::string folder = dir.path() + "\\" + "注音 é \U0001F600";
  ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(folder)));
  const CurrentFolder current(folder);
  ASSERT_TRUE(current.ok());

  EXPECT_EQ(lookup::GetCurrentDir(), folder);
  const std::string path = lookup::TablePath(lookup::GetCurrentDir());
  EXPECT_EQ(path, folder + "\\phonetic.txt");
  EXPECT_EQ(OpenErrorOf(path),
            "Cannot open file \"" + path + "\". " + Reason(ERROR_FILE_NOT_FOUND, "File not found"));
  std::ofstream(std::filesystem::u8path(path), std::ios::binary) << B5("ㄅㄚ=八");
  EXPECT_EQ(LoadTableFile(path).model.big5, B5("ㄅㄚ=八"));
}

TEST(TableFileWindows, PathAtADriveRootHasTheSeparatorTwice) {
  const CurrentFolder current("C:\\");
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(lookup::GetCurrentDir(), "C:\\");
  EXPECT_EQ(lookup::TablePath(lookup::GetCurrentDir()), "C:\\\\phonetic.txt");
}
