// The application object and its error display.
#include "framework/qt/application.h"

#include "framework/qt/fonts.h"
#include "framework/qt/forms.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <stdexcept>

namespace framework {

TApplication* Application = nullptr;

namespace {
// The program's icon, a resource of the program itself.
const char kIconResource[] = ":/MAINICON";
} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  Application = this;
  title_ = TitleFromFileName(applicationFilePath());
  // The name the desktop groups the program's windows under; the window keeps its own caption.
  setApplicationName(title_);
}

TApplication::~TApplication() {
  if (Application == this)
    Application = nullptr;
}

void TApplication::Initialize() {
  InstallFontSubstitutes();
  if (QFile::exists(kIconResource))
    setWindowIcon(QIcon(kIconResource));
}

void TApplication::AddForm(TForm* form) {
  if (mainForm_)
    return;
  mainForm_ = form;
  connect(form, &QObject::destroyed, this, [this, form](QObject*) {
    if (mainForm_ == form)
      mainForm_ = nullptr;
  });
}

int TApplication::Run() {
  if (mainForm_) {
    mainForm_->show();
    mainForm_->activateWindow(); // also where no window manager gives it the focus
  }
  return exec();
}

void TApplication::ShowException(const std::exception& error) {
  // The window and control active before come back afterwards, whatever the window system does.
  const QPointer<QWidget> window = activeWindow();
  const QPointer<QWidget> focus = focusWidget();
  QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(QString::fromUtf8(error.what())),
                  QMessageBox::Ok);
  // Owned by the application, not by a window: every window is disabled while it shows.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (window && window->isVisible())
    window->activateWindow();
  if (focus && focus->isVisible())
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return true;
  }
}

QString TitleFromFileName(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0)
    name.truncate(dot);
  if (name.size() > 1)
    name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString ErrorBoxText(const QString& message) {
  // Any character outside ASCII counts as sorting after ".".
  if (!message.isEmpty() && message.back() > u'.')
    return message + u'.';
  return message;
}

} // namespace framework
