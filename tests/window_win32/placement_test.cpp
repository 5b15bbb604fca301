// Where the window opens: at its designed place when the window fits the work area of its
// monitor there, else moved just enough to fit. Run on the test screen (1280 by 1024) at its own
// resolution, and at 192 pixels per inch, where the window, twice its designed size, would
// reach past the bottom (ZL_SMALL_SCREEN).
#include "window_support.h"

#include <gtest/gtest.h>

using namespace win32test;

TEST(Win32Placement, TheWindowOpensOnTheScreenWhereDesignedIfItFits) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND form = FormHandle(*w.form);
  RECT outer;
  GetWindowRect(form, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT work = monitor.rcWork;
  const framework::FormDescription& d = Form1Description();
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  EXPECT_EQ(width, framework::Scaled(d.width, w->Window().Scale()));
  EXPECT_EQ(height, framework::Scaled(d.height, w->Window().Scale()));
  if (std::getenv("ZL_SMALL_SCREEN")) {
    EXPECT_GT(d.top + height, work.bottom) << "the window fits at its designed place";
  }
  // Along each axis: at the designed place where it fits, else against the far edge, or at
  // the near edge of an area smaller than the window.
  const auto expected = [](int designed, int size, int start, int end) {
    if (size >= end - start)
      return start;
    return designed + size <= end ? designed : end - size;
  };
  EXPECT_EQ(outer.left, expected(d.left, width, work.left, work.right));
  EXPECT_EQ(outer.top, expected(d.top, height, work.top, work.bottom));
}
