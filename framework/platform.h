// What a platform layer (framework/qt/, framework/win32/) defines: the whole contract between
// the shared window layer (framework/*.h, framework.cpp) and a platform, in one list. The shared
// code calls nothing else of a layer, and a layer defines nothing else under these names.
//
// Names: what the shared headers declare is defined in namespace framework (the classes and
// functions below, TApplication::Platform and FormWindow among them); everything of a layer's
// own (its controls, its helpers) is in framework::qt or framework::win32.
//
// The application (application.h)
//   class TApplication::Platform     the toolkit's application object and message loop
//   TApplication(int&, char**), ~TApplication()
//                                    sets Application and the title (TitleFromFileName of the
//                                    program file's path)
//   TApplication::Initialize()       the program's icon, the design fonts' stand-ins
//   TApplication::Run()              the main window shown as the launcher asks; the loop
//   TApplication::ShowException()    the error box: ErrorBoxText, captioned with the title
//   every event dispatched under the event guard (Guarded), so no exception leaves the loop
//
// The window (forms.h)
//   class FormWindow                 a form's window, with its controls
//   TForm::TForm()                   creates the (hidden, empty) window
//   FormWindowDeleter::operator()    frees it
//   BuildWindow()                    the window and its controls from a description, scaled
//                                    (LayoutScale, ScaledControl), in TabOrder
//
// The controls (controls.h, rich_edit.h), one class for each ControlClass, made by BuildWindow
//   TLabel, TButton (OnClick under the event guard), TPanel
//   TEdit                            Text(), SetText(); the single-line rule (KeepFirstLine)
//                                    for everything put into it
//   TListBox and its TStrings        Clear(), Add(), Count(), Strings(); the copy commands
//                                    (list_copy.h)
//   TRichEdit                        LoadFromFile() and the primitives of lookup::WidgetView
//                                    (lookup/widget_view.h) over the platform's text control
//
// The text primitives, declared here
#pragma once

#include <string>
#include <string_view>

namespace framework {

// `text` with its letters lower-cased as the platform's own text functions do it.
std::u16string LowerCase(std::u16string_view text);

} // namespace framework
