// What the package tests ask of Windows itself, printed as UTF-8 lines:
//   package_probe link <file.lnk>   the shortcut's target and working folder, as the shell reads
//                                   them through its link interface;
//   package_probe window <seconds>  waits for the program's window, prints how much text its
//                                   table view holds and whether an error box shows, closes it;
//   package_probe version <file>    the file's version information as Windows reads it: the
//                                   fixed versions, the translations, and each translation's
//                                   strings ("<language><code page> <name> <value>");
//   package_probe dialog <seconds>  waits for a dialog window of another program (a message box,
//                                   the installer), prints its title and each visible control's
//                                   class and text (line breaks as blanks), cancels it;
//   package_probe values HKLM|HKCU <key>  a registry key's values: "<name> <type> <data>", the
//                                   data of a DWORD in decimal; fails if there is no such key.
#include "window_win32/wait_until.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1)
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

int Link(const wchar_t* file) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    return 2;
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return 2;
  IPersistFile* persist = nullptr;
  int rc = 2;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"";
    if (SUCCEEDED(persist->Load(file, STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
      std::printf("target %s\nfolder %s\n", Utf8(target).c_str(), Utf8(folder).c_str());
      rc = 0;
    }
    persist->Release();
  }
  link->Release();
  CoUninitialize();
  return rc;
}

// A message box or other dialog of any process: the system's dialog class, visible.
HWND FindDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t cls[32] = L"";
        GetClassNameW(window, cls, 32);
        if (std::wcscmp(cls, L"#32770") == 0 && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(out) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int Window(int seconds) {
  // The window shown, or the error box that comes before it: the creation event, which fills
  // the view or shows the box, has run.
  HWND form = nullptr;
  if (!win32test::WaitUntil(
          [&form] {
            form = FindWindowW(L"TForm1", nullptr);
            return form && (IsWindowVisible(form) || FindDialog());
          },
          static_cast<DWORD>(seconds) * 1000)) {
    std::printf("no window\n");
    return 1;
  }
  HWND view = nullptr;
  EnumChildWindows(
      form,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t cls[32] = L"";
        GetClassNameW(child, cls, 32);
        if (std::wcsncmp(cls, L"RichEdit", 8) == 0 || std::wcsncmp(cls, L"RICHEDIT", 8) == 0) {
          *reinterpret_cast<HWND*>(out) = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&view));
  const LRESULT length = view ? SendMessageW(view, WM_GETTEXTLENGTH, 0, 0) : -1;
  HWND box = FindDialog();
  wchar_t boxText[512] = L"";
  if (box)
    GetDlgItemTextW(box, 0xFFFF, boxText, 512);
  std::printf("view %ld\nerror box %s\n", static_cast<long>(length),
              box ? Utf8(boxText).c_str() : "none");
  if (box)
    PostMessageW(box, WM_CLOSE, 0, 0);
  PostMessageW(form, WM_CLOSE, 0, 0);
  return 0;
}

std::string WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n')
      c = L' ';
  return Utf8(text.c_str());
}

// Whether every visible text view (rich edit control) on the dialog holds text.
bool TextViewsFilled(HWND dialog) {
  struct State {
    bool filled = true;
  } state;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t cls[32] = L"";
        GetClassNameW(child, cls, 32);
        const bool textView =
            std::wcsncmp(cls, L"RichEdit", 8) == 0 || std::wcsncmp(cls, L"RICHEDIT", 8) == 0;
        if (textView && IsWindowVisible(child) && SendMessageW(child, WM_GETTEXTLENGTH, 0, 0) == 0)
          reinterpret_cast<State*>(out)->filled = false;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&state));
  return state.filled;
}

int Dialog(int seconds) {
  const DWORD timeout = static_cast<DWORD>(seconds) * 1000;
  HWND dialog = nullptr;
  if (!win32test::WaitUntil([&dialog] { return (dialog = FindDialog()) != nullptr; }, timeout)) {
    std::printf("no dialog\n");
    return 1;
  }
  // The page shows its controls and fills them in: wait until its program waits for the user,
  // and until every text view on it holds its text.
  DWORD pid = 0;
  GetWindowThreadProcessId(dialog, &pid);
  if (const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid)) {
    WaitForInputIdle(process, timeout);
    CloseHandle(process);
  }
  win32test::WaitUntil([dialog] { return TextViewsFilled(dialog); }, timeout);
  std::printf("title %s\n", WindowText(dialog).c_str());
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM) -> BOOL {
        wchar_t cls[64] = L"";
        GetClassNameW(child, cls, 64);
        if (IsWindowVisible(child))
          std::printf("%s %s\n", Utf8(cls).c_str(), WindowText(child).c_str());
        return TRUE;
      },
      0);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return 0;
}

int Version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) {
    std::printf("no version information\n");
    return 1;
  }
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data()))
    return 2;
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    const auto print = [](const char* what, DWORD high, DWORD low) {
      std::printf("%s %u.%u.%u.%u\n", what, unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
                  unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
    };
    print("file version", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    print("product version", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
  }
  struct Translation {
    WORD language, codePage;
  };
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length))
    return 0;
  const auto* translations = static_cast<const Translation*>(value);
  const UINT count = length / sizeof(Translation);
  static const wchar_t* const names[] = {L"CompanyName",  L"FileDescription", L"FileVersion",
                                         L"InternalName", L"LegalCopyright",  L"OriginalFilename",
                                         L"ProductName",  L"ProductVersion"};
  for (UINT i = 0; i < count; ++i) {
    wchar_t block[16];
    std::swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    std::printf("translation %s\n", Utf8(block).c_str());
    for (const wchar_t* name : names) {
      const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
      wchar_t* text = nullptr;
      if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
        std::printf("%s %s %s\n", Utf8(block).c_str(), Utf8(name).c_str(), Utf8(text).c_str());
    }
  }
  return 0;
}

int Values(const wchar_t* root, const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(std::wcscmp(root, L"HKCU") == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, name,
                    0, KEY_READ, &key) != ERROR_SUCCESS) {
    std::printf("no key\n");
    return 1;
  }
  for (DWORD i = 0;; ++i) {
    wchar_t value[256];
    DWORD valueLength = 256, type = 0, size = 0;
    BYTE data[4096];
    size = sizeof data - sizeof(wchar_t);
    if (RegEnumValueW(key, i, value, &valueLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
      break;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      data[size] = data[size + 1] = 0;
      std::printf("%s %s %s\n", Utf8(value).c_str(), type == REG_SZ ? "REG_SZ" : "REG_EXPAND_SZ",
                  Utf8(reinterpret_cast<const wchar_t*>(data)).c_str());
    } else if (type == REG_DWORD) {
      DWORD number = 0;
      std::memcpy(&number, data, sizeof number);
      std::printf("%s REG_DWORD %lu\n", Utf8(value).c_str(), static_cast<unsigned long>(number));
    } else {
      std::printf("%s type %lu\n", Utf8(value).c_str(), static_cast<unsigned long>(type));
    }
  }
  RegCloseKey(key);
  return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"link") == 0)
    return Link(argv[2]);
  if (argc == 3 && std::wcscmp(argv[1], L"window") == 0)
    return Window(_wtoi(argv[2]));
  if (argc == 3 && std::wcscmp(argv[1], L"dialog") == 0)
    return Dialog(_wtoi(argv[2]));
  if (argc == 3 && std::wcscmp(argv[1], L"version") == 0)
    return Version(argv[2]);
  if (argc == 4 && std::wcscmp(argv[1], L"values") == 0)
    return Values(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: package_probe link FILE | window SECONDS | dialog SECONDS | version FILE | "
               "values ROOT KEY\n");
  return 2;
}
