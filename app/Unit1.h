// The main window: the query field and button, the results list and the table view.
#pragma once

#include "framework/controls.h"
#include "framework/forms.h"
#include "framework/rich_edit.h"

class TForm1 : public framework::TForm {
public:
  // Builds the window from its description (Unit1_form.cpp).
  TForm1();

  framework::TButton* Button1 = nullptr;
  framework::TEdit* Edit1 = nullptr;
  framework::TRichEdit* RichEdit1 = nullptr;
  framework::TListBox* ListBox1 = nullptr;
  framework::TLabel* Label1 = nullptr;
  framework::TPanel* Panel1 = nullptr;

  // Lists every occurrence of Edit1's text in the table view.
  void Button1Click(framework::TObject* Sender);
  // Empties the query field and the view, then loads the phonetic table of the current
  // directory into the view.
  void FormCreate(framework::TObject* Sender);
};

// The window as designed.
const framework::FormDescription& Form1Description();

extern TForm1* Form1;
