// Characters the view's widget and its Big5 text must count alike, and what the query field
// keeps of a break put into it, the same on every platform: default-ignorable code points (one
// "?" each), line separators however they come in, line breaks as the query. Each window's
// tests perform the edits their own way and read the widget's own lines, from which
// `FromWidget` gives what a lookup must list and select.
#pragma once

#include "lookup/big5.h"
#include "lookup/text_model.h"
#include "support/window_cases.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// An RTF table file of UTF-8 lines: every character beyond ASCII as \uN? (N signed 16-bit), so
// that the table can hold what Big5 cannot.
inline std::string Rtf(std::initializer_list<const char*> lines) {
  std::string rtf = "{\\rtf1\\ansi ";
  bool first = true;
  for (const char* line : lines) {
    if (!first)
      rtf += "\\par ";
    first = false;
    for (const char16_t unit : lookup::big5::FromUtf8(line)) {
      if (unit < 0x80 && unit >= 0x20 && unit != '\\' && unit != '{' && unit != '}')
        rtf += static_cast<char>(unit);
      else
        rtf += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
    }
  }
  return rtf + "}";
}

// --- the view ---

// A paragraph of the widget (a table line) as a window's driver reads it: its text without its
// break, where it starts in the widget's own positions, and where each of its laid-out lines
// starts, in UTF-16 units of `text` (the first at 0). Its break runs from the end of its text to
// where the next paragraph starts.
struct WidgetParagraph {
  std::u16string text;
  int position = 0;
  std::vector<int> lineStarts;
};

// What a lookup must list, and the selection it leaves in the widget's positions.
struct Expected {
  std::vector<std::u16string> lines;
  int selectionStart = 0;
  int selectionEnd = 0;
};

// What a lookup of `query` must give, read from the widget alone: its paragraphs joined by
// CR LF, searched as text (characters code page 950 lacks as they are), each occurrence on the
// laid-out line it starts on, columns in Big5 bytes ("?" for each character the code page
// lacks), the reading that of its paragraph as shown, and the widget's selection afterwards (the last
// occurrence; a part of a break selects the whole break).
inline Expected FromWidget(const std::vector<WidgetParagraph>& paragraphs,
                           std::u16string_view query) {
  Expected expected;
  if (query.empty() || lookup::HasUnpairedSurrogate(query))
    return expected;
  struct Shown {
    std::size_t start;          // in `text`
    std::size_t paragraphStart; // where its paragraph starts in `text`
    int row;
    std::size_t paragraph;
  };
  std::u16string text;
  std::vector<Shown> shown;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (p)
      text += u"\r\n";
    for (const int start : paragraphs[p].lineStarts)
      shown.push_back({text.size() + static_cast<std::size_t>(start), text.size(),
                       static_cast<int>(shown.size()) + 1, p});
    text += paragraphs[p].text;
  }
  const auto on = [&](std::size_t at) -> const Shown& {
    return *(std::upper_bound(shown.begin(), shown.end(), at,
                              [](std::size_t a, const Shown& s) { return a < s.start; }) -
             1);
  };
  // A place in `text` as a widget position; inside a break at the break's start, or its end.
  const auto position = [&](std::size_t at, bool end) {
    const Shown& s = on(at);
    const WidgetParagraph& p = paragraphs[s.paragraph];
    const std::size_t offset = at - s.paragraphStart;
    if (offset <= p.text.size())
      return p.position + static_cast<int>(offset);
    return end ? paragraphs[s.paragraph + 1].position
               : p.position + static_cast<int>(p.text.size());
  };
  for (std::size_t at = text.find(query); at != std::u16string::npos;
       at = text.find(query, at + query.size())) {
    const Shown& s = on(at);
    const std::size_t column = lookup::big5::Encode(text.substr(s.start, at - s.start)).size();
    const std::u16string& line = paragraphs[s.paragraph].text;
    const std::size_t eq = line.find(u'=');
    const std::u16string reading = eq == std::u16string::npos ? u"" : line.substr(0, eq);
    expected.lines.push_back(Line(s.row, static_cast<int>(column) + 1, reading));
    expected.selectionStart = position(at, false);
    expected.selectionEnd = position(at + query.size(), true);
  }
  return expected;
}

// An edit of the view, before the lookup, which each window's driver performs its own way.
enum class ViewEdit {
  None,
  Paste,         // the clipboard's text pasted by the paste key
  InputMethod,   // an input method's commit
  KeyText,       // the text a key press brings
  PasteUndone,   // pasted, then undone
  PasteRedone,   // pasted, undone, then redone
  ProgramInsert, // inserted by the program, not by the user
};
// The last paragraph; the end of a paragraph.
constexpr int kLast = -1;
constexpr int kEnd = -1;

struct CharacterCase {
  const char* name;
  std::string table; // the table file: Big5, or rich text
  ViewEdit edit = ViewEdit::None;
  int paragraph = 0; // where the edit goes: a paragraph (or kLast) and an offset in it (or kEnd)
  int offset = kEnd;
  std::u16string text; // what the edit brings
  std::u16string query;
  bool wraps = false; // the case needs a wrapped line
  // Why a line or paragraph separator the edit brings stays a character in the Windows control
  // (the lookup is checked against the control's lines all the same); null where it becomes a
  // break, as it always does on Linux.
  const char* separatorStaysOnWindows = nullptr;
};

inline const std::vector<CharacterCase>& CharacterCases() {
  static const std::vector<CharacterCase> cases = [] {
    std::string sixtyWithDragon;
    for (int i = 0; i < 60; ++i)
      sixtyWithDragon += i == 45 ? "龍" : "意";
    const std::string wrapped = "ㄧˋ=\u200B\u200B\u200B\u200B\u200B" + sixtyWithDragon;
    std::string breakable =
        "ㄧˋ="; // Latin words joined by zero-width spaces, where alone it may wrap
    for (int i = 0; i < 12; ++i)
      breakable += "abcdefghij\u200B";
    breakable += "龍";
    const std::string big5 = TableBig5();
    using E = ViewEdit;
    return std::vector<CharacterCase>{
        {"zero-width spaces before a wrapped line's 龍",
         Rtf({"ㄅㄚ=八巴叭", wrapped.c_str(), "ㄌㄨㄥˊ=龍隆"}), E::None, 0, kEnd, u"", u"龍", true},
        {"zero-width spaces the line wraps at", Rtf({breakable.c_str(), "ㄌㄨㄥˊ=龍隆"}), E::None,
         0, kEnd, u"", u"龍", true},
        {"soft hyphen", Rtf({"ㄇㄚ=媽\u00AD麻"}), E::None, 0, kEnd, u"", u"麻"},
        {"emoji with its variation selector, pasted", Rtf({"ㄅㄚ=八巴叭"}), E::Paste, 0, 4,
         u"❤️", u"叭"},
        {"zero-width space from rich text", Rtf({"ㄌㄨㄥˊ=\u200B龍隆"}), E::None, 0, kEnd, u"",
         u"隆"},
        {"a query with a zero-width space finds nothing", big5, E::None, 0, kEnd, u"", u"龍\u200B"},
        {"line separator pasted", Rtf({"ㄇㄚ=媽麻", "ㄅㄚ=八"}), E::Paste, 0, kEnd,
         u"\u2028ㄆㄚ=爬", u"爬"},
        {"line separator ending a line", Rtf({"ㄅㄚ=八", "ㄇㄚ=媽麻", "ㄆㄚ=爬"}), E::Paste, 0,
         kEnd, u"\u2028", u"爬"},
        {"line separator from rich text", Rtf({"ㄇㄚ=媽麻\u2028ㄆㄚ=爬", "ㄅㄚ=八"}), E::None, 0,
         kEnd, u"", u"爬"},
        {"paragraph separator pasted", Rtf({"ㄇㄚ=媽麻"}), E::Paste, 0, kEnd, u"\u2029ㄆㄚ=爬",
         u"爬"},
        {"line separator from an input method", Rtf({"ㄇㄚ=媽麻"}), E::InputMethod, 0, kEnd,
         u"\u2028ㄆㄚ=爬", u"爬"},
        {"line separator in a key's text", Rtf({"ㄇㄚ=媽麻"}), E::KeyText, 0, kEnd,
         u"x\u2028ㄆㄚ=爬", u"爬"},
        {"line separator pasted, undone, redone", Rtf({"ㄇㄚ=媽麻"}), E::PasteRedone, 0, kEnd,
         u"\u2028ㄆㄚ=爬", u"爬"},
        {"line separator pasted, then undone", Rtf({"ㄇㄚ=媽麻"}), E::PasteUndone, 0, kEnd,
         u"\u2028ㄆㄚ=爬", u"麻"},
        {"line separator inserted by the program", Rtf({"ㄇㄚ=媽麻"}), E::ProgramInsert, kLast,
         kEnd, u"\u2028ㄆㄚ=爬", u"爬", false,
         "the control keeps what a program puts in as it is, and the view follows it"},
        {"a frame mark pasted", Rtf({"ㄇㄚ=媽麻"}), E::Paste, 0, kEnd, u"\uFDD0ㄆㄚ=爬", u"爬"},
        {"a frame mark from rich text", Rtf({"ㄇㄚ=媽麻\uFDD1ㄆㄚ=爬"}), E::None, 0, kEnd, u"",
         u"爬"},
        // Neither is a byte order mark here: each is a character of the table, one "?".
        {"rich text opening with U+FEFF", Rtf({"\uFEFFㄅㄚ=八巴叭", "ㄇㄚ=媽麻"}), E::None, 0, kEnd,
         u"", u"叭"},
        {"rich text opening with U+FFFE", Rtf({"\uFFFEㄅㄚ=八巴叭", "ㄇㄚ=媽麻"}), E::None, 0, kEnd,
         u"", u"叭"},
        {"vertical tab, form feed and next line stay inside the line", Rtf({"ㄅㄚ=八巴叭"}),
         E::Paste, 0, 4, u"\v\f\u0085", u"叭"},
        {"LF as the query, wrapped lines", big5, E::None, 0, kEnd, u"", u"\n", true},
        {"CR as the query", big5, E::None, 0, kEnd, u"", u"\r"},
        {"CR LF as the query", big5, E::None, 0, kEnd, u"", u"\r\n"},
    };
  }();
  return cases;
}

// --- the query field ---

// How text comes into the query field.
enum class FieldPut {
  SetByWindow, // the window's own SetText
  Set,         // set through the toolkit, or by another program
  Paste,       // the clipboard's text pasted at `at`
  Replace,     // the first character replaced by the program with `text`
  KeyText,     // the text a key press brings, at `at`
  InputMethod, // an input method's commit at `at`
};
// Where setting the text leaves the cursor: that is the toolkit's own rule.
constexpr int kWhereSetLeavesIt = -1;

struct QueryFieldCase {
  const char* name;
  std::u16string before;
  FieldPut put;
  int at;
  std::u16string text;
  std::u16string after;
  int cursor; // or kWhereSetLeavesIt
};

inline const std::vector<QueryFieldCase>& QueryFieldCases() {
  static const std::vector<QueryFieldCase> cases = {
      {"set", u"", FieldPut::Set, 0, u"龍\n隆", u"龍", kWhereSetLeavesIt},
      {"set as the window does", u"", FieldPut::SetByWindow, 0, u"八\r巴", u"八",
       kWhereSetLeavesIt},
      {"set with U+FEFF first", u"", FieldPut::SetByWindow, 0, u"\uFEFF龍", u"\uFEFF龍",
       kWhereSetLeavesIt},
      {"a break alone", u"八", FieldPut::Set, 0, u"\r\n", u"", 0},
      {"pasted inside the text", u"八巴", FieldPut::Paste, 1, u"龍\r\n隆", u"八龍巴", 2},
      {"pasted, a lone CR", u"八", FieldPut::Paste, 1, u"\r", u"八", 1},
      {"pasted, a line separator", u"八", FieldPut::Paste, 1, u"\u2028x", u"八", 1},
      {"pasted, a paragraph separator", u"八", FieldPut::Paste, 0, u"龍\u2029", u"龍八", 1},
      {"replaced", u"八", FieldPut::Replace, 0, u"巴\n叭", u"巴", 1},
      {"a key's LF (Ctrl+Enter)", u"八", FieldPut::KeyText, 1, u"\n", u"八", 1},
      {"committed by an input method", u"", FieldPut::InputMethod, 0, u"龍\n隆", u"龍", 1},
      {"pasted without a break", u"八", FieldPut::Paste, 1, u"龍隆", u"八龍隆", 3},
  };
  return cases;
}

} // namespace testsupport
