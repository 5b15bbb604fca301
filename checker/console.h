// What a console program needs of the system, one back end per system (console_posix.cpp,
// console_win32.cpp): its arguments and output as UTF-8, and the user's language.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace checker::console {

// The program's arguments after its name, as UTF-8 (on Windows from the wide command line,
// whatever the code page).
std::vector<std::string> Arguments(int argc, char** argv);

// The user's locale for messages: on POSIX LC_ALL, LC_MESSAGES or LANG, the first set
// ("zh_TW.UTF-8"); on Windows the user's interface language ("zh-TW"). Empty when none is set.
std::string UserLocale();

// Writes UTF-8 text to `stream`: to a Windows console as its characters, elsewhere as bytes.
void Write(std::FILE* stream, std::string_view utf8);

} // namespace checker::console
