// The soak of the Windows window, under Wine here: lookups in a row on the bundled table through
// the real controls, each after a random edit of the view, as the shared soak step puts them in
// (tests/support/soak_step.h: typed, deleted, joined or pasted as a user would, through the
// system's input queue; queries that include line breaks). Every list is checked line for line
// against the core's lookup over the control's own text, laid out in the control's own lines;
// so are the view's Big5 text and the query field's text.
// Usage: win32_window_soak [lookups, default 1000] [seed]
#include "window_win32/window_support.h"

#include "lookup/table_file.h"
#include "support/soak_step.h"
#include "support/window_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace win32test;

int main(int argc, char** argv) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  const auto driver = testsupport::NewDriver();
  TForm1& form = driver->CreateWithTable(lookup::LoadTableFile(BundledTablePath()).model.big5);
  driver->ShowAndActivate();
  testsupport::SoakStep soak(*driver, form, seed, u"ˋ");
  const auto start = std::chrono::steady_clock::now();
  const int tenth = std::max(1, lookups / 10);
  for (int n = 1; n <= lookups; ++n) {
    if (!soak.Step(n))
      return 1;
    if (n % tenth == 0 || n == lookups) {
      std::printf("%6d lookups, %.1f s, %lld bytes\n", n,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  static_cast<long long>(form.RichEdit1->GetTextLen()));
      std::fflush(stdout);
    }
  }
  return 0;
}
