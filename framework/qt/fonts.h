// The design's fonts on this system: installed free fonts in place of the named ones, with a
// Traditional Chinese font for the Big5 text every control may show.
#pragma once

#include "framework/form_description.h"

#include <QFont>

namespace framework::qt {

// The installed family that stands in for a design font's name (the name itself if none).
QString FontFamilyFor(const std::string& designName);
// The Traditional Chinese font that shows what the design font lacks.
QString ChineseFontFamily();

// The font for `font` on a screen of `pixelsPerInch`, scaled from the design's 96.
QFont DesignFont(const FontDescription& font, double pixelsPerInch);

// Registers the stand-ins with Qt, so that a font asked for by its design name finds them.
void InstallFontSubstitutes();

} // namespace framework::qt
