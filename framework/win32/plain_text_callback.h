// The table view's answers to the rich edit control's questions about data coming in by a drop
// (and, on systems whose control asks, by a paste): only Unicode text is taken, never an object
// or rich text. One object for the process.
#pragma once

#include "framework/win32/win32.h"

#include <richole.h>

namespace framework::win32 {

IRichEditOleCallback& PlainTextOnly();

} // namespace framework::win32
