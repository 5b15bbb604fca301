// A window as the program sees it: built from its description, then its creation event. The
// same on every platform; the window itself (FormWindow) belongs to the window layer.
#pragma once

#include "framework/form_description.h"

#include <memory>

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

  // Builds the window and its controls from `d` (scaled to the screen, controls bound to their
  // fields, tab order set); the window class's constructor calls it once. Defined by the window
  // layer.
  void ReadDescription(const FormDescription& d);
  // The window and all its controls exist: runs OnCreate under the creation guard, which
  // shows an error leaving it and lets creation complete.
  void AfterConstruction();

  TNotifyEvent OnCreate;

  FormWindow& Window() const { return *window_; }

private:
  std::unique_ptr<FormWindow, FormWindowDeleter> window_;
};

// The factor every position and size of a window's layout is multiplied by: the measured text
// height of its font over the designed one, or exactly 1 when they agree.
double LayoutScale(int measuredTextHeight, int designedTextHeight);
// `v` scaled by `scale`, rounded to the nearest pixel.
int Scaled(int v, double scale);
// `c` with its bounds and item height scaled.
ControlDescription ScaledControl(ControlDescription c, double scale);

} // namespace framework
