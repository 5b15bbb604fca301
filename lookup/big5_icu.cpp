// Code page 950 through ICU's "windows-950-2000" table: the back end on Linux.
#include "lookup/big5.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

namespace lookup::big5 {
namespace {

// "windows-950" is an ambiguous alias (it opens with a warning) and "cp950" is a different
// table without the euro sign, so the converter is always opened by its canonical name.
constexpr const char* kConverterName = "windows-950-2000";

struct CloseConverter {
  void operator()(UConverter* c) const noexcept { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, CloseConverter>;

ConverterPtr OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr cnv(ucnv_open(kConverterName, &status));
  if (U_FAILURE(status) || !cnv)
    throw std::runtime_error(std::string("cannot open converter ") + kConverterName + ": " +
                             u_errorName(status));
  return cnv;
}

// One converter per thread, reset before every use.
UConverter& Converter() {
  thread_local ConverterPtr cnv = OpenConverter();
  ucnv_reset(cnv.get());
  return *cnv;
}

// Every undefined sequence becomes one U+FFFD, whatever its length.
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR)
    return; // reset, close, clone
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

std::u16string DecodeWith(UConverter& cnv, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(&cnv, ToUnicodeReplacement, nullptr, nullptr, nullptr, &status);
  std::u16string out(bytes.size() + 1, u'\0'); // never more code units than bytes
  const char* src = bytes.data();
  UChar* dst = reinterpret_cast<UChar*>(out.data());
  ucnv_toUnicode(&cnv, &dst, dst + out.size(), &src, src + bytes.size(), nullptr, true, &status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("Big5 decode: ") + u_errorName(status));
  out.resize(dst - reinterpret_cast<UChar*>(out.data()));
  return out;
}

// ICU's own from-Unicode callbacks, STOP as well as SUBSTITUTE, skip a default-ignorable code
// point (U+200B, U+FE0F, U+00AD, ...) as if it were not there. Each code point of the text must
// stay one character of its Big5 text, so these two treat it like any other missing one.

// One "?" for every code point (or unpaired surrogate) the code page lacks.
void FromUnicodeQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                             UChar32, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR)
    return; // reset, close, clone
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

// Leaves the error set, so the conversion stops at the first code point the code page lacks.
void FromUnicodeStop(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {}

// Encodes with the given callback; returns false if the callback stopped the conversion.
bool EncodeWith(std::u16string_view text, UConverterFromUCallback callback, std::string& out) {
  UConverter& cnv = Converter();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(&cnv, callback, nullptr, nullptr, nullptr, &status);
  out.assign(text.size() * 2 + 1, '\0'); // at most two bytes per UTF-16 unit
  const UChar* src = reinterpret_cast<const UChar*>(text.data());
  char* dst = out.data();
  ucnv_fromUnicode(&cnv, &dst, dst + out.size(), &src, src + text.size(), nullptr, true, &status);
  // A lone lead surrogate at the very end comes back as truncated: a character missing too.
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
      status == U_TRUNCATED_CHAR_FOUND)
    return false;
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("Big5 encode: ") + u_errorName(status));
  out.resize(dst - out.data());
  return true;
}

} // namespace

std::u16string Decode(std::string_view bytes) { return DecodeWith(Converter(), bytes); }

std::string Encode(std::u16string_view text) {
  std::string out;
  EncodeWith(text, FromUnicodeQuestionMark, out);
  return out;
}

std::optional<std::string> EncodeExact(std::u16string_view text) {
  std::string out;
  if (!EncodeWith(text, FromUnicodeStop, out))
    return std::nullopt;
  return out;
}

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("UTF-8 decode: ") + u_errorName(status));
  out.resize(length);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out(text.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                     0xFFFD, nullptr, &status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("UTF-8 encode: ") + u_errorName(status));
  out.resize(length);
  return out;
}

} // namespace lookup::big5
