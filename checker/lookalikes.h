// Characters typed in a reading for a Zhuyin symbol, a tone mark or the "=" they look like: the
// ideographs the symbols were drawn from, their Kangxi radical and compatibility forms, signs of
// the same shape, and the accents and dots typed for tone marks, each with what it stands for.
#pragma once

namespace checker {

// The symbol, tone mark or "=" that `typed` stands for, or 0 when it looks like none.
char32_t MeantBy(char32_t typed) noexcept;

// The whole table, in code point order of the typed character, for the tests.
struct Lookalike {
  char32_t typed;
  char32_t meant;
};
struct LookalikeTable {
  const Lookalike* begin;
  const Lookalike* end;
};
LookalikeTable Lookalikes() noexcept;

} // namespace checker
