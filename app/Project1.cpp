// The program entry: the application object, the main window, the message loop.
#include "app/Unit1.h"
#include "framework/application.h"

int main(int argc, char* argv[]) {
  framework::TApplication application(argc, argv);
  framework::Application->Initialize();
  framework::Application->CreateForm(Form1);
  return framework::Application->Run();
}
