// A window as the program sees it: built from its description, then its creation event. The
// same on every platform; the window itself (FormWindow) belongs to the window layer.
#pragma once

#include "framework/form_description.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace framework {

// The platform's window of a form, with the controls in it; defined by the window layer.
class FormWindow;
struct FormWindowDeleter {
  void operator()(FormWindow* window) const; // defined by the window layer
};

class TForm : public TObject {
public:
  // Creates the (hidden, empty) window; defined by the window layer.
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete; // the window and its controls belong to this form
  TForm& operator=(const TForm&) = delete;

  // Builds the window and its controls from `d`; the window class's constructor calls it once.
  // The window layer makes them (BuildWindow); then each control is stored into its field and
  // each button's OnClick and the window's OnCreate are bound to this window. With
  // OldCreateOrder, OnCreate runs here, under the creation guard, and AfterConstruction has
  // nothing left to run.
  void ReadDescription(const FormDescription& d);
  // The window and all its controls exist: runs OnCreate under the creation guard, which
  // shows an error leaving it and lets creation complete.
  void AfterConstruction();

  TNotifyEvent OnCreate;

  FormWindow& Window() const { return *window_; }

private:
  void RunOnCreate(const TNotifyEvent& handler);

  std::unique_ptr<FormWindow, FormWindowDeleter> window_;
};

// Makes `window` and the controls of `d` in it, scaled to the screen, in the tab order of
// TabOrder(d); gives the controls in the description's order. Defined by the window layer.
std::vector<TControl*> BuildWindow(FormWindow& window, const FormDescription& d);

// The controls of `d` that take part in the tab order (tabOrder 0 or more), in it: by their
// numbers, equal numbers in the description's order. Given as indices into d.controls; those
// without a tab stop among them are passed over by Tab.
std::vector<std::size_t> TabOrder(const FormDescription& d);

// The factor every position and size of a window's layout is multiplied by: the measured text
// height of its font over the designed one, or exactly 1 when they agree.
double LayoutScale(int measuredTextHeight, int designedTextHeight);
// `v` scaled by `scale`, rounded to the nearest pixel.
int Scaled(int v, double scale);
// `c` with its bounds and item height scaled.
ControlDescription ScaledControl(ControlDescription c, double scale);

// A window's outer bounds on the screen: left and top, width and height.
struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
};
// Where a window of `designed` bounds opens on a screen whose work area (the screen less the
// task bar and the panels) is `workArea`: where designed when it fits there, else moved just
// enough to fit, its size kept. Larger than the work area, it opens at the area's left or top.
ScreenRect PlaceOnScreen(const ScreenRect& designed, const ScreenRect& workArea);

} // namespace framework
