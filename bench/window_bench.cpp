// The window on Qt's offscreen platform: creation to ready for a lookup, a lookup by a click,
// and peak memory, each beside a bare QPlainTextEdit given the same text in the same run.
//
// "Ready" is the window created (its creation event loads phonetic.txt), shown, exposed and
// painted, with no event left pending; the bare widget is timed from its construction with the
// text already decoded, through the same steps. Peak memory is measured in a fresh process of
// this program for each case (--peak-memory=...), since a process's peak never goes down.
#include "app/Unit1.h"
#include "tests/support/form1_widgets.h"
#include "bench/tables.h"
#include "framework/qt/application.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"
#include "lookup/table_file.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Folders holding the tables as phonetic.txt, made once per run and removed at its end.
struct TableDirs {
  std::string root;
  std::map<std::string, std::string> dirs; // table name -> folder
  std::map<std::string, QString> texts;    // table name -> the text the view shows
  ~TableDirs() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
};
TableDirs* tables = nullptr;

std::string TableBytes(const std::string& name) {
  return name == "bundled" ? bench::BundledTable() : bench::TableOfSize(16u << 20);
}

void MakeTables(TableDirs& t, const char* const* names, std::size_t count) {
  std::string pattern =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zhuyin-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  t.root = pattern;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = names[i];
    const std::string dir = t.root + "/" + name;
    QDir().mkpath(QString::fromStdString(dir));
    const std::string bytes = TableBytes(name);
    std::ofstream(dir + "/phonetic.txt", std::ios::binary).write(bytes.data(), bytes.size());
    t.dirs[name] = dir;
    t.texts[name] = QString::fromStdU16String(lookup::LoadTableFile(dir + "/phonetic.txt").text);
  }
}

// Processes events until none is left, the posted deletions included.
void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window, and its widgets behind `->`.
struct OpenWindow {
  std::unique_ptr<TForm1> form;
  testsupport::Form1Widgets ui;
  const testsupport::Form1Widgets* operator->() const { return &ui; }
};

OpenWindow CreateWindowIn(const std::string& dir) {
  QDir::setCurrent(QString::fromStdString(dir));
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  OpenWindow owned{std::unique_ptr<TForm1>(form), testsupport::Form1Widgets(*form)};
  owned->window->show();
  if (!QTest::qWaitForWindowExposed(owned->window)) std::abort();
  Settle();
  return owned;
}

// The view's place in the window, for the bare widget: the same size and font.
struct ViewGeometry {
  QSize size;
  QFont font;
};
ViewGeometry ViewOfWindow() {
  static const ViewGeometry geometry = [] {
    auto form = CreateWindowIn(tables->dirs.at("bundled"));
    return ViewGeometry{form->RichEdit1->size(), form->RichEdit1->font()};
  }();
  return geometry;
}

std::unique_ptr<QPlainTextEdit> CreateBareWidget(const QString& text, const ViewGeometry& g) {
  auto edit = std::make_unique<QPlainTextEdit>();
  edit->setFont(g.font);
  edit->resize(g.size);
  edit->setPlainText(text);
  edit->show();
  if (!QTest::qWaitForWindowExposed(edit.get())) std::abort();
  Settle();
  return edit;
}

void BM_ReadyWindow(benchmark::State& state, std::string table) {
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto form = CreateWindowIn(tables->dirs.at(table));
    state.SetIterationTime(Seconds(Clock::now() - t0));
    benchmark::DoNotOptimize(form->RichEdit1->GetTextLen());
    form.form.reset();
    Settle();
  }
}

void BM_ReadyBare(benchmark::State& state, std::string table) {
  const ViewGeometry g = ViewOfWindow();
  const QString& text = tables->texts.at(table);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto edit = CreateBareWidget(text, g);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    edit.reset();
    Settle();
  }
}

// The load alone (read, decode, line breaks, the Big5 mirror), the part of the window's
// creation that the bare widget does not do.
void BM_Load(benchmark::State& state, std::string table) {
  const std::string path = tables->dirs.at(table) + "/phonetic.txt";
  for (auto _ : state) {
    lookup::TableText text = lookup::LoadTableFile(path);
    benchmark::DoNotOptimize(text.big5.data());
  }
}

// A click on the button until the list is filled and painted.
void BM_LookupWindow(benchmark::State& state, std::string table, const bench::Query* query) {
  auto form = CreateWindowIn(tables->dirs.at(table));
  form->Edit1->setText(QString::fromStdU16String(query->text));
  QTest::mouseClick(form->Button1, Qt::LeftButton); // the first lookup lays the view lines out
  Settle();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    Settle();
    state.SetIterationTime(Seconds(Clock::now() - t0));
  }
  state.counters["occurrences"] = form->ListBox1->count();
  if (form->ListBox1->count() == 0) state.SkipWithError("the lookup found nothing");
}

// The same lookup in the core alone, over the in-memory view.
void BM_LookupCore(benchmark::State& state, std::string table, const bench::Query* query) {
  lookup::MemoryView view(48);
  view.SetText(TableBytes(table));
  lookup::MemoryList list;
  lookup::RunLookup(view, query->text, list);
  for (auto _ : state) lookup::RunLookup(view, query->text, list);
  state.counters["occurrences"] = static_cast<double>(list.items.size());
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Child mode: one window or bare widget with one table, then the process's peak memory.
// kind: empty (the application alone), window, window+lookup, bare (with the view's geometry).
int MeasurePeakMemory(const std::string& kind, const std::string& dir, const ViewGeometry& g) {
  OpenWindow form;
  std::unique_ptr<QPlainTextEdit> bare;
  double readyMs = 0;
  if (kind == "window" || kind == "window+lookup") {
    const auto t0 = Clock::now();
    form = CreateWindowIn(dir);
    readyMs = Seconds(Clock::now() - t0) * 1e3;
    if (kind == "window+lookup") {
      form->Edit1->setText(QString::fromStdU16String(bench::RareQuery().text));
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      Settle();
    }
  } else if (kind == "bare") {
    std::ifstream in(dir + "/phonetic.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const QString text =
        QString::fromStdU16String(lookup::NormalizeLineBreaks(lookup::big5::Decode(bytes)));
    const auto t0 = Clock::now();
    bare = CreateBareWidget(text, g);
    readyMs = Seconds(Clock::now() - t0) * 1e3;
  }
  std::printf("%ld %.1f\n", PeakRssKiB(), readyMs);
  return 0;
}

// Runs this program in child mode; its peak memory in KiB (or -1), and the time the window or
// the widget took to be ready there, the first in its process.
long ChildPeak(const std::string& kind, const std::string& table, double* readyMs = nullptr) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = '\0';
  const ViewGeometry g = ViewOfWindow();
  const std::string command = std::string("'") + self + "' --peak-memory=" + kind + " '" +
                              tables->dirs.at(table) + "' " + std::to_string(g.size.width()) + " " +
                              std::to_string(g.size.height()) + " '" +
                              g.font.toString().toStdString() + "' 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  long kib = -1;
  double ms = 0;
  if (std::fscanf(out, "%ld %lf", &kib, &ms) != 2) kib = -1;
  if (readyMs) *readyMs = ms;
  pclose(out);
  return kib;
}

// Peak memory with the 16 MiB table, each case in a fresh process; figures in MiB.
void BM_PeakMemory(benchmark::State& state) {
  long empty = -1, bare = -1, window = -1, looked = -1;
  double bareMs = 0, windowMs = 0;
  for (auto _ : state) {
    empty = ChildPeak("empty", "16MiB");
    bare = ChildPeak("bare", "16MiB", &bareMs);
    window = ChildPeak("window", "16MiB", &windowMs);
    looked = ChildPeak("window+lookup", "16MiB");
  }
  if (std::min({empty, bare, window, looked}) < 0) state.SkipWithError("a child process failed");
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
  state.counters["app_MiB"] = mib(empty);
  state.counters["bare_MiB"] = mib(bare);
  state.counters["window_MiB"] = mib(window);
  state.counters["after_lookup_MiB"] = mib(looked);
  state.counters["ratio"] = static_cast<double>(window) / static_cast<double>(bare);
  state.counters["fresh_window_ms"] = windowMs;
  state.counters["fresh_bare_ms"] = bareMs;
}

// The summary: the ratios of the window to the bare widget.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark.
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median") continue;
        name = r.run_name.str();
        medians_.insert(name);
      } else if (medians_.count(name)) {
        continue;
      }
      times_[name] = r.GetAdjustedRealTime();
      if (r.benchmark_name().rfind("PeakMemory", 0) == 0 && !r.error_occurred) memory_ = r.counters;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nready for a lookup: window / bare widget given the same text (goal 3x at 16 MiB)\n"
        "in this process, after the first of each:\n");
    for (const char* table : {"bundled", "16MiB"}) {
      const auto w = times_.find(std::string("Ready/window/") + table + "/manual_time");
      const auto b = times_.find(std::string("Ready/bare/") + table + "/manual_time");
      if (w == times_.end() || b == times_.end()) continue;
      std::printf("  %-8s %9.2f ms / %9.2f ms = %.2fx\n", table, w->second, b->second,
                  w->second / b->second);
    }
    if (memory_.empty()) return;
    const auto m = [&](const char* name) { return static_cast<double>(memory_.at(name)); };
    std::printf("each the first in a fresh process:\n  16MiB    %9.2f ms / %9.2f ms = %.2fx\n",
                m("fresh_window_ms"), m("fresh_bare_ms"),
                m("fresh_window_ms") / m("fresh_bare_ms"));
    std::printf(
        "\npeak memory (resident MiB, each in a fresh process), 16 MiB table (goal 1.5x)\n");
    std::printf("  application alone      %8.1f\n", m("app_MiB"));
    std::printf("  bare QPlainTextEdit    %8.1f   +%.1f over the application\n", m("bare_MiB"),
                m("bare_MiB") - m("app_MiB"));
    std::printf("  window, ready          %8.1f   +%.1f   %.2fx the bare widget\n", m("window_MiB"),
                m("window_MiB") - m("app_MiB"), m("window_MiB") / m("bare_MiB"));
    std::printf("  window after a lookup  %8.1f   +%.1f   %.2fx the bare widget\n",
                m("after_lookup_MiB"), m("after_lookup_MiB") - m("app_MiB"),
                m("after_lookup_MiB") / m("bare_MiB"));
  }

private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
  benchmark::UserCounters memory_;
};

void RegisterAll() {
  for (const char* table : {"bundled", "16MiB"}) {
    const std::string t = table;
    benchmark::RegisterBenchmark(("Ready/window/" + t).c_str(), BM_ReadyWindow, t)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Ready/bare/" + t).c_str(), BM_ReadyBare, t)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Load/" + t).c_str(), BM_Load, t)->Unit(benchmark::kMillisecond);
  }
  const std::pair<const char*, const bench::Query*> lookups[] = {
      {"bundled/everyday", &bench::EverydayQuery()},
      {"bundled/common", &bench::CommonQuery()},
      {"16MiB/rare", &bench::RareQuery()},
      {"16MiB/common", &bench::CommonQuery()}};
  for (const auto& [name, query] : lookups) {
    const std::string n = name;
    const std::string table = n.substr(0, n.find('/'));
    benchmark::RegisterBenchmark(("Lookup/window/" + n).c_str(), BM_LookupWindow, table, query)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Lookup/core/" + n).c_str(), BM_LookupCore, table, query)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("PeakMemory/16MiB", BM_PeakMemory)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  if (argc == 6 && std::strncmp(argv[1], "--peak-memory=", 14) == 0) {
    ViewGeometry g{QSize(std::atoi(argv[3]), std::atoi(argv[4])), QFont()};
    g.font.fromString(QString::fromUtf8(argv[5]));
    return MeasurePeakMemory(argv[1] + 14, argv[2], g);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableDirs dirs;
  const char* names[] = {"bundled", "16MiB"};
  MakeTables(dirs, names, 2);
  tables = &dirs;
  RegisterAll();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  tables = nullptr;
  return 0;
}
