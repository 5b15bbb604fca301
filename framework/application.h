// The application object as the program sees it: start-up, the windows it creates, the message
// loop, and the display of every error that leaves the program's handlers. The same on every
// platform; the window layer defines what touches the platform.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace framework {

class TForm;

class TApplication {
public:
  // The one application object; sets Application. Defined by the window layer.
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The start-up hook: the program's icon and the design fonts' stand-ins.
  void Initialize();

  // Creates a window of class Form into `ref`: its constructor builds it from its description,
  // then its OnCreate handler runs under the creation guard. The first window created is the
  // main window.
  template <class Form> void CreateForm(Form*& ref) {
    auto* form = new Form();
    ref = form;
    AddForm(form);
    form->AfterConstruction();
  }

  // Shows the main window (as the launcher asks, where the platform has such a request) and runs
  // the message loop until it is closed; gives the process's exit code.
  int Run();

  // The program file's name without its folder, cut at its first ".", every letter after the
  // first lower-cased. Captions the error box and names the program's task-bar entry.
  const std::u16string& Title() const { return title_; }
  // The first window created, until it is destroyed.
  TForm* MainForm() const { return mainForm_; }

  // The error display: a modal message box with the stop icon and one OK button, captioned
  // with the title; its text is ErrorBoxText of the error's message (UTF-8). The other windows
  // are disabled while it shows; the active window and its focus come back afterwards.
  void ShowException(const std::exception& error);
  // Calls ShowException for whatever is being thrown; for use inside a catch block. Nothing
  // leaves it: an error while showing the error is dropped.
  void HandleException() noexcept;

  // A form going away stops being the main window.
  void FormDestroyed(TForm* form) noexcept;

  // The window layer's own state (its toolkit object, its message loop).
  class Platform;
  Platform& Native() const { return *platform_; }

private:
  void AddForm(TForm* form);

  std::unique_ptr<Platform> platform_;
  std::u16string title_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The error box's text for a message: "." appended unless the message is empty or its last
// character sorts at or before "." (as ".", " ", "!", "," and ")" do); any character outside
// ASCII sorts after it.
std::u16string ErrorBoxText(std::u16string_view message);

// The title rule for a program file's path: its name without the folder (after the last "/"
// or "\\"), cut at its first ".", every letter after the first lower-cased (LowerCase, the
// platform's).
std::u16string TitleFromFileName(std::u16string_view path);

// Runs `handler`; an exception leaving it is shown and goes no further.
template <class F> void Guarded(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    Application->HandleException();
  }
}

} // namespace framework
