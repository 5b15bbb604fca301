// The application object over QApplication: the message loop, under a guard that no exception
// leaves, and the error display as a message box.
#pragma once

#include "framework/application.h"

#include <QApplication>
#include <QString>

namespace framework {

class TApplication::Platform : public QApplication {
public:
  Platform(int& argc, char** argv) : QApplication(argc, argv) {}
  // Every event is dispatched under a guard, so that no exception leaves the message loop.
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace framework
