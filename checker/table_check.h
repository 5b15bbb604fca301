// The table checker: the faults a phonetic table can hold that the view does not show, found in
// the text the program loads, each with where it stands and its fix, in English or Traditional
// Chinese. It reads a table line by line and reports each finding when its line is done, in
// file order: its memory grows with the longest line and the readings seen, never with the
// findings. The command (main.cpp) is a thin shell around Run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

enum class Language { English, Chinese };

enum class Fault {
  EmptyTable,         // no line holds anything
  MostlyUtf8,         // UTF-8 but for a few sequences, so read as Big5
  NoSeparator,        // a line without "="
  EmptyReading,       // "=" first on the line
  LookalikeSeparator, // a full-width or small "=" where the line's "=" belongs
  LookalikeSymbol,    // an ideograph or sign that looks like a Zhuyin symbol or tone mark
  NotZhuyin,          // another character in a reading
  ToneBeforeSyllable, // ˊ ˇ ˋ not last
  NeutralToneAfter,   // ˙ not first
  FirstToneMark,      // ˉ, which the table does not write
  TwoToneMarks,       // a second tone mark in one reading
  NotASyllable,       // symbols that spell no Mandarin syllable
  ReadingRepeated,    // the reading of an earlier line, look-alikes fixed
  SecondSeparator,    // "=" right after the line's "="
  NoCharacters,       // nothing after "="
  CharacterRepeated,  // a character twice on one line
  Unreadable,         // U+FFFD: bytes the encoding cannot read, or a NUL
  ControlCharacter,   // a C0 or C1 control character other than a line end
  NotInCodePage,      // a character code page 950 lacks (only with Options::big5)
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
  std::int64_t other = 0; // the earlier line or column it repeats; for MostlyUtf8 the byte
};

struct Options {
  bool big5 = false; // report characters code page 950 lacks
};

// Where a table's bytes come from: read in pieces, from the start again for a second pass.
class Source {
public:
  virtual ~Source() = default;
  // Up to `size` bytes into `buffer`; 0 at the end. Throws on a read error.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  virtual void Rewind() = 0;
};

// A table already in memory, `piece` bytes at most a read (all it asks for by default): small
// pieces cut its lines, breaks and sequences anywhere, as reading a file in pieces may.
class MemorySource : public Source {
public:
  explicit MemorySource(std::string_view content,
                        std::size_t piece = std::numeric_limits<std::size_t>::max())
      : content_(content), piece_(piece) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  void Rewind() override { at_ = 0; }
  std::size_t At() const { return at_; } // where the next read begins

private:
  std::string_view content_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// Checks the table `source` holds, read as the program loads it (rich text, the encodings of
// lookup::DetectEncoding), and hands each finding to `report` in file order.
void Check(Source& source, const Options& options,
           const std::function<void(const Finding&)>& report);

// The same for content in memory, the findings collected.
std::vector<Finding> CheckContent(std::string_view content, const Options& options = {});

// "FILE:LINE:COLUMN: message".
std::string Format(const std::string& file, const Finding& finding, Language language);

// The language of messages for a locale name ("zh_TW.UTF-8", "zh-Hant-TW", "C"): Chinese for
// any Chinese locale, English otherwise.
Language LanguageOf(std::string_view locale);

// Where the command writes: UTF-8 text, which the writer encodes for its stream.
class Output {
public:
  virtual ~Output() = default;
  virtual void Write(std::string_view utf8) = 0;
};

// Opens a table file for reading; throws OpenError with the system's text when it cannot.
struct OpenError {
  std::string systemText;
};
using Opener = std::function<std::unique_ptr<Source>(const std::string& path)>;
std::unique_ptr<Source> OpenTableFile(const std::string& path); // the system's (table_source_*)

// The whole command: arguments without the program's name. Checks each file named
// (phonetic.txt in `currentDir` without any), writes each finding to `out` as its line is done
// and each unreadable file to `err` ("FILE: system text"), and returns the exit status: 0
// clean, 1 findings, 2 a file could not be read or the arguments are wrong. Writes no file.
int Run(const std::vector<std::string>& args, const std::string& currentDir, Language language,
        Output& out, Output& err, const Opener& open = OpenTableFile);

} // namespace checker
