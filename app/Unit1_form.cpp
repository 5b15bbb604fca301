// The main window as designed: every position, size, caption, font, tab stop and setting of
// Form1 and its controls. Read once, when the window is created.
#include "app/Unit1.h"

using namespace framework;

const FormDescription& Form1Description() {
  static const FormDescription form =
      FormDescription("Form1")
          .Bounds(255, 183, 358, 440)
          .Caption(u"Form1")
          .Color(clBtnFace)
          .Font({"MS Sans Serif", -11, DEFAULT_CHARSET})
          .PixelsPerInch(96)
          .TextHeight(13)
          .OldCreateOrder(false)
          .AutoScroll(true)
          .OnCreate(Handler(&TForm1::FormCreate))
          // The prompt names the query field for assistive tools.
          .Add(Describe(&TForm1::Label1, "Label1")
                   .Bounds(8, 8, 120, 13)
                   .Caption(u"請輸入欲查詢的中文字")
                   .FocusControl("Edit1"))
          // Not the window's default button: Enter in the query field starts nothing.
          .Add(Describe(&TForm1::Button1, "Button1")
                   .Bounds(136, 8, 65, 33)
                   .TabOrder(0)
                   .Caption(u"查詢")
                   .OnClick(Handler(&TForm1::Button1Click)))
          .Add(Describe(&TForm1::Edit1, "Edit1")
                   .Bounds(8, 24, 121, 21)
                   .TabOrder(1)
                   .Text(u"Edit1")
                   .AutoSelect(true))
          .Add(Describe(&TForm1::RichEdit1, "RichEdit1")
                   .Bounds(8, 176, 337, 225)
                   .TabOrder(2)
                   .Font({"MS Sans Serif", -11, CHINESEBIG5_CHARSET})
                   .Lines(u"RichEdit1")
                   .ReadOnly(false)
                   .WantReturns(true)
                   .WantTabs(false)
                   .WordWrap(true)
                   .ScrollBars(ssNone)
                   .HideSelection(true)
                   .AccessibleName(u"注音表"))
          // No handler: choosing a result line does nothing.
          .Add(Describe(&TForm1::ListBox1, "ListBox1")
                   .Bounds(8, 48, 337, 121)
                   .TabOrder(3)
                   .ItemHeight(13)
                   .Sorted(false)
                   .AccessibleName(u"查詢結果"))
          .Add(Describe(&TForm1::Panel1, "Panel1")
                   .Bounds(208, 8, 137, 33)
                   .TabOrder(4)
                   .TabStop(false)
                   .Caption(u"VORD 討論區 ")
                   .Font({"Comic Sans MS", -19, ANSI_CHARSET})
                   .Alignment(taCenter)
                   .BevelOuter(bvRaised)
                   .BevelInner(bvLowered)
                   .BevelWidth(1));
  return form;
}
