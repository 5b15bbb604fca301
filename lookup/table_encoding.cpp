// Telling a plain-text table's encoding and decoding it.
#include "lookup/table_encoding.h"

#include "lookup/big5.h"

#include <algorithm>

namespace lookup {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool StartsWith(std::string_view content, std::string_view prefix) noexcept {
  return content.substr(0, prefix.size()) == prefix;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// UTF-16 units from byte pairs, high byte first or second; every unpaired surrogate, and an
// odd last byte, one U+FFFD.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  std::u16string out;
  out.reserve(units.size() + 1);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      out += u;
      out += units[++i];
    } else {
      out += u >= 0xD800 && u <= 0xDFFF ? kReplacement : u;
    }
  }
  if (bytes.size() % 2)
    out += kReplacement;
  return out;
}

} // namespace

Utf8Step StepUtf8(std::string_view bytes, std::size_t i) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80)
    return {i + 1, true, true, lead};
  // The continuation bytes a lead takes, and the range its first one must fall in, which
  // rules out overlong forms, surrogates and code points past U+10FFFF.
  int needed = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  }
  std::size_t next = i + 1;
  int taken = 0;
  while (taken < needed && next < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[next]);
    if (b < low || b > high)
      break;
    cp = cp << 6 | (b & 0x3F);
    ++next;
    ++taken;
    low = 0x80;
    high = 0xBF;
  }
  const bool ok = needed > 0 && taken == needed;
  return {next, ok, ok || next < bytes.size() || needed == 0, cp};
}

std::u16string DecodeUtf8(std::string_view bytes, bool* broken) {
  std::u16string out;
  out.reserve(bytes.size());
  bool anyBroken = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = StepUtf8(bytes, i);
    if (step.ok) {
      AppendCodePoint(out, step.cp);
    } else {
      out += kReplacement;
      anyBroken = true;
    }
    i = step.next;
  }
  if (broken)
    *broken = anyBroken;
  return out;
}

TableEncoding DetectEncoding(std::string_view content) noexcept {
  if (StartsWith(content, "\xFF\xFE"))
    return TableEncoding::Utf16LeBom;
  if (StartsWith(content, "\xFE\xFF"))
    return TableEncoding::Utf16BeBom;
  if (StartsWith(content, "\xEF\xBB\xBF"))
    return TableEncoding::Utf8Bom;
  // Valid by the same steps the decoder takes, so the two never disagree.
  bool beyondAscii = false;
  for (std::size_t i = 0; i < content.size();) {
    const Utf8Step step = StepUtf8(content, i);
    if (!step.ok)
      return TableEncoding::Big5;
    beyondAscii = beyondAscii || step.cp > 0x7F;
    i = step.next;
  }
  return beyondAscii ? TableEncoding::Utf8 : TableEncoding::Big5;
}

std::u16string DecodePlainText(std::string_view content, TableEncoding encoding) {
  // Without its byte-order mark (only what there is of it, should the caller's encoding not be
  // the content's).
  const auto after = [content](std::size_t mark) {
    return content.substr(std::min(mark, content.size()));
  };
  switch (encoding) {
  case TableEncoding::Utf16LeBom:
    return DecodeUtf16(after(2), false);
  case TableEncoding::Utf16BeBom:
    return DecodeUtf16(after(2), true);
  case TableEncoding::Utf8Bom:
    return DecodeUtf8(after(3));
  case TableEncoding::Utf8:
    return DecodeUtf8(content);
  case TableEncoding::Rtf:
  case TableEncoding::Big5:
    break;
  }
  return big5::Decode(content);
}

} // namespace lookup
