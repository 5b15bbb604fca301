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
//
// Text bytes, plain or escaped (\'hh, \\, \{, \}), form runs decoded as a whole; a run ends
// where another character (a break, \tab, \uN, \~, \_, ...) is given, and at the end. Raw CR
// and LF are not text; a backslash before one is a paragraph mark, like \par and \line. The
// group holding \* or one of \fonttbl \colortbl \stylesheet \info \pict \object is skipped
// whole; \binN data is never text. Unknown words and symbols show nothing. The brace closing
// the outermost group ends the document: what follows it is not read.
// Rejected: a group left open; nesting deeper than 1,000 groups (the outermost counted); a
// word of more than 32 letters; \ or \'h cut short, or \' without two hex digits; \binN with
// N < 0 or more bytes than remain; \uN outside -32768..65535; \ucN with N < 0. Parameters
// saturate at the 32-bit range however many digits they have. Linear in the size of `content`.
std::optional<std::u16string> ReadRtf(std::string_view content);

} // namespace lookup
