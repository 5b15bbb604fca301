// A window whose button throws what it is told to, beside a field: for the error box of a
// handler, in the tests' own process and in a program of its own (throwing_program.cpp).
#pragma once

#include "framework/controls.h"
#include "framework/forms.h"

#include <functional>

namespace win32test {

class ThrowingForm : public framework::TForm {
public:
  ThrowingForm() { ReadDescription(Description()); }
  framework::TButton* Button = nullptr;
  framework::TEdit* Edit = nullptr;
  std::function<void()> thrower;
  int clicks = 0;

private:
  void ButtonClick(framework::TObject*) {
    ++clicks;
    thrower();
  }
  static const framework::FormDescription& Description() {
    using namespace framework;
    static const FormDescription d =
        FormDescription("ThrowingForm")
            .Bounds(40, 40, 240, 120)
            .Caption(u"Thrower")
            .Add(Describe(&ThrowingForm::Button, "Button")
                     .Bounds(8, 8, 80, 25)
                     .TabOrder(0)
                     .Caption(u"Throw")
                     .OnClick(Handler(&ThrowingForm::ButtonClick)))
            .Add(Describe(&ThrowingForm::Edit, "Edit").Bounds(8, 40, 120, 21).TabOrder(1));
    return d;
  }
};

} // namespace win32test
