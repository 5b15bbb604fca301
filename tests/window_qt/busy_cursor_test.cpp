// The wait cursor while a lookup runs: the application's override cursor from the click until
// the list is filled, and none once the window answers again, also after an error box.
#include "window_support.h"

#include "framework/sysutils.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace windowtest;

namespace {
// The override cursor's shape as each line comes into the list.
std::vector<Qt::CursorShape> CursorsWhileFilling(const Window& w) {
  std::vector<Qt::CursorShape> shapes;
  QObject::connect(w->ListBox1->model(), &QAbstractItemModel::rowsInserted, [&shapes] {
    const QCursor* cursor = QApplication::overrideCursor();
    shapes.push_back(cursor ? cursor->shape() : Qt::BitmapCursor);
  });
  w->Edit1->setText("ㄚ");
  QTest::mouseClick(w->Button1, Qt::LeftButton);
  return shapes;
}
} // namespace

TEST(WindowBusyCursor, TheWaitCursorShowsFromTheClickUntilTheListIsFilled) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  const std::vector<Qt::CursorShape> shapes = CursorsWhileFilling(w);
  ASSERT_EQ(shapes.size(), 3u);
  for (Qt::CursorShape shape : shapes)
    EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
}

TEST(WindowBusyCursor, TheErrorBoxShowsTheArrowAndTheWaitCursorGoesAfterIt) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  // A click whose handler fails, as a lookup does when the list refuses a line.
  w->Button1->OnClick = [](framework::TObject*) {
    throw framework::EOutOfResources("Unable to insert a line");
  };
  std::vector<Qt::CursorShape> underBox;
  BoxCatcher catcher;
  QTimer probe;
  probe.setInterval(1);
  QObject::connect(&probe, &QTimer::timeout, [&underBox] {
    if (QApplication::activeModalWidget() && QApplication::overrideCursor())
      underBox.push_back(QApplication::overrideCursor()->shape());
  });
  probe.start();
  QTest::mouseClick(w->Button1, Qt::LeftButton);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  ASSERT_FALSE(underBox.empty());
  for (Qt::CursorShape shape : underBox)
    EXPECT_EQ(shape, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
}
