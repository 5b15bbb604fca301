// Prints how long the window takes to start on a table, to look up, and to take an edit, and
// the memory it then holds. Not a test: figures to read.
// Usage: window_figures <phonetic.txt> [<MiB> ...]  (each size: the table repeated to that size)
#include "app/Unit1.h"
#include "bench/qt/resident_memory.h"
#include "framework/qt/application.h"
#include "tests/support/form1_widgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

QElapsedTimer sinceStart;

double Ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void Measure(const std::string& dir, const char* label) {
  QElapsedTimer t;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir));
  t.start();
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  const testsupport::Form1Widgets ui(*form);
  const double create = Ms(t);
  QDir::setCurrent(previous);
  ui.window->show();
  if (!QTest::qWaitForWindowExposed(ui.window))
    std::fprintf(stderr, "%s: the window never showed\n", label);
  QCoreApplication::processEvents();
  const double shown = Ms(t);
  const double sinceStartShown = Ms(sinceStart);
  const long rssShown = bench::ResidentKiB();

  const auto lookup = [&](const char* query) {
    QElapsedTimer l;
    l.start();
    ui.Edit1->setText(QString::fromUtf8(query));
    ui.Button1->click();
    return std::make_pair(Ms(l), ui.ListBox1->count());
  };
  // ㄅ begins the readings at the top of the table: one lookup lays out nearly all of a
  // repeated table; the second finds the layout done. The last line's last character is
  // looked up after that.
  const auto frequent = lookup("ㄅ");
  const auto again = lookup("ㄅ");
  QTextBlock block = ui.RichEdit1->document()->lastBlock();
  while (block.isValid() && block.text().isEmpty())
    block = block.previous();
  const auto last = lookup(block.text().right(1).toUtf8().constData());

  // A keystroke at the end of the text, then the lookup that takes the edit in.
  ui.RichEdit1->setFocus();
  ui.RichEdit1->moveCursor(QTextCursor::End);
  QCoreApplication::processEvents();
  QElapsedTimer k;
  k.start();
  QTest::keyClick(ui.RichEdit1, Qt::Key_A);
  QCoreApplication::processEvents();
  const double key = Ms(k);
  const auto afterEdit = lookup("ㄅ");
  const long rssEnd = bench::ResidentKiB();

  std::printf("%-22s create %8.1f ms  shown %8.1f ms  (%.1f ms since main)  RSS %7ld KiB\n", label,
              create, shown, sinceStartShown, rssShown);
  std::printf("%-22s lookup ㄅ %8.1f ms (%d lines), again %8.1f ms, last line's %8.1f ms (%d)\n",
              "", frequent.first, frequent.second, again.first, last.first, last.second);
  std::printf("%-22s keystroke at the end %6.1f ms, lookup after it %8.1f ms  RSS %7ld KiB\n", "",
              key, afterEdit.first, rssEnd);
  delete form;
}

} // namespace

int main(int argc, char* argv[]) {
  sinceStart.start();
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <phonetic.txt> [<MiB> ...]\n", argv[0]);
    return 2;
  }
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  const std::string table = content.str();

  const QString base = QDir::tempPath() + "/window_figures";
  QDir().mkpath(base);
  const auto write = [&](const std::string& text) {
    std::ofstream(base.toStdString() + "/phonetic.txt", std::ios::binary) << text;
  };
  write(table);
  Measure(base.toStdString(), "bundled table");
  for (int i = 2; i < argc; ++i) {
    const std::size_t size = std::stoul(argv[i]) << 20;
    std::string big;
    big.reserve(size + table.size());
    while (big.size() < size)
      big += table + "\r\n";
    write(big);
    Measure(base.toStdString(), (std::string(argv[i]) + " MiB table").c_str());
  }
  QDir(base).removeRecursively();
  return 0;
}
