// Form1 and its controls as the Qt layer's widgets, for what only the toolkit can do with them
// (show, click, type, read what is painted).
#pragma once

#include "app/Unit1.h"
#include "framework/qt/controls.h"
#include "framework/qt/forms.h"
#include "framework/qt/rich_edit.h"

namespace testsupport {

struct Form1Widgets {
  Form1Widgets() = default;
  explicit Form1Widgets(TForm1& form)
      : window(&form.Window()), Button1(static_cast<framework::qt::TButton*>(form.Button1)),
        Edit1(static_cast<framework::qt::TEdit*>(form.Edit1)),
        RichEdit1(static_cast<framework::qt::TRichEdit*>(form.RichEdit1)),
        ListBox1(static_cast<framework::qt::TListBox*>(form.ListBox1)),
        Label1(static_cast<framework::qt::TLabel*>(form.Label1)),
        Panel1(static_cast<framework::qt::TPanel*>(form.Panel1)) {}

  framework::FormWindow* window = nullptr;
  framework::qt::TButton* Button1 = nullptr;
  framework::qt::TEdit* Edit1 = nullptr;
  framework::qt::TRichEdit* RichEdit1 = nullptr;
  framework::qt::TListBox* ListBox1 = nullptr;
  framework::qt::TLabel* Label1 = nullptr;
  framework::qt::TPanel* Panel1 = nullptr;
};

} // namespace testsupport
