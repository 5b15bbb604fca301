// A form's window over a QWidget, built from the form's description.
#include "framework/qt/forms.h"

#include "framework/application.h"
#include "framework/qt/controls.h"
#include "framework/qt/fonts.h"
#include "framework/qt/rich_edit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace framework {
namespace {

template <class Control>
Control* Make(QWidget* parent, const ControlDescription& d, double pixelsPerInch) {
  auto* control = new Control(parent);
  qt::ApplyCommon(*control, d, pixelsPerInch);
  control->Apply(d);
  return control;
}

// The program's control behind one of the toolkit's.
framework::TControl* ControlOf(QWidget* widget) {
  return dynamic_cast<framework::TControl*>(widget);
}

} // namespace

TForm::TForm() : window_(new FormWindow(*this)) {}

void FormWindowDeleter::operator()(FormWindow* window) const { delete window; }

std::vector<TControl*> BuildWindow(FormWindow& window, const FormDescription& d) {
  return window.ReadDescription(d);
}

FormWindow::FormWindow(TForm& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      form_(form), scroller_(new QScrollArea(this)), client_(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroller_);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  // The client area fills the window and never shrinks below the controls' extent, so a
  // smaller window scrolls; the controls keep their place whatever the window's size.
  scroller_->setWidgetResizable(true);
  scroller_->setWidget(client_);
  client_->setAutoFillBackground(true);
  // Alt+F4 is the frame's key to close the window: a desktop's window manager takes it before
  // the window sees it; where none does (a bare X server, a compositor that binds no key), the
  // window closes itself on it.
  auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
  close->setContext(Qt::WindowShortcut);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

std::vector<TControl*> FormWindow::ReadDescription(const FormDescription& d) {
  setObjectName(QString::fromStdString(d.name));
  setWindowTitle(QString::fromStdU16String(d.caption));

  // The font at the screen's pixels per inch; when its measured text height differs from the
  // designed one, every size and every control's position follows it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double screenPpi = screen ? screen->logicalDotsPerInch() : d.pixelsPerInch;
  // DesignFont scales from 96; the layout was made at d.pixelsPerInch.
  const double ppi = screenPpi * 96.0 / d.pixelsPerInch;
  const QFont font = qt::DesignFont(d.font, ppi);
  setFont(font);
  scale_ = LayoutScale(QFontMetrics(font).height(), d.textHeight);
  outer_ = QSize(Scaled(d.width, scale_), Scaled(d.height, scale_));
  // The frame's corner, on the screen: moved just enough when the designed place would leave
  // part of the window off the screen's work area (a small screen, a large scale).
  const QScreen* at = QGuiApplication::screenAt(QPoint(d.left, d.top));
  if (!at)
    at = screen;
  const QRect work = at ? at->availableGeometry() : QRect();
  const ScreenRect placed = PlaceOnScreen({d.left, d.top, outer_.width(), outer_.height()},
                                          {work.x(), work.y(), work.width(), work.height()});
  move(placed.left, placed.top);
  resize(outer_); // until the window system reports the frame
  client_->setBackgroundRole(d.color == clBtnFace ? QPalette::Button : QPalette::Base);
  if (!d.autoScroll) {
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

  QSize extent(0, 0);
  std::vector<QWidget*> widgets;
  std::vector<TControl*> controls;
  for (const ControlDescription& described : d.controls) {
    const ControlDescription c = ScaledControl(described, scale_);
    QWidget* control = CreateControl(c, ppi);
    extent = extent.expandedTo(QSize(c.left + c.width, c.top + c.height));
    widgets.push_back(control);
    controls.push_back(ControlOf(control));
  }
  for (const ControlDescription& c : d.controls) {
    if (c.focusControl.empty())
      continue;
    auto* label = client_->findChild<qt::TLabel*>(QString::fromStdString(c.name));
    auto* buddy = client_->findChild<QWidget*>(QString::fromStdString(c.focusControl));
    if (label && buddy)
      label->setBuddy(buddy);
  }
  client_->setMinimumSize(extent);

  const std::vector<std::size_t> tabOrder = TabOrder(d);
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    QWidget::setTabOrder(widgets[tabOrder[i - 1]], widgets[tabOrder[i]]);
  for (const std::size_t index : tabOrder)
    if (widgets[index]->focusPolicy() & Qt::TabFocus) {
      firstInTabOrder_ = widgets[index];
      break;
    }
  return controls;
}

QWidget* FormWindow::CreateControl(const ControlDescription& d, double ppi) {
  switch (d.kind) {
  case ControlClass::Label:
    return Make<qt::TLabel>(client_, d, ppi);
  case ControlClass::Button:
    return Make<qt::TButton>(client_, d, ppi);
  case ControlClass::Edit:
    return Make<qt::TEdit>(client_, d, ppi);
  case ControlClass::RichEdit:
    return Make<qt::TRichEdit>(client_, d, ppi);
  case ControlClass::ListBox:
    return Make<qt::TListBox>(client_, d, ppi);
  case ControlClass::Panel:
    return Make<qt::TPanel>(client_, d, ppi);
  }
  return nullptr;
}

void FormWindow::FitFrame() {
  if (frameFitted_ || !isVisible() || !windowHandle())
    return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull())
    return; // no frame, or not reported yet
  frameFitted_ = true;
  resize(outer_.shrunkBy(frame));
}

bool FormWindow::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::Show:
    if (!shown_) {
      shown_ = true;
      // As first shown, the focus is on the first control in the tab order.
      if (!focusWidget() && firstInTabOrder_)
        firstInTabOrder_->setFocus(Qt::OtherFocusReason);
    }
    [[fallthrough]];
  case QEvent::Move:
  case QEvent::Resize:
    FitFrame();
    break;
  default:
    break;
  }
  return QWidget::event(event);
}

} // namespace framework
