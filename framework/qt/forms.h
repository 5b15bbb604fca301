// A window built from its description: bounds, caption, font, scaling, scrolling, controls
// and tab order, and its creation event.
#pragma once

#include "framework/qt/form_description.h"

#include <QSize>
#include <QWidget>

class QScrollArea;

namespace framework {

class TForm : public QWidget {
  Q_OBJECT

public:
  explicit TForm(QWidget* parent = nullptr);

  // Builds the window and its controls from `d`; the window class's constructor calls it once.
  void ReadDescription(const FormDescription& d);
  // The window and all its controls exist: runs OnCreate under the creation guard, which
  // shows an error leaving it and lets creation complete.
  void AfterConstruction();

  TNotifyEvent OnCreate;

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

  QScrollArea* scroller_;
  QWidget* client_;
  QWidget* firstInTabOrder_ = nullptr;
  QSize outer_;
  double scale_ = 1.0;
  bool oldCreateOrder_ = false;
  bool frameFitted_ = false;
  bool shown_ = false;
};

} // namespace framework
