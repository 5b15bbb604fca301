// Lookups through the window: the first one in a fresh window, clicked at once or after the
// background layout; how long input and painting wait while the view lays out; lookups repeated
// through the window, and the same lookup in the core alone.
#include "bench/qt/window_bench.h"

namespace windowbench {
namespace {

// A window on `table` after a first lookup of `query`, which lays the view lines out, and the
// background work it started: what the view still does in the background (asking about its
// lines ahead of need) would otherwise fall into the lookups timed.
OpenWindow WindowAfterALookup(const std::string& table, const bench::Query& query) {
  auto form = CreateWindowIn(tables->dirs.at(table));
  form->Edit1->setText(QString::fromStdU16String(query.text));
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  Settle();
  FinishBackgroundLayout(form.ui);
  return form;
}

// A click on the button until the list is filled and painted, as the iteration's time.
void TimeALookup(benchmark::State& state, const OpenWindow& form) {
  const auto t0 = Clock::now();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  Settle();
  state.SetIterationTime(Seconds(Clock::now() - t0));
}

// The occurrences the last lookup listed; an error when it found none.
void CountOccurrences(benchmark::State& state, const OpenWindow& form) {
  state.counters["occurrences"] = form->ListBox1->count();
  if (form->ListBox1->count() == 0)
    state.SkipWithError("the lookup found nothing");
}

} // namespace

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
    if (afterLayout)
      Settle();
    state.ResumeTiming();
    TimeALookup(state, form);
    state.PauseTiming();
    CountOccurrences(state, form);
    form.form.reset();
    Settle();
    state.ResumeTiming();
  }
  if (afterLayout)
    state.counters["background_ms"] = backgroundMs;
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
      if (pending_ != Request::Key || handled_)
        return;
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
    if (stop_)
      return;
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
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
  if (v.empty())
    return -1;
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
      if (!probe.busy)
        slices.push_back(ms);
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
  auto form = WindowAfterALookup(table, *query);
  for (auto _ : state) {
    if (fromTheTop) {
      state.PauseTiming();
      form->RichEdit1->moveCursor(QTextCursor::Start);
      form->Edit1->setFocus();
      Settle();
      state.ResumeTiming();
    }
    TimeALookup(state, form);
  }
  CountOccurrences(state, form);
}

// An edit in the middle of the table, then the lookup of the last line's character through the
// window: one character typed, or 100 table lines pasted; the lookup clicked at once, or after
// the background work the edit started. The same window for every iteration, each edit adding
// to the text; beside it, the lookup repeated (Lookup/window/<table>/last_line_from_top).
void BM_EditThenLookup(benchmark::State& state, std::string table, bool paste,
                       bool afterBackground) {
  const bench::Query& query = tables->lastLineQueries.at(table);
  auto form = WindowAfterALookup(table, query);
  for (auto _ : state) {
    state.PauseTiming();
    EditMidTable(form.ui, paste);
    if (afterBackground)
      FinishBackgroundLayout(form.ui);
    state.ResumeTiming();
    TimeALookup(state, form);
  }
  CountOccurrences(state, form);
}

void EditMidTable(const testsupport::Form1Widgets& form, bool paste) {
  QTextCursor cursor = form.RichEdit1->textCursor();
  cursor.setPosition(form.RichEdit1->document()->characterCount() / 2);
  cursor.movePosition(QTextCursor::StartOfBlock);
  form.RichEdit1->setTextCursor(cursor);
  form.RichEdit1->setFocus();
  Settle();
  if (paste) {
    QString lines;
    for (int i = 0; i < 100; ++i)
      lines += QString::fromUtf8("ㄅㄚ=八巴叭\n");
    QApplication::clipboard()->setText(lines);
    form.RichEdit1->paste();
  } else {
    QTest::keyClick(form.RichEdit1, Qt::Key_X);
  }
}

// The same lookup in the core alone, over the in-memory view.
void BM_LookupCore(benchmark::State& state, std::string table, const bench::Query* query) {
  lookup::MemoryView view(48);
  view.SetText(TableBytes(table));
  lookup::MemoryList list;
  lookup::RunLookup(view, query->text, list);
  for (auto _ : state)
    lookup::RunLookup(view, query->text, list);
  state.counters["occurrences"] = static_cast<double>(list.items.size());
}

} // namespace windowbench
