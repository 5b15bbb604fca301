// The table checker: the faults a phonetic table can hold that the view does not show, found in
// the text the program loads, each with where it stands and its fix, in English or Traditional
// Chinese. No file access and no process: the command (main.cpp) is a thin shell around Run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

enum class Language { English, Chinese };

enum class Fault {
  NoSeparator,        // a line without "="
  EmptyReading,       // "=" first on the line
  LookalikeSymbol,    // an ideograph or sign that looks like a Zhuyin symbol or tone mark
  NotZhuyin,          // another character in a reading
  ToneBeforeSyllable, // ˊ ˇ ˋ not last
  NeutralToneAfter,   // ˙ not first
  FirstToneMark,      // ˉ, which the table does not write
  TwoToneMarks,       // a second tone mark in one reading
  NotASyllable,       // symbols that spell no Mandarin syllable
  ReadingRepeated,    // the reading of an earlier line
  CharacterRepeated,  // a character twice on one line
  Unreadable,         // U+FFFD: bytes the encoding cannot read, or a NUL
  NotInCodePage,      // a character code page 950 lacks
  MixedLineEnds,      // a line end other than most of the table's
};

// One finding. Line and column count from 1, the column in characters (code points) of the
// table line.
struct Finding {
  std::int64_t line = 0;
  std::int64_t column = 0;
  Fault fault{};
  std::u16string subject; // the character, reading or line end it is about
  std::u16string fix;     // what to write instead, where there is one
  std::int64_t other = 0; // the earlier line or column it repeats
};

// The findings in a table file's content, read as the program loads it (rich text, the
// encodings of lookup::DetectEncoding), in the order of the table's lines.
std::vector<Finding> CheckContent(std::string_view content);

// "FILE:LINE:COLUMN: message".
std::string Format(const std::string& file, const Finding& finding, Language language);

// The language of messages for a locale name ("zh_TW.UTF-8", "zh-Hant-TW", "C"): Chinese for
// any Chinese locale, English otherwise.
Language LanguageOf(std::string_view locale);

// The whole command: arguments without the program's name; its output and its errors, UTF-8,
// are appended to `out` and `err`. Checks each file named (phonetic.txt in `currentDir` without any) and returns the
// exit status: 0 clean, 1 findings, 2 a file could not be read or the arguments are wrong.
// Reads files through the core's load; writes nothing but `out` and `err`.
int Run(const std::vector<std::string>& args, const std::string& currentDir, Language language,
        std::string& out, std::string& err);

} // namespace checker
