// The controls a window is made of, as the program sees them: label, button, single-line edit,
// list and panel. The same on every platform; each window layer (framework/qt/,
// framework/win32/) derives its own control from each of these and creates it for the window.
#pragma once

#include "framework/form_description.h"
#include "lookup/lookup_scan.h"

#include <string>

namespace framework {

// Every control. The window owns its controls and frees them with itself.
class TControl : public TObject {
protected:
  TControl() = default;
};

// A caption; never takes the focus.
class TLabel : public TControl {
public:
  static constexpr ControlClass kClass = ControlClass::Label;
};

// A push button. Space or Enter while it has the focus clicks it; it is no window's default
// button, so Enter elsewhere does not.
class TButton : public TControl {
public:
  static constexpr ControlClass kClass = ControlClass::Button;
  TNotifyEvent OnClick; // dispatched under the event guard, with the button as Sender
};

// A single-line edit. With AutoSelect it selects its whole text when it gets the focus other
// than by a mouse click.
class TEdit : public TControl {
public:
  static constexpr ControlClass kClass = ControlClass::Edit;
  virtual std::u16string Text() const = 0;
  virtual void SetText(const std::u16string& text) = 0;

  bool AutoSelect = true;
};

// A list's lines, as the lookup writes them: Big5, shown decoded.
class TStrings : public lookup::ResultList {
public:
  virtual int Count() const = 0;
  // Line `index` as shown; empty past the last line.
  virtual std::u16string Strings(int index) const = 0;
};

// A list of lines, one row of ItemHeight pixels each, in the order they were added; lines wider
// than the list are cut at its edge, and a vertical scroll bar appears when the lines outnumber
// the rows.
class TListBox : public TControl {
public:
  static constexpr ControlClass kClass = ControlClass::ListBox;
  TStrings* const Items;

protected:
  // `items` belongs to the platform's list, which frees it.
  explicit TListBox(TStrings& items) : Items(&items) {}
};

// A panel: its caption between an outer and an inner bevel; never takes the focus.
class TPanel : public TControl {
public:
  static constexpr ControlClass kClass = ControlClass::Panel;
};

} // namespace framework
