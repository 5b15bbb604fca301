// A form's window: a top-level window of class "T" + the form's name, owned by the application
// window, built from the form's description, scrolling its controls when it is smaller than
// they are, and giving the focus back to the control that had it whenever it is activated.
#pragma once

#include "framework/forms.h"
#include "framework/win32/handles.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace framework {

namespace win32 {
class ControlWindow;
} // namespace win32

class FormWindow {
public:
  explicit FormWindow(TForm& form) : form_(form) {}
  ~FormWindow();
  FormWindow(const FormWindow&) = delete; // owns its window and its controls
  FormWindow& operator=(const FormWindow&) = delete;

  // Creates the window and its controls (TForm::ReadDescription).
  void Create(const FormDescription& d);

  HWND Handle() const { return window_; }
  TForm& Form() const { return form_; }

  // The window's font, at the screen's pixels per inch, and the layout's scale that followed
  // from its measured text height.
  HFONT Font() const { return font_.get(); }
  int MeasuredTextHeight() const { return measuredTextHeight_; }
  double Scale() const { return scale_; }
  int ScreenPixelsPerInch() const { return screenPpi_; }
  // The outer size the window was given.
  SIZE OuterSize() const { return outer_; }
  // The right and bottom edges of the controls' bounds: the client area the window scrolls.
  SIZE Extent() const { return extent_; }
  POINT ScrollPosition() const { return scroll_; }

  // The controls in the description's order.
  const std::vector<TControl*>& Controls() const { return controls_; }
  win32::ControlWindow* FindControl(std::string_view name) const;
  // The windows that take the focus by Tab, in tab order.
  std::vector<HWND> TabOrder() const;

  // The identifier of the next control created: none has IDOK or IDCANCEL, which dialog
  // navigation sends for Enter and Escape.
  int NextControlId() { return nextId_++; }

  // Shows the window (ShowWindow's command); the first time, the focus goes to the first
  // control in the tab order.
  void Show(int command);

  // The layout again for a screen of `ppi` pixels per inch (WM_DPICHANGED): the fonts at that
  // resolution, every bound scaled by the rule, the window given the `suggested` bounds (else
  // its own size scaled, its place kept). Nothing moves when the resolution is the same.
  void ChangeResolution(int ppi, const RECT* suggested);

  // The window's messages (WindowProc<Created<FormWindow>>).
  LRESULT Message(UINT message, WPARAM w, LPARAM l);
  void Attach(HWND window) noexcept { window_ = window; }
  void Detach() noexcept { window_ = nullptr; }

private:
  static void RegisterClass(const std::wstring& name, TColor color);
  // The fonts and the layout's scale at `ppi` pixels per inch.
  void ApplyResolution(int ppi);
  TControl* CreateControl(const ControlDescription& d, HFONT font);
  // The client area the window scrolls reaches a control's (scaled) bounds.
  void Extend(const ControlDescription& scaled);
  // The font of the description's control `index`: its own, or the window's.
  HFONT ControlFont(std::size_t index) const;
  void RestoreFocus();
  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  void Scroll(int bar, WORD request);
  // The window's messages, one handler each.
  LRESULT OnCommand(WPARAM w, LPARAM l);
  LRESULT OnActivate(WPARAM w);
  LRESULT OnSetFocus();
  LRESULT OnNcCreate(WPARAM w, LPARAM l);
  LRESULT OnDpiChanged(WPARAM w, LPARAM l);
  LRESULT OnSize(WPARAM w, LPARAM l);
  LRESULT OnScroll(UINT message, WPARAM w, LPARAM l);
  LRESULT OnMouseWheel(WPARAM w, LPARAM l);
  LRESULT OnSysCommand(WPARAM w, LPARAM l);
  LRESULT OnClose();

  TForm& form_;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<TControl>> owned_;
  std::vector<TControl*> controls_;
  std::unordered_map<HWND, win32::ControlWindow*> byWindow_;
  FormDescription design_{""};
  win32::Font font_;
  std::vector<win32::Font> controlFonts_; // in the description's order; none: the window's
  int screenPpi_ = 96;
  int measuredTextHeight_ = 0;
  double scale_ = 1.0;
  SIZE outer_{};
  SIZE extent_{};
  bool autoScroll_ = true;
  POINT scroll_{};
  int wheelRest_ = 0; // of the wheel's delta, less than a notch
  bool updatingScrollBars_ = false;
  HWND lastFocus_ = nullptr; // the control that had the focus when the window was deactivated
  bool shown_ = false;
  int nextId_ = 100;
};

} // namespace framework
