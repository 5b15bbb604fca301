// One step of the soak, the same for both windows, over the driver (window_driver.h): a random
// edit of the view, typed, deleted, joined or pasted as a user would (pastes mix in the pieces
// of soak_cases.h), then a random query looked up by the button, the list checked line for line
// against the core's lookup over the widget's own text and lines, and a query with a line break
// given to the view's lookup directly. The text keeps about its first length and number of
// lines, so that what it holds cannot pass for a leak.
#pragma once

#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/table_view.h"
#include "support/soak_cases.h"
#include "support/window_driver.h"
#include "testing/memory_view.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

class SoakStep {
public:
  // On `form`, the driver's window showing the table; `common` is the query SoakQuery asks
  // now and then (a reading's symbol on hundreds of lines).
  SoakStep(WindowDriver& driver, TForm1& form, unsigned seed, std::u16string common)
      : d_(driver), form_(form), random_(seed), common_(std::move(common)) {
    initialLength_ = form_.RichEdit1->GetTextLen();
    initialParagraphs_ = d_.ViewParagraphCount();
  }

  // One edit (unless `edit` is false) and one lookup, checked; false on a disagreement, which
  // it reports on stderr.
  bool Step(int n, bool edit = true) {
    if (edit)
      Edit();
    const std::u16string query =
        SoakQuery(d_.ViewText(), common_, [this](int k) { return Uniform(k); });
    const std::vector<std::u16string> shown = d_.ClickLookup(query);
    if (form_.Edit1->Text() != FirstLine(query)) {
      std::fprintf(stderr, "lookup %d: the query field kept \"%s\" of \"%s\"\n", n,
                   lookup::big5::ToUtf8(form_.Edit1->Text()).c_str(),
                   lookup::big5::ToUtf8(query).c_str());
      return false;
    }
    if (const std::string why = d_.ViewTextDisagreement(); !why.empty()) {
      std::fprintf(stderr, "lookup %d: %s\n", n, why.c_str());
      return false;
    }
    if (!Check(n, form_.Edit1->Text(), shown))
      return false;
    if (FirstLine(query).size() == query.size())
      return true;
    // A break the field does not keep, given to the view's lookup directly.
    lookup::MemoryList list;
    lookup::RunLookup(*form_.RichEdit1, query, list);
    return Check(n, query, list.items);
  }

private:
  static std::u16string FirstLine(const std::u16string& text) {
    return std::u16string(text.begin(),
                          std::find_if(text.begin(), text.end(), lookup::IsLineBreak));
  }

  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void Edit() {
    d_.Focus(form_.RichEdit1);
    const int paragraphs = d_.ViewParagraphCount();
    const bool tooManyLines = paragraphs > initialParagraphs_;
    if (tooManyLines && Uniform(2)) { // a line joined to the one above
      d_.SetCaret(1 + Uniform(paragraphs - 1), 0);
      d_.Press(Key::Backspace);
      return;
    }
    d_.SetViewCaret(Uniform(static_cast<int>(d_.ViewText().size()) + 1));
    const lookup::Position length = form_.RichEdit1->GetTextLen();
    const bool grow =
        length < initialLength_ * 101 / 100 && (length < initialLength_ || Uniform(2));
    if (!grow) {
      switch (Uniform(3)) {
      case 0:
        d_.Press(Key::Backspace);
        break;
      case 1:
        d_.Press(Key::Delete);
        break;
      default: // a few characters selected, then deleted
        for (int i = 1 + Uniform(6); i > 0; --i)
          d_.Press(Key::Right, kShift);
        d_.Press(Key::Delete);
      }
      return;
    }
    switch (Uniform(5)) {
    case 0:
      d_.Type(Uniform(2) ? u"ab=" : u"龍");
      break;
    case 1:
      d_.Press(tooManyLines ? Key::Space : Key::Enter);
      break;
    case 2:
      d_.Type(Uniform(2) ? u"龍" : u"ㄅㄚ=八");
      break;
    case 3:
      d_.Press(Key::Tab);
      break;   // moves on: the view takes no tab
    default: { // a few pieces, pasted; now and then taken back
      std::u16string paste;
      for (int i = 1 + Uniform(3); i > 0; --i) {
        const char16_t* piece = kPastePieces[Uniform(static_cast<int>(std::size(kPastePieces)))];
        if (tooManyLines && FirstLine(piece) != piece)
          piece = u"\u200B";
        paste += piece;
      }
      d_.SetClipboard(paste);
      d_.Press(Key::LetterV, kControl);
      if (Uniform(4) == 0)
        d_.Press(Key::LetterZ, kControl);
    }
    }
  }

  bool Check(int n, const std::u16string& query, const std::vector<std::u16string>& lines) {
    const std::vector<std::u16string> expected = d_.CoreLines(query);
    if (lines == expected)
      return true;
    std::size_t i = 0;
    while (i < lines.size() && i < expected.size() && lines[i] == expected[i])
      ++i;
    std::fprintf(stderr, "lookup %d of \"%s\": the window listed %zu lines, the core %zu\n", n,
                 lookup::big5::ToUtf8(query).c_str(), lines.size(), expected.size());
    if (i < lines.size() && i < expected.size())
      std::fprintf(stderr, "  first difference, line %zu: \"%s\" against \"%s\"\n", i + 1,
                   lookup::big5::ToUtf8(lines[i]).c_str(),
                   lookup::big5::ToUtf8(expected[i]).c_str());
    return false;
  }

  WindowDriver& d_;
  TForm1& form_;
  std::mt19937 random_;
  std::u16string common_;
  lookup::Position initialLength_ = 0;
  int initialParagraphs_ = 0;
};

} // namespace testsupport
