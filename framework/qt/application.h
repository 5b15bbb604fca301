// The application object: start-up, the windows it creates, the message loop, and the display
// of every error that leaves the program's handlers.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace framework {

class TForm;

class TApplication : public QApplication {
  Q_OBJECT

public:
  // The one application object; sets Application.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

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

  // Shows the main window and runs the message loop until it is closed.
  int Run();

  // The program file's name without its folder, cut at its first ".", every letter after the
  // first lower-cased.
  QString Title() const { return title_; }
  TForm* MainForm() const { return mainForm_; }

  // The error display: a modal message box with the stop icon and one OK button, captioned
  // with the title; its text is the error's message, ended by ".".
  void ShowException(const std::exception& error);
  // Calls ShowException for whatever is being thrown; for use inside a catch block.
  void HandleException();

  // Every event is dispatched under a guard, so that no exception leaves the message loop.
  bool notify(QObject* receiver, QEvent* event) override;

private:
  void AddForm(TForm* form);

  QString title_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The title rule, for a program file's path.
QString TitleFromFileName(const QString& path);
// The error box's text for a message: "." appended unless the message is empty or its last
// character sorts at or before "." (as ".", " ", "!", "," and ")" do).
QString ErrorBoxText(const QString& message);

// Runs `handler`; an exception leaving it is shown and goes no further.
template <class F> void Guarded(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    Application->HandleException();
  }
}

} // namespace framework
