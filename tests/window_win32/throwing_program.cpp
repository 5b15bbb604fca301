// A program whose button throws: the error box of a handler, for the tests that drive a program
// from outside it.
#include "throwing_form.h"

#include "framework/application.h"

#include <stdexcept>

win32test::ThrowingForm* Form = nullptr;

int main(int argc, char* argv[]) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  framework::Application->CreateForm(Form);
  Form->thrower = [] { throw std::runtime_error("Boom"); };
  return framework::Application->Run();
}
