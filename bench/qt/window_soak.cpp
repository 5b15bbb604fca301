// The soak: lookups in a row through the offscreen window on the bundled table, with random
// queries and random edits of the view between them, typed or pasted as a user would (pastes
// mix in default-ignorable code points, line separators and line breaks of every kind). Every
// list is checked line for line against the core's lookup over the view's text, wrapped where
// the widget's own layout wraps it, and the memory is printed as it goes.
// Fails when a lookup disagrees (a crash fails it anyway), and with --max-growth=MiB when the
// heap in use grew by more than that after the first tenth of the run. Built with the
// sanitizers, LeakSanitizer fails it for any memory the program lost.
// Usage: window_soak [lookups, default 10000] [seed] [--no-undo] [--no-edits] [--renew]
//   --no-undo: the view keeps no undo history; --no-edits: lookups alone; --renew: every tenth
//   of the run, the view is given its own text again (a fresh document, without the history
//   and the pieces its edits left). Each tells the widget's own growth from the program's.
//   --max-growth=MiB: fail when the heap grew more than that after the first tenth.
#include "app/Unit1.h"
#include "tests/support/form1_widgets.h"
#include "tests/support/soak_cases.h"
#include "bench/tables.h"
#include "framework/qt/application.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"
#include "lookup/table_file.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Bytes the program holds from malloc, mapped blocks included; unknown (-1) where the
// sanitizers' allocator replaces malloc's.
double HeapMiB() {
#ifdef __SANITIZE_ADDRESS__
  return -1;
#endif
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Where the widget's own layout wraps table line `line` (its block), in Big5 offsets: each
// laid-out line's first character counted through the encoder, independently of the view's
// own position map.
class WidgetWraps : public lookup::LineLayout {
public:
  explicit WidgetWraps(QTextDocument& doc) : doc_(doc) {}
  std::vector<lookup::Position> WrapPoints(lookup::Position line, std::string_view text) override {
    std::vector<lookup::Position> points;
    const QTextBlock block = doc_.findBlockByNumber(static_cast<int>(line));
    if (!block.isValid()) return points;
    doc_.documentLayout()->blockBoundingRect(block); // lays the block out
    const QString shown = block.text();
    for (int i = 1; i < block.layout()->lineCount(); ++i) {
      const auto at = static_cast<lookup::Position>(
          lookup::big5::Encode(shown.left(block.layout()->lineAt(i).textStart()).toStdU16String())
              .size());
      if (at > (points.empty() ? 0 : points.back()) &&
          at < static_cast<lookup::Position>(text.size()))
        points.push_back(at);
    }
    return points;
  }

private:
  QTextDocument& doc_;
};

// The query field keeps what comes before the first line break.
std::u16string FirstLine(const std::u16string& text) {
  const auto brk = std::find_if(text.begin(), text.end(), lookup::IsLineBreak);
  return std::u16string(text.begin(), brk);
}

bool HasBreak(const std::u16string& text) { return FirstLine(text).size() != text.size(); }

class Soak {
public:
  Soak(TForm1& form, unsigned seed, bool edits) : form_(form), random_(seed), edits_(edits) {
    initialLength_ = form_.RichEdit1->GetTextLen();
    initialLines_ = form_.RichEdit1->document()->blockCount();
  }

  // One random edit of the view, then one random lookup, checked. False on a disagreement.
  bool Step(int n) {
    if (edits_) Edit();
    const std::u16string query = Query();
    form_.Edit1->SetText(query);
    if (form_.Edit1->Text() != FirstLine(query)) {
      std::fprintf(stderr, "lookup %d: the query field kept \"%s\" of \"%s\"\n", n,
                   lookup::big5::ToUtf8(form_.Edit1->Text()).c_str(),
                   lookup::big5::ToUtf8(query).c_str());
      return false;
    }
    QTest::mouseClick(form_.Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!CheckText(n) || !Check(n, form_.Edit1->Text(), ListLines())) return false;
    if (!HasBreak(query)) return true;
    // A break the field does not keep, given to the view's lookup directly.
    lookup::MemoryList lines;
    lookup::RunLookup(*form_.RichEdit1, query, lines);
    QStringList decoded;
    for (const std::string& line : lines.items)
      decoded << QString::fromStdU16String(lookup::big5::Decode(line));
    return Check(n, query, decoded);
  }

private:
  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Keys and input-method text at a random place, or a selection deleted, or two lines joined;
  // the text keeps about its first length and number of lines, so that what it holds cannot
  // pass for a leak.
  void Edit() {
    framework::qt::TRichEdit* view = form_.RichEdit1;
    QTextDocument* doc = view->document();
    view->setFocus();
    QTextCursor cursor = view->textCursor();
    const bool tooManyLines = doc->blockCount() > initialLines_;
    if (tooManyLines && Uniform(2)) { // join a line to the one above
      cursor.setPosition(doc->findBlockByNumber(1 + Uniform(doc->blockCount() - 1)).position());
      view->setTextCursor(cursor);
      QTest::keyClick(view, Qt::Key_Backspace);
      form_.Button1->setFocus();
      return;
    }
    cursor.setPosition(Uniform(doc->characterCount()));
    view->setTextCursor(cursor);
    const auto length = view->GetTextLen();
    const bool grow =
        length < initialLength_ * 101 / 100 && (length < initialLength_ || Uniform(2));
    if (grow) {
      switch (Uniform(5)) {
      case 0: QTest::keyClicks(view, "ab="); break;
      case 1: QTest::keyClick(view, tooManyLines ? Qt::Key_Space : Qt::Key_Return); break;
      case 2: { // a Chinese character, as an input method commits it
        QInputMethodEvent commit;
        commit.setCommitString(Uniform(2) ? QStringLiteral("龍") : QStringLiteral("ㄅㄚ=八"));
        QCoreApplication::sendEvent(view, &commit);
        break;
      }
      case 3: QTest::keyClick(view, Qt::Key_Tab); break;
      default: { // a few pieces, pasted; now and then taken back
        std::u16string paste;
        for (int i = 1 + Uniform(3); i > 0; --i) {
          const char16_t* piece = testsupport::kPastePieces[Uniform(
              static_cast<int>(std::size(testsupport::kPastePieces)))];
          if (tooManyLines && HasBreak(piece)) piece = u"\u200B";
          paste += piece;
        }
        // Not fromStdU16String, which would drop a U+FEFF at the start.
        const QString text(reinterpret_cast<const QChar*>(paste.data()),
                           static_cast<qsizetype>(paste.size()));
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        if (Uniform(4) == 0) QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
      }
      }
    } else {
      switch (Uniform(3)) {
      case 0: QTest::keyClick(view, Qt::Key_Backspace); break;
      case 1: QTest::keyClick(view, Qt::Key_Delete); break;
      default:
        for (int i = 1 + Uniform(6); i > 0; --i)
          QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Delete);
      }
    }
    form_.Button1->setFocus();
  }

  std::u16string Query() {
    return testsupport::SoakQuery(form_.RichEdit1->toPlainText().toStdU16String(),
                                  bench::CommonQuery().text, [this](int n) { return Uniform(n); });
  }

  QStringList ListLines() const {
    QStringList lines;
    for (int i = 0; i < form_.ListBox1->count(); ++i) lines << form_.ListBox1->item(i)->text();
    return lines;
  }

  // The window's Big5 mirror against its widget's text, which holds no line separator.
  bool CheckText(int n) {
    const QString raw = form_.RichEdit1->document()->toRawText();
    if (raw.contains(QChar::LineSeparator)) {
      std::fprintf(stderr, "lookup %d: a line separator stayed inside a line\n", n);
      return false;
    }
    const std::u16string shown =
        QString(raw).replace(QChar::ParagraphSeparator, "\r\n").toStdU16String();
    if (form_.RichEdit1->Text() != lookup::big5::Encode(shown)) {
      std::fprintf(stderr, "lookup %d: the view's Big5 text differs from its widget's\n", n);
      return false;
    }
    return true;
  }

  // The window's lines against the core's over the same text, wrapped where the widget wraps
  // it: the same occurrences, rows, columns and readings.
  bool Check(int n, const std::u16string& query, const QStringList& lines) {
    WidgetWraps wraps(*form_.RichEdit1->document());
    lookup::MemoryView core;
    core.SetLayout(&wraps);
    core.SetText(form_.RichEdit1->Text());
    lookup::MemoryList expected;
    lookup::RunLookup(core, query, expected);
    bool same = lines.size() == static_cast<qsizetype>(expected.items.size());
    qsizetype i = 0;
    for (; same && i < lines.size(); ++i)
      same = lines[i] == QString::fromStdU16String(lookup::big5::Decode(expected.items[i]));
    if (!same) {
      std::fprintf(stderr, "lookup %d of \"%s\": the window listed %lld lines, the core %zu\n", n,
                   lookup::big5::ToUtf8(query).c_str(), static_cast<long long>(lines.size()),
                   expected.items.size());
      if (i > 0 && i <= lines.size() && static_cast<std::size_t>(i) <= expected.items.size())
        std::fprintf(stderr, "  first difference, line %lld: \"%s\" against \"%s\"\n",
                     static_cast<long long>(i), lines[i - 1].toStdString().c_str(),
                     lookup::big5::ToUtf8(lookup::big5::Decode(expected.items[i - 1])).c_str());
    }
    return same;
  }

  const testsupport::Form1Widgets form_;
  std::mt19937 random_;
  bool edits_;
  lookup::Position initialLength_;
  int initialLines_;
};

} // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  bool noUndo = false, noEdits = false, renew = false;
  double maxGrowth = -1;
  for (int i = 3; i < argc; ++i) {
    if (std::strncmp(argv[i], "--max-growth=", 13) == 0) maxGrowth = std::atof(argv[i] + 13);
    noUndo |= std::string(argv[i]) == "--no-undo";
    noEdits |= std::string(argv[i]) == "--no-edits";
    renew |= std::string(argv[i]) == "--renew";
  }

  // The bundled table as phonetic.txt of a scratch folder, the current directory at creation.
  std::string dir =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zhuyin-soak-XXXXXX";
  if (!mkdtemp(dir.data())) return 2;
  {
    const std::string& table = bench::BundledTable();
    std::ofstream(dir + "/phonetic.txt", std::ios::binary).write(table.data(), table.size());
  }
  QDir::setCurrent(QString::fromStdString(dir));
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  const testsupport::Form1Widgets ui(*form);
  ui.window->show();
  if (!QTest::qWaitForWindowExposed(ui.window)) return 2;
  std::system(("rm -rf '" + dir + "'").c_str());
  if (noUndo) ui.RichEdit1->document()->setUndoRedoEnabled(false);

  Soak soak(*form, seed, !noEdits);
  const int tenth = std::max(1, lookups / 10);
  double heapAtTenth = 0;
  const auto start = std::chrono::steady_clock::now();
  std::printf("%8s %10s %10s %12s %10s %8s %10s\n", "lookups", "RSS MiB", "heap MiB", "undo steps",
              "seconds", "lines", "bytes");
  for (int n = 1; n <= lookups; ++n) {
    if (!soak.Step(n)) return 1;
    if (renew && n % tenth == 0) ui.RichEdit1->SetText(ui.RichEdit1->Text());
    if (n % tenth == 0 || n == lookups) {
      const double heap = HeapMiB();
      if (n == tenth) heapAtTenth = heap;
      std::printf("%8d %10.1f %10.1f %12d %10.1f %8d %10lld\n", n, ResidentKiB() / 1024.0, heap,
                  ui.RichEdit1->document()->availableUndoSteps(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  ui.RichEdit1->document()->blockCount(),
                  static_cast<long long>(ui.RichEdit1->GetTextLen()));
      std::fflush(stdout);
    }
  }
  const double growth = HeapMiB() - heapAtTenth;
  if (heapAtTenth >= 0)
    std::printf("heap growth from lookup %d to %d: %.2f MiB\n", tenth, lookups, growth);
  delete form;
  if (maxGrowth >= 0 && growth > maxGrowth) {
    std::fprintf(stderr, "the heap grew by more than %.2f MiB\n", maxGrowth);
    return 1;
  }
  return 0;
}
