// The look-alikes: one table, sorted by the typed character.
#include "checker/lookalikes.h"

#include <algorithm>
#include <iterator>

namespace checker {
namespace {

// Ideographs first drawn as the symbols (and those of the same shape: 丨 and 〡 for the ㄧ
// written upright), their Kangxi radicals and radical forms, which compatibility decomposition
// maps to the ideograph; vertical lines for ㄧ; acute, grave, caron and dot forms, spacing and
// combining, half- and full-width, for the tone marks; and the full-width and small "=".
constexpr Lookalike kTable[] = {
    {U'\u0027', U'\u02CA'},     // ' apostrophe for ˊ
    {U'\u0060', U'\u02CB'},     // ` grave for ˋ
    {U'\u007C', U'\u3127'},     // | vertical line for ㄧ
    {U'\u00AF', U'\u02C9'},     // ¯ macron for ˉ
    {U'\u00B4', U'\u02CA'},     // ´ acute for ˊ
    {U'\u00B7', U'\u02D9'},     // · middle dot for ˙
    {U'\u02B9', U'\u02CA'},     // ʹ modifier prime for ˊ
    {U'\u02C5', U'\u02C7'},     // ˅ down arrowhead for ˇ
    {U'\u02D8', U'\u02C7'},     // ˘ breve for ˇ
    {U'\u02EC', U'\u02C7'},     // ˬ voicing for ˇ
    {U'\u0300', U'\u02CB'},     // combining grave for ˋ
    {U'\u0301', U'\u02CA'},     // combining acute for ˊ
    {U'\u0304', U'\u02C9'},     // combining macron for ˉ
    {U'\u0306', U'\u02C7'},     // combining breve for ˇ
    {U'\u0307', U'\u02D9'},     // combining dot above for ˙
    {U'\u030C', U'\u02C7'},     // combining caron for ˇ
    {U'\u0340', U'\u02CB'},     // combining grave tone for ˋ
    {U'\u0341', U'\u02CA'},     // combining acute tone for ˊ
    {U'\u0384', U'\u02CA'},     // ΄ tonos for ˊ
    {U'\u0387', U'\u02D9'},     // · ano teleia for ˙
    {U'\u1FEF', U'\u02CB'},     // ` varia for ˋ
    {U'\u1FFD', U'\u02CA'},     // ´ oxia for ˊ
    {U'\u2018', U'\u02CB'},     // ‘ left quote for ˋ
    {U'\u2019', U'\u02CA'},     // ’ right quote for ˊ
    {U'\u2022', U'\u02D9'},     // • bullet for ˙
    {U'\u2027', U'\u02D9'},     // ‧ hyphenation point for ˙
    {U'\u2032', U'\u02CA'},     // ′ prime for ˊ
    {U'\u2035', U'\u02CB'},     // ‵ reversed prime for ˋ
    {U'\u203E', U'\u02C9'},     // ‾ overline for ˉ
    {U'\u2219', U'\u02D9'},     // ∙ bullet operator for ˙
    {U'\u2223', U'\u3127'},     // ∣ divides for ㄧ
    {U'\u2228', U'\u02C7'},     // ∨ or for ˇ
    {U'\u22C1', U'\u02C7'},     // ⋁ n-ary or for ˇ
    {U'\u22C5', U'\u02D9'},     // ⋅ dot operator for ˙
    {U'\u2E31', U'\u02D9'},     // ⸱ word separator for ˙
    {U'\u2E8E', U'\u3124'},     // ⺎ 兀 for ㄤ
    {U'\u2E90', U'\u3124'},     // ⺐ 尢 for ㄤ
    {U'\u2E93', U'\u3120'},     // ⺓ 幺 for ㄠ
    {U'\u2E99', U'\u3106'},     // ⺙ 攵 for ㄆ
    {U'\u2F00', U'\u3127'},     // ⼀ 一 for ㄧ
    {U'\u2F01', U'\u3127'},     // ⼁ 丨 for ㄧ
    {U'\u2F09', U'\u3126'},     // ⼉ 儿 for ㄦ
    {U'\u2F0C', U'\u3107'},     // ⼌ 冂 for ㄇ
    {U'\u2F10', U'\u3129'},     // ⼐ 凵 for ㄩ
    {U'\u2F11', U'\u3109'},     // ⼑ 刀 for ㄉ
    {U'\u2F12', U'\u310C'},     // ⼒ 力 for ㄌ
    {U'\u2F13', U'\u3105'},     // ⼓ 勹 for ㄅ
    {U'\u2F15', U'\u3108'},     // ⼕ 匚 for ㄈ
    {U'\u2F19', U'\u3117'},     // ⼙ 卩 for ㄗ
    {U'\u2F1A', U'\u310F'},     // ⼚ 厂 for ㄏ
    {U'\u2F1B', U'\u3119'},     // ⼛ 厶 for ㄙ
    {U'\u2F1C', U'\u3121'},     // ⼜ 又 for ㄡ
    {U'\u2F2A', U'\u3124'},     // ⼪ 尢 for ㄤ
    {U'\u2F2B', U'\u3115'},     // ⼫ 尸 for ㄕ
    {U'\u2F33', U'\u3120'},     // ⼳ 幺 for ㄠ
    {U'\u2F3B', U'\u3114'},     // ⼻ 彳 for ㄔ
    {U'\u3021', U'\u3127'},     // 〡 Hangzhou one for ㄧ
    {U'\u30FB', U'\u02D9'},     // ・ katakana middle dot for ˙
    {U'\u3192', U'\u3127'},     // ㆒ annotation one for ㄧ
    {U'\u31D0', U'\u3127'},     // ㇐ stroke for ㄧ
    {U'\u31D1', U'\u3127'},     // ㇑ stroke for ㄧ
    {U'\u3280', U'\u3127'},     // ㊀ circled one for ㄧ
    {U'\u37A2', U'\u3113'},     // 㞢 for ㄓ for ㄓ
    {U'\u4E00', U'\u3127'},     // 一 for ㄧ for ㄧ
    {U'\u4E02', U'\u310E'},     // 丂 for ㄎ for ㄎ
    {U'\u4E05', U'\u3112'},     // 丅 for ㄒ for ㄒ
    {U'\u4E28', U'\u3127'},     // 丨 for ㄧ for ㄧ
    {U'\u4E29', U'\u3110'},     // 丩 for ㄐ for ㄐ
    {U'\u4E2B', U'\u311A'},     // 丫 for ㄚ for ㄚ
    {U'\u4E41', U'\u311F'},     // 乁 for ㄟ for ㄟ
    {U'\u4E42', U'\u3128'},     // 乂 for ㄨ for ㄨ
    {U'\u4E43', U'\u310B'},     // 乃 for ㄋ for ㄋ
    {U'\u513F', U'\u3126'},     // 儿 for ㄦ for ㄦ
    {U'\u5182', U'\u3107'},     // 冂 for ㄇ for ㄇ
    {U'\u51F5', U'\u3129'},     // 凵 for ㄩ for ㄩ
    {U'\u5200', U'\u3109'},     // 刀 for ㄉ for ㄉ
    {U'\u529B', U'\u310C'},     // 力 for ㄌ for ㄌ
    {U'\u52F9', U'\u3105'},     // 勹 for ㄅ for ㄅ
    {U'\u531A', U'\u3108'},     // 匚 for ㄈ for ㄈ
    {U'\u5369', U'\u3117'},     // 卩 for ㄗ for ㄗ
    {U'\u5382', U'\u310F'},     // 厂 for ㄏ for ㄏ
    {U'\u53B6', U'\u3119'},     // 厶 for ㄙ for ㄙ
    {U'\u53C8', U'\u3121'},     // 又 for ㄡ for ㄡ
    {U'\u5C22', U'\u3124'},     // 尢 for ㄤ for ㄤ
    {U'\u5C38', U'\u3115'},     // 尸 for ㄕ for ㄕ
    {U'\u5DDC', U'\u310D'},     // 巜 for ㄍ for ㄍ
    {U'\u5E7A', U'\u3120'},     // 幺 for ㄠ for ㄠ
    {U'\u5F73', U'\u3114'},     // 彳 for ㄔ for ㄔ
    {U'\u6535', U'\u3106'},     // 攵 for ㄆ for ㄆ
    {U'\uA78F', U'\u02D9'},     // ꞏ sinological dot for ˙
    {U'\uF98A', U'\u310C'},     // 力 compatibility 力 for ㄌ
    {U'\uFE66', U'\u003D'},     // ﹦ small equals for =
    {U'\uFF07', U'\u02CA'},     // ＇ full-width apostrophe for ˊ
    {U'\uFF1D', U'\u003D'},     // ＝ full-width equals for =
    {U'\uFF40', U'\u02CB'},     // ｀ full-width grave for ˋ
    {U'\uFF5C', U'\u3127'},     // ｜ full-width for ㄧ
    {U'\uFF65', U'\u02D9'},     // ･ half-width middle dot for ˙
    {U'\uFFE3', U'\u02C9'},     // ￣ full-width macron for ˉ
    {U'\uFFE8', U'\u3127'},     // ￨ half-width for ㄧ
    {U'\U0001F229', U'\u3127'}, // 🈩 squared one for ㄧ
    {U'\U00020001', U'\u3118'}, // 𠀁 for ㄘ for ㄘ
    {U'\U000200CB', U'\u3125'}, // 𠃋 for ㄥ for ㄥ
    {U'\U000200D1', U'\u3123'}, // 𠃑 for ㄣ for ㄣ
    {U'\U00020AD3', U'\u310A'}, // 𠫓 for ㄊ for ㄊ
    {U'\U00020B9B', U'\u311B'}, // 𠮛 for ㄛ for ㄛ
    {U'\U00021FE8', U'\u3111'}, // 𡿨 for ㄑ for ㄑ
    {U'\U00022398', U'\u3122'}, // 𢎘 for ㄢ for ㄢ
    {U'\U0002F802', U'\u311F'}, // 乁 compatibility 乁 for ㄟ
    {U'\U0002F81D', U'\u3129'}, // 凵 compatibility 凵 for ㄩ
    {U'\U0002F875', U'\u3124'}, // 尢 compatibility 尢 for ㄤ
};

} // namespace

char32_t MeantBy(char32_t typed) noexcept {
  const auto at = std::lower_bound(std::begin(kTable), std::end(kTable), typed,
                                   [](const Lookalike& l, char32_t c) { return l.typed < c; });
  return at != std::end(kTable) && at->typed == typed ? at->meant : 0;
}

LookalikeTable Lookalikes() noexcept { return {std::begin(kTable), std::end(kTable)}; }

} // namespace checker
