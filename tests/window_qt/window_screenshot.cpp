// Saves a picture of the main window after a lookup, to look at what the user sees.
// Usage: window_screenshot <folder holding phonetic.txt> <query, UTF-8> <out.png> [<icon.png>]
#include "app/Unit1.h"
#include "framework/qt/application.h"
#include "support/form1_widgets.h"
#include "wait_until.h"

#include <QDir>
#include <QIcon>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <table folder> <query> <out.png> [<icon.png>]\n", argv[0]);
    return 2;
  }
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
    return 2;
  framework::Application->CreateForm(Form1);
  const testsupport::Form1Widgets ui(*Form1);
  ui.window->show();
  if (!QTest::qWaitForWindowExposed(ui.window))
    return 1;
  ui.Edit1->setText(QString::fromUtf8(argv[2]));
  QTest::mouseClick(ui.Button1, Qt::LeftButton);
  // The lookup has run in the click; the list lays its lines out and the view scrolls to the
  // selection in the events that follow.
  if (!windowtest::WaitUntil([&ui] { return ui.ListBox1->count() > 0; }))
    return 1;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  if (!ui.window->grab().save(QString::fromLocal8Bit(argv[3])))
    return 1;
  if (argc > 4) {
    // The icon, enlarged without smoothing so that its pixels show.
    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    if (!icon.scaled(256, 256).save(QString::fromLocal8Bit(argv[4])))
      return 1;
  }
  std::printf("%s: %d result lines\n", argv[3], ui.ListBox1->count());
  return 0;
}
