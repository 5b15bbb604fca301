// The design's fonts on this system: the named face when it shows every glyph of the texts it
// is for, else an installed face that does (checked by glyph indices, not by eye).
#pragma once

#include "framework/form_description.h"
#include "framework/win32/handles.h"

#include <string>
#include <string_view>

namespace framework::win32 {

// What every control may show besides its caption: the Zhuyin symbols and tone marks, the
// words and punctuation of the result lines, digits. The program's texts are Big5 whatever a
// font asks for, as on a system whose code page is 950.
extern const std::u16string_view kBig5Sample;

// The font for `font` on a screen of `screenPpi` pixels per inch, the design made at
// `designPpi`: its height scaled by their ratio; its face the design's when that face exists
// and has a glyph for every character of `texts`, else the first installed face that has.
Font CreateDesignFont(const FontDescription& font, int screenPpi, int designPpi,
                      std::u16string_view texts);

// The measured text height (tmHeight) of the design's font itself on a screen of `screenPpi`,
// as the system resolves its face, whatever font stands in for it to show the texts: the
// layout's scale follows the system's font size and the screen, not the stand-in's metrics.
int DesignTextHeight(const FontDescription& font, int screenPpi, int designPpi);

// The face a font resolves to on the screen.
std::wstring FontFace(HFONT font);
// The characters of `text` for which `font` has no glyph, each once (a character beyond the
// basic plane counts as its two halves).
std::u16string MissingGlyphs(HFONT font, std::u16string_view text);
// The font's measured text height (tmHeight) on the screen.
int TextHeight(HFONT font);

} // namespace framework::win32
