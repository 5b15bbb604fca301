// Prints how long the Windows window takes to be ready on the bundled table, beside a bare rich
// edit control given the same text, and how long a lookup by click takes. Not a test: figures
// to read, medians of repeated runs in one process (the first run apart).
// Usage: win32_window_bench [<phonetic.txt> [<repetitions>]]
//        win32_window_bench <phonetic.txt> --first window|bare   (one start, in this process)
//        win32_window_bench <phonetic.txt> --large <MiB>[,<MiB>...] [<seconds> [U+<hex>...]
//                           [--runs=<n>]]
//          the first lookups (of 的 and ˋ, or the characters given) on the table repeated to each
//          size, clicked <seconds> (default 15)
//          after the window is ready, beside a bare control given the same text, left as long
//          and asked the same questions; then the same lookups repeated. With --runs, each
//          <n> times in fresh windows, and the medians
//        win32_window_bench <phonetic.txt> --edits <MiB>[,<MiB>...] [<rounds>]
//          edits in the middle of the table repeated to each size, each then a lookup of the last
//          line's last character: one character typed, 100 table lines pasted; beside a bare
//          control given the same edits and asked the same questions; medians of <rounds>
//          (default 5), each edit adding to the text; and the lookup repeated
#include "app/Unit1.h"
#include "framework/rich_edit.h"
#include "framework/win32/application.h"
#include "framework/win32/controls.h"
#include "framework/win32/fonts.h"
#include "framework/win32/forms.h"
#include "framework/win32/rich_edit.h"
#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"
#include "testing/memory_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using framework::win32::Wide;

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// CPU time of this thread in milliseconds: what a busy machine does not stretch.
double CpuNow() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           10000.0;
  };
  return ms(kernel) + ms(user);
}

// Handles every waiting message, painting included, until nothing is left.
void Settle() {
  framework::Application->Native().ProcessMessages();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
    framework::Application->Native().ProcessMessages();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Stream {
  const wchar_t* next;
  std::size_t left;
};
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* done) {
  auto* s = reinterpret_cast<Stream*>(cookie);
  const std::size_t n = std::min<std::size_t>(s->left, static_cast<std::size_t>(bytes) / 2);
  std::copy(s->next, s->next + n, reinterpret_cast<wchar_t*>(buffer));
  s->next += n;
  s->left -= n;
  *done = static_cast<LONG>(n * 2);
  return 0;
}

// The window, from its creation in the table's folder until it has shown and painted.
double WindowReady(const std::wstring& dir, TForm1*& form) {
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(dir.c_str());
  const double start = Now();
  framework::Application->CreateForm(form);
  SetCurrentDirectoryW(previous);
  form->Window().Show(SW_SHOWNORMAL);
  Settle();
  return Now() - start;
}

// A bare rich edit control of the view's size and font in a window of the form's size, given
// `text` through EM_STREAMIN and shown until it has painted; `styled`: with the view's styles
// and text mode as well. Gives the window; the control is its child.
HWND ShowBare(const std::wstring& text, HFONT font, bool styled) {
  HWND top = CreateWindowExW(0, L"STATIC", L"bare", WS_OVERLAPPEDWINDOW, 255, 183, 358, 440,
                             nullptr, nullptr, nullptr, nullptr);
  const DWORD style = styled ? WS_VSCROLL | ES_WANTRETURN : 0;
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | style, 8, 176,
                              337, 225, top, nullptr, nullptr, nullptr);
  SendMessageW(edit, EM_SETTEXTMODE,
               styled ? TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE : TM_PLAINTEXT, 0);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(edit, EM_EXLIMITTEXT, 0, lookup::kMaxTextPositions);
  Stream source{text.data(), text.size()};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  SendMessageW(edit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  Settle();
  return top;
}

// A bare rich edit control of the view's size and font in a window of the form's size, given
// the table's text (read and decoded beforehand) and shown until it has painted.
double BareReady(const std::wstring& text, HFONT font) {
  const double start = Now();
  HWND top = ShowBare(text, font, false);
  const double ready = Now() - start;
  DestroyWindow(top);
  Settle();
  return ready;
}

// Waits `seconds`, handling what comes, as the message loop would while the user reads.
void Idle(double seconds) {
  const double until = Now() + seconds * 1000.0;
  while (Now() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Settle();
  }
}

// The bundled table repeated and cut after the last whole line within `bytes`.
std::string Repeated(std::string table, std::size_t bytes) {
  if (table.size() >= 2 && table.compare(table.size() - 2, 2, "\r\n") == 0)
    table.resize(table.size() - 2);
  std::string text;
  while (text.size() + table.size() + 2 <= bytes)
    text += (text.empty() ? "" : "\r\n") + table;
  const std::size_t room = bytes - std::min(bytes, text.size() + 2);
  const std::size_t cut = table.rfind("\r\n", room);
  if (cut != std::string::npos && cut > 0)
    text += (text.empty() ? "" : "\r\n") + table.substr(0, cut);
  return text;
}

// The text as the control holds it: each break a CR alone.
std::wstring ControlText(std::u16string_view text) {
  std::wstring control;
  for (char16_t c : text)
    if (c != u'\n')
      control += static_cast<wchar_t>(c);
  return control;
}

// The sizes of a comma-separated list, in MiB.
std::vector<double> SizesOf(const std::string& sizes) {
  std::vector<double> mibs;
  for (std::size_t from = 0; from < sizes.size();) {
    std::size_t comma = sizes.find(',', from);
    if (comma == std::string::npos)
      comma = sizes.size();
    mibs.push_back(std::atof(sizes.substr(from, comma - from).c_str()));
    from = comma + 1;
  }
  return mibs;
}

// The bundled table repeated to `mib` MiB, written as the table file in `dir`, where the window
// is started; its text as a load gives it.
lookup::TableText WriteTable(const std::string& bundled, double mib,
                             const std::filesystem::path& dir) {
  const std::string table = Repeated(bundled, static_cast<std::size_t>(mib * 1024 * 1024));
  std::ofstream(dir / "phonetic.txt", std::ios::binary).write(table.data(), table.size());
  return lookup::LoadTableContent(table).value();
}

// A folder of this process's own for the tables: another run (CI's brief one) may be using the
// same prefix.
std::filesystem::path OwnFolder(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (name + "_" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A bare control sized and styled like the view, given `text` through EM_STREAMIN, shown and
// left `seconds`; then asked what a lookup asks for each occurrence of `query` (control
// positions found beforehand): its line, that line's first position, and finally the last
// occurrence selected and scrolled into view. Gives the time of the questions.
double BareFirstLookup(const std::wstring& text, const std::wstring& query, HFONT font,
                       double seconds, std::size_t* occurrences, double* cpu) {
  HWND top = ShowBare(text, font, true);
  HWND edit = GetWindow(top, GW_CHILD);
  std::vector<LONG> at;
  for (std::size_t i = text.find(query); i != std::wstring::npos;
       i = text.find(query, i + query.size()))
    at.push_back(static_cast<LONG>(i));
  *occurrences = at.size();
  Idle(seconds);
  const double start = Now(), cpuStart = CpuNow();
  LONG sum = 0;
  for (LONG p : at) {
    const auto line = static_cast<LONG>(SendMessageW(edit, EM_EXLINEFROMCHAR, 0, p));
    sum += static_cast<LONG>(SendMessageW(edit, EM_LINEINDEX, line, 0));
  }
  if (!at.empty()) {
    CHARRANGE last{at.back(), at.back() + static_cast<LONG>(query.size())};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }
  const double took = Now() - start;
  *cpu = CpuNow() - cpuStart;
  if (sum == -12345)
    std::printf("?");
  DestroyWindow(top);
  Settle();
  return took;
}

int LargeTables(const std::string& bundled, const std::string& sizes, double seconds,
                const std::vector<std::u16string>& queries, int runs) {
  const framework::win32::Font font =
      framework::win32::CreateDesignFont({"MS Sans Serif", -11, framework::CHINESEBIG5_CHARSET}, 96,
                                         96, framework::win32::kBig5Sample);
  const std::filesystem::path dir = OwnFolder("win32_large_bench");
  std::printf("%8s %6s %8s %10s %10s %10s %6s %10s %10s %6s %12s\n", "table", "query", "lines",
              "ready ms", "first ms", "bare ms", "ratio", "first cpu", "bare cpu", "ratio",
              "repeated ms");
  for (const double mib : SizesOf(sizes)) {
    const lookup::TableText text = WriteTable(bundled, mib, dir);
    const std::wstring controlText = ControlText(text.text);
    for (const std::u16string& query : queries) {
      // Each run in a fresh window and a fresh bare control; with several, the medians after.
      std::vector<double> firsts, bares, firstCpus, bareCpus, ratios, cpuRatios, repeats;
      int lines = 0;
      std::size_t occurrences = 0;
      const auto row = [&](const char* label, double ready, double first, double bare,
                           double firstCpu, double bareCpu, double repeated) {
        std::printf("%5.1fMiB %6s %8d %10.0f %10.1f %10.1f %6.2f %10.0f %10.0f %6.2f %12.1f%s%s\n",
                    mib, lookup::big5::ToUtf8(query).c_str(), lines, ready, first, bare,
                    first / bare, firstCpu, bareCpu, firstCpu / bareCpu, repeated,
                    static_cast<std::size_t>(lines) == occurrences ? "" : " (counts differ)",
                    label);
        std::fflush(stdout);
      };
      for (int run = 0; run < runs; ++run) {
        TForm1* form = nullptr;
        const double ready = WindowReady(dir.wstring(), form);
        form->Edit1->SetText(query);
        Idle(seconds);
        double start = Now();
        const double cpuStart = CpuNow();
        SendMessageW(framework::win32::HandleOf(form->Button1), BM_CLICK, 0, 0);
        const double first = Now() - start, firstCpu = CpuNow() - cpuStart;
        lines = form->ListBox1->Items->Count();
        Settle();
        start = Now();
        SendMessageW(framework::win32::HandleOf(form->Button1), BM_CLICK, 0, 0);
        const double repeated = Now() - start;
        delete form;
        Settle();
        double bareCpu = 0;
        const double bare = BareFirstLookup(controlText, framework::win32::Wide(query), font.get(),
                                            seconds, &occurrences, &bareCpu);
        row("", ready, first, bare, firstCpu, bareCpu, repeated);
        firsts.push_back(first);
        bares.push_back(bare);
        firstCpus.push_back(firstCpu);
        bareCpus.push_back(bareCpu);
        ratios.push_back(first / bare);
        cpuRatios.push_back(firstCpu / bareCpu);
        repeats.push_back(repeated);
      }
      if (runs > 1) {
        std::printf("%5.1fMiB %6s medians of %d; ratios of each run from %.2f to %.2f (wall), "
                    "%.2f to %.2f (CPU)\n",
                    mib, lookup::big5::ToUtf8(query).c_str(), runs,
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()),
                    *std::min_element(cpuRatios.begin(), cpuRatios.end()),
                    *std::max_element(cpuRatios.begin(), cpuRatios.end()));
        row(" median", 0, Median(firsts), Median(bares), Median(firstCpus), Median(bareCpus),
            Median(repeats));
      }
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}

// The text as the table's load gives it, its breaks CR LF: the last line's last character.
std::u16string LastLineQuery(std::u16string_view text) {
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
    text.remove_suffix(1);
  text = text.substr(text.find_last_of(u'\n') + 1);
  const std::size_t at = text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF
                             ? text.size() - 2
                             : text.size() - 1;
  return std::u16string(text.substr(at));
}

// The first position of the paragraph holding the middle of a control's text (CR breaks).
LONG MiddleParagraph(const std::wstring& text) {
  const std::size_t cr = text.rfind(L'\r', text.size() / 2);
  return cr == std::wstring::npos ? 0 : static_cast<LONG>(cr + 1);
}

// What a lookup asks a bare control about the occurrences of `query` in its text `text`: each
// one's line and that line's first position, and the last one selected and scrolled into view.
void AskAsALookupDoes(HWND edit, const std::wstring& text, const std::wstring& query) {
  LONG last = -1, sum = 0;
  for (std::size_t i = text.find(query); i != std::wstring::npos;
       i = text.find(query, i + query.size())) {
    last = static_cast<LONG>(i);
    const auto line = static_cast<LONG>(SendMessageW(edit, EM_EXLINEFROMCHAR, 0, last));
    sum += static_cast<LONG>(SendMessageW(edit, EM_LINEINDEX, line, 0));
  }
  if (last >= 0) {
    CHARRANGE range{last, last + static_cast<LONG>(query.size())};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }
  if (sum == -12345)
    std::printf("?");
}

void SetClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner))
    return;
  EmptyClipboard();
  if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1,
              static_cast<wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
  }
  CloseClipboard();
}

// One step's figures, medians of its rounds: the edit, the edit taken into the view's model
// (the window only), the lookup after it (the window: taking the edit in and the click; the bare
// control: its questions), in wall and CPU time.
struct StepTimes {
  std::vector<double> edit, takenIn, lookup, lookupCpu;
};

int Edits(const std::string& bundled, const std::string& sizes, int rounds) {
  const framework::win32::Font font =
      framework::win32::CreateDesignFont({"MS Sans Serif", -11, framework::CHINESEBIG5_CHARSET}, 96,
                                         96, framework::win32::kBig5Sample);
  const std::filesystem::path dir = OwnFolder("win32_edits_bench");
  std::u16string pastedLines;
  for (int i = 0; i < 100; ++i)
    pastedLines += u"ㄅㄚ=八巴叭\r\n";
  const std::wstring pasted = Wide(pastedLines);
  const std::wstring pastedControl = ControlText(pastedLines);
  std::printf("%8s %6s %6s %-22s %10s %10s %10s %10s %10s %11s %6s\n", "table", "query", "lines",
              "step", "edit ms", "taken ms", "lookup ms", "cpu ms", "bare edit", "bare asked",
              "ratio");
  for (const double mib : SizesOf(sizes)) {
    const lookup::TableText text = WriteTable(bundled, mib, dir);
    const std::u16string query = LastLineQuery(text.text);
    const std::wstring wideQuery = framework::win32::Wide(query);
    const std::wstring controlText = ControlText(text.text);

    // The window: a first lookup, then the steps, each edit in the middle of the text.
    TForm1* form = nullptr;
    WindowReady(dir.wstring(), form);
    const HWND view = framework::win32::HandleOf(form->RichEdit1);
    const HWND button = framework::win32::HandleOf(form->Button1);
    form->Edit1->SetText(query);
    SendMessageW(button, BM_CLICK, 0, 0);
    Settle();
    const int lines = form->ListBox1->Items->Count();
    const auto click = [&](StepTimes& t) {
      const double start = Now(), cpuStart = CpuNow();
      form->RichEdit1->GetTextLen(); // the model takes the edit in
      t.takenIn.push_back(Now() - start);
      SendMessageW(button, BM_CLICK, 0, 0);
      t.lookup.push_back(Now() - start);
      t.lookupCpu.push_back(CpuNow() - cpuStart);
      Settle();
    };
    StepTimes windowTimes[3];
    for (int round = 0; round < rounds; ++round)
      click(windowTimes[0]);
    for (int step = 1; step <= 2; ++step)
      for (int round = 0; round < rounds; ++round) {
        const LONG at = MiddleParagraph(
            dynamic_cast<framework::win32::TRichEdit&>(*form->RichEdit1).ControlText());
        SetFocus(view);
        SendMessageW(view, EM_SETSEL, at, at);
        if (step == 2)
          SetClipboard(view, pasted);
        Settle();
        const double start = Now();
        if (step == 1)
          SendMessageW(view, WM_CHAR, L'x', 1);
        else
          SendMessageW(view, WM_PASTE, 0, 0);
        windowTimes[step].edit.push_back(Now() - start);
        Settle();
        click(windowTimes[step]);
      }
    delete form;
    Settle();

    // The bare control, given the same edits and asked the same questions.
    HWND top = ShowBare(controlText, font.get(), true);
    HWND edit = GetWindow(top, GW_CHILD);
    std::wstring bareText = controlText;
    AskAsALookupDoes(edit, bareText, wideQuery);
    StepTimes bareTimes[3];
    const auto ask = [&](StepTimes& t) {
      const double start = Now(), cpuStart = CpuNow();
      AskAsALookupDoes(edit, bareText, wideQuery);
      t.lookup.push_back(Now() - start);
      t.lookupCpu.push_back(CpuNow() - cpuStart);
      Settle();
    };
    for (int round = 0; round < rounds; ++round)
      ask(bareTimes[0]);
    for (int step = 1; step <= 2; ++step)
      for (int round = 0; round < rounds; ++round) {
        const LONG at = MiddleParagraph(bareText);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, at, at);
        Settle();
        const double start = Now();
        if (step == 1)
          SendMessageW(edit, WM_CHAR, L'x', 1);
        else
          SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pastedControl.c_str()));
        bareTimes[step].edit.push_back(Now() - start);
        bareText.insert(static_cast<std::size_t>(at), step == 1 ? L"x" : pastedControl);
        Settle();
        ask(bareTimes[step]);
      }
    DestroyWindow(top);
    Settle();

    const char* steps[] = {"repeated lookup", "one character typed", "100 lines pasted"};
    for (int step = 0; step < 3; ++step) {
      const StepTimes& w = windowTimes[step];
      const StepTimes& b = bareTimes[step];
      std::printf("%5.1fMiB %6s %6d %-22s %10.2f %10.2f %10.1f %10.1f %10.2f %11.1f %6.2f\n", mib,
                  lookup::big5::ToUtf8(query).c_str(), lines, steps[step], Median(w.edit),
                  Median(w.takenIn), Median(w.lookup), Median(w.lookupCpu), Median(b.edit),
                  Median(b.lookup), Median(w.lookup) / Median(b.lookup));
    }
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

} // namespace

int main(int argc, char* argv[]) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  const std::string table =
      argc > 1 ? argv[1]
               : lookup::big5::ToUtf8(framework::win32::Utf16(
                     program.substr(0, program.find_last_of(L"\\/")) + L"\\phonetic.txt"));
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;

  // The table in a folder of its own, where the window is started.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "win32_window_bench";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::u8path(table), dir / "phonetic.txt",
                             std::filesystem::copy_options::overwrite_existing);
  const lookup::TableText text = lookup::LoadTableFile(table);
  const std::wstring controlText = ControlText(text.text);

  if (argc > 3 && std::string(argv[2]) == "--large") {
    std::ifstream in(std::filesystem::u8path(table), std::ios::binary);
    const std::string bundled((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::vector<std::u16string> queries;
    int runs = 1;
    for (int i = 5; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg.rfind("--runs=", 0) == 0)
        runs = std::max(1, std::atoi(arg.c_str() + 7));
      else // U+7684: 的
        queries.push_back(
            std::u16string(1, static_cast<char16_t>(std::strtoul(
                                  arg.c_str() + (arg[0] == 'U' ? 2 : 0), nullptr, 16))));
    }
    if (queries.empty())
      queries = {u"的", u"ˋ"};
    return LargeTables(bundled, argv[3], argc > 4 ? std::atof(argv[4]) : 15.0, queries, runs);
  }
  if (argc > 3 && std::string(argv[2]) == "--edits") {
    std::ifstream in(std::filesystem::u8path(table), std::ios::binary);
    const std::string bundled((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return Edits(bundled, argv[3], argc > 4 ? std::max(1, std::atoi(argv[4])) : 5);
  }
  if (argc > 3 && std::string(argv[2]) == "--first") {
    // One start in a fresh process: the bare control with the face the window takes under
    // Wine here, by name and unchecked.
    double ready = 0;
    if (std::string(argv[3]) == "bare") {
      const double start = Now();
      LoadLibraryExW(L"Msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
      HFONT named = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, framework::CHINESEBIG5_CHARSET, 0,
                                0, 0, 0, L"AR PL UMing TW");
      // Until shown: its destruction afterwards is not part of it.
      ready = (Now() - start) + BareReady(controlText, named);
      DeleteObject(named);
    } else {
      TForm1* form = nullptr;
      ready = WindowReady(dir.wstring(), form);
      delete form;
    }
    std::printf("%.2f\n", ready);
    return 0;
  }

  // The view's own font, for the bare control.
  const framework::win32::Font viewFont =
      framework::win32::CreateDesignFont({"MS Sans Serif", -11, framework::CHINESEBIG5_CHARSET}, 96,
                                         96, framework::win32::kBig5Sample);
  const HFONT font = viewFont.get();

  std::vector<double> window, bare;
  double firstWindow = 0, firstBare = 0;
  for (int i = 0; i <= repetitions; ++i) {
    // Interleaved, the bare control first in every other round.
    TForm1* form = nullptr;
    double w = 0, b = 0;
    if (i % 2) {
      b = BareReady(controlText, font);
      w = WindowReady(dir.wstring(), form);
    } else {
      w = WindowReady(dir.wstring(), form);
      b = BareReady(controlText, font);
    }
    delete form;
    Settle();
    if (i == 0) {
      firstWindow = w, firstBare = b;
    } else {
      window.push_back(w);
      bare.push_back(b);
    }
  }

  TForm1* form = nullptr;
  WindowReady(dir.wstring(), form);
  lookup::MemoryView core;
  core.LoadFromFile(table);
  std::printf(
      "bundled table: %zu bytes, %lld lines, %d repetitions\n", text.model.big5.size(),
      static_cast<long long>(std::count(text.model.big5.begin(), text.model.big5.end(), '\n') + 1),
      repetitions);
  std::printf("ready for a lookup: window %.2f ms, bare rich edit %.2f ms, ratio %.2f (first in "
              "the process: %.2f ms / %.2f ms)\n",
              Median(window), Median(bare), Median(window) / Median(bare), firstWindow, firstBare);
  for (const char16_t* query : {u"的", u"ˋ", u"掰"}) {
    std::vector<double> clicks, painted, cores;
    int lines = 0;
    for (int i = 0; i < repetitions; ++i) {
      form->Edit1->SetText(query);
      Settle();
      const double start = Now();
      SendMessageW(framework::win32::HandleOf(form->Button1), BM_CLICK, 0, 0);
      clicks.push_back(Now() - start);
      Settle();
      painted.push_back(Now() - start);
      lines = form->ListBox1->Items->Count();
      lookup::MemoryList list;
      const double coreStart = Now();
      lookup::RunLookup(core, query, list);
      cores.push_back(Now() - coreStart);
    }
    std::printf("lookup by click of %s (%d lines): %.2f ms until the click returns, %.2f ms until "
                "painted; the core alone %.3f ms\n",
                lookup::big5::ToUtf8(query).c_str(), lines, Median(clicks), Median(painted),
                Median(cores));
  }
  delete form;
  std::filesystem::remove_all(dir);
  return 0;
}
