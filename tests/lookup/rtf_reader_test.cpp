// The RTF reader: the text it gives for each construct, and the input it rejects.
#include "lookup/rtf_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using lookup::ReadRtf;

namespace {

// A single case shape serves both accepted input and rejected input.
struct Case {
  const char* name;
  std::string rtf;
  std::optional<std::u16string> text; // nothing: the reader must reject the input
};

// Comparing the optionals checks a rejection and the exact text with one equality.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(ReadRtf(c.rtf), c.text);
}

// Depth counts the outermost group: Nested(3) is "{\rtf1{{x}}}", with two extra open braces and
// three closing ones; depth must be at least 1.
std::string Nested(std::size_t depth) {
  return "{\\rtf1" + std::string(depth - 1, '{') + "x" + std::string(depth, '}');
}

} // namespace

TEST(RtfReader, ReadsTextBreaksAndSpecialCharacters) {
  // \par and \line both give CR LF, while raw CR and LF in the source give nothing. One space
  // after a control word is eaten and a second space is kept. Parameters may be signed and too
  // large, and a 32-letter word is still accepted.
  const Case cases[] = {
      {"plain text", "{\\rtf1 abc}", u"abc"},
      {"par and line break as CR LF", "{\\rtf1 a\\par b\\line c\\par}", u"a\r\nb\r\nc\r\n"},
      {"source line breaks are not text", "{\\rtf1 a\r\nb\nc\rd}", u"abcd"},
      {"escaped source line break is a paragraph", "{\\rtf1 a\\\r\nb}", u"a\r\nb"},
      {"tab", "{\\rtf1 a\\tab b}", u"a\tb"},
      {"one space after a word is its delimiter", "{\\rtf1\\b bold\\b0  two}", u"bold two"},
      {"signed parameter", "{\\rtf1\\fi-360\\li720 x}", u"x"},
      {"parameter past 32 bits saturates", "{\\rtf1\\fs99999999999999999999 x}", u"x"},
      {"word of 32 letters", "{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcdef x}", u"x"},
      {"symbols", "{\\rtf1 a\\~b\\-c\\_d\\\\\\{\\}}", u"a\u00A0bc\u2011d\\{}"},
      {"character words", "{\\rtf1\\emdash\\endash\\lquote\\rquote}", u"\u2014\u2013\u2018\u2019"},
      {"groups", "{\\rtf1 a{\\b b{\\i c}}d}", u"abcd"},
      {"text after the outermost group is not read", "{\\rtf1 a}b{c\\", u"a"},
      {"empty document", "{\\rtf1}", u""},
  };
  for (const Case& c : cases)
    Check(c);
}

// A Big5 character arrives in pieces: the bytes of a run are decoded together, wherever
// they came from, and the run ends only where a character that is not a byte is given.
TEST(RtfReader, DecodesByteRunsAsCodePage950) {
  const Case cases[] = {
      {"two escapes", "{\\rtf1 \\'a4\\'40}", u"一"},
      {"escape and plain trail byte", "{\\rtf1 \\'a4@}", u"一"},
      {"upper case hex", "{\\rtf1 \\'A4\\'40}", u"一"},
      {"raw bytes", "{\\rtf1 \xA4\x40}", u"一"},
      {"escaped backslash as trail byte", "{\\rtf1 \\'b3\\\\}", u"許"},
      {"pair split by a source line break", "{\\rtf1 \\'a4\r\n\\'40}", u"一"},
      {"pair split by a formatting word", "{\\rtf1 \\'a4\\cf1 \\'40}", u"一"},
      {"pair split by a skipped group", "{\\rtf1 \\'a4{\\*\\bkmkstart b}\\'40}", u"一"},
      {"lead alone before a break", "{\\rtf1 \\'a4\\par}", u"\uFFFD\r\n"},
      {"lead alone before a Unicode character", "{\\rtf1 \\'a4\\u20108?}", u"\uFFFD二"},
      {"lead alone at the end", "{\\rtf1 a\\'a4}", u"a\uFFFD"},
  };
  for (const Case& c : cases)
    Check(c);
}

TEST(RtfReader, ReadsUnicodeCharactersAndSkipsTheirFallback) {
  const Case cases[] = {
      {"one fallback byte by default", "{\\rtf1 a\\u160?c}", u"a\u00A0c"},
      {"negative is N + 65536", "{\\rtf1 \\u-3091?}", u"\uF3ED"},
      {"above 32767 as unsigned", "{\\rtf1 \\u62445?}", u"\uF3ED"},
      {"surrogate pair", "{\\rtf1 \\u-10187?\\u-8904?}", u"\U0001D538"},
      {"two escaped fallback bytes", "{\\rtf1\\uc2 \\u19968\\'a4\\'40x}", u"一x"},
      {"no fallback", "{\\rtf1\\uc0 \\u19968 x}", u"一x"},
      {"a control word is one fallback character", "{\\rtf1 \\u19968\\emdash x}", u"一x"},
      {"binary data is one fallback character", "{\\rtf1 \\u19968\\bin2 ??x}", u"一x"},
      {"source line breaks are not fallback", "{\\rtf1 \\u19968\r\n?x}", u"一x"},
      {"a brace ends the fallback", "{\\rtf1\\uc3 {\\u19968}ab}", u"一ab"},
      {"uc is scoped to its group", "{\\rtf1{\\uc2 \\u19968 ab}\\u19968 ab}", u"一一b"},
  };
  for (const Case& c : cases)
    Check(c);
}

TEST(RtfReader, SkipsDestinationsAndBinaryData) {
  // Known destinations are skipped together with their nested groups, and so is any group starting
  // with \*. An unknown word without a star is not a destination, so its text is read. \bin3 takes
  // the next three bytes raw, here "{}\", so the following "b" is text and the braces do not count
  // as groups.
  const Case cases[] = {
      {"tables and info",
       "{\\rtf1{\\fonttbl{\\f0 A;}}{\\colortbl;\\red0;}{\\stylesheet{B;}}{\\info{\\title C}}x}",
       u"x"},
      {"picture and object", "{\\rtf1 a{\\pict\\wmetafile8 0a0b}{\\object{\\objdata 01}}b}", u"ab"},
      {"starred group with nested text", "{\\rtf1 a{\\*\\unknown b{c\\par}}d}", u"ad"},
      {"unknown group without a star is text", "{\\rtf1{\\unknown a}}", u"a"},
      {"binary data may hold braces", "{\\rtf1 a\\bin3 {}\\b}", u"ab"},
      {"binary data in a skipped group", "{\\rtf1{\\pict\\bin2 }}}x}", u"x"},
      {"empty binary data", "{\\rtf1 a\\bin0 b}", u"ab"},
  };
  for (const Case& c : cases)
    Check(c);
}

TEST(RtfReader, ReadsATableSavedByAWordProcessor) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0\\deflang1033\\deflangfe1028"
      "{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset136 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}}\r\n"
      "{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
      "{\\*\\generator Riched20 10.0.19041;}\\viewkind4\\uc1 \r\n"
      "\\pard\\cf1\\lang1028\\f0\\fs20 \\'a3t\\'a3\\'ab=\\'a4K\\'a4\\'da\\par\r\n"
      "\\'a3t\\'a3\\'ac=\\'aai\\'ac\\'c1\\par\r\n"
      "}\r\n";
  // Only \par yields line breaks; the CR LF pairs in the source vanish.
  EXPECT_EQ(ReadRtf(rtf), u"ㄅㄚ=八巴\r\nㄅㄛ=波玻\r\n");
}

TEST(RtfReader, RejectsWhatIsNotRtfOrIsMalformed) {
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"plain text", "ㄅㄚ=八巴\r\n", std::nullopt},
      {"prefix cut short", "{\\rt", std::nullopt},
      {"prefix in upper case", "{\\RTF1 a}", std::nullopt},
      {"leading blank", " {\\rtf1 a}", std::nullopt},
      {"group left open", "{\\rtf1 a", std::nullopt},
      {"inner group left open", "{\\rtf1 {a}{b", std::nullopt},
      {"backslash at the end", "{\\rtf1 a\\", std::nullopt},
      {"hex escape cut at the end", "{\\rtf1 \\'a", std::nullopt},
      {"hex escape with one digit", "{\\rtf1 \\'a}", std::nullopt},
      {"hex escape with a non-hex digit", "{\\rtf1 \\'g0}", std::nullopt},
      {"word of 33 letters", "{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcdefg x}", std::nullopt},
      {"long word in a skipped group", "{\\rtf1{\\*\\abcdefghijklmnopqrstuvwxyzabcdefg}}",
       std::nullopt},
      {"binary data past the end", "{\\rtf1 \\bin10 abc}", std::nullopt},
      {"binary length past 32 bits", "{\\rtf1 \\bin99999999999999999999 abc}", std::nullopt},
      {"negative binary length", "{\\rtf1 \\bin-1 abc}", std::nullopt},
      {"Unicode value above 16 bits", "{\\rtf1 \\u65536?}", std::nullopt},
      {"Unicode value below -32768", "{\\rtf1 \\u-32769?}", std::nullopt},
      {"negative fallback length", "{\\rtf1\\uc-1 a}", std::nullopt},
  };
  for (const Case& c : cases)
    Check(c);
}

// The cap counts the outermost group; deeper input is rejected as soon as the cap is passed,
// so a million open braces cost one pass and a thousand stack entries.
TEST(RtfReader, CapsGroupNestingAtAThousand) {
  // A thousand groups, counting the outermost one, are the most accepted; one more is rejected.
  EXPECT_EQ(ReadRtf(Nested(1000)), u"x");
  EXPECT_EQ(ReadRtf(Nested(1001)), std::nullopt);
  EXPECT_EQ(ReadRtf(Nested(1000000)), std::nullopt);
  // The braces never close, so this input has to be rejected however deep it goes.
  EXPECT_EQ(ReadRtf("{\\rtf1" + std::string(1000000, '{')), std::nullopt);
}
