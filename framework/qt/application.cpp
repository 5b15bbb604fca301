// The application object over QApplication, and its error display.
#include "framework/qt/application.h"

#include "framework/platform.h"
#include "framework/qt/fonts.h"
#include "framework/qt/forms.h"
#include "framework/qt/text.h"

#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

namespace framework {

namespace {
// The program's icon, a resource of the program itself.
const char kIconResource[] = ":/MAINICON";
} // namespace

TApplication::TApplication(int& argc, char** argv)
    : platform_(std::make_unique<Platform>(argc, argv)) {
  Application = this;
  title_ = TitleFromFileName(QApplication::applicationFilePath().toStdU16String());
  const QString title = QString::fromStdU16String(title_);
  // The name the desktop groups the program's windows under (on X11 their class); the window
  // keeps its own caption.
  QApplication::setApplicationName(title);
  // The menu entry the desktop ties the windows to, and so their icon (on Wayland the app_id).
  QGuiApplication::setDesktopFileName(QStringLiteral(ZL_DESKTOP_FILE_NAME));
  // Qt's own texts (the text fields' context menus, the buttons of the error box) in the user's
  // language, from the translations Qt installs beside itself, as any Qt program shows them; in
  // English where Qt has none for the language.
  auto* translator = new QTranslator(platform_.get());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

TApplication::~TApplication() {
  if (Application == this)
    Application = nullptr;
}

void TApplication::Initialize() {
  qt::InstallFontSubstitutes();
  if (QFile::exists(kIconResource))
    QApplication::setWindowIcon(QIcon(kIconResource));
}

int TApplication::Run() {
  if (mainForm_) {
    FormWindow& window = mainForm_->Window();
    window.show();
    window.activateWindow(); // also where no window manager gives it the focus
  }
  return QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
  // The window and control active before come back afterwards, whatever the window system does.
  const QPointer<QWidget> window = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const std::u16string text = ErrorBoxText(QString::fromUtf8(error.what()).toStdU16String());
  QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(title_),
                  QString::fromStdU16String(text), QMessageBox::Ok);
  // Owned by the application, not by a window: every window is disabled while it shows.
  box.setWindowModality(Qt::ApplicationModal);
  // The box answers, whatever work it interrupts: no wait cursor over it.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy)
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy)
    QApplication::restoreOverrideCursor();
  if (window && window->isVisible())
    window->activateWindow();
  if (focus && focus->isVisible())
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

bool TApplication::Platform::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (Application)
      Application->HandleException();
    return true;
  }
}

std::u16string LowerCase(std::u16string_view text) {
  return qt::AsQString(text).toLower().toStdU16String();
}

} // namespace framework
