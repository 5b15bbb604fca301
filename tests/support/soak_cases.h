// What the soaks of both windows put in: the pieces their pastes mix, and the queries they ask.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// Pieces of a paste: default-ignorable code points (code page 950 lacks them, the layout shows
// nothing for them), line breaks of every kind, controls that look like one but break no line
// (VT, FF, NEL), a frame mark Qt's document makes a block break of (U+FDD0), and table text.
inline const char16_t* const kPastePieces[] = {
    u"\u200B", u"\u00AD", u"\u2764\uFE0F", u"\uFEFF",  u"\u200D", u"\U000E0041",
    u"\u2028", u"\u2029", u"\r\n",         u"\n",      u"\r",     u"\v",
    u"\f",     u"\u0085", u"\uFDD0",       u"ㄆㄚ=爬", u"龍",     u"ab",
};

// A query as a user asks it: mostly a character of the view's `text`; now and then `common` (a
// reading's symbol, hundreds of lines), two characters, a Latin letter, nothing, an absent
// character, one with a default-ignorable code point after it, or a line break (every line),
// alone or between two characters. `uniform(n)` draws from [0, n).
template <class Uniform>
std::u16string SoakQuery(const std::u16string& text, const std::u16string& common,
                         Uniform&& uniform) {
  const auto at = [&](std::size_t length) {
    return text.substr(static_cast<std::size_t>(uniform(static_cast<int>(text.size()) + 1)),
                       length);
  };
  const int kind = uniform(100);
  if (kind < 3)
    return u"";
  if (kind < 5)
    return u"\u9F98"; // not in code page 950
  if (kind < 6)
    return u"龍\u200B";
  if (kind < 7)
    return u"\n";
  if (kind < 8)
    return uniform(2) ? u"\r" : u"\r\n";
  if (kind < 9)
    return u"龍\n隆";
  if (kind < 10)
    return std::u16string(1, static_cast<char16_t>(u'a' + uniform(26)));
  if (kind < 15)
    return at(2);
  if (kind < 20)
    return common;
  for (;;) { // an ideograph
    const std::u16string c = at(1);
    if (!c.empty() && c[0] >= 0x4E00 && c[0] <= 0x9FFF)
      return c;
  }
}

} // namespace testsupport
