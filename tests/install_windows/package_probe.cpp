// What the package tests ask of Windows itself, printed as UTF-8 lines:
//   package_probe link <file.lnk>   the shortcut's target and working folder, as the shell reads
//                                   them through its link interface;
//   package_probe window <seconds>  waits for the program's window, prints how much text its
//                                   table view holds and whether an error box shows, closes it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>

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

// A message box of any process: the system's dialog class, visible.
HWND FindErrorBox() {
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
  HWND form = nullptr;
  for (int waited = 0; !form && waited < seconds * 10; ++waited) {
    form = FindWindowW(L"TForm1", nullptr);
    if (!form)
      Sleep(100);
  }
  if (!form) {
    std::printf("no window\n");
    return 1;
  }
  Sleep(500); // the creation event has run before the window shows; let it paint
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
  HWND box = FindErrorBox();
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

} // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"link") == 0)
    return Link(argv[2]);
  if (argc == 3 && std::wcscmp(argv[1], L"window") == 0)
    return Window(_wtoi(argv[2]));
  std::fprintf(stderr, "usage: package_probe link FILE | window SECONDS\n");
  return 2;
}
