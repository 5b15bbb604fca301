// Table files in each encoding the load takes, the same contents in each: the core's tests and
// both windows' drivers load every one and look up the same queries, which must list what the
// same table in Big5 lists.
#pragma once

#include "lookup/big5.h"
#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"
#include "support/character_cases.h"
#include "testing/memory_view.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

enum class FileEncoding { Big5, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// What a table holds, as UTF-8 text with its own breaks.
struct TableContent {
  const char* name;
  std::string utf8;
};

inline const std::vector<TableContent>& TableContents() {
  using namespace std::string_literals;
  static const std::vector<TableContent> contents = {
      {"readings, CR LF", "ㄅㄚ=八巴叭\r\nㄅㄚˋ=八爸\r\nㄇㄚ=媽麻\r\n"},
      {"readings, LF", "ㄅㄚ=八巴叭\nㄅㄚˋ=八爸\nㄇㄚ=媽麻"},
      {"readings, CR", "ㄅㄚ=八巴叭\rㄅㄚˋ=八爸\rㄇㄚ=媽麻\r"},
      {"astral characters", "ㄅㄚ=八\U00020000巴\r\nㄇㄚ=\U0002A6A5媽麻"},
      {"characters code page 950 lacks", "ㄅㄚ=八한巴ø\nㄇㄚ=媽\u4DB5麻"},
      // Shown as U+FFFD, one position all the same.
      {"a NUL", "ㄅㄚ=八\0巴\r\nㄇㄚ=媽麻"s},
      {"empty (a byte-order mark alone, where it has one)", ""},
  };
  return contents;
}

// Queries each table is looked up with: characters, a Zhuyin symbol, the separator.
inline const std::vector<std::u16string>& EncodingQueries() {
  static const std::vector<std::u16string> queries = {u"八", u"巴", u"媽", u"麻", u"ㄚ", u"="};
  return queries;
}

struct EncodingCase {
  std::string name;
  std::string file;      // the table file's bytes
  std::u16string text;   // the view's text: its breaks CR LF, U+FFFD for a NUL
  std::string big5Table; // the same table as a Big5 file
};

// The text of `utf8` in `encoding`, a byte-order mark first where the encoding has one; in
// Big5, "?" for what code page 950 lacks.
inline std::string EncodeAs(const std::string& utf8, FileEncoding encoding) {
  const std::u16string text = lookup::big5::FromUtf8(utf8);
  std::string out;
  switch (encoding) {
  case FileEncoding::Big5:
    return lookup::big5::Encode(text);
  case FileEncoding::Utf8:
    return utf8;
  case FileEncoding::Utf8Bom:
    return "\xEF\xBB\xBF" + utf8;
  case FileEncoding::Utf16LeBom:
  case FileEncoding::Utf16BeBom: {
    const bool be = encoding == FileEncoding::Utf16BeBom;
    out = be ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      out += be ? high : low;
      out += be ? low : high;
    }
    return out;
  }
  }
  return out;
}

// Every content in every encoding.
inline std::vector<EncodingCase> EncodingCases() {
  const struct {
    const char* name;
    FileEncoding encoding;
  } encodings[] = {{"Big5", FileEncoding::Big5},
                   {"UTF-8", FileEncoding::Utf8},
                   {"UTF-8 with BOM", FileEncoding::Utf8Bom},
                   {"UTF-16 LE with BOM", FileEncoding::Utf16LeBom},
                   {"UTF-16 BE with BOM", FileEncoding::Utf16BeBom}};
  std::vector<EncodingCase> cases;
  for (const TableContent& content : TableContents()) {
    const std::string big5 = EncodeAs(content.utf8, FileEncoding::Big5);
    for (const auto& e : encodings) {
      std::u16string text = e.encoding == FileEncoding::Big5 ? lookup::big5::Decode(big5)
                                                             : lookup::big5::FromUtf8(content.utf8);
      std::replace(text.begin(), text.end(), u'\0', u'\uFFFD');
      cases.push_back({std::string(e.name) + ": " + content.name,
                       EncodeAs(content.utf8, e.encoding), lookup::NormalizeLineBreaks(text),
                       big5});
    }
  }
  return cases;
}

// The lines a lookup of `query` lists in a view, as text.
inline std::vector<std::u16string> LookupLines(lookup::TableView& view,
                                               const std::u16string& query) {
  lookup::MemoryList list;
  lookup::RunLookup(view, query, list);
  return list.items;
}

// --- characters code page 950 lacks

// A lookup in a table that holds characters code page 950 lacks, and what it must list: each
// such character found as the view shows it, one position in rows and columns, and "?" only
// the question marks.
struct LackingCase {
  std::string name;
  std::string file;
  std::u16string query;
  std::vector<std::u16string> lines;
};

inline std::vector<LackingCase> LackingCases() {
  // 堃, 丨 (typed for ㄧ) and 𠀀 are not in the code page; the second line has a real "?".
  const char* lines[] = {"ㄎㄨㄣ=昆堃", "ㄅ丨ㄠ=表?", "ㄑㄧㄡ=丘𠀀邱"};
  const std::string utf8 = std::string(lines[0]) + "\r\n" + lines[1] + "\r\n" + lines[2];
  const struct {
    std::u16string query;
    std::vector<std::u16string> lines;
  } lookups[] = {
      {u"堃", {u"第 1 列 : 第 10 行，注音為： ㄎㄨㄣ"}},
      {u"\U00020000", {u"第 3 列 : 第 10 行，注音為： ㄑㄧㄡ"}},
      {u"\U00020000邱", {u"第 3 列 : 第 10 行，注音為： ㄑㄧㄡ"}},
      {u"?", {u"第 2 列 : 第 9 行，注音為： ㄅ丨ㄠ"}},
      {u"昆?", {}},
      {u"表", {u"第 2 列 : 第 7 行，注音為： ㄅ丨ㄠ"}},
      {u"丨ㄠ", {u"第 2 列 : 第 3 行，注音為： ㄅ丨ㄠ"}},
      {u"\U00020001", {}},
  };
  const struct {
    const char* name;
    std::string file;
  } files[] = {
      {"UTF-8", EncodeAs(utf8, FileEncoding::Utf8)},
      {"UTF-8 with BOM", EncodeAs(utf8, FileEncoding::Utf8Bom)},
      {"UTF-16 LE with BOM", EncodeAs(utf8, FileEncoding::Utf16LeBom)},
      {"UTF-16 BE with BOM", EncodeAs(utf8, FileEncoding::Utf16BeBom)},
      {"rich text", Rtf({lines[0], lines[1], lines[2]})},
  };
  std::vector<LackingCase> cases;
  for (const auto& f : files)
    for (const auto& l : lookups)
      cases.push_back(
          {std::string(f.name) + ": " + lookup::big5::ToUtf8(l.query), f.file, l.query, l.lines});

  // A broken UTF-8 sequence shows as U+FFFD, and only U+FFFD finds it.
  const std::string broken = "\xEF\xBB\xBFㄅㄚ=八\xFF巴?";
  cases.push_back(
      {"broken UTF-8: U+FFFD", broken, u"\uFFFD", {u"第 1 列 : 第 8 行，注音為： ㄅㄚ"}});
  cases.push_back({"broken UTF-8: ?", broken, u"?", {u"第 1 列 : 第 11 行，注音為： ㄅㄚ"}});
  // Nothing but such characters: one position each.
  const std::string only = "堃堃\n\U0001F600\U00020000堃";
  cases.push_back({"a table of nothing else",
                   only,
                   u"堃",
                   {u"第 1 列 : 第 1 行，注音為： ", u"第 1 列 : 第 2 行，注音為： ",
                    u"第 2 列 : 第 3 行，注音為： "}});
  return cases;
}

// What a lookup of `query` lists on the Big5 table `big5Table`, through the core's own view.
inline std::vector<std::u16string> LookupInBig5(const std::string& big5Table,
                                                const std::u16string& query) {
  lookup::MemoryView view;
  view.SetText(lookup::LoadTableContent(big5Table)->model.big5);
  return LookupLines(view, query);
}

} // namespace testsupport
