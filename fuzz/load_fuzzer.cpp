// Fuzz target for the table load: any bytes named "phonetic.txt" go through the RTF reader,
// the encoding's detection, UTF-8, UTF-16 or code page 950 decoding and the line-break rule;
// the text the view gets must be well formed.
#include "fuzz/check.h"
#include "lookup/big5.h"
#include "lookup/rtf_reader.h"
#include "lookup/table_encoding.h"
#include "lookup/table_file.h"
#include "testing/memory_view.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const auto table = lookup::LoadTableContent(content);
  // Below the text limit the plain pass takes any bytes.
  FUZZ_CHECK(table.has_value());

  // The rich pass wins whenever the reader accepts the content; else the encoding the bytes
  // tell decides, and a Big5 table is read as code page 950 alone.
  const auto rich = lookup::ReadRtf(content);
  const lookup::TableEncoding encoding = lookup::DetectEncoding(content);
  FUZZ_CHECK(table->encoding == (rich ? lookup::TableEncoding::Rtf : encoding));
  std::u16string text = rich ? *rich : lookup::DecodePlainText(content, encoding);
  if (!rich && encoding == lookup::TableEncoding::Big5)
    FUZZ_CHECK(text == lookup::big5::Decode(content));
  // UTF-8 without a byte-order mark is taken only when nothing in it is broken.
  if (!rich && encoding == lookup::TableEncoding::Utf8)
    FUZZ_CHECK(text.find(u'\uFFFD') == std::u16string::npos ||
               content.find("\xEF\xBF\xBD") != std::string_view::npos);
  for (char16_t& c : text)
    if (c == u'\0')
      c = u'\uFFFD';
  FUZZ_CHECK(table->text == lookup::NormalizeLineBreaks(text));
  FUZZ_CHECK(table->text.find(u'\0') == std::u16string::npos);

  // Every line break is CR LF, in the text and in its Big5.
  for (std::size_t i = 0; i < table->text.size(); ++i) {
    if (table->text[i] == u'\r')
      FUZZ_CHECK(i + 1 < table->text.size() && table->text[i + 1] == u'\n');
    if (table->text[i] == u'\n')
      FUZZ_CHECK(i > 0 && table->text[i - 1] == u'\r');
    // A line or paragraph separator of rich text has become CR LF too.
    FUZZ_CHECK(table->text[i] != u'\u2028' && table->text[i] != u'\u2029');
  }
  FUZZ_CHECK(table->big5 == lookup::big5::Encode(table->text));

  // The Big5 is canonical: decoding and encoding it again changes nothing, so every view
  // (the window's, the in-memory one) counts the same positions in it.
  FUZZ_CHECK(lookup::big5::Encode(lookup::big5::Decode(table->big5)) == table->big5);
  for (std::size_t i = 0; i < table->big5.size(); ++i) {
    const auto b = static_cast<unsigned char>(table->big5[i]);
    if (b >= 0x81 && b <= 0xFE) {
      FUZZ_CHECK(i + 1 < table->big5.size());
      FUZZ_CHECK(table->big5[i + 1] != '\r' && table->big5[i + 1] != '\n');
      ++i; // its trail
    }
  }
  lookup::MemoryView view;
  view.SetText(table->big5);
  FUZZ_CHECK(view.Text() == table->big5);
  return 0;
}
