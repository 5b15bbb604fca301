// Where the window opens: at its designed place when the window fits the screen's work area
// there, else moved just enough to fit. Run on the offscreen platform's screen, and on smaller
// ones (a configuration file of the offscreen platform, ZL_SMALL_SCREEN).
#include "window_support.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace windowtest;

TEST(WindowPlacement, TheWindowOpensOnTheScreenWhereDesignedIfItFits) {
  if (!WindowSystemPlacesWindows())
    GTEST_SKIP() << "the compositor places windows";
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const QRect work = w->window->screen()->availableGeometry();
  const QRect outer = w->window->frameGeometry();
  const framework::FormDescription& d = Form1Description();
  if (std::getenv("ZL_SMALL_SCREEN")) {
    EXPECT_LT(work.height(), d.top + outer.height()) << "the screen is not small";
  }
  // Along each axis: at the designed place where it fits, else against the far edge, or at
  // the near edge of an area smaller than the window.
  const auto expected = [](int designed, int size, int start, int length) {
    if (size >= length)
      return start;
    return designed + size <= start + length ? designed : start + length - size;
  };
  EXPECT_EQ(outer.left(), expected(d.left, outer.width(), work.left(), work.width()));
  EXPECT_EQ(outer.top(), expected(d.top, outer.height(), work.top(), work.height()));
  EXPECT_EQ(outer.size(), w->window->OuterSize());
}
