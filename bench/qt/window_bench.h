// What the window's benchmarks on Qt's offscreen platform share (bench/qt/*_bench.cpp): the
// tables in folders of their own, the window created and settled, the bare QPlainTextEdit given
// the view's geometry, and the benchmarks each file defines, registered by window_bench.cpp.
#pragma once

#include "app/Unit1.h"
#include "bench/tables.h"
#include "framework/qt/application.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"
#include "testing/memory_view.h"
#include "tests/support/form1_widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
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

namespace windowbench {

using Clock = std::chrono::steady_clock;
inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Folders holding the tables as phonetic.txt, made once per run and removed at its end.
struct TableDirs {
  std::string root;
  std::map<std::string, std::string> dirs; // table name -> folder
  std::map<std::string, QString> texts;    // table name -> the text the view shows
  // table name -> the last character of its last line: looking it up lays out every line.
  std::map<std::string, bench::Query> lastLineQueries;
  ~TableDirs() {
    if (!root.empty())
      QDir(QString::fromStdString(root)).removeRecursively();
  }
};
inline TableDirs* tables = nullptr;
inline constexpr const char* kTables[] = {"bundled", "4MiB", "16MiB"};

inline std::string TableBytes(const std::string& name) {
  if (name == "bundled")
    return bench::BundledTable();
  return bench::TableOfSize((name == "4MiB" ? 4u : 16u) << 20);
}

inline bench::Query LastLineQuery(const QString& text) {
  QString line = text; // breaks as CR LF
  while (line.endsWith(u'\n') || line.endsWith(u'\r'))
    line.chop(1);
  line = line.mid(line.lastIndexOf(u'\n') + 1);
  const qsizetype at =
      line.size() >= 2 && line.back().isLowSurrogate() ? line.size() - 2 : line.size() - 1;
  bench::Query query;
  query.text = line.mid(at).toStdU16String();
  query.big5 = lookup::big5::Encode(query.text);
  query.occurrencesInTable = 0; // not counted: the benchmark reports what the lookup found
  return query;
}

inline void MakeTables(TableDirs& t, const char* const* names, std::size_t count) {
  std::string pattern =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zhuyin-bench-XXXXXX";
  if (!mkdtemp(pattern.data()))
    std::abort();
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
inline void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window, and its widgets behind `->`.
struct OpenWindow {
  std::unique_ptr<TForm1> form;
  testsupport::Form1Widgets ui;
  const testsupport::Form1Widgets* operator->() const { return &ui; }
};

inline OpenWindow CreateWindowIn(const std::string& dir) {
  QDir::setCurrent(QString::fromStdString(dir));
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  OpenWindow owned{std::unique_ptr<TForm1>(form), testsupport::Form1Widgets(*form)};
  owned->window->show();
  if (!QTest::qWaitForWindowExposed(owned->window))
    std::abort();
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

inline ViewGeometry ViewOfWindow() {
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

inline std::unique_ptr<QPlainTextEdit> CreateBareWidget(const QString& text,
                                                        const ViewGeometry& g) {
  auto edit = std::make_unique<QPlainTextEdit>();
  edit->setFont(g.font);
  edit->setWordWrapMode(static_cast<QTextOption::WrapMode>(g.wrapMode));
  edit->setHorizontalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(g.horizontalBar));
  edit->setVerticalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(g.verticalBar));
  edit->document()->setDocumentMargin(g.margin);
  edit->resize(g.size);
  edit->setPlainText(text);
  edit->show();
  if (!QTest::qWaitForWindowExposed(edit.get()))
    std::abort();
  Settle();
  if (edit->viewport()->width() != g.viewportWidth) {
    std::fprintf(stderr, "the bare widget is %d pixels wide, the view %d\n",
                 edit->viewport()->width(), g.viewportWidth);
    std::abort();
  }
  return edit;
}

// What the bare widget does before it can number its last line: lay out every block.
inline void LayOutEveryLine(QPlainTextEdit& edit) {
  QTextDocument* doc = edit.document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    layout->blockBoundingRect(block);
}

// Runs the event loop until the view has laid out every line in the background.
inline void FinishBackgroundLayout(const testsupport::Form1Widgets& form) {
  while (form.RichEdit1->LayingOut())
    QCoreApplication::processEvents();
  Settle();
}

// The start (start_bench.cpp): the window ready against the bare widget, the load, the bare
// widget's layout.
void BM_ReadyWindow(benchmark::State& state, std::string table);
void BM_ReadyBare(benchmark::State& state, std::string table);
void BM_Load(benchmark::State& state, std::string table);
void BM_LayoutBare(benchmark::State& state, std::string table);
// Lookups (lookup_bench.cpp): the first one in a fresh window, the event loop meanwhile, and
// lookups repeated through the window and in the core alone.
void BM_FirstLookup(benchmark::State& state, std::string table, bool afterLayout);
void BM_Responsiveness(benchmark::State& state, std::string table);
void BM_LookupWindow(benchmark::State& state, std::string table, const bench::Query* query,
                     bool fromTheTop);
void BM_LookupCore(benchmark::State& state, std::string table, const bench::Query* query);
void BM_EditThenLookup(benchmark::State& state, std::string table, bool paste,
                       bool afterBackground);
// The edit of BM_EditThenLookup: the caret at the start of the table line in the middle of the
// view, then one character typed there or 100 table lines pasted.
void EditMidTable(const testsupport::Form1Widgets& form, bool paste);
// Peak memory (memory_bench.cpp), each case in a fresh process of this program.
int MeasurePeakMemory(const std::string& kind, const std::string& dir, const ViewGeometry& g);
long ChildPeak(const std::string& kind, const std::string& table, double* readyMs = nullptr);
void BM_PeakMemory(benchmark::State& state);

} // namespace windowbench
