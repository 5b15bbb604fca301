// The window on Qt's offscreen platform: creation to ready for a lookup, a lookup by a click,
// the first lookup while and after the view lays itself out in the background, how long input
// and painting wait meanwhile, and peak memory, each beside a bare QPlainTextEdit given the
// same text in the same run.
//
// "Ready" is the window created (its creation event loads phonetic.txt), shown, exposed and
// painted, with no event left pending; the bare widget is timed from its construction with the
// text already decoded, through the same steps. The floor of a first lookup is the bare widget,
// ready, laying out every line of the text at the view's width and font. Peak memory is
// measured in a fresh process of this program for each case (--peak-memory=...), since a
// process's peak never goes down.
//
// The benchmarks are in start_bench.cpp, lookup_bench.cpp and memory_bench.cpp; this file
// registers them and prints the summary of ratios.
#include "bench/qt/window_bench.h"

namespace windowbench {
namespace {

// The summary: the ratios of the window to the bare widget.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the benchmark.
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median")
          continue;
        name = r.run_name.str();
        medians_.insert(name);
      } else if (medians_.count(name)) {
        continue;
      }
      times_[name] = r.GetAdjustedRealTime();
      cpuTimes_[name] = r.GetAdjustedCPUTime();
      if (!r.error_occurred)
        counters_[name] = r.counters;
      if (r.benchmark_name().rfind("PeakMemory", 0) == 0 && !r.error_occurred)
        memory_ = r.counters;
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
      if (w == times_.end() || b == times_.end())
        continue;
      std::printf("  %-8s %9.2f ms / %9.2f ms = %.2fx\n", table, w->second, b->second,
                  w->second / b->second);
    }
    PrintFirstLookups();
    PrintResponsiveness();
    if (memory_.empty())
      return;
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
    std::printf("  window, laid out       %8.1f   +%.1f   %.2fx the bare widget\n",
                m("after_layout_MiB"), m("after_layout_MiB") - m("app_MiB"),
                m("after_layout_MiB") / m("bare_MiB"));
    std::printf("  window after the edits %8.1f   +%.1f   %.2fx the bare widget\n",
                m("after_edits_MiB"), m("after_edits_MiB") - m("app_MiB"),
                m("after_edits_MiB") / m("bare_MiB"));
    std::printf("  bare widget, laid out  %8.1f   +%.1f   %.2fx the bare widget\n",
                m("bare_laid_out_MiB"), m("bare_laid_out_MiB") - m("app_MiB"),
                m("bare_laid_out_MiB") / m("bare_MiB"));
  }

private:
  // The run of a benchmark registered as `name`, whatever its iteration count.
  template <class Map> static auto Find(const Map& map, const std::string& name) {
    const std::string counted = name + "/iterations:", suffix = "/manual_time";
    for (auto it = map.begin(); it != map.end(); ++it) {
      const std::string& run = it->first;
      if (run == name + suffix || (run.rfind(counted, 0) == 0 &&
                                   run.find('/', counted.size()) == run.size() - suffix.size()))
        return it;
    }
    return map.end();
  }
  // The time of a benchmark, and its CPU time where only the timed part counts.
  const double* Time(const std::string& name) const {
    const auto it = Find(times_, name);
    return it == times_.end() ? nullptr : &it->second;
  }
  double CpuTime(const std::string& name) const {
    const auto it = Find(cpuTimes_, name);
    return it == cpuTimes_.end() ? -1 : it->second;
  }

  void PrintFirstLookups() const {
    std::printf(
        "\nfirst lookup of the last line's character, every line laid out (ms; CPU ms below)\n"
        "  floor: the bare widget laying out every line; at once: clicked as soon as the window\n"
        "  is ready (goal 1.1x the floor); after: once the background layout, which took\n"
        "  `background`, has finished (goal 1.2x the same lookup repeated from the top)\n"
        "  %-8s %9s %9s %6s %9s %9s %6s %11s\n",
        "table", "floor", "at once", "ratio", "after", "repeated", "ratio", "background");
    const auto cell = [](double v) {
      char text[32];
      std::snprintf(text, sizeof text, v < 0 ? "-" : "%.2f", v);
      return std::string(text);
    };
    const auto ratio = [](double a, double b) {
      char text[32];
      std::snprintf(text, sizeof text, a < 0 || b <= 0 ? "-" : "%.2fx", a / b);
      return std::string(text);
    };
    for (const char* table : kTables) {
      const std::string t = table;
      const std::string names[] = {"Layout/bare/" + t, "FirstLookup/at_once/" + t,
                                   "FirstLookup/after_layout/" + t,
                                   "Lookup/window/" + t + "/last_line_from_top"};
      double wall[4], cpu[4];
      bool any = false;
      for (int i = 0; i < 4; ++i) {
        const double* w = Time(names[i]);
        wall[i] = w ? *w : -1;
        cpu[i] = w ? CpuTime(names[i]) : -1;
        any |= w != nullptr;
      }
      if (!any)
        continue;
      const auto c = Find(counters_, names[2]);
      const double background = c == counters_.end() || !c->second.count("background_ms")
                                    ? -1
                                    : static_cast<double>(c->second.at("background_ms"));
      for (const double* v : {wall, cpu})
        std::printf("  %-8s %9s %9s %6s %9s %9s %6s %11s\n", v == wall ? table : "",
                    cell(v[0]).c_str(), cell(v[1]).c_str(), ratio(v[1], v[0]).c_str(),
                    cell(v[2]).c_str(), cell(v[3]).c_str(), ratio(v[2], v[3]).c_str(),
                    v == wall ? cell(background).c_str() : "");
    }
  }

  void PrintResponsiveness() const {
    for (const auto& [name, c] : counters_) {
      if (name.rfind("Responsiveness/", 0) != 0 || !c.count("slices"))
        continue;
      const auto v = [&](const char* key) { return static_cast<double>(c.at(key)); };
      std::printf(
          "\nwhile the view lays out %s in the background (goal: each under 16 ms)\n"
          "  %.0f slices: median %.2f ms, longest %.2f ms; longest pass of the loop %.2f ms\n"
          "  key into Edit1, %.0f: taken in median %.2f, 99%% %.2f, max %.2f ms;"
          " painted in median %.2f, max %.2f ms\n"
          "  scroll of the view, %.0f: painted in median %.2f, 99%% %.2f, max %.2f ms\n"
          "then, laid out, keys typed into the middle of the view, %.0f: taken in median %.2f,"
          " max %.2f ms; painted in median %.2f, max %.2f ms\n",
          name.substr(15, name.find('/', 15) - 15).c_str(), v("slices"), v("slice_median_ms"),
          v("slice_max_ms"), v("pass_max_ms"), v("keys"), v("key_median_ms"), v("key_p99_ms"),
          v("key_max_ms"), v("key_shown_median_ms"), v("key_shown_max_ms"), v("scrolls"),
          v("scroll_shown_median_ms"), v("scroll_shown_p99_ms"), v("scroll_shown_max_ms"),
          v("view_keys"), v("view_key_median_ms"), v("view_key_max_ms"),
          v("view_key_shown_median_ms"), v("view_key_shown_max_ms"));
    }
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> cpuTimes_;
  std::map<std::string, benchmark::UserCounters> counters_;
  std::set<std::string> medians_;
  benchmark::UserCounters memory_;
};

void RegisterAll() {
  for (const char* table : kTables) {
    const std::string t = table;
    // One fresh window or widget an iteration; the large tables take seconds each.
    const int iterations = t == "bundled" ? 10 : 1;
    benchmark::RegisterBenchmark(("Layout/bare/" + t).c_str(), BM_LayoutBare, t)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FirstLookup/at_once/" + t).c_str(), BM_FirstLookup, t, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FirstLookup/after_layout/" + t).c_str(), BM_FirstLookup, t, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Lookup/window/" + t + "/last_line_from_top").c_str(),
                                 BM_LookupWindow, t, &tables->lastLineQueries.at(t), true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const bool paste : {false, true}) {
      for (const bool after : {false, true}) {
        const std::string name = std::string("Edit/") + (paste ? "paste_100_lines" : "type_one") +
                                 (after ? "/after_background/" : "/at_once/") + t;
        benchmark::RegisterBenchmark(name.c_str(), BM_EditThenLookup, t, paste, after)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RegisterBenchmark("Responsiveness/16MiB", BM_Responsiveness, std::string("16MiB"))
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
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
      {"16MiB/everyday", &bench::EverydayQuery()},
      {"16MiB/rare", &bench::RareQuery()},
      {"16MiB/common", &bench::CommonQuery()}};
  for (const auto& [name, query] : lookups) {
    const std::string n = name;
    const std::string table = n.substr(0, n.find('/'));
    benchmark::RegisterBenchmark(("Lookup/window/" + n).c_str(), BM_LookupWindow, table, query,
                                 false)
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
} // namespace windowbench

int main(int argc, char** argv) {
  using namespace windowbench;
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  if (argc == 3 + kGeometryArguments && std::strncmp(argv[1], "--peak-memory=", 14) == 0)
    return MeasurePeakMemory(argv[1] + 14, argv[2], ViewGeometry::FromArguments(argv + 3));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TableDirs dirs;
  MakeTables(dirs, kTables, std::size(kTables));
  tables = &dirs;
  {
    // Every table is the bundled one repeated: laying it out once loads every glyph they show,
    // which the first layout in a process would otherwise pay for; and a lookup paints the
    // glyphs of a result line once.
    auto warm = CreateBareWidget(dirs.texts.at("bundled"), ViewOfWindow());
    LayOutEveryLine(*warm);
    auto form = CreateWindowIn(dirs.dirs.at("bundled"));
    form->Edit1->setText(QString::fromStdU16String(dirs.lastLineQueries.at("bundled").text));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    Settle();
  }
  Settle();
  RegisterAll();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  tables = nullptr;
  return 0;
}
