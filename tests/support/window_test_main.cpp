// Runs the window's tests, on either platform, inside the program's own application object.
#include "framework/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no window, nor a window system.
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  return RUN_ALL_TESTS();
}
