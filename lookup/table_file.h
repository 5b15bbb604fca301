// Loading the phonetic table file into the view's text.
#pragma once

#include "lookup/table_encoding.h"
#include "lookup/text_model.h"
#include "lookup/text_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace lookup {

// The view's text after a load, as text and as the model holds it, both with CR LF breaks, and
// how the file's bytes were read.
struct TableText {
  std::u16string text;
  ModelText model;
  TableEncoding encoding = TableEncoding::Big5;
};

// The current directory, the system's separator (a backslash on Windows, "/" elsewhere) and
// "phonetic.txt"; the separator is always inserted, also after a root that ends in one.
std::string TablePath(const std::string& currentDir);
// The process's current directory; throws lookup::Exception only
// when the system cannot tell it.
std::string GetCurrentDir();

// Reads the file at `path` once, whole and read-only (on Windows with writes by others denied,
// so a file another program holds open for writing fails to open), and gives its text: as rich
// text when it is RTF that the reader accepts, else as plain text in the encoding DetectEncoding
// tells (UTF-16 or UTF-8 after their byte-order marks, UTF-8 that is valid and not all ASCII,
// else Big5). Every CR LF, lone LF and lone CR becomes CR LF, and so does every U+2028 and
// U+2029 of rich text; every NUL becomes U+FFFD, which the view can show and which still counts
// one position (a stand-in in the model). Paths and messages are UTF-8.
// Throws lookup::EFOpenError ("Cannot open file "<path>". <system text>") when the file
// cannot be opened or read, lookup::EOutOfResources ("Failed to Load Stream") when the text
// would exceed `maxPositions`.
TableText LoadTableFile(const std::string& path, Position maxPositions = kMaxTextPositions);

// The read alone: the file's bytes as LoadTableFile reads them, with its errors.
std::string ReadTableFile(const std::string& path);

// The same for content already read; nothing when both passes fail.
std::optional<TableText> LoadTableContent(std::string_view content,
                                          Position maxPositions = kMaxTextPositions);

} // namespace lookup
