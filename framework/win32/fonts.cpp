// Choosing installed faces for the design's fonts.
#include "framework/win32/fonts.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

namespace framework::win32 {

const std::u16string_view kBig5Sample =
    u"ㄅㄆㄇㄈㄉㄊㄋㄌㄍㄎㄏㄐㄑㄒㄓㄔㄕㄖㄗㄘㄙㄚㄛㄜㄝㄞㄟㄠㄡㄢㄣㄤㄥㄦㄧㄨㄩˊˇˋ˙"
    u"第列行，注音為：0123456789 =?";

namespace {

bool SameFace(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// Faces that show Traditional Chinese: Windows' own, then free ones a system may have.
constexpr const wchar_t* kChineseFaces[] = {
    L"PMingLiU",       L"MingLiU",          L"Microsoft JhengHei UI", L"Microsoft JhengHei",
    L"AR PL UMing TW", L"Noto Sans CJK TC", L"Noto Serif CJK TC",
};

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* faces = reinterpret_cast<std::vector<std::wstring>*>(param);
  // "@" faces are the vertical forms of a face.
  if (lf->lfFaceName[0] != L'@' &&
      std::find(faces->begin(), faces->end(), lf->lfFaceName) == faces->end())
    faces->push_back(lf->lfFaceName);
  return 1;
}

std::vector<std::wstring> InstalledFaces(BYTE charset) {
  std::vector<std::wstring> faces;
  LOGFONTW lf{};
  lf.lfCharSet = charset;
  WindowDC dc;
  EnumFontFamiliesExW(dc, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

Font Create(int height, BYTE charset, const std::wstring& face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return Font(CreateFontIndirectW(&lf));
}

// The font when it is `face` itself (not a face the system put in its place) and shows every
// character of `texts`; else nothing.
Font CreateIfComplete(int height, BYTE charset, const std::wstring& face,
                      std::u16string_view texts) {
  Font font = Create(height, charset, face);
  if (font && SameFace(FontFace(font.get()), face) && MissingGlyphs(font.get(), texts).empty())
    return font;
  return nullptr;
}

} // namespace

std::wstring FontFace(HFONT font) {
  WindowDC dc;
  Selected selected(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  return face;
}

int TextHeight(HFONT font) {
  WindowDC dc;
  Selected selected(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  return tm.tmHeight;
}

std::u16string MissingGlyphs(HFONT font, std::u16string_view text) {
  WindowDC dc;
  Selected selected(dc, font);
  std::u16string missing;
  for (const char16_t c : text) {
    if (c < 0x20 || c == 0x7F)
      continue; // control characters have a glyph nowhere
    WORD glyph = 0;
    const bool found = GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(&c), 1, &glyph,
                                        GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                       glyph != 0xFFFF;
    if (!found && missing.find(c) == std::u16string::npos)
      missing += c;
  }
  return missing;
}

namespace {
int ScreenHeight(const FontDescription& font, int screenPpi, int designPpi) {
  return -std::max(
      1, static_cast<int>(std::lround(std::abs(font.height) * static_cast<double>(screenPpi) /
                                      (designPpi > 0 ? designPpi : 96))));
}
} // namespace

int DesignTextHeight(const FontDescription& font, int screenPpi, int designPpi) {
  const Font f = Create(ScreenHeight(font, screenPpi, designPpi), static_cast<BYTE>(font.charset),
                        std::wstring(font.name.begin(), font.name.end()));
  return TextHeight(f.get());
}

Font CreateDesignFont(const FontDescription& font, int screenPpi, int designPpi,
                      std::u16string_view texts) {
  const int height = ScreenHeight(font, screenPpi, designPpi);
  const std::wstring design(font.name.begin(), font.name.end()); // the names are ASCII
  const auto charset = static_cast<BYTE>(font.charset);
  // The face and character set found for the same font and texts before, in this process.
  struct Choice {
    std::wstring face;
    BYTE charset;
  };
  static std::map<std::tuple<std::wstring, int, BYTE, std::u16string>, Choice> chosen;
  const auto key = std::make_tuple(design, height, charset, std::u16string(texts));
  if (const auto it = chosen.find(key); it != chosen.end())
    return Create(height, it->second.charset, it->second.face);
  const auto choose = [&](const std::wstring& face, BYTE set) -> Font {
    Font f = CreateIfComplete(height, set, face, texts);
    if (f)
      chosen[key] = {face, set};
    return f;
  };
  if (Font f = choose(design, charset))
    return f;
  // A stand-in: a Traditional Chinese face, then any installed face (asked for only then: the
  // system lists its fonts slowly), in the Big5 character set where the face has it.
  std::vector<std::wstring> tried;
  const auto tryFace = [&](const std::wstring& face) -> Font {
    if (std::find(tried.begin(), tried.end(), face) != tried.end())
      return nullptr;
    tried.push_back(face);
    for (BYTE set : {static_cast<BYTE>(CHINESEBIG5_CHARSET), charset})
      if (Font f = choose(face, set))
        return f;
    return nullptr;
  };
  for (const wchar_t* face : kChineseFaces)
    if (Font f = tryFace(face))
      return f;
  for (BYTE set : {static_cast<BYTE>(CHINESEBIG5_CHARSET), static_cast<BYTE>(DEFAULT_CHARSET)})
    for (const std::wstring& face : InstalledFaces(set))
      if (Font f = tryFace(face))
        return f;
  // No face shows everything: the one the system gives for the design.
  return Create(height, charset, design);
}

} // namespace framework::win32
