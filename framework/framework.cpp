// What every window layer shares: the form-building rules (fields, handlers, tab order), the
// creation guard, the error display's rules and the title's, the layout's scaling and the main
// window's bookkeeping.
#include "framework/application.h"
#include "framework/controls.h"
#include "framework/forms.h"
#include "framework/platform.h"
#include "framework/rich_edit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace framework {

TApplication* Application = nullptr;

// --- TApplication ---

void TApplication::AddForm(TForm* form) {
  if (!mainForm_)
    mainForm_ = form;
}

void TApplication::FormDestroyed(TForm* form) noexcept {
  if (mainForm_ == form)
    mainForm_ = nullptr;
}

void TApplication::HandleException() noexcept {
  const std::exception_ptr error = std::current_exception();
  if (!error)
    return;
  try {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      ShowException(e);
    } catch (...) {
      ShowException(std::runtime_error("Unknown error"));
    }
  } catch (...) {
    // The error box itself failed (no memory left for its text): nothing more can be shown.
  }
}

std::u16string ErrorBoxText(std::u16string_view message) {
  std::u16string text(message);
  if (!text.empty() && text.back() > u'.')
    text += u'.';
  return text;
}

std::u16string TitleFromFileName(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find(u'.'));
  if (name.size() <= 1)
    return std::u16string(name);
  return std::u16string(name.substr(0, 1)) + LowerCase(name.substr(1));
}

// --- TForm ---

TForm::~TForm() {
  if (Application)
    Application->FormDestroyed(this);
}

void TForm::ReadDescription(const FormDescription& d) {
  const std::vector<TControl*> controls = BuildWindow(Window(), d);
  for (std::size_t i = 0; i < d.controls.size() && i < controls.size(); ++i) {
    const ControlDescription& c = d.controls[i];
    if (c.bind)
      c.bind(*this, controls[i]);
    if (auto* button = dynamic_cast<TButton*>(controls[i]); button && c.onClick)
      button->OnClick = [this, handler = c.onClick](TObject* sender) { handler(*this, sender); };
  }
  if (!d.onCreate)
    return;
  TNotifyEvent onCreate = [this, handler = d.onCreate](TObject* sender) { handler(*this, sender); };
  if (d.oldCreateOrder)
    RunOnCreate(onCreate); // before the window class's constructor ends
  else
    OnCreate = std::move(onCreate);
}

void TForm::AfterConstruction() { RunOnCreate(OnCreate); }

void TForm::RunOnCreate(const TNotifyEvent& handler) {
  if (!handler)
    return;
  try {
    handler(this);
  } catch (...) {
    Application->HandleException();
  }
}

std::vector<std::size_t> TabOrder(const FormDescription& d) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < d.controls.size(); ++i)
    if (d.controls[i].tabOrder >= 0)
      order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&d](std::size_t a, std::size_t b) {
    return d.controls[a].tabOrder < d.controls[b].tabOrder;
  });
  return order;
}

double LayoutScale(int measuredTextHeight, int designedTextHeight) {
  if (measuredTextHeight == designedTextHeight || designedTextHeight <= 0)
    return 1.0;
  return static_cast<double>(measuredTextHeight) / designedTextHeight;
}

int Scaled(int v, double scale) { return static_cast<int>(std::lround(v * scale)); }

ScreenRect PlaceOnScreen(const ScreenRect& designed, const ScreenRect& workArea) {
  // Along one axis: moved back by what reaches past the far edge, then forward to the near
  // edge, which wins when the window is the larger.
  const auto fit = [](int at, int size, int areaStart, int areaSize) {
    at = std::min(at, areaStart + areaSize - size);
    return std::max(at, areaStart);
  };
  ScreenRect placed = designed;
  if (workArea.width > 0 && workArea.height > 0) {
    placed.left = fit(designed.left, designed.width, workArea.left, workArea.width);
    placed.top = fit(designed.top, designed.height, workArea.top, workArea.height);
  }
  return placed;
}

ControlDescription ScaledControl(ControlDescription c, double scale) {
  c.left = Scaled(c.left, scale), c.top = Scaled(c.top, scale);
  c.width = Scaled(c.width, scale), c.height = Scaled(c.height, scale);
  c.itemHeight = Scaled(c.itemHeight, scale);
  return c;
}

// --- TRichEditLines ---

void TRichEditLines::LoadFromFile(const std::string& path) { edit_.LoadFromFile(path); }

} // namespace framework
