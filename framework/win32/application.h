// The application object's Win32 side: the application window that owns every form and names
// the task-bar entry, the message loop with dialog navigation, the icons and the rich edit
// control's DLL.
#pragma once

#include "framework/application.h"
#include "framework/win32/handles.h"

#include <string>
#include <vector>

namespace framework {

class TApplication::Platform {
public:
  explicit Platform(const std::u16string& title);
  ~Platform();
  Platform(const Platform&) = delete; // owns the application window
  Platform& operator=(const Platform&) = delete;

  // Registers the window classes and loads the program's icon (resource MAINICON).
  void Initialize();

  HINSTANCE Instance() const { return instance_; }
  // The application window: captioned with the title, never shown with a size of its own;
  // every form is owned by it, so the task bar shows one entry, named with the title.
  HWND Window() const { return window_; }
  // MAINICON at the system's large and small icon sizes; the system's own without it.
  HICON Icon() const { return icon_; }
  HICON SmallIcon() const { return smallIcon_; }

  // The window class of the rich edit control; its DLL is loaded on first use, from the
  // system folder only. Throws framework::Exception when it cannot be loaded.
  const wchar_t* RichEditClass();

  // Forms take part in dialog navigation while they are registered here.
  void AddForm(HWND form);
  void RemoveForm(HWND form);
  // A form was activated: activating the application window (restored from the task bar, by
  // Alt+Tab) activates it again.
  void FormActivated(HWND form);

  // Handles one message as the loop does: a form's dialog navigation first, then dispatch.
  // Nothing thrown leaves it.
  void Dispatch(MSG& msg) noexcept;
  // Handles every message waiting, without blocking; false once the loop was told to quit.
  bool ProcessMessages();
  // The message loop, until WM_QUIT; gives its exit code.
  int Loop();

  // How the launcher asked the first window to be shown (STARTUPINFO); SW_SHOWNORMAL without
  // a request.
  static int StartupShowCommand();

  // The application window's messages (WindowProc<Created<Platform>>).
  LRESULT Message(UINT message, WPARAM w, LPARAM l);
  void Attach(HWND window) noexcept { window_ = window; }
  void Detach() noexcept { window_ = nullptr; }

private:
  // The form the application window hands its activation to: the one active last (else the
  // main window), or the box it shows; nullptr when none is showing.
  HWND FormToActivate() const;
  // The application window's messages, one handler each.
  LRESULT OnActivate(WPARAM w, LPARAM l);
  LRESULT OnActivateOwned();
  LRESULT OnSysCommand(WPARAM w, LPARAM l);
  LRESULT OnSize(WPARAM w, LPARAM l);
  LRESULT OnClose();

  HINSTANCE instance_;
  HWND window_ = nullptr;
  win32::Icon ownIcon_, ownSmallIcon_; // MAINICON's, when the program has it
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HMODULE richEditModule_ = nullptr;
  std::vector<HWND> forms_;
  std::vector<HWND> hiddenWhileMinimised_;
  HWND lastActiveForm_ = nullptr;
  bool quit_ = false;
  int exitCode_ = 0;
  bool comInitialized_ = false;
};

} // namespace framework
