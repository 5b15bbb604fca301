// What every window layer shares: the creation guard, the error display's rules, the layout's
// scaling and the main window's bookkeeping.
#include "framework/application.h"
#include "framework/forms.h"
#include "framework/rich_edit.h"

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

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

std::u16string ErrorBoxText(std::u16string_view message) {
  std::u16string text(message);
  if (!text.empty() && text.back() > u'.')
    text += u'.';
  return text;
}

// --- TForm ---

TForm::~TForm() {
  if (Application)
    Application->FormDestroyed(this);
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

double LayoutScale(int measuredTextHeight, int designedTextHeight) {
  if (measuredTextHeight == designedTextHeight || designedTextHeight <= 0)
    return 1.0;
  return static_cast<double>(measuredTextHeight) / designedTextHeight;
}

int Scaled(int v, double scale) { return static_cast<int>(std::lround(v * scale)); }

ControlDescription ScaledControl(ControlDescription c, double scale) {
  c.left = Scaled(c.left, scale), c.top = Scaled(c.top, scale);
  c.width = Scaled(c.width, scale), c.height = Scaled(c.height, scale);
  c.itemHeight = Scaled(c.itemHeight, scale);
  return c;
}

// --- TRichEditLines ---

void TRichEditLines::LoadFromFile(const std::string& path) { edit_.LoadFromFile(path); }

std::string TRichEditLines::Names(lookup::Position viewLine) { return edit_.LineName(viewLine); }

} // namespace framework
