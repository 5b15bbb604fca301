// The soak of the window on Qt's offscreen platform: lookups in a row on the bundled table,
// each after a random edit of the view, as the shared soak step puts them in
// (tests/support/soak_step.h: typed, deleted, joined or pasted as a user would, every list
// checked line for line against the core's lookup over the widget's own text and lines), with
// the memory printed as it goes.
// Fails when a lookup disagrees (a crash fails it anyway), and with --max-growth=MiB when the
// heap in use grew by more than that after the first tenth of the run. Built with the
// sanitizers, LeakSanitizer fails it for any memory the program lost.
// Usage: window_soak [lookups, default 10000] [seed] [--no-undo] [--no-edits] [--renew]
//   --no-undo: the view keeps no undo history; --no-edits: lookups alone; --renew: every tenth
//   of the run, the view is given its own text again (a fresh document, without the history
//   and the pieces its edits left). Each tells the widget's own growth from the program's.
//   --max-growth=MiB: fail when the heap grew more than that after the first tenth.
#include "app/Unit1.h"
#include "bench/qt/resident_memory.h"
#include "bench/tables.h"
#include "framework/qt/application.h"
#include "support/form1_widgets.h"
#include "support/soak_step.h"
#include "support/window_driver.h"

#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>

namespace {

// Bytes the program holds from malloc, mapped blocks included; unknown (-1) where the
// sanitizers' allocator replaces malloc's.
double HeapMiB() {
#ifdef __SANITIZE_ADDRESS__
  return -1;
#endif
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  bool noUndo = false, noEdits = false, renew = false;
  double maxGrowth = -1;
  for (int i = 3; i < argc; ++i) {
    if (std::strncmp(argv[i], "--max-growth=", 13) == 0)
      maxGrowth = std::atof(argv[i] + 13);
    noUndo |= std::string(argv[i]) == "--no-undo";
    noEdits |= std::string(argv[i]) == "--no-edits";
    renew |= std::string(argv[i]) == "--renew";
  }

  // The bundled table as phonetic.txt of a folder of its own, the current directory at creation.
  auto driver = testsupport::NewDriver();
  TForm1& form = driver->CreateWithTable(bench::BundledTable());
  const testsupport::Form1Widgets ui(form);
  driver->ShowAndActivate();
  if (noUndo)
    ui.RichEdit1->document()->setUndoRedoEnabled(false);

  testsupport::SoakStep soak(*driver, form, seed, bench::CommonQuery().text);
  const int tenth = std::max(1, lookups / 10);
  double heapAtTenth = 0;
  const auto start = std::chrono::steady_clock::now();
  std::printf("%8s %10s %10s %12s %10s %8s %10s\n", "lookups", "RSS MiB", "heap MiB", "undo steps",
              "seconds", "lines", "bytes");
  for (int n = 1; n <= lookups; ++n) {
    if (!soak.Step(n, !noEdits))
      return 1;
    if (renew && n % tenth == 0)
      ui.RichEdit1->SetText(ui.RichEdit1->Text());
    if (n % tenth == 0 || n == lookups) {
      const double heap = HeapMiB();
      if (n == tenth)
        heapAtTenth = heap;
      std::printf("%8d %10.1f %10.1f %12d %10.1f %8d %10lld\n", n, bench::ResidentKiB() / 1024.0,
                  heap, ui.RichEdit1->document()->availableUndoSteps(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  ui.RichEdit1->document()->blockCount(),
                  static_cast<long long>(ui.RichEdit1->GetTextLen()));
      std::fflush(stdout);
    }
  }
  const double growth = HeapMiB() - heapAtTenth;
  if (heapAtTenth >= 0)
    std::printf("heap growth from lookup %d to %d: %.2f MiB\n", tenth, lookups, growth);
  driver.reset();
  if (maxGrowth >= 0 && growth > maxGrowth) {
    std::fprintf(stderr, "the heap grew by more than %.2f MiB\n", maxGrowth);
    return 1;
  }
  return 0;
}
