// A small reader of rich text (RTF) that yields a document's plain text. It knows enough RTF for
// a table saved by a word processor: text, paragraph and line breaks, tabs, hex-escaped bytes
// (Big5 double-byte characters among them), Unicode escapes with their fallbacks, special
// characters, groups and the destinations it skips. Formatting is ignored. It reads only the
// bytes it is given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lookup {

// The document's text, line breaks as CR LF; nothing when `content` is not RTF (does not begin
// with "{\rtf") or is RTF the reader rejects. Bytes of the document are read as code page 950.
std::optional<std::u16string> ReadRtf(std::string_view content);

} // namespace lookup
