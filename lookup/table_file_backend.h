// The system's part of the table file's load, one back end per system (table_file_posix.cpp,
// table_file_win32.cpp), beneath the load they share (table_file.cpp).
#pragma once

#include <string>

namespace lookup::detail {

// Reads the regular file at `path` once, whole and read-only; anything else (a directory, a
// device) is refused before any read. Throws through ThrowOpenError.
std::string ReadWholeFile(const std::string& path);

// The system's text for an error, without trailing blanks, control characters and full stops.
std::string TrimSystemText(std::string text);

// Throws lookup::EFOpenError "Cannot open file "<path>". <system text, trimmed>".
[[noreturn]] void ThrowOpenError(const std::string& path, const std::string& systemText);

} // namespace lookup::detail
