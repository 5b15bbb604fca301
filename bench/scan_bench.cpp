// The lookup scan on tables of 64 KiB to 64 MiB beside memmem counting the same query over the
// same bytes, timed in the same iterations; a summary of the ratios and of the growth with size.
#include "bench/tables.h"
#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The view wraps as a narrow window would, so that rows need the view-line index.
constexpr lookup::Position kWrapWidth = 48;

constexpr std::size_t kSizes[] = {64u << 10, 1u << 20, 4u << 20, 16u << 20, 64u << 20};

struct Table {
  std::string text; // the view's text: the bytes both sides scan
  lookup::MemoryView view{kWrapWidth};
};

// One table per size, built once and kept: building the 64 MiB table costs far more than a scan.
Table& TableFor(std::size_t size) {
  static std::map<std::size_t, std::unique_ptr<Table>> tables;
  auto& table = tables[size];
  if (!table) {
    table = std::make_unique<Table>();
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
  while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
    ++count;
    p = static_cast<const char*>(hit) + needle.size();
  }
  return count;
}

struct Figures {
  double scanSeconds = 0;    // per lookup
  double baselineSeconds = 0; // per memmem count
  std::size_t occurrences = 0;
};
// The last run's figures by query name and table size, for the summary.
std::map<std::pair<std::string, std::size_t>, Figures> results;

void BM_Scan(benchmark::State& state, const bench::Query* query, const char* queryName) {
  const auto size = static_cast<std::size_t>(state.range(0));
  Table& table = TableFor(size);
  lookup::MemoryList list;
  lookup::RunLookup(table.view, query->text, list); // lays the view lines out once, as a first
                                                    // lookup after a load would
  double scan = 0, baseline = 0;
  std::size_t baselineCount = 0;
  bool baselineFirst = false;
  for (auto _ : state) {
    // Alternate the order so that neither side always runs on the other's warm cache.
    baselineFirst = !baselineFirst;
    const auto t0 = Clock::now();
    if (baselineFirst) baselineCount = CountWithMemmem(table.text, query->big5);
    const auto t1 = Clock::now();
    lookup::RunLookup(table.view, query->text, list);
    const auto t2 = Clock::now();
    if (!baselineFirst) baselineCount = CountWithMemmem(table.text, query->big5);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(baselineCount);
    const double s = std::chrono::duration<double>(t2 - t1).count();
    scan += s;
    baseline += std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
    state.SetIterationTime(s);
  }
  const auto n = static_cast<double>(state.iterations());
  const std::size_t occurrences = list.items.size();
  Figures& f = results[{queryName, size}];
  f = {scan / n, baseline / n, occurrences};

  state.SetBytesProcessed(static_cast<std::int64_t>(table.text.size()) * state.iterations());
  state.counters["occurrences"] = static_cast<double>(occurrences);
  state.counters["memmem_hits"] = static_cast<double>(baselineCount);
  state.counters["memmem_ms"] = f.baselineSeconds * 1e3;
  state.counters["ratio"] = f.scanSeconds / f.baselineSeconds;
  if (occurrences > 0) {
    state.counters["ns_per_occ"] = f.scanSeconds / static_cast<double>(occurrences) * 1e9;
    // The part of the scan's time that memmem does not also spend.
    state.counters["extra_ns_per_occ"] =
        (f.scanSeconds - f.baselineSeconds) / static_cast<double>(occurrences) * 1e9;
  }
}

void RegisterAll() {
  const std::pair<const char*, const bench::Query*> queries[] = {
      {"rare", &bench::RareQuery()}, {"common", &bench::CommonQuery()}};
  for (const auto& [name, query] : queries) {
    for (std::size_t size : kSizes) {
      benchmark::RegisterBenchmark(("Scan/" + std::string(name) + "/" + bench::SizeName(size)).c_str(),
                                   BM_Scan, query, name)
          ->Arg(static_cast<std::int64_t>(size))
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

// Ratios against the baseline, and the growth of the scan's time over 16 times the text.
void PrintSummary() {
  if (results.empty()) return;
  std::printf("\n%-7s %6s %12s %12s %12s %8s %12s\n", "query", "size", "occurrences", "scan ms",
              "memmem ms", "ratio", "ns/occ");
  for (const auto& [key, f] : results)
    std::printf("%-7s %6s %12zu %12.3f %12.3f %8.2f %12.1f\n", key.first.c_str(),
                bench::SizeName(key.second).c_str(), f.occurrences, f.scanSeconds * 1e3,
                f.baselineSeconds * 1e3, f.scanSeconds / f.baselineSeconds,
                f.occurrences ? f.scanSeconds / static_cast<double>(f.occurrences) * 1e9 : 0.0);
  std::printf("\ngrowth over 16x the text (goal: at most 20x)\n");
  for (const auto& [key, f] : results) {
    auto big = results.find({key.first, key.second * 16});
    if (big == results.end()) continue;
    std::printf("%-7s %6s -> %-6s %8.2fx time, %8.2fx occurrences\n", key.first.c_str(),
                bench::SizeName(key.second).c_str(), bench::SizeName(key.second * 16).c_str(),
                big->second.scanSeconds / f.scanSeconds,
                f.occurrences ? static_cast<double>(big->second.occurrences) /
                                    static_cast<double>(f.occurrences)
                              : 0.0);
  }
  const auto& rare = bench::RareQuery();
  const auto& common = bench::CommonQuery();
  std::printf("\nqueries: rare %zu and common %zu occurrences in the bundled table (%zu bytes)\n",
              rare.occurrencesInTable, common.occurrencesInTable, bench::BundledTable().size());
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
