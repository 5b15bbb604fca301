// Test-only Qt plugin, loaded into the installed program, that reports how it started: with the
// table in its view, or with the load error shown.
//
// Qt loads it through QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=zl-launch-probe while the
// application object is made, so the program itself starts unchanged and is never told it is
// being tested. The probe prints the names the program gives the desktop, on a line
// "zl-launch-probe-names: desktop=<desktop file name> class=<application name> platform=<Qt's
// platform>" (the application name is Qt's X11 window class), the texts of the query field's
// context menu on a line "zl-launch-probe-menu: <text>|<text>|...", then one line
// "zl-launch-probe: <verdict>", and ends the process.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Longest wait for the window; the program shows it within a second when it starts at all.
constexpr int kDeadlineMs = 20000;

// The texts of the menu the query field shows on a right click, the one Qt makes for a text
// field; "no field" when no window holds one yet.
QString FieldMenu() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
      QMenu* menu = field->createStandardContextMenu();
      QStringList texts;
      for (const QAction* action : menu->actions())
        if (!action->isSeparator())
          texts << action->text();
      delete menu;
      return texts.join('|');
    }
  }
  return QStringLiteral("no field");
}

void Report(const QString& verdict) {
  std::printf("zl-launch-probe-names: desktop=%s class=%s platform=%s\n",
              QGuiApplication::desktopFileName().toUtf8().constData(),
              QCoreApplication::applicationName().toUtf8().constData(),
              QGuiApplication::platformName().toUtf8().constData());
  std::printf("zl-launch-probe-menu: %s\n", FieldMenu().toUtf8().constData());
  std::printf("zl-launch-probe: %s\n", verdict.toUtf8().constData());
  std::fflush(stdout);
  // Ends at once, from inside whatever loop runs (the error box runs one of its own); the
  // program has nothing to save.
  std::_Exit(0);
}

// The block count of the window's text view, or -1 when the window holds none.
int ViewBlocks(const QWidget& window) {
  int blocks = -1;
  for (const auto* view : window.findChildren<QPlainTextEdit*>())
    blocks = std::max(blocks, view->document()->blockCount());
  for (const auto* view : window.findChildren<QTextEdit*>())
    blocks = std::max(blocks, view->document()->blockCount());
  return blocks;
}

bool ViewEmpty(const QWidget& window) {
  for (const auto* view : window.findChildren<QPlainTextEdit*>())
    if (!view->document()->isEmpty())
      return false;
  for (const auto* view : window.findChildren<QTextEdit*>())
    if (!view->document()->isEmpty())
      return false;
  return true;
}

// Polls the application's top-level windows from its event loop. The load error is shown in a
// modal box before the main window, so a box is looked for first; a shown main window whose view
// holds text means the table was loaded.
class LaunchProbe : public QObject {
public:
  LaunchProbe() {
    clock_.start();
    connect(&timer_, &QTimer::timeout, this, &LaunchProbe::Poll);
    timer_.start(20);
  }

private:
  void Poll() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
      if (!window->isVisible())
        continue;
      if (const auto* box = qobject_cast<QMessageBox*>(window))
        Report("error box: " + box->text());
      if (qobject_cast<QDialog*>(window))
        Report("dialog: " + window->windowTitle());
    }
    for (QWidget* window : windows) {
      if (!window->isVisible() || ViewBlocks(*window) < 0)
        continue;
      if (!ViewEmpty(*window))
        Report(QString("loaded %1 lines").arg(ViewBlocks(*window)));
      if (clock_.elapsed() > 2000)
        Report("window shown with an empty view");
    }
    if (clock_.elapsed() > kDeadlineMs)
      Report("no window");
  }

  QElapsedTimer clock_;
  QTimer timer_;
};

class LaunchProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "launch_probe.json")

public:
  QObject* create(const QString& key, const QString&) override {
    return key == "zl-launch-probe" ? new LaunchProbe : nullptr;
  }
};

} // namespace

#include "launch_probe.moc"
