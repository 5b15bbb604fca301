// Code page 950 through the system's own converter (MultiByteToWideChar, WideCharToMultiByte):
// the back end on Windows.
//
// The converter takes nearly any byte after a lead byte as its trail, a line break too (Wine's
// leaves out NUL only), and reports undefined sequences only for a whole conversion. So runs of
// whole characters go to it at once, split where a line break follows a lead byte (a line break
// is never a trail); a run holding an undefined sequence is read again character by character,
// an undefined pair being one sequence where the converter reads it as one character.
#include "lookup/big5.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lookup::big5 {
namespace {

constexpr UINT kCodePage = 950;
// Characters handed to the converter at a time, so that every length fits its int.
constexpr std::size_t kPiece = 1u << 16;

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::runtime_error(std::string(what) + ": system error " + std::to_string(GetLastError()));
}

// The converter's lead bytes, from the code page's own description.
const std::array<bool, 256>& LeadBytes() {
  static const std::array<bool, 256> leads = [] {
    CPINFO info{};
    if (!GetCPInfo(kCodePage, &info))
      ThrowSystemError("code page 950");
    std::array<bool, 256> table{};
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i]; i += 2)
      for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
        table[b] = true;
    return table;
  }();
  return leads;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Converts bytes that the converter reads as whole characters; false when any is undefined.
bool DecodeDefined(std::string_view bytes, std::u16string& out) {
  const std::size_t at = out.size();
  out.resize(at + bytes.size()); // never more code units than bytes
  const int n = MultiByteToWideChar(
      kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
      reinterpret_cast<wchar_t*>(out.data() + at), static_cast<int>(bytes.size()));
  if (n == 0) {
    out.resize(at);
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
      return false;
    ThrowSystemError("Big5 decode");
  }
  out.resize(at + static_cast<std::size_t>(n));
  return true;
}

// How many code units the converter makes of `bytes`, undefined sequences included.
int ConvertedLength(std::string_view bytes) {
  wchar_t unused[4];
  const int n =
      MultiByteToWideChar(kCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), unused, 4);
  if (n == 0)
    ThrowSystemError("Big5 decode");
  return n;
}

bool IsLead(std::string_view bytes, std::size_t i) {
  return LeadBytes()[static_cast<unsigned char>(bytes[i])];
}

// A lead byte with no trail: the last byte, or followed by a line break.
bool IsLoneLead(std::string_view bytes, std::size_t i) {
  return IsLead(bytes, i) && (i + 1 == bytes.size() || IsLineBreak(bytes[i + 1]));
}

// Length of the character starting at bytes[i] by the lead-byte rule.
std::size_t CharacterLength(std::string_view bytes, std::size_t i) {
  return IsLead(bytes, i) && !IsLoneLead(bytes, i) ? 2 : 1;
}

// Decodes the character at bytes[i], or U+FFFD for an undefined sequence; gives the bytes
// read. An undefined pair is one sequence when the converter reads it as one character; else
// the lead stands alone and the byte after it is read afresh.
std::size_t DecodeOne(std::string_view bytes, std::size_t i, std::u16string& out) {
  const std::size_t length = CharacterLength(bytes, i);
  const std::string_view character = bytes.substr(i, length);
  if (DecodeDefined(character, out))
    return length;
  out += u'\uFFFD';
  return length == 2 && ConvertedLength(character) == 1 ? 2 : 1;
}

// Encodes text without surrogates; false when the converter lacks any of its characters,
// which then become "?" each.
bool EncodeBmp(std::u16string_view text, std::string& out) {
  bool complete = true;
  for (std::size_t from = 0; from < text.size(); from += kPiece) {
    const std::u16string_view piece = text.substr(from, kPiece);
    const std::size_t at = out.size();
    out.resize(at + piece.size() * 2); // at most two bytes per character
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS,
                                      reinterpret_cast<const wchar_t*>(piece.data()),
                                      static_cast<int>(piece.size()), out.data() + at,
                                      static_cast<int>(piece.size() * 2), "?", &usedDefault);
    if (n == 0)
      ThrowSystemError("Big5 encode");
    out.resize(at + static_cast<std::size_t>(n));
    complete = complete && !usedDefault;
  }
  return complete;
}

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The converter makes one default character of each surrogate; here a code point past the
// BMP gives one "?" (unless the code page had it), and so does an unpaired surrogate.
bool EncodeWith(std::u16string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() * 2);
  bool complete = true;
  for (std::size_t i = 0; i < text.size();) {
    const auto surrogate = std::find_if(text.begin() + i, text.end(), IsSurrogate);
    const std::size_t end = static_cast<std::size_t>(surrogate - text.begin());
    complete = EncodeBmp(text.substr(i, end - i), out) && complete;
    if (end == text.size())
      break;
    const bool paired =
        IsLeadSurrogate(text[end]) && end + 1 < text.size() && IsTrailSurrogate(text[end + 1]);
    if (paired) {
      BOOL usedDefault = FALSE;
      char buffer[8];
      const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS,
                                        reinterpret_cast<const wchar_t*>(text.data() + end), 2,
                                        buffer, sizeof buffer, "?", &usedDefault);
      if (n == 0)
        ThrowSystemError("Big5 encode");
      if (usedDefault) {
        out += '?';
        complete = false;
      } else {
        out.append(buffer, static_cast<std::size_t>(n));
      }
      i = end + 2;
    } else {
      out += '?';
      complete = false;
      i = end + 1;
    }
  }
  return complete;
}

} // namespace

std::u16string Decode(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    // A piece of whole characters, up to a lone lead byte; converted whole when all of it is
    // defined, else character by character.
    std::size_t end = i;
    while (end < bytes.size() && end - i < kPiece && !IsLoneLead(bytes, end))
      end += CharacterLength(bytes, end);
    if (end > i && DecodeDefined(bytes.substr(i, end - i), out))
      i = end;
    while (i < end)
      i += DecodeOne(bytes, i, out);
    if (i < bytes.size() && IsLoneLead(bytes, i)) {
      out += u'\uFFFD';
      ++i;
    }
  }
  return out;
}

std::string Encode(std::u16string_view text) {
  std::string out;
  EncodeWith(text, out);
  return out;
}

std::optional<std::string> EncodeExact(std::u16string_view text) {
  std::string out;
  if (!EncodeWith(text, out))
    return std::nullopt;
  return out;
}

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out;
  for (std::size_t from = 0; from < utf8.size();) {
    // Pieces end before the first byte of a sequence, so that none is cut.
    std::size_t to = std::min(utf8.size(), from + kPiece);
    for (int back = 0; back < 3 && to < utf8.size() && (utf8[to] & 0xC0) == 0x80; ++back)
      --to;
    const std::string_view piece = utf8.substr(from, to - from);
    const std::size_t at = out.size();
    out.resize(at + piece.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, piece.data(), static_cast<int>(piece.size()),
                                      reinterpret_cast<wchar_t*>(out.data() + at),
                                      static_cast<int>(piece.size()));
    if (n == 0)
      ThrowSystemError("UTF-8 decode");
    out.resize(at + static_cast<std::size_t>(n));
    from = to;
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = std::min(text.size(), from + kPiece);
    if (to < text.size() && IsTrailSurrogate(text[to]) && IsLeadSurrogate(text[to - 1]))
      --to;
    const std::u16string_view piece = text.substr(from, to - from);
    const std::size_t at = out.size();
    out.resize(at + piece.size() * 3);
    const int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(piece.data()),
                                      static_cast<int>(piece.size()), out.data() + at,
                                      static_cast<int>(piece.size() * 3), nullptr, nullptr);
    if (n == 0)
      ThrowSystemError("UTF-8 encode");
    out.resize(at + static_cast<std::size_t>(n));
    from = to;
  }
  return out;
}

} // namespace lookup::big5
