// Owners of the system's objects the window layer makes: GDI objects (fonts, bitmaps), icons,
// menus, device contexts and COM objects, each freed the way the system wants it freed, once, also when an
// exception passes.
#pragma once

#include "framework/win32/win32.h"

#include <memory>
#include <type_traits>

namespace framework::win32 {

struct FreeGdiObject {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
struct FreeIcon {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct FreeMenu {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct FreeMemoryDC {
  void operator()(HDC dc) const { DeleteDC(dc); }
};

struct ReleaseCom {
  template <class T> void operator()(T* object) const { object->Release(); }
};

// A COM object's interface `T`, released with its owner.
template <class T> using Com = std::unique_ptr<T, ReleaseCom>;

// A handle `H` owned as a unique_ptr: get() gives the handle, nullptr stands for none.
template <class H, class Free> using Owned = std::unique_ptr<std::remove_pointer_t<H>, Free>;

using Font = Owned<HFONT, FreeGdiObject>;
using Bitmap = Owned<HBITMAP, FreeGdiObject>;
using Icon = Owned<HICON, FreeIcon>;
using Menu = Owned<HMENU, FreeMenu>;
using MemoryDC = Owned<HDC, FreeMemoryDC>;

// A window's device context (the screen's for nullptr), released with the owner.
class WindowDC {
public:
  explicit WindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() { ReleaseDC(window_, dc_); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  operator HDC() const { return dc_; }

private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context while it lives; the one it replaced comes back.
class Selected {
public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

private:
  HDC dc_;
  HGDIOBJ old_;
};

} // namespace framework::win32
