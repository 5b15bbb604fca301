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
#include "app/Unit1.h"
#include "tests/support/form1_widgets.h"
#include "bench/tables.h"
#include "framework/qt/application.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"
#include "lookup/table_file.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QInputDevice>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Folders holding the tables as phonetic.txt, made once per run and removed at its end.
struct TableDirs {
  std::string root;
  std::map<std::string, std::string> dirs; // table name -> folder
  std::map<std::string, QString> texts;    // table name -> the text the view shows
  // table name -> the last character of its last line: looking it up lays out every line.
  std::map<std::string, bench::Query> lastLineQueries;
  ~TableDirs() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
};
TableDirs* tables = nullptr;
constexpr const char* kTables[] = {"bundled", "4MiB", "16MiB"};

std::string TableBytes(const std::string& name) {
  if (name == "bundled") return bench::BundledTable();
  return bench::TableOfSize((name == "4MiB" ? 4u : 16u) << 20);
}

bench::Query LastLineQuery(const QString& text) {
  QString line = text; // breaks as CR LF
  while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
  line = line.mid(line.lastIndexOf(u'\n') + 1);
  const qsizetype at = line.size() >= 2 && line.back().isLowSurrogate() ? line.size() - 2
                                                                          : line.size() - 1;
  bench::Query query;
  query.text = line.mid(at).toStdU16String();
  query.big5 = lookup::big5::Encode(query.text);
  query.occurrencesInTable = 0; // not counted: the benchmark reports what the lookup found
  return query;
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
    t.lastLineQueries[name] = LastLineQuery(t.texts[name]);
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

// The view's place in the window, for the bare widget: the same size, font, wrapping, margin
// and scroll bars, so that it lays its lines out at the view's width.
struct ViewGeometry {
  QSize size;
  QFont font;
  int wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
  qreal margin = 4;
  int horizontalBar = Qt::ScrollBarAsNeeded;
  int verticalBar = Qt::ScrollBarAsNeeded;
  int viewportWidth = -1;

  // For a child process's command line, and back.
  std::string Arguments() const {
    std::ostringstream out;
    out << size.width() << ' ' << size.height() << ' ' << wrapMode << ' ' << margin << ' '
        << horizontalBar << ' ' << verticalBar << ' ' << viewportWidth << " '"
        << font.toString().toStdString() << "'";
    return out.str();
  }
  static ViewGeometry FromArguments(char** argv) {
    ViewGeometry g;
    g.size = QSize(std::atoi(argv[0]), std::atoi(argv[1]));
    g.wrapMode = std::atoi(argv[2]);
    g.margin = std::atof(argv[3]);
    g.horizontalBar = std::atoi(argv[4]);
    g.verticalBar = std::atoi(argv[5]);
    g.viewportWidth = std::atoi(argv[6]);
    g.font.fromString(QString::fromUtf8(argv[7]));
    return g;
  }
};
constexpr int kGeometryArguments = 8;

ViewGeometry ViewOfWindow() {
  static const ViewGeometry geometry = [] {
    auto form = CreateWindowIn(tables->dirs.at("bundled"));
    const framework::qt::TRichEdit& view = *form->RichEdit1;
    ViewGeometry g;
    g.size = view.size();
    g.font = view.font();
    g.wrapMode = view.wordWrapMode();
    g.margin = view.document()->documentMargin();
    g.horizontalBar = view.horizontalScrollBarPolicy();
    g.verticalBar = view.verticalScrollBarPolicy();
    g.viewportWidth = view.viewport()->width();
    return g;
  }();
  return geometry;
}

std::unique_ptr<QPlainTextEdit> CreateBareWidget(const QString& text, const ViewGeometry& g) {
  auto edit = std::make_unique<QPlainTextEdit>();
  edit->setFont(g.font);
  edit->setWordWrapMode(static_cast<QTextOption::WrapMode>(g.wrapMode));
  edit->setHorizontalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(g.horizontalBar));
  edit->setVerticalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(g.verticalBar));
  edit->document()->setDocumentMargin(g.margin);
  edit->resize(g.size);
  edit->setPlainText(text);
  edit->show();
  if (!QTest::qWaitForWindowExposed(edit.get())) std::abort();
  Settle();
  if (edit->viewport()->width() != g.viewportWidth) {
    std::fprintf(stderr, "the bare widget is %d pixels wide, the view %d\n",
                 edit->viewport()->width(), g.viewportWidth);
    std::abort();
  }
  return edit;
}

// What the bare widget does before it can number its last line: lay out every block.
void LayOutEveryLine(QPlainTextEdit& edit) {
  QTextDocument* doc = edit.document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    layout->blockBoundingRect(block);
}

// Runs the event loop until the view has laid out every line in the background.
void FinishBackgroundLayout(const testsupport::Form1Widgets& form) {
  while (form.RichEdit1->LayingOut()) QCoreApplication::processEvents();
  Settle();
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

// The first lookup in a fresh window, of the last line's character (so that it needs every
// line laid out): clicked as soon as the window is ready, while the background layout has
// barely begun, or once it has finished.
void BM_FirstLookup(benchmark::State& state, std::string table, bool afterLayout) {
  const bench::Query& query = tables->lastLineQueries.at(table);
  double backgroundMs = 0;
  for (auto _ : state) {
    state.PauseTiming(); // the CPU time too counts only what is timed
    auto form = CreateWindowIn(tables->dirs.at(table));
    if (afterLayout) {
      const auto b0 = Clock::now();
      FinishBackgroundLayout(form.ui);
      backgroundMs = Seconds(Clock::now() - b0) * 1e3;
    }
    form->Edit1->setText(QString::fromStdU16String(query.text)); // typed there by the user
    form->Edit1->setFocus();
    // At once: no pass of the event loop more, for the background layout to use; the repaint
    // the focus asks for then falls into the time of the lookup.
    if (afterLayout) Settle();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    Settle();
    state.SetIterationTime(Seconds(Clock::now() - t0));
    state.PauseTiming();
    state.counters["occurrences"] = form->ListBox1->count();
    if (form->ListBox1->count() == 0) state.SkipWithError("the lookup found nothing");
    form.form.reset();
    Settle();
    state.ResumeTiming();
  }
  if (afterLayout) state.counters["background_ms"] = backgroundMs;
}

// Input as a user's comes, at random moments, posted from another thread: key presses into
// Edit1 (or into the view), and scrolls of the view between them if asked. A key counts from
// its posting until the control has taken it, and until the window has been painted with it; a
// scroll until the window has been painted after it.
class InputProbe : public QObject {
public:
  InputProbe(const testsupport::Form1Widgets& form, bool intoView, bool scrolls)
      : form_(form), window_(*form.window),
        keyTarget_(intoView ? static_cast<QWidget*>(form.RichEdit1) : form.Edit1),
        scrolls_(scrolls) {
    // Key events name their device, which must come into being on this thread.
    QInputDevice::primaryKeyboard();
    window_.installEventFilter(this);
    const auto taken = [this] {
      if (pending_ != Request::Key || handled_) return;
      handled_ = true;
      busy = true;
      keyHandled.push_back(SincePosted());
    };
    if (intoView)
      QObject::connect(form_.RichEdit1, &QPlainTextEdit::textChanged, this, taken);
    else
      QObject::connect(form_.Edit1, &QLineEdit::textChanged, this, taken);
    thread_ = std::thread([this] { Post(); });
  }
  ~InputProbe() override { Stop(); }
  // Before the window goes.
  void Stop() {
    if (stop_) return;
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    window_.removeEventFilter(this);
  }
  // Set by the main thread while it handled a request in the last pass of the loop.
  bool busy = false;
  std::vector<double> keyHandled, keyShown, scrollShown; // ms

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || event->type() != QEvent::UpdateRequest || !handled_ ||
        pending_ == Request::None)
      return false;
    // The window paints and flushes on this event; deliver it now, past this filter, to see
    // when that is done.
    window_.removeEventFilter(this);
    QCoreApplication::sendEvent(&window_, event);
    window_.installEventFilter(this);
    (pending_ == Request::Key ? keyShown : scrollShown).push_back(SincePosted());
    busy = true;
    pending_ = Request::None;
    return true;
  }

private:
  enum class Request { None, Key, Scroll };

  double SincePosted() const {
    return static_cast<double>(Clock::now().time_since_epoch().count() - posted_) / 1e6;
  }

  void Post() {
    std::mt19937 random(11);
    bool key = true;
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 8000));
      handled_ = false;
      posted_ = Clock::now().time_since_epoch().count();
      if (key) {
        pending_ = Request::Key;
        QCoreApplication::postEvent(
            keyTarget_, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(
            keyTarget_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
      } else {
        pending_ = Request::Scroll;
        const int to = static_cast<int>(random() % 100000);
        QMetaObject::invokeMethod(
            form_.RichEdit1,
            [this, to] {
              QScrollBar* bar = form_.RichEdit1->verticalScrollBar();
              bar->setValue(bar->maximum() == 0 ? 0 : to % bar->maximum());
              form_.RichEdit1->viewport()->update();
              handled_ = true;
              busy = true;
            },
            Qt::QueuedConnection);
      }
      key = !key || !scrolls_;
      while (!stop_ && pending_ != Request::None)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  const testsupport::Form1Widgets form_;
  QWidget& window_;
  QWidget* keyTarget_;
  bool scrolls_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> handled_{false};
  std::atomic<Request> pending_{Request::None};
  std::atomic<Clock::rep> posted_{0};
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// While the view lays a table out in the background: every pass of the event loop timed, and
// keys into Edit1 and scrolls of the view meanwhile. Then, the layout done, keys typed into the
// middle of the view: each edit the view takes in, and lays out again, in the next pass.
void BM_Responsiveness(benchmark::State& state, std::string table) {
  for (auto _ : state) {
    auto form = CreateWindowIn(tables->dirs.at(table));
    form->Edit1->setFocus();
    InputProbe probe(form.ui, false, true);
    std::vector<double> slices; // passes of the loop in which no request was handled
    double longestPass = 0;
    const auto t0 = Clock::now();
    while (form->RichEdit1->LayingOut()) {
      probe.busy = false;
      const auto p0 = Clock::now();
      QCoreApplication::processEvents();
      const double ms = Seconds(Clock::now() - p0) * 1e3;
      longestPass = std::max(longestPass, ms);
      if (!probe.busy) slices.push_back(ms);
    }
    const double layoutMs = Seconds(Clock::now() - t0) * 1e3;
    probe.Stop();
    state.SetIterationTime(layoutMs / 1e3);

    framework::qt::TRichEdit& view = *form->RichEdit1;
    view.setFocus();
    QTextCursor middle = view.textCursor();
    middle.setPosition(view.document()->characterCount() / 2);
    view.setTextCursor(middle);
    Settle();
    InputProbe typing(form.ui, true, false);
    for (const auto t1 = Clock::now(); Clock::now() - t1 < std::chrono::seconds(2);)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    typing.Stop();
    Settle();
    state.counters["view_keys"] = static_cast<double>(typing.keyHandled.size());
    state.counters["view_key_median_ms"] = Percentile(typing.keyHandled, 0.5);
    state.counters["view_key_max_ms"] = Percentile(typing.keyHandled, 1.0);
    state.counters["view_key_shown_median_ms"] = Percentile(typing.keyShown, 0.5);
    state.counters["view_key_shown_max_ms"] = Percentile(typing.keyShown, 1.0);
    state.counters["slices"] = static_cast<double>(slices.size());
    state.counters["slice_median_ms"] = Percentile(slices, 0.5);
    state.counters["slice_max_ms"] = Percentile(slices, 1.0);
    state.counters["pass_max_ms"] = longestPass;
    state.counters["keys"] = static_cast<double>(probe.keyHandled.size());
    state.counters["key_median_ms"] = Percentile(probe.keyHandled, 0.5);
    state.counters["key_p99_ms"] = Percentile(probe.keyHandled, 0.99);
    state.counters["key_max_ms"] = Percentile(probe.keyHandled, 1.0);
    state.counters["key_shown_median_ms"] = Percentile(probe.keyShown, 0.5);
    state.counters["key_shown_max_ms"] = Percentile(probe.keyShown, 1.0);
    state.counters["scrolls"] = static_cast<double>(probe.scrollShown.size());
    state.counters["scroll_shown_median_ms"] = Percentile(probe.scrollShown, 0.5);
    state.counters["scroll_shown_p99_ms"] = Percentile(probe.scrollShown, 0.99);
    state.counters["scroll_shown_max_ms"] = Percentile(probe.scrollShown, 1.0);
    if (probe.keyHandled.empty() || probe.scrollShown.empty())
      state.SkipWithError("no input was handled during the layout");
    form.form.reset();
    Settle();
  }
}

// A click on the button until the list is filled and painted. From the top: before each click
// the caret and the view go back to the top and the focus to Edit1, where a first lookup finds
// them, so that each lookup scrolls to its last occurrence and paints the view there, as the
// first one does.
void BM_LookupWindow(benchmark::State& state, std::string table, const bench::Query* query,
                     bool fromTheTop) {
  auto form = CreateWindowIn(tables->dirs.at(table));
  form->Edit1->setText(QString::fromStdU16String(query->text));
  QTest::mouseClick(form->Button1, Qt::LeftButton); // the first lookup lays the view lines out
  Settle();
  // What the view still does in the background (asking about its lines ahead of need) would
  // otherwise fall into the lookups timed.
  FinishBackgroundLayout(form.ui);
  for (auto _ : state) {
    if (fromTheTop) {
      state.PauseTiming();
      form->RichEdit1->moveCursor(QTextCursor::Start);
      form->Edit1->setFocus();
      Settle();
      state.ResumeTiming();
    }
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
// kind: empty (the application alone); window (ready), window+layout (after the background
// layout), window+lookup (after a lookup, clicked at once); bare (with the view's geometry),
// bare+layout (every line laid out).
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
long ChildPeak(const std::string& kind, const std::string& table, double* readyMs = nullptr) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = '\0';
  const ViewGeometry g = ViewOfWindow();
  const std::string command = std::string("'") + self + "' --peak-memory=" + kind + " '" +
                              tables->dirs.at(table) + "' " + g.Arguments() + " 2>/dev/null";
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
  long empty = -1, bare = -1, bareLaidOut = -1, window = -1, laidOut = -1, looked = -1;
  double bareMs = 0, windowMs = 0;
  for (auto _ : state) {
    empty = ChildPeak("empty", "16MiB");
    bare = ChildPeak("bare", "16MiB", &bareMs);
    bareLaidOut = ChildPeak("bare+layout", "16MiB");
    window = ChildPeak("window", "16MiB", &windowMs);
    laidOut = ChildPeak("window+layout", "16MiB");
    looked = ChildPeak("window+lookup", "16MiB");
  }
  if (std::min({empty, bare, bareLaidOut, window, laidOut, looked}) < 0)
    state.SkipWithError("a child process failed");
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
  state.counters["app_MiB"] = mib(empty);
  state.counters["bare_MiB"] = mib(bare);
  state.counters["bare_laid_out_MiB"] = mib(bareLaidOut);
  state.counters["window_MiB"] = mib(window);
  state.counters["after_layout_MiB"] = mib(laidOut);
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
      cpuTimes_[name] = r.GetAdjustedCPUTime();
      if (!r.error_occurred) counters_[name] = r.counters;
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
    PrintFirstLookups();
    PrintResponsiveness();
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
    std::printf("  window, laid out       %8.1f   +%.1f   %.2fx the bare widget\n",
                m("after_layout_MiB"), m("after_layout_MiB") - m("app_MiB"),
                m("after_layout_MiB") / m("bare_MiB"));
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
      if (!any) continue;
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
      if (name.rfind("Responsiveness/", 0) != 0 || !c.count("slices")) continue;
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
    benchmark::RegisterBenchmark(("FirstLookup/after_layout/" + t).c_str(), BM_FirstLookup, t,
                                 true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Lookup/window/" + t + "/last_line_from_top").c_str(),
                                 BM_LookupWindow, t, &tables->lastLineQueries.at(t), true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  if (argc == 3 + kGeometryArguments && std::strncmp(argv[1], "--peak-memory=", 14) == 0)
    return MeasurePeakMemory(argv[1] + 14, argv[2], ViewGeometry::FromArguments(argv + 3));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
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
