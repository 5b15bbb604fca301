// The memory the core keeps for a 16 MiB table: the text model alone (an in-memory view loading
// the table file) and the whole view over a widget (the model, the widget's text as the view
// last read it, the position map), the widget's own copy of its text left out. Measured as the
// heap in use (glibc's mallinfo2) after the load, less the heap in use before it, so that
// what the load needs only while it runs does not count. Tables: the bundled table repeated
// (Big5), and the same in UTF-8 with every tenth character one that code page 950 lacks.
#include "bench/tables.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"
#include "testing/memory_view.h"
#include "testing/memory_widget.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

namespace {

constexpr std::size_t kSize = 16u << 20;

// Blocks from the heap and those mapped on their own (the large ones).
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Heap in use after `load` made a view of `View`, less before; the view kept until measured.
template <typename View, typename Load>
double KeptBy(Load load, double* positions, double* widgetText) {
  const double before = HeapInUse();
  auto view = std::make_unique<View>();
  load(*view);
  const double after = HeapInUse();
  *positions = static_cast<double>(view->GetTextLen());
  *widgetText = 0;
  if constexpr (std::is_same_v<View, lookup::MemoryWidget>)
    *widgetText = static_cast<double>(view->Widget().capacity() * sizeof(char16_t));
  return after - before;
}

void BM_ModelMemory(benchmark::State& state, bool lacking) {
  const std::string table = lacking ? lookup::big5::ToUtf8(bench::TableWithLackingCharacters(kSize))
                                    : bench::TableOfSize(kSize);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("model_memory_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "phonetic.txt").string();
  std::ofstream(path, std::ios::binary).write(table.data(), static_cast<long>(table.size()));
  double model = 0, view = 0, positions = 0, widgetText = 0;
  for (auto _ : state) {
    model = KeptBy<lookup::MemoryView>([&](lookup::MemoryView& v) { v.LoadFromFile(path); },
                                       &positions, &widgetText);
    view = KeptBy<lookup::MemoryWidget>([&](lookup::MemoryWidget& v) { v.LoadTable(path); },
                                        &positions, &widgetText) -
           widgetText;
  }
  std::filesystem::remove_all(dir);
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["file_MiB"] = static_cast<double>(table.size()) / kMiB;
  state.counters["positions_M"] = positions / 1e6;
  state.counters["model_MiB"] = model / kMiB;
  state.counters["view_MiB"] = view / kMiB;
  std::printf("%s: file %.2f MiB, %.0f positions; the model keeps %.2f MiB (%.3f bytes a "
              "position), the view over a widget %.2f MiB besides the widget's own text\n",
              lacking ? "UTF-8, every tenth character one code page 950 lacks"
                      : "Big5, the bundled table repeated",
              static_cast<double>(table.size()) / kMiB, positions, model / kMiB, model / positions,
              view / kMiB);
}

} // namespace

BENCHMARK_CAPTURE(BM_ModelMemory, Big5 / 16MiB, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModelMemory, Utf8Lacking / 16MiB, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
