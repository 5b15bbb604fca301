// The soak of the Windows window, under Wine here: lookups in a row on the bundled table through
// the real controls, with random edits of the view between them (typed, deleted, pasted as a
// user would; pastes mix in default-ignorable code points, line separators and line breaks of
// every kind), and queries that include line breaks, all as the Linux window's soak puts them
// in (tests/support/soak_cases.h). Every list is checked line for line against
// the core's lookup over the control's own text, laid out in the control's own lines; so are the
// view's Big5 text and the query field's text.
// Usage: win32_window_soak [lookups, default 1000] [seed]
#include "window_win32/window_support.h"

#include "lookup/lookup_scan.h"
#include "lookup/memory_view.h"
#include "lookup/table_file.h"
#include "support/soak_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace win32test;
using framework::win32::Utf16;
using framework::win32::Wide;

std::u16string FirstLine(const std::u16string& text) {
  return text.substr(0, static_cast<std::size_t>(
                            std::find_if(text.begin(), text.end(), lookup::IsLineBreak) - text.begin()));
}

void SetClipboard(HWND owner, const std::u16string& text) {
  if (!OpenClipboard(owner))
    return;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* p = static_cast<char16_t*>(GlobalLock(memory));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

class Soak {
public:
  Soak(TForm1& form, unsigned seed) : form_(form), random_(seed) {
    initialLength_ = form.RichEdit1->GetTextLen();
    initialLines_ = Paragraphs(View(form).ControlText()).size();
  }

  bool Step(int n) {
    Edit();
    const std::u16string query = Query();
    form_.Edit1->SetText(query);
    if (form_.Edit1->Text() != FirstLine(query)) {
      std::fprintf(stderr, "lookup %d: the query field kept \"%s\" of \"%s\"\n", n,
                   lookup::big5::ToUtf8(form_.Edit1->Text()).c_str(),
                   lookup::big5::ToUtf8(query).c_str());
      return false;
    }
    SendMessageW(HandleOf(form_.Button1), BM_CLICK, 0, 0);
    Pump();
    if (form_.RichEdit1->Text() != ModelText(form_)) {
      std::fprintf(stderr, "lookup %d: the view's Big5 text differs from its control's\n", n);
      return false;
    }
    if (!Check(n, form_.Edit1->Text(), ListLines(form_)))
      return false;
    if (FirstLine(query).size() == query.size())
      return true;
    // A break the field does not keep, given to the view's lookup directly.
    lookup::MemoryList list;
    lookup::RunLookup(*form_.RichEdit1, query, list);
    std::vector<std::u16string> lines;
    for (const std::string& line : list.items)
      lines.push_back(lookup::big5::Decode(line));
    return Check(n, query, lines);
  }

private:
  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Typing, a paste, a deletion or two lines joined, at a random place; the text keeps about its
  // first length and number of lines.
  void Edit() {
    const HWND view = HandleOf(form_.RichEdit1);
    const std::wstring text = View(form_).ControlText();
    const bool tooManyLines = Paragraphs(text).size() > initialLines_;
    const LONG at = static_cast<LONG>(Uniform(static_cast<int>(text.size()) + 1));
    SendMessageW(view, EM_SETSEL, at, at);
    const auto length = form_.RichEdit1->GetTextLen();
    const bool grow =
        length < initialLength_ * 101 / 100 && (length < initialLength_ || Uniform(2));
    if (!grow) {
      if (tooManyLines || Uniform(2)) {
        SendMessageW(view, WM_KEYDOWN, VK_DELETE, 0);
        SendMessageW(view, WM_KEYUP, VK_DELETE, 0);
      } else {
        SendMessageW(view, EM_SETSEL, at, at + 1 + Uniform(6));
        SendMessageW(view, WM_CHAR, 0x08, 0); // Backspace
      }
      return;
    }
    switch (Uniform(4)) {
    case 0:
      for (wchar_t c : std::wstring(Uniform(2) ? L"ab=" : L"龍"))
        SendMessageW(view, WM_CHAR, c, 0);
      break;
    case 1:
      SendMessageW(view, WM_CHAR, tooManyLines ? L' ' : L'\r', 0);
      break;
    default: { // a few pieces, pasted; now and then taken back
      std::u16string paste;
      for (int i = 1 + Uniform(3); i > 0; --i) {
        const char16_t* piece = testsupport::kPastePieces[Uniform(
              static_cast<int>(std::size(testsupport::kPastePieces)))];
        if (tooManyLines && FirstLine(piece).size() != std::u16string(piece).size())
          piece = u"\u200B";
        paste += piece;
      }
      SetClipboard(view, paste);
      SendMessageW(view, WM_PASTE, 0, 0);
      if (Uniform(4) == 0)
        SendMessageW(view, EM_UNDO, 0, 0);
    }
    }
  }

  std::u16string Query() {
    return testsupport::SoakQuery(Utf16(View(form_).ControlText()), u"ˋ",
                                  [this](int n) { return Uniform(n); });
  }

  bool Check(int n, const std::u16string& query, const std::vector<std::u16string>& lines) {
    const std::vector<std::u16string> expected = CoreLookup(form_, query).lines;
    if (lines == expected)
      return true;
    std::size_t i = 0;
    while (i < lines.size() && i < expected.size() && lines[i] == expected[i])
      ++i;
    std::fprintf(stderr, "lookup %d of \"%s\": the window listed %zu lines, the core %zu\n", n,
                 lookup::big5::ToUtf8(query).c_str(), lines.size(), expected.size());
    if (i < lines.size() && i < expected.size())
      std::fprintf(stderr, "  first difference, line %zu: \"%s\" against \"%s\"\n", i + 1,
                   lookup::big5::ToUtf8(lines[i]).c_str(), lookup::big5::ToUtf8(expected[i]).c_str());
    return false;
  }

  TForm1& form_;
  std::mt19937 random_;
  lookup::Position initialLength_;
  std::size_t initialLines_;
};

} // namespace

int main(int argc, char** argv) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  const int lookups = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
  Window w = CreateWithTable(lookup::LoadTableFile(BundledTablePath()).big5);
  ShowAndActivate(*w.form);
  Soak soak(*w.form, seed);
  const auto start = std::chrono::steady_clock::now();
  const int tenth = std::max(1, lookups / 10);
  for (int n = 1; n <= lookups; ++n) {
    if (!soak.Step(n))
      return 1;
    if (n % tenth == 0 || n == lookups) {
      std::printf("%6d lookups, %.1f s, %lld bytes\n", n,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  static_cast<long long>(w->RichEdit1->GetTextLen()));
      std::fflush(stdout);
    }
  }
  return 0;
}
