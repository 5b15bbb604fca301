// What a console program needs of the system, one back end per system (console_posix.cpp,
// console_win32.cpp): its arguments as UTF-8, the user's language, and output that each
// platform's tools read right; what the back ends share is in console.cpp.
#pragma once

#include "checker/table_check.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace checker::console {

// The program's arguments after its name, as UTF-8 (on Windows from the wide command line,
// whatever the code page, and "/?" as "--help").
std::vector<std::string> Arguments(int argc, char** argv);

// The user's locale for messages: on POSIX LC_ALL, LC_MESSAGES or LANG, the first set
// ("zh_TW.UTF-8"); on Windows the user's interface language ("zh-TW"). Empty when none is set.
std::string UserLocale();

// Takes the user's locale for the C library (POSIX: its character set and the system's texts).
void UseUserLocale();

// UTF-8 text in the character set `encoding` names (POSIX: a codeset such as "BIG5"; Windows: a
// code page number such as "950"), each character it lacks as "U+XXXX"; as it is for UTF-8.
std::string Encode(std::string_view utf8, const std::string& encoding);

// The character set output to `stream` takes: on POSIX the locale's (nl_langinfo(CODESET));
// on Windows the console's output code page, or the ANSI code page without a console.
std::string OutputEncoding(std::FILE* stream);

// Writes to `stream`, buffered: to a Windows console as its characters (WriteConsoleW);
// elsewhere encoded by OutputEncoding, or UTF-8 when `utf8`. Flushes when destroyed.
std::unique_ptr<Output> Writer(std::FILE* stream, bool utf8);

// The back end's part of Writer: where `stream` is a console that takes characters rather than
// bytes (a Windows console), a writer straight to it; otherwise none.
std::unique_ptr<Output> ConsoleWriter(std::FILE* stream);

} // namespace checker::console
