// Mapping the design's fonts to installed ones.
#include "framework/qt/fonts.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace framework::qt {
namespace {

struct Substitute {
  const char* design;
  const char* installed;
};
// Metric stand-ins from Debian's fonts-dejavu-core and fonts-comic-neue.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "DejaVu Sans"},
    {"Comic Sans MS", "Comic Neue"},
};

} // namespace

QString FontFamilyFor(const std::string& designName) {
  for (const auto& s : kSubstitutes)
    if (designName == s.design)
      return QString::fromLatin1(s.installed);
  return QString::fromStdString(designName);
}

// From fonts-arphic-uming; its TW face follows the Taiwanese glyph standard that Big5 text
// is written for.
QString ChineseFontFamily() { return QStringLiteral("AR PL UMing TW"); }

QFont DesignFont(const FontDescription& font, double pixelsPerInch) {
  QFont f;
  // Every character set gets the Chinese font after the design one: the program's texts are
  // Big5 whatever the font asks for, as on a system whose code page is 950.
  f.setFamilies({FontFamilyFor(font.name), ChineseFontFamily()});
  f.setPixelSize(
      std::max(1, static_cast<int>(std::lround(std::abs(font.height) * pixelsPerInch / 96.0))));
  return f;
}

void InstallFontSubstitutes() {
  for (const auto& s : kSubstitutes)
    QFont::insertSubstitutions(QString::fromLatin1(s.design),
                               {QString::fromLatin1(s.installed), ChineseFontFamily()});
}

} // namespace framework::qt
