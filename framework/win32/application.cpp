// The application object on Win32: the application window, the message loop, the error box.
#include "framework/win32/application.h"

#include "framework/controls.h"
#include "framework/forms.h"
#include "framework/platform.h"
#include "framework/sysutils.h"
#include "framework/win32/forms.h"
#include "framework/win32/system_text.h"
#include "framework/win32/window_proc.h"
#include "lookup/big5.h"

#include <algorithm>
#include <stdexcept>

namespace framework {

namespace {
constexpr const wchar_t* kApplicationClass = L"TApplication";
// Posted to the application window when it is activated: the form it owns takes over.
constexpr UINT kActivateOwned = WM_APP + 1;

std::u16string ModuleTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return TitleFromFileName(win32::Utf16(path));
}

// Every enabled top-level window of this thread but `except`, disabled while it lives.
class OtherWindowsDisabled {
public:
  explicit OtherWindowsDisabled(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(this));
    for (HWND w : disabled_)
      EnableWindow(w, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
      if (IsWindow(*it))
        EnableWindow(*it, TRUE);
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
  static BOOL CALLBACK Collect(HWND w, LPARAM self) {
    auto* me = reinterpret_cast<OtherWindowsDisabled*>(self);
    if (w != me->except_ && IsWindowEnabled(w))
      me->disabled_.push_back(w);
    return TRUE;
  }
  HWND except_;
  std::vector<HWND> disabled_;
};

} // namespace

std::u16string LowerCase(std::u16string_view text) {
  std::u16string lower(text);
  if (!lower.empty())
    CharLowerBuffW(reinterpret_cast<wchar_t*>(lower.data()), static_cast<DWORD>(lower.size()));
  return lower;
}

// --- TApplication::Platform ---

TApplication::Platform::Platform(const std::u16string& title)
    : instance_(GetModuleHandleW(nullptr)) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = win32::WindowProc<win32::Created<Platform>>;
  wc.hInstance = instance_;
  wc.lpszClassName = kApplicationClass;
  RegisterClassExW(&wc);
  // A captioned popup of no size, in the middle of the screen: it is what the task bar shows,
  // with the title and the icon, while the forms it owns have none of their own there.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  window_ = CreateWindowExW(0, kApplicationClass, win32::Wide(title).c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            x, y, 0, 0, nullptr, nullptr, instance_, this);
  if (!window_)
    throw std::runtime_error("Cannot create the application window");
}

TApplication::Platform::~Platform() {
  if (window_)
    DestroyWindow(window_);
  if (richEditModule_)
    FreeLibrary(richEditModule_);
  if (comInitialized_)
    CoUninitialize();
}

void TApplication::Platform::Initialize() {
  // For the system's accessibility services, which the controls' names go through.
  if (!comInitialized_)
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  if (!icon_) {
    const auto load = [this](int width, int height) {
      return win32::Icon(
          static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, width, height, 0)));
    };
    ownIcon_ = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    ownSmallIcon_ = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    if (ownIcon_ && ownSmallIcon_) {
      icon_ = ownIcon_.get();
      smallIcon_ = ownSmallIcon_.get();
    } else {
      ownIcon_.reset();
      ownSmallIcon_.reset();
      icon_ = smallIcon_ = LoadIconW(nullptr, IDI_APPLICATION);
    }
  }
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

const wchar_t* TApplication::Platform::RichEditClass() {
  if (!richEditModule_) {
    // Never from the current folder (the table's) or the program's: only the system's copy.
    richEditModule_ = LoadLibraryExW(L"Msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!richEditModule_)
      throw framework::Exception(
          "Cannot load Msftedit.dll. " +
          lookup::big5::ToUtf8(win32::Utf16(win32::SystemErrorText(GetLastError()))));
  }
  return MSFTEDIT_CLASS;
}

void TApplication::Platform::AddForm(HWND form) { forms_.push_back(form); }

void TApplication::Platform::RemoveForm(HWND form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (lastActiveForm_ == form)
    lastActiveForm_ = nullptr;
}

void TApplication::Platform::FormActivated(HWND form) { lastActiveForm_ = form; }

HWND TApplication::Platform::FormToActivate() const {
  HWND form = lastActiveForm_;
  if (!form && Application && Application->MainForm())
    form = Application->MainForm()->Window().Handle();
  if (!form || !IsWindowVisible(form))
    return nullptr;
  // A form disabled by the error box it owns: the box.
  if (!IsWindowEnabled(form)) {
    const HWND popup = GetLastActivePopup(form);
    return popup && popup != form && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup
                                                                                      : nullptr;
  }
  return form;
}

void TApplication::Platform::Dispatch(MSG& msg) noexcept {
  try {
    if (msg.hwnd) {
      HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      if (std::find(forms_.begin(), forms_.end(), root) != forms_.end() &&
          IsDialogMessageW(root, &msg))
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  } catch (...) {
    // Window procedures catch for themselves; this is for whatever else runs from here.
    Application->HandleException();
  }
}

bool TApplication::Platform::ProcessMessages() {
  MSG msg;
  while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_ = true;
      exitCode_ = static_cast<int>(msg.wParam);
      break;
    }
    Dispatch(msg);
  }
  return !quit_;
}

int TApplication::Platform::Loop() {
  MSG msg;
  while (!quit_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit_ = true;
      exitCode_ = static_cast<int>(msg.wParam);
    } else if (got > 0) {
      Dispatch(msg);
    } else {
      break;
    }
  }
  return exitCode_;
}

int TApplication::Platform::StartupShowCommand() {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  GetStartupInfoW(&si);
  return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWNORMAL;
}

LRESULT TApplication::Platform::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_ACTIVATE:
    return OnActivate(w, l);
  case kActivateOwned:
    return OnActivateOwned();
  case WM_SYSCOMMAND:
    return OnSysCommand(w, l);
  case WM_SIZE:
    return OnSize(w, l);
  case WM_CLOSE:
    return OnClose();
  default:
    return DefWindowProcW(window_, message, w, l);
  }
}

LRESULT TApplication::Platform::OnActivate(WPARAM w, LPARAM l) {
  // Activated through its task-bar entry, or by Alt+Tab, which lists the entry: the form
  // that was active last takes the activation, once this message is through.
  if (LOWORD(w) != WA_INACTIVE && !IsIconic(window_))
    PostMessageW(window_, kActivateOwned, 0, 0);
  return DefWindowProcW(window_, WM_ACTIVATE, w, l);
}

LRESULT TApplication::Platform::OnActivateOwned() {
  // Unless the activation has moved on meanwhile.
  if (GetActiveWindow() == window_ && !IsIconic(window_))
    if (const HWND form = FormToActivate())
      SetForegroundWindow(form);
  return 0;
}

LRESULT TApplication::Platform::OnSysCommand(WPARAM w, LPARAM l) {
  if ((w & 0xFFF0) == SC_RESTORE && IsIconic(window_)) {
    // Restoring the owner shows its forms again.
    DefWindowProcW(window_, WM_SYSCOMMAND, w, l);
    PostMessageW(window_, kActivateOwned, 0, 0);
    return 0;
  }
  return DefWindowProcW(window_, WM_SYSCOMMAND, w, l);
}

LRESULT TApplication::Platform::OnSize(WPARAM w, LPARAM l) {
  // Minimised, the program is its task-bar entry alone: the forms it owns hide with it and
  // come back when it is restored. (Windows hides owned windows with their owner itself;
  // not every system that runs the program does.)
  if (w == SIZE_MINIMIZED) {
    for (HWND form : forms_)
      if (IsWindowVisible(form)) {
        ShowWindow(form, SW_HIDE);
        hiddenWhileMinimised_.push_back(form);
      }
    // Nothing hidden stays active and takes keys: the entry is active, as a minimised
    // program is, and the form remembers its focus for the restore.
    if (const HWND active = GetActiveWindow();
        active && active != window_ && !IsWindowVisible(active))
      SetActiveWindow(window_);
  } else if (w == SIZE_RESTORED && !hiddenWhileMinimised_.empty()) {
    for (HWND form : hiddenWhileMinimised_)
      if (std::find(forms_.begin(), forms_.end(), form) != forms_.end())
        ShowWindow(form, SW_SHOWNA);
    hiddenWhileMinimised_.clear();
    PostMessageW(window_, kActivateOwned, 0, 0);
  }
  return DefWindowProcW(window_, WM_SIZE, w, l);
}

LRESULT TApplication::Platform::OnClose() {
  // Closing the task-bar entry closes the main window, which ends the program.
  if (Application && Application->MainForm())
    PostMessageW(Application->MainForm()->Window().Handle(), WM_CLOSE, 0, 0);
  return 0;
}

// --- TApplication ---

TApplication::TApplication(int&, char**) {
  Application = this;
  title_ = ModuleTitle();
  platform_ = std::make_unique<Platform>(title_);
}

TApplication::~TApplication() {
  // The forms belong to the application: the main window goes with it.
  delete mainForm_;
  platform_.reset();
  if (Application == this)
    Application = nullptr;
}

void TApplication::Initialize() { platform_->Initialize(); }

int TApplication::Run() {
  if (mainForm_) {
    FormWindow& form = mainForm_->Window();
    const int command = Platform::StartupShowCommand();
    // The task-bar entry, with no size of its own: the form shows what it stands for.
    ShowWindow(platform_->Window(), SW_SHOWNOACTIVATE);
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      form.Show(SW_SHOWNORMAL);
      // Minimised as the program is: the entry minimised, the form hidden with it.
      ShowWindow(platform_->Window(), SW_SHOWMINNOACTIVE);
      break;
    case SW_SHOWMAXIMIZED:
      form.Show(SW_SHOWMAXIMIZED);
      break;
    default:
      form.Show(SW_SHOWNORMAL);
      break;
    }
    if (!IsIconic(platform_->Window()))
      SetForegroundWindow(form.Handle());
  }
  return platform_->Loop();
}

void TApplication::ShowException(const std::exception& error) {
  const std::wstring text = win32::Wide(ErrorBoxText(lookup::big5::FromUtf8(error.what())));
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  {
    // The box is modal to every window of the program, not only to its owner.
    OtherWindowsDisabled disabled(active);
    MessageBoxW(active, text.c_str(), win32::Wide(title_).c_str(), MB_OK | MB_ICONERROR);
  }
  if (active && IsWindow(active) && IsWindowVisible(active))
    SetActiveWindow(active);
  if (focus && IsWindow(focus) && IsWindowVisible(focus))
    SetFocus(focus);
}

} // namespace framework
