// The window's start beside the bare widget's: ready for a lookup, the load alone, and the
// bare widget laying out every line, the floor of a first lookup.
#include "bench/qt/window_bench.h"

namespace windowbench {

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
    benchmark::DoNotOptimize(text.model.big5.data());
  }
}

// The floor of a first lookup: the bare widget, ready, laying out every line.
void BM_LayoutBare(benchmark::State& state, std::string table) {
  const ViewGeometry g = ViewOfWindow();
  const QString& text = tables->texts.at(table);
  for (auto _ : state) {
    state.PauseTiming(); // the CPU time too counts only what is timed
    auto edit = CreateBareWidget(text, g);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    LayOutEveryLine(*edit);
    Settle();
    state.SetIterationTime(Seconds(Clock::now() - t0));
    state.PauseTiming();
    edit.reset();
    Settle();
    state.ResumeTiming();
  }
}

} // namespace windowbench
