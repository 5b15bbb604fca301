// A window as designed: its own settings and those of its controls, in one description that
// the window reads when it is created.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework {

// Whatever can raise an event: the window and its controls.
class TObject {
public:
  virtual ~TObject() = default;
};

class TForm;
class TControl;
// An event handler as the controls hold it: called with the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
// A handler of the window class, bound to the window when it is created.
using FormHandler = std::function<void(TForm& form, TObject* Sender)>;

// Character sets a font asks for.
enum TFontCharset : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, CHINESEBIG5_CHARSET = 136 };
enum TColor { clBtnFace, clWindow };
enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A font by its design name. The height is the character height in pixels at 96 pixels per
// inch, given negative (the design's convention; a positive one is taken the same way).
struct FontDescription {
  std::string name;
  int height;
  TFontCharset charset;
};

enum class ControlClass { Label, Button, Edit, RichEdit, ListBox, Panel };

// One control. Unset settings keep the control's defaults, which are those listed here.
struct ControlDescription {
  ControlDescription(ControlClass kind, std::string name) : kind(kind), name(std::move(name)) {}

  ControlClass kind;
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;
  int tabOrder = -1; // -1: not in the tab order
  bool tabStop = true;
  std::u16string caption;              // caption, the edit's text, or the rich edit's lines
  std::optional<FontDescription> font; // none: the window's font
  std::u16string accessibleName;       // none: what the control shows
  std::string focusControl;            // TLabel: the control it names for assistive tools
  bool autoSelect = true;              // TEdit
  bool readOnly = false, wantReturns = true, wantTabs = false, wordWrap = true; // TRichEdit
  bool hideSelection = true;                                                    // TRichEdit
  TScrollStyle scrollBars = ssBoth;                                             // TRichEdit
  bool sorted = false;                                                          // TListBox
  int itemHeight = 13;                                                          // TListBox
  TBevelCut bevelInner = bvNone, bevelOuter = bvRaised;                         // TPanel
  int bevelWidth = 1;                                                           // TPanel
  TAlignment alignment = taCenter;                                              // TPanel
  FormHandler onClick;                                                          // TButton

  // Stores the created control into its field of the window.
  std::function<void(TForm&, TControl*)> bind;

  ControlDescription& Bounds(int l, int t, int w, int h) {
    left = l, top = t, width = w, height = h;
    return *this;
  }
  ControlDescription& TabOrder(int order) { return tabOrder = order, *this; }
  ControlDescription& TabStop(bool on) { return tabStop = on, *this; }
  ControlDescription& Caption(std::u16string text) { return caption = std::move(text), *this; }
  ControlDescription& Text(std::u16string text) { return caption = std::move(text), *this; }
  ControlDescription& Lines(std::u16string text) { return caption = std::move(text), *this; }
  ControlDescription& Font(FontDescription f) { return font = std::move(f), *this; }
  ControlDescription& AccessibleName(std::u16string n) {
    return accessibleName = std::move(n), *this;
  }
  ControlDescription& FocusControl(std::string n) { return focusControl = std::move(n), *this; }
  ControlDescription& AutoSelect(bool on) { return autoSelect = on, *this; }
  ControlDescription& ReadOnly(bool on) { return readOnly = on, *this; }
  ControlDescription& WantReturns(bool on) { return wantReturns = on, *this; }
  ControlDescription& WantTabs(bool on) { return wantTabs = on, *this; }
  ControlDescription& WordWrap(bool on) { return wordWrap = on, *this; }
  ControlDescription& HideSelection(bool on) { return hideSelection = on, *this; }
  ControlDescription& ScrollBars(TScrollStyle s) { return scrollBars = s, *this; }
  ControlDescription& Sorted(bool on) { return sorted = on, *this; }
  ControlDescription& ItemHeight(int h) { return itemHeight = h, *this; }
  ControlDescription& BevelInner(TBevelCut b) { return bevelInner = b, *this; }
  ControlDescription& BevelOuter(TBevelCut b) { return bevelOuter = b, *this; }
  ControlDescription& BevelWidth(int w) { return bevelWidth = w, *this; }
  ControlDescription& Alignment(TAlignment a) { return alignment = a, *this; }
  ControlDescription& OnClick(FormHandler h) { return onClick = std::move(h), *this; }
};

// The window and its controls, the label first, the others in tab order.
struct FormDescription {
  explicit FormDescription(std::string name) : name(std::move(name)) {}

  std::string name;
  std::u16string caption;
  int left = 0, top = 0, width = 0, height = 0; // outer bounds on the screen
  TColor color = clBtnFace;
  FontDescription font{"MS Sans Serif", -11, DEFAULT_CHARSET};
  int pixelsPerInch = 96;      // the screen the layout was made on
  int textHeight = 13;         // the height of the font's text on that screen
  bool oldCreateOrder = false; // true: OnCreate runs before the window class's constructor ends
  bool autoScroll = true;      // scroll bars when the window is smaller than its controls
  FormHandler onCreate;
  std::vector<ControlDescription> controls;

  FormDescription& Bounds(int l, int t, int w, int h) {
    left = l, top = t, width = w, height = h;
    return *this;
  }
  FormDescription& Caption(std::u16string text) { return caption = std::move(text), *this; }
  FormDescription& Color(TColor c) { return color = c, *this; }
  FormDescription& Font(FontDescription f) { return font = std::move(f), *this; }
  FormDescription& PixelsPerInch(int ppi) { return pixelsPerInch = ppi, *this; }
  FormDescription& TextHeight(int h) { return textHeight = h, *this; }
  FormDescription& OldCreateOrder(bool on) { return oldCreateOrder = on, *this; }
  FormDescription& AutoScroll(bool on) { return autoScroll = on, *this; }
  FormDescription& OnCreate(FormHandler h) { return onCreate = std::move(h), *this; }
  FormDescription& Add(ControlDescription c) { return controls.push_back(std::move(c)), *this; }
};

// A control held in the field `field` of the window class `Form`, named `name`. The control's
// class follows from the field's type.
template <class Form, class Control>
ControlDescription Describe(Control* Form::*field, std::string name) {
  ControlDescription d(Control::kClass, std::move(name));
  d.bind = [field](TForm& form, TControl* control) {
    static_cast<Form&>(form).*field = static_cast<Control*>(control);
  };
  return d;
}

// A handler method of the window class `Form`.
template <class Form> FormHandler Handler(void (Form::*method)(TObject*)) {
  return [method](TForm& form, TObject* sender) { (static_cast<Form&>(form).*method)(sender); };
}

} // namespace framework
