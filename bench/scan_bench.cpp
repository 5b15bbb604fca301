// The lookup scan on tables of 64 KiB to 64 MiB beside memmem counting the same query over the
// same bytes, timed in the same iterations, on the program's own path: the core's table view
// over a text widget (WidgetView), the widget held in memory; a summary of the ratios and of the growth with size.
// For the README's figures, repetitions interleaved so that a busy moment of a shared machine
// does not fall on one size alone:
//   scan_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "bench/tables.h"
#include "lookup/lookup_scan.h"
#include "testing/memory_view.h"
#include "testing/memory_widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The widget wraps as a narrow window would (24 characters, 48 positions of Chinese text), so
// that rows need its view lines; its paragraphs end in LF, as a text document's do.
constexpr std::int64_t kWrapUnits = 24;

constexpr std::size_t kSizes[] = {64u << 10, 1u << 20, 4u << 20, 16u << 20, 64u << 20};

struct Table {
  std::string text; // the view's text: the bytes both sides scan
  lookup::MemoryWidget view{u"\n", kWrapUnits};
};

// One table per size, built once and kept: building the 64 MiB table costs far more than a scan.
// The bundled table repeated, or that table with characters code page 950 lacks (a "?" each in
// the text both sides scan).
Table& TableFor(std::size_t size, bool lacking) {
  static std::map<std::pair<std::size_t, bool>, std::unique_ptr<Table>> tables;
  auto& table = tables[{size, lacking}];
  if (!table) {
    table = std::make_unique<Table>();
    if (lacking)
      table->view.Edit(0, 0, bench::TableWithLackingCharacters(size)); // as pasted
    else
      table->view.SetText(bench::TableOfSize(size));
    table->text = table->view.Text();
  }
  return *table;
}

// The baseline: non-overlapping occurrences of `needle`, as a scan that restarts behind each
// one, with no regard for character boundaries.
std::size_t CountWithMemmem(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (const void* hit =
             memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
    ++count;
    p = static_cast<const char*>(hit) + needle.size();
  }
  return count;
}

void BM_Scan(benchmark::State& state, const bench::Query* query) {
  const auto size = static_cast<std::size_t>(state.range(0));
  Table& table = TableFor(size, query == &bench::LackingQuery());
  lookup::MemoryList list;
  lookup::RunLookup(table.view, query->text, list); // asks the widget about the lines once, as a
                                                    // first lookup after a load would
  double scan = 0, baseline = 0;
  std::size_t baselineCount = 0;
  bool baselineFirst = false;
  for (auto _ : state) {
    // Alternate the order so that neither side always runs on the other's warm cache.
    baselineFirst = !baselineFirst;
    const auto t0 = Clock::now();
    if (baselineFirst)
      baselineCount = CountWithMemmem(table.text, query->big5);
    const auto t1 = Clock::now();
    lookup::RunLookup(table.view, query->text, list);
    const auto t2 = Clock::now();
    if (!baselineFirst)
      baselineCount = CountWithMemmem(table.text, query->big5);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(baselineCount);
    const double s = std::chrono::duration<double>(t2 - t1).count();
    scan += s;
    baseline += std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
    state.SetIterationTime(s);
  }
  const auto n = static_cast<double>(state.iterations());
  const auto occurrences = static_cast<double>(list.items.size());
  scan /= n;
  baseline /= n;

  state.SetBytesProcessed(static_cast<std::int64_t>(table.text.size()) * state.iterations());
  state.counters["occurrences"] = occurrences;
  state.counters["memmem_hits"] = static_cast<double>(baselineCount);
  state.counters["memmem_ms"] = baseline * 1e3;
  state.counters["ratio"] = scan / baseline;
  if (occurrences > 0) {
    state.counters["ns_per_occ"] = scan / occurrences * 1e9;
    // The part of the scan's time that memmem does not also spend.
    state.counters["extra_ns_per_occ"] = (scan - baseline) / occurrences * 1e9;
  }
}

void RegisterAll() {
  // 堃 in the table with characters code page 950 lacks: memmem counts every "?" there.
  const std::pair<const char*, const bench::Query*> queries[] = {
      {"rare", &bench::RareQuery()},
      {"common", &bench::CommonQuery()},
      {"lacking", &bench::LackingQuery()}};
  for (const auto& [name, query] : queries) {
    for (std::size_t size : kSizes) {
      if (query == &bench::LackingQuery() && size != (1u << 20) && size != (16u << 20))
        continue;
      benchmark::RegisterBenchmark(
          ("Scan/" + std::string(name) + "/" + bench::SizeName(size)).c_str(), BM_Scan, query)
          ->Arg(static_cast<std::int64_t>(size))
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

// After the table: the ratios against the baseline, and the growth of the scan's time over 16
// times the text. With repetitions, from their medians.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred)
        continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
        continue;
      // "Scan/rare/64KiB/65536/manual_time": the query and the size.
      const std::string name = r.run_name.function_name;
      const auto first = name.find('/'), second = name.find('/', first + 1);
      const std::string query = name.substr(first + 1, second - first - 1);
      Figures& f = figures_[{query, static_cast<std::size_t>(std::stoull(r.run_name.args))}];
      f.scanMs = r.GetAdjustedRealTime();
      f.baselineMs = r.counters.at("memmem_ms");
      f.occurrences = r.counters.at("occurrences");
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (figures_.empty())
      return;
    std::printf("\n%-7s %6s %12s %12s %12s %8s %12s\n", "query", "size", "occurrences", "scan ms",
                "memmem ms", "ratio", "ns/occ");
    for (const auto& [key, f] : figures_)
      std::printf("%-7s %6s %12.0f %12.3f %12.3f %8.2f %12.1f\n", key.first.c_str(),
                  bench::SizeName(key.second).c_str(), f.occurrences, f.scanMs, f.baselineMs,
                  f.scanMs / f.baselineMs, f.occurrences ? f.scanMs / f.occurrences * 1e6 : 0.0);
    std::printf("\ngrowth over 16x the text (goal: at most 20x)\n");
    for (const auto& [key, f] : figures_) {
      const auto big = figures_.find({key.first, key.second * 16});
      if (big == figures_.end())
        continue;
      // memmem's own growth over the same sizes shows what the machine and its caches give.
      std::printf("%-7s %6s -> %-6s %8.2fx time, %8.2fx occurrences, memmem %6.2fx\n",
                  key.first.c_str(), bench::SizeName(key.second).c_str(),
                  bench::SizeName(key.second * 16).c_str(), big->second.scanMs / f.scanMs,
                  f.occurrences ? big->second.occurrences / f.occurrences : 0.0,
                  big->second.baselineMs / f.baselineMs);
    }
    std::printf("\nqueries: rare %zu and common %zu occurrences in the bundled table (%zu bytes)\n",
                bench::RareQuery().occurrencesInTable, bench::CommonQuery().occurrencesInTable,
                bench::BundledTable().size());
  }

private:
  struct Figures {
    double scanMs = 0, baselineMs = 0, occurrences = 0;
  };
  std::map<std::pair<std::string, std::size_t>, Figures> figures_;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RegisterAll();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
