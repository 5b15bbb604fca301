// The table checker's rules and messages.
#include "checker/table_check.h"

#include "checker/syllables.h"
#include "lookup/big5.h"
#include "lookup/errors.h"
#include "lookup/table_encoding.h"
#include "lookup/table_file.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#ifndef ZL_VERSION
#error "ZL_VERSION is the program's version"
#endif

namespace checker {
namespace {

// A table line as code points: columns count them.
std::u32string CodePoints(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out += u;
    }
  }
  return out;
}

std::u16string Utf16(std::u32string_view text) {
  std::u16string out;
  for (char32_t c : text) {
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Characters typed for a Zhuyin symbol or tone mark they look like, and what they stand for.
struct Lookalike {
  char32_t typed;
  char32_t meant;
};
constexpr Lookalike kLookalikes[] = {
    {U'\u4E00', U'\u3127'}, // 一 for ㄧ
    {U'\u4E28', U'\u3127'}, // 丨 for ㄧ
    {U'\u4E42', U'\u3128'}, // 乂 for ㄨ
    {U'\u53B6', U'\u3119'}, // 厶 for ㄙ
    {U'\u00B7', U'\u02D9'}, // · for ˙
    {U'\u30FB', U'\u02D9'}, // ・ for ˙
    {U'`', U'\u02CB'},      // ` for ˋ
};

enum class Break { CrLf, Lf, Cr, LineSeparator, ParagraphSeparator };
const char16_t* BreakName(Break b) {
  switch (b) {
  case Break::CrLf:
    return u"CR LF";
  case Break::Lf:
    return u"LF";
  case Break::Cr:
    return u"CR";
  case Break::LineSeparator:
    return u"U+2028";
  case Break::ParagraphSeparator:
    return u"U+2029";
  }
  return u"";
}

// The line end of each line of plain text, in order (the last line, without one, has none).
std::vector<Break> LineEnds(std::u16string_view text) {
  std::vector<Break> ends;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
    case u'\r':
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        ends.push_back(Break::CrLf);
        ++i;
      } else {
        ends.push_back(Break::Cr);
      }
      break;
    case u'\n':
      ends.push_back(Break::Lf);
      break;
    case u'\u2028':
      ends.push_back(Break::LineSeparator);
      break;
    case u'\u2029':
      ends.push_back(Break::ParagraphSeparator);
      break;
    default:
      break;
    }
  }
  return ends;
}

class LineChecker {
public:
  explicit LineChecker(std::vector<Finding>& findings) : findings_(findings) {}

  void Check(std::int64_t line, std::u32string_view text) {
    line_ = line;
    const std::size_t eq = text.find(U'=');
    lacking_ = Lacking(text);
    CheckCharacters(text, eq == std::u32string_view::npos ? 0 : eq);
    if (eq == std::u32string_view::npos) {
      Add(1, Fault::NoSeparator);
      return;
    }
    if (eq == 0) {
      Add(1, Fault::EmptyReading);
    } else {
      CheckReading(text.substr(0, eq));
    }
    CheckRepeats(text.substr(0, eq), text.substr(eq + 1), static_cast<std::int64_t>(eq) + 2);
  }

private:
  Finding& Add(std::size_t column, Fault fault, std::u32string_view subject = {},
               std::u32string_view fix = {}, std::int64_t other = 0) {
    findings_.push_back(
        {line_, static_cast<std::int64_t>(column), fault, Utf16(subject), Utf16(fix), other});
    return findings_.back();
  }

  static const Lookalike* LookalikeOf(char32_t c) {
    const auto like = std::find_if(std::begin(kLookalikes), std::end(kLookalikes),
                                   [c](const Lookalike& l) { return l.typed == c; });
    return like == std::end(kLookalikes) ? nullptr : like;
  }

  // Which characters of the line code page 950 lacks: those that encode as "?" (each code
  // point is one character of the Big5, see big5.h).
  static std::vector<bool> Lacking(std::u32string_view text) {
    const std::string big5 = lookup::big5::Encode(Utf16(text));
    std::vector<bool> lacking(text.size());
    for (std::size_t i = 0, b = 0; i < text.size() && b < big5.size(); ++i) {
      const std::size_t length = lookup::big5::CharLength(big5, b);
      lacking[i] = length == 1 && big5[b] == '?' && text[i] != U'?';
      b += length;
    }
    return lacking;
  }

  // What no encoding could read, and what code page 950 lacks, anywhere on the line but a
  // lookalike in the reading (the first `readingLength` characters), whose fix says more.
  void CheckCharacters(std::u32string_view text, std::size_t readingLength) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U'\uFFFD') {
        Add(i + 1, Fault::Unreadable, text.substr(i, 1));
      } else if (lacking_[i] && !(i < readingLength && LookalikeOf(c))) {
        Add(i + 1, Fault::NotInCodePage, text.substr(i, 1));
      }
    }
  }

  void CheckReading(std::u32string_view reading) {
    std::u32string fixed(reading);
    bool foreign = false;
    for (std::size_t i = 0; i < reading.size(); ++i) {
      const char32_t c = reading[i];
      if (const Lookalike* like = LookalikeOf(c)) {
        fixed[i] = like->meant;
        Add(i + 1, Fault::LookalikeSymbol, reading.substr(i, 1), std::u32string(1, like->meant));
      } else if (c == U'\uFFFD' || lacking_[i]) {
        foreign = true; // found already
      } else if (!zhuyin::IsSymbol(c) && !zhuyin::IsToneMark(c)) {
        foreign = true;
        Add(i + 1, Fault::NotZhuyin, reading.substr(i, 1));
      }
    }
    if (foreign)
      return;

    // The reading as the table writes it: ˙ first, the syllable, then ˊ ˇ or ˋ.
    std::u32string symbols;
    char32_t tone = 0;
    bool neutral = false;
    for (const char32_t c : fixed) {
      if (zhuyin::IsSymbol(c))
        symbols += c;
      else if (c == zhuyin::kNeutralTone)
        neutral = true;
      else if (c != zhuyin::kFirstTone)
        tone = c;
    }
    std::u32string canonical = neutral ? std::u32string(1, zhuyin::kNeutralTone) : U"";
    canonical += symbols;
    if (tone && !neutral)
      canonical += tone;
    // One tone mark at most: of two, which is meant cannot be told, nor where it goes.
    const std::size_t firstMark =
        std::find_if(fixed.begin(), fixed.end(), zhuyin::IsToneMark) - fixed.begin();
    bool several = false;
    for (std::size_t i = firstMark + 1; i < fixed.size(); ++i) {
      if (!zhuyin::IsToneMark(fixed[i]))
        continue;
      several = true;
      Add(i + 1, Fault::TwoToneMarks, fixed.substr(i, 1), fixed.substr(firstMark, 1));
    }
    for (std::size_t i = 0; i < fixed.size() && !several; ++i) {
      const char32_t c = fixed[i];
      if (c == zhuyin::kNeutralTone && i != 0)
        Add(i + 1, Fault::NeutralToneAfter, fixed.substr(i, 1), canonical);
      else if (c == zhuyin::kFirstTone)
        Add(i + 1, Fault::FirstToneMark, fixed.substr(i, 1), canonical);
      else if (zhuyin::IsToneMark(c) && c != zhuyin::kNeutralTone && i + 1 != fixed.size())
        Add(i + 1, Fault::ToneBeforeSyllable, fixed.substr(i, 1), canonical);
    }
    if (!zhuyin::IsSyllable(Utf16(symbols)))
      Add(1, Fault::NotASyllable, symbols.empty() ? fixed : symbols);
  }

  void CheckRepeats(std::u32string_view reading, std::u32string_view characters,
                    std::int64_t firstColumn) {
    if (!reading.empty()) {
      const auto [at, added] = readings_.emplace(std::u32string(reading), line_);
      if (!added)
        Add(1, Fault::ReadingRepeated, reading, {}, at->second);
    }
    std::map<char32_t, std::int64_t> seen;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const char32_t c = characters[i];
      if (c <= 0x7F || c == U'\uFFFD')
        continue;
      const std::int64_t column = firstColumn + static_cast<std::int64_t>(i);
      const auto [at, added] = seen.emplace(c, column);
      if (!added)
        Add(static_cast<std::size_t>(column), Fault::CharacterRepeated, characters.substr(i, 1),
            reading, at->second);
    }
  }

  std::vector<Finding>& findings_;
  std::int64_t line_ = 0;
  std::vector<bool> lacking_; // of the line's characters
  std::map<std::u32string, std::int64_t> readings_;
};

std::string U8(std::u16string_view text) { return lookup::big5::ToUtf8(text); }

// "一 (U+4E00)", or "U+0020" alone for what shows nothing.
std::string Describe(std::u16string_view character) {
  const std::u32string cps = CodePoints(character);
  const char32_t c = cps.empty() ? 0 : cps[0];
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  const bool invisible = c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x3000 || c == 0xFEFF ||
                         (c >= 0x2000 && c <= 0x200F) || c == 0xFFFD;
  return invisible ? std::string(code) : U8(character) + " (" + code + ")";
}

std::string Message(const Finding& f, Language language) {
  const bool zh = language == Language::Chinese;
  const std::string subject = U8(f.subject), fix = U8(f.fix), other = std::to_string(f.other);
  const bool toneMark = !f.fix.empty() && zhuyin::IsToneMark(f.fix[0]);
  switch (f.fault) {
  case Fault::NoSeparator:
    return zh ? "這一列沒有「=」：表格的每一列是注音、「=」，再接該音的字"
              : "no \"=\" in the line: a table line is a reading, \"=\", then its characters";
  case Fault::EmptyReading:
    return zh ? "「=」前沒有注音" : "no reading before \"=\"";
  case Fault::LookalikeSymbol:
    if (zh)
      return "注音裡的 " + Describe(f.subject) +
             (toneMark ? " 不是聲調符號：應為 " : " 不是注音符號：應為 ") + Describe(f.fix);
    return Describe(f.subject) + " in a reading: the " +
           (toneMark ? "tone mark" : "Zhuyin symbol") + " is " + Describe(f.fix);
  case Fault::NotZhuyin:
    return zh ? "注音裡的 " + Describe(f.subject) + " 不是注音符號：請刪去"
              : Describe(f.subject) + " in a reading is no Zhuyin symbol: remove it";
  case Fault::ToneBeforeSyllable:
    return zh ? "聲調符號 " + subject + " 在音節前：應在音節後，寫成 " + fix
              : "tone mark " + subject + " before the syllable: it follows it, " + fix;
  case Fault::NeutralToneAfter:
    return zh ? "輕聲符號 " + subject + " 在音節後：應在音節前，寫成 " + fix
              : "neutral tone mark " + subject + " after the syllable: it comes first, " + fix;
  case Fault::FirstToneMark:
    return zh ? "一聲符號 " + subject + "：一聲不標調，寫成 " + fix
              : "first tone mark " + subject + ": the first tone is unmarked, " + fix;
  case Fault::TwoToneMarks:
    return zh ? "注音裡有第二個聲調符號 " + subject + "（前面已有 " + fix +
                    "）：一個注音只標一個聲調"
              : "a second tone mark " + subject + " in the reading (after " + fix +
                    "): a reading has one tone";
  case Fault::NotASyllable:
    return zh ? subject + " 不是國語的音節" : subject + " is no Mandarin syllable";
  case Fault::ReadingRepeated:
    return zh ? "注音 " + subject + " 在第 " + other + " 列已有：請把兩列合併"
              : "the reading " + subject + " is on line " + other + " too: join the two lines";
  case Fault::CharacterRepeated:
    if (zh)
      return subject + (f.fix.empty() ? "" : " 在 " + fix + " 下") + "出現兩次（第一次在第 " +
             other + " 字）：請刪去一個";
    return subject + " stands twice" + (f.fix.empty() ? "" : " under " + fix) +
           " (first at column " + other + "): remove one";
  case Fault::Unreadable:
    return zh ? "U+FFFD：檔案的編碼讀不出的位元組，或 NUL：請重新輸入這個字"
              : "U+FFFD: bytes the file's encoding cannot read, or a NUL: type the character again";
  case Fault::NotInCodePage:
    return zh ? Describe(f.subject) + " 不在 Big5（字碼頁 950）中：程式會顯示成「?」"
              : Describe(f.subject) +
                    " is not in code page 950 (Big5): the program shows it as \"?\"";
  case Fault::MixedLineEnds:
    return zh ? "這一列以 " + subject + " 結尾，多數列以 " + fix + " 結尾：請以同一種換行儲存表格"
              : "the line ends in " + subject + ", most lines in " + fix +
                    ": save the table with one kind of line end";
  }
  return {};
}

const char* Help(Language language) {
  if (language == Language::Chinese)
    return "用法：zhuyin-check [檔案…]\n"
           "依注音查詢載入表格的方式（Big5、UTF-8、UTF-16 或 RTF）檢查注音表格，\n"
           "每個問題以「檔案:列:字:說明」列出，並說明改法。沒有指定檔案時，\n"
           "檢查目前資料夾中的 phonetic.txt。不會更改任何檔案。\n"
           "\n"
           "  --help     顯示這段說明\n"
           "  --version  顯示版本\n"
           "\n"
           "結束狀態：0 沒有問題，1 有問題，2 檔案無法讀取（或選項有誤）。\n";
  return "Usage: zhuyin-check [FILE...]\n"
         "Checks phonetic tables as the Zhuyin lookup loads them (Big5, UTF-8, UTF-16 or rich\n"
         "text) and reports each fault as FILE:LINE:COLUMN: message, with its fix. Without FILE,\n"
         "checks phonetic.txt in the current folder. Never changes a file.\n"
         "\n"
         "  --help     show this help\n"
         "  --version  show the version\n"
         "\n"
         "Exit status: 0 no findings, 1 findings, 2 a file could not be read (or a wrong\n"
         "option).\n";
}

} // namespace

std::vector<Finding> CheckContent(std::string_view content) {
  const std::optional<lookup::TableText> table = lookup::LoadTableContent(content);
  if (!table)
    throw lookup::EOutOfResources("Failed to Load Stream");

  std::vector<Finding> findings;
  LineChecker checker(findings);
  std::vector<std::int64_t> lengths; // of each line, in characters
  const std::u16string_view text = table->text;
  std::int64_t line = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
    const std::u32string points = CodePoints(text.substr(start, end - start));
    lengths.push_back(static_cast<std::int64_t>(points.size()));
    ++line;
    if (!points.empty())
      checker.Check(line, points);
    start = end + 2;
  }

  // Line ends as the file has them; rich text has none of its own.
  if (table->encoding != lookup::TableEncoding::Rtf) {
    const std::vector<Break> ends = LineEnds(lookup::DecodePlainText(content, table->encoding));
    std::map<Break, std::size_t> count;
    for (const Break b : ends)
      ++count[b];
    if (count.size() > 1) {
      Break most = ends[0];
      for (const auto& [kind, n] : count)
        if (n > count[most])
          most = kind;
      for (std::size_t i = 0; i < ends.size() && i < lengths.size(); ++i) {
        if (ends[i] == most)
          continue;
        findings.push_back({static_cast<std::int64_t>(i) + 1, lengths[i] + 1, Fault::MixedLineEnds,
                            BreakName(ends[i]), BreakName(most), 0});
      }
    }
  }
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return findings;
}

std::string Format(const std::string& file, const Finding& finding, Language language) {
  return file + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
         Message(finding, language);
}

Language LanguageOf(std::string_view locale) {
  return locale.substr(0, 2) == "zh" ? Language::Chinese : Language::English;
}

int Run(const std::vector<std::string>& args, const std::string& currentDir, Language language,
        std::string& out, std::string& err) {
  std::vector<std::string> files;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      out += Help(language);
      return 0;
    } else if (options && arg == "--version") {
      out += "zhuyin-check " ZL_VERSION "\n";
      return 0;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      const bool zh = language == Language::Chinese;
      err += (zh ? "zhuyin-check：不明的選項 " : "zhuyin-check: unknown option ") + arg +
             (zh ? "（請見 --help）\n" : " (see --help)\n");
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty())
    files.push_back(lookup::TablePath(currentDir));

  int status = 0;
  for (const std::string& file : files) {
    try {
      const std::vector<Finding> findings = CheckContent(lookup::ReadTableFile(file));
      for (const Finding& f : findings)
        out += Format(file, f, language) + "\n";
      if (!findings.empty())
        status = std::max(status, 1);
    } catch (const lookup::Exception& e) {
      err += file + ": " + e.Message() + "\n";
      status = 2;
    }
  }
  return status;
}

} // namespace checker
