// Figures of the Windows program over the system's own controls: the window ready on the bundled
// table beside a bare rich edit control given the same text, and lookups by click on the
// bundled table. Prints medians of repeated runs; checks no timing.
//   win32_window_bench [repetitions]
#include "app/Unit1.h"
#include "framework/win32/application.h"
#include "framework/win32/controls.h"
#include "framework/win32/forms.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using framework::win32::HandleOf;

double Now() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1e3;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / perMs;
}

// Everything waiting handled, as the message loop would, painting included.
void Settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of `run`, median of `n` runs.
double Timed(int n, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < n; ++i) {
    const double t0 = Now();
    run();
    ms.push_back(Now() - t0);
  }
  return Median(ms);
}

// Created in the current folder, which holds the bundled table; shown and painted.
TForm1* ReadyWindow() {
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  form->Window().Show(SW_SHOWNORMAL);
  UpdateWindow(form->Window().Handle());
  Settle();
  return form;
}

struct Stream {
  const wchar_t* text;
  std::size_t left; // in bytes
};
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* got) {
  auto* s = reinterpret_cast<Stream*>(cookie);
  const std::size_t n = std::min<std::size_t>(s->left, static_cast<std::size_t>(size));
  std::memcpy(buffer, s->text, n);
  s->text += n / sizeof(wchar_t);
  s->left -= n;
  *got = static_cast<LONG>(n);
  return 0;
}

// A top-level window holding only a rich edit control of the view's class, size and font,
// given the table file's text (read and decoded here, as the window's load does); shown and
// painted.
void BareControl(const RECT& viewBounds, HFONT font, const wchar_t* richEditClass) {
  const std::string bytes = lookup::LoadTableFile(lookup::TablePath(lookup::GetCurrentDir())).big5;
  std::u16string text = lookup::big5::Decode(bytes);
  std::wstring shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == u'\n' && i > 0 && text[i - 1] == u'\r'))
      shown += static_cast<wchar_t>(text[i]);
  HWND top = CreateWindowExW(0, L"STATIC", L"bare", WS_OVERLAPPEDWINDOW, 255, 183, 358, 440,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, richEditClass, L"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, viewBounds.left,
                              viewBounds.top, viewBounds.right - viewBounds.left,
                              viewBounds.bottom - viewBounds.top, top, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(edit, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFF0);
  Stream source{shown.data(), shown.size() * sizeof(wchar_t)};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  SendMessageW(edit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  Settle();
  DestroyWindow(top);
  Settle();
}

} // namespace

int main(int argc, char** argv) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

  // The bundled table lies beside this program; its folder is the current one meanwhile.
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  *std::wcsrchr(path, L'\\') = L'\0';
  SetCurrentDirectoryW(path);

  // Once before timing: the DLLs and fonts are loaded, the caches warm.
  TForm1* form = ReadyWindow();
  RECT viewBounds;
  GetWindowRect(HandleOf(form->RichEdit1), &viewBounds);
  MapWindowPoints(nullptr, form->Window().Handle(), reinterpret_cast<POINT*>(&viewBounds), 2);
  const HFONT viewFont =
      reinterpret_cast<HFONT>(SendMessageW(HandleOf(form->RichEdit1), WM_GETFONT, 0, 0));
  wchar_t richEditClass[64];
  GetClassNameW(HandleOf(form->RichEdit1), richEditClass, 64);
  delete form;
  Settle();
  BareControl(viewBounds, viewFont, richEditClass);

  const double window = Timed(n, [] {
    delete ReadyWindow();
    Settle();
  });
  const double bare = Timed(n, [&] { BareControl(viewBounds, viewFont, richEditClass); });
  std::printf("ready, bundled table: window %.1f ms, bare %ls %.1f ms, ratio %.2f\n", window,
              richEditClass, bare, window / bare);

  form = ReadyWindow();
  HWND edit = HandleOf(form->Edit1), button = HandleOf(form->Button1);
  HWND list = HandleOf(form->ListBox1);
  for (const wchar_t* query : {L"的", L"ˋ"}) {
    SetWindowTextW(edit, query);
    const auto click = [&] {
      SendMessageW(button, BM_CLICK, 0, 0);
      UpdateWindow(form->Window().Handle());
      Settle();
    };
    click(); // the first lookup lays the view's lines out
    const double ms = Timed(n, click);
    std::printf("lookup by click of %ls: %ld lines, %.2f ms\n", query,
                static_cast<long>(SendMessageW(list, LB_GETCOUNT, 0, 0)), ms);
  }
  delete form;
  return 0;
}
