// A form's window over a QWidget: bounds, caption, font, scaling, scrolling, controls and tab
// order, built from the form's description.
#pragma once

#include "framework/forms.h"

#include <QSize>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace framework {

class FormWindow : public QWidget {
  Q_OBJECT

public:
  explicit FormWindow(TForm& form);

  // Builds the window and its controls from `d` (BuildWindow); gives the controls in the
  // description's order.
  std::vector<TControl*> ReadDescription(const FormDescription& d);

  TForm& Form() const { return form_; }
  // The area the controls stand in, scrolled when the window is smaller than their extent.
  QWidget* ClientArea() const { return client_; }
  QScrollArea* Scroller() const { return scroller_; }
  // Measured text height of the window's font over the designed one (1 when they agree).
  double Scale() const { return scale_; }
  // The outer size the window is given, its frame included once the window system reports it.
  QSize OuterSize() const { return outer_; }

protected:
  bool event(QEvent* event) override;

private:
  QWidget* CreateControl(const ControlDescription& d, double pixelsPerInch);
  void FitFrame();

  TForm& form_;
  QScrollArea* scroller_;
  QWidget* client_;
  QWidget* firstInTabOrder_ = nullptr;
  QSize outer_;
  double scale_ = 1.0;
  bool frameFitted_ = false;
  bool shown_ = false;
};

namespace qt {
// The window of `form`, for what only the toolkit can do with it.
inline FormWindow* Widget(TForm* form) { return &form->Window(); }
inline FormWindow& Widget(TForm& form) { return form.Window(); }
} // namespace qt

} // namespace framework
