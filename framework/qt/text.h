// Text between the framework's UTF-16 (std::u16string) and Qt's.
#pragma once

#include <QString>

#include <string_view>

namespace framework::qt {

// The text as it is. QString::fromStdU16String takes a leading U+FEFF for a byte order mark and
// drops it, and a leading U+FFFE for a swapped one, swapping every unit: a control's text would
// then differ from what was put into it.
inline QString AsQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace framework::qt
