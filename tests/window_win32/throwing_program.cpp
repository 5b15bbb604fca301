// A program whose button throws: the error box of a handler, for the tests that drive a program
// from outside it. Its window: the button (tab order 0) and a field (1).
#include "framework/application.h"
#include "framework/controls.h"
#include "framework/forms.h"

#include <stdexcept>

class TThrower : public framework::TForm {
public:
  TThrower() {
    using namespace framework;
    static const FormDescription d =
        FormDescription("Thrower")
            .Bounds(60, 60, 260, 120)
            .Caption(u"Thrower")
            .Add(Describe(&TThrower::Button1, "Button1")
                     .Bounds(8, 8, 80, 25)
                     .TabOrder(0)
                     .Caption(u"Throw")
                     .OnClick(Handler(&TThrower::Button1Click)))
            .Add(Describe(&TThrower::Edit1, "Edit1").Bounds(8, 40, 120, 21).TabOrder(1));
    ReadDescription(d);
  }
  framework::TButton* Button1 = nullptr;
  framework::TEdit* Edit1 = nullptr;
  void Button1Click(framework::TObject*) { throw std::runtime_error("Boom"); }
};

TThrower* Thrower = nullptr;

int main(int argc, char* argv[]) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  framework::Application->CreateForm(Thrower);
  return framework::Application->Run();
}
