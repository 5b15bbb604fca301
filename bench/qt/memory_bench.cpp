// Peak memory of the window and of the bare widget with the large table, each measured in a
// fresh process of the benchmark program (a process's peak never goes down).
#include "bench/qt/window_bench.h"

namespace windowbench {

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Child mode: one window or bare widget with one table, then the process's peak memory.
// kind: empty (the application alone); window (ready), window+layout (after the background
// layout), window+lookup (after a lookup, clicked at once), window+edits (after the edits of
// the edit benchmark, five of each kind, each followed by a lookup at once, and the background
// work after them); bare (with the view's geometry), bare+layout (every line laid out).
int MeasurePeakMemory(const std::string& kind, const std::string& dir, const ViewGeometry& g) {
  OpenWindow form;
  std::unique_ptr<QPlainTextEdit> bare;
  double readyMs = 0;
  if (kind.rfind("window", 0) == 0) {
    const auto t0 = Clock::now();
    form = CreateWindowIn(dir);
    readyMs = Seconds(Clock::now() - t0) * 1e3;
    if (kind == "window+lookup") {
      form->Edit1->setText(QString::fromStdU16String(bench::RareQuery().text));
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      Settle();
    } else if (kind == "window+layout") {
      FinishBackgroundLayout(form.ui);
    } else if (kind == "window+edits") {
      form->Edit1->setText(
          QString::fromStdU16String(LastLineQuery(form->RichEdit1->toPlainText()).text));
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      Settle();
      FinishBackgroundLayout(form.ui);
      for (const bool paste : {false, true})
        for (int i = 0; i < 5; ++i) {
          EditMidTable(form.ui, paste);
          QTest::mouseClick(form->Button1, Qt::LeftButton);
          Settle();
        }
      FinishBackgroundLayout(form.ui);
    }
  } else if (kind.rfind("bare", 0) == 0) {
    std::ifstream in(dir + "/phonetic.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const QString text =
        QString::fromStdU16String(lookup::NormalizeLineBreaks(lookup::big5::Decode(bytes)));
    const auto t0 = Clock::now();
    bare = CreateBareWidget(text, g);
    readyMs = Seconds(Clock::now() - t0) * 1e3;
    if (kind == "bare+layout") {
      LayOutEveryLine(*bare);
      Settle();
    }
  }
  std::printf("%ld %.1f\n", PeakRssKiB(), readyMs);
  return 0;
}

// Runs this program in child mode; its peak memory in KiB (or -1), and the time the window or
// the widget took to be ready there, the first in its process.
long ChildPeak(const std::string& kind, const std::string& table, double* readyMs) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return -1;
  self[n] = '\0';
  const ViewGeometry g = ViewOfWindow();
  const std::string command = std::string("'") + self + "' --peak-memory=" + kind + " '" +
                              tables->dirs.at(table) + "' " + g.Arguments() + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out)
    return -1;
  long kib = -1;
  double ms = 0;
  if (std::fscanf(out, "%ld %lf", &kib, &ms) != 2)
    kib = -1;
  if (readyMs)
    *readyMs = ms;
  pclose(out);
  return kib;
}

// Peak memory with the 16 MiB table, each case in a fresh process; figures in MiB.
void BM_PeakMemory(benchmark::State& state) {
  long empty = -1, bare = -1, bareLaidOut = -1, window = -1, laidOut = -1, looked = -1, edited = -1;
  double bareMs = 0, windowMs = 0;
  for (auto _ : state) {
    empty = ChildPeak("empty", "16MiB");
    bare = ChildPeak("bare", "16MiB", &bareMs);
    bareLaidOut = ChildPeak("bare+layout", "16MiB");
    window = ChildPeak("window", "16MiB", &windowMs);
    laidOut = ChildPeak("window+layout", "16MiB");
    looked = ChildPeak("window+lookup", "16MiB");
    edited = ChildPeak("window+edits", "16MiB");
  }
  if (std::min({empty, bare, bareLaidOut, window, laidOut, looked, edited}) < 0)
    state.SkipWithError("a child process failed");
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
  state.counters["app_MiB"] = mib(empty);
  state.counters["bare_MiB"] = mib(bare);
  state.counters["bare_laid_out_MiB"] = mib(bareLaidOut);
  state.counters["window_MiB"] = mib(window);
  state.counters["after_layout_MiB"] = mib(laidOut);
  state.counters["after_lookup_MiB"] = mib(looked);
  state.counters["after_edits_MiB"] = mib(edited);
  state.counters["ratio"] = static_cast<double>(window) / static_cast<double>(bare);
  state.counters["fresh_window_ms"] = windowMs;
  state.counters["fresh_bare_ms"] = bareMs;
}

} // namespace windowbench
