// The one place the window layer includes the Windows headers, with what they must not define:
// the min/max macros, and the macros whose names the framework uses for its own constants (the
// font character sets; the values are the same). Nothing
// of the layer's own is declared here: its helpers over the system are in system_text.h.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <windowsx.h>

#include <commctrl.h>
#include <imm.h>
#include <richedit.h>

#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
#undef CHINESEBIG5_CHARSET
