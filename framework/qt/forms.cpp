// Building a window from its description.
#include "framework/qt/forms.h"

#include "framework/qt/application.h"
#include "framework/qt/controls.h"
#include "framework/qt/fonts.h"
#include "framework/qt/rich_edit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace framework {
namespace {

template <class Control>
Control* Make(QWidget* parent, const ControlDescription& d, double pixelsPerInch) {
  auto* control = new Control(parent);
  ApplyCommon(*control, d, pixelsPerInch);
  control->Apply(d);
  return control;
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      scroller_(new QScrollArea(this)), client_(new QWidget) {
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
}

void TForm::ReadDescription(const FormDescription& d) {
  setObjectName(QString::fromStdString(d.name));
  setWindowTitle(QString::fromStdU16String(d.caption));
  oldCreateOrder_ = d.oldCreateOrder;

  // The font at the screen's pixels per inch; when its measured text height differs from the
  // designed one, every size and every control's position follows it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double screenPpi = screen ? screen->logicalDotsPerInch() : d.pixelsPerInch;
  // DesignFont scales from 96; the layout was made at d.pixelsPerInch.
  const double ppi = screenPpi * 96.0 / d.pixelsPerInch;
  const QFont font = DesignFont(d.font, ppi);
  setFont(font);
  const int measured = QFontMetrics(font).height();
  scale_ = measured == d.textHeight ? 1.0 : static_cast<double>(measured) / d.textHeight;
  const auto scaled = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };

  outer_ = QSize(scaled(d.width), scaled(d.height));
  move(d.left, d.top); // the frame's corner
  resize(outer_);      // until the window system reports the frame
  client_->setBackgroundRole(d.color == clBtnFace ? QPalette::Button : QPalette::Base);
  if (!d.autoScroll) {
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

  QSize extent(0, 0);
  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlDescription& described : d.controls) {
    ControlDescription c = described;
    c.left = scaled(c.left), c.top = scaled(c.top);
    c.width = scaled(c.width), c.height = scaled(c.height);
    c.itemHeight = scaled(c.itemHeight);
    QWidget* control = CreateControl(c, ppi);
    extent = extent.expandedTo(QSize(c.left + c.width, c.top + c.height));
    if (c.tabOrder >= 0)
      tabOrder.emplace_back(c.tabOrder, control);
    if (c.bind)
      c.bind(*this, control);
  }
  for (const ControlDescription& c : d.controls) {
    if (c.focusControl.empty())
      continue;
    auto* label = client_->findChild<TLabel*>(QString::fromStdString(c.name));
    auto* buddy = client_->findChild<QWidget*>(QString::fromStdString(c.focusControl));
    if (label && buddy)
      label->setBuddy(buddy);
  }
  client_->setMinimumSize(extent);

  std::stable_sort(tabOrder.begin(), tabOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  for (const auto& [order, control] : tabOrder)
    if (control->focusPolicy() & Qt::TabFocus) {
      firstInTabOrder_ = control;
      break;
    }

  if (d.onCreate) {
    FormHandler handler = d.onCreate;
    OnCreate = [this, handler](TObject* sender) { handler(*this, sender); };
  }
  if (oldCreateOrder_)
    AfterConstruction();
}

QWidget* TForm::CreateControl(const ControlDescription& d, double ppi) {
  switch (d.kind) {
  case ControlClass::Label:
    return Make<TLabel>(client_, d, ppi);
  case ControlClass::Button: {
    auto* button = Make<TButton>(client_, d, ppi);
    if (d.onClick) {
      FormHandler handler = d.onClick;
      button->OnClick = [this, handler](TObject* sender) { handler(*this, sender); };
    }
    return button;
  }
  case ControlClass::Edit:
    return Make<TEdit>(client_, d, ppi);
  case ControlClass::RichEdit:
    return Make<TRichEdit>(client_, d, ppi);
  case ControlClass::ListBox:
    return Make<TListBox>(client_, d, ppi);
  case ControlClass::Panel:
    return Make<TPanel>(client_, d, ppi);
  }
  return nullptr;
}

void TForm::AfterConstruction() {
  if (!OnCreate)
    return;
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TForm::FitFrame() {
  if (frameFitted_ || !isVisible() || !windowHandle())
    return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull())
    return; // no frame, or not reported yet
  frameFitted_ = true;
  resize(outer_.shrunkBy(frame));
}

bool TForm::event(QEvent* event) {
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
