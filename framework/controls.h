// The controls a window is made of, as the program sees them: label, button, single-line edit,
// list and panel. The same on every platform; each window layer (framework/qt/,
// framework/win32/) derives its own control from each of these and creates it for the window.
#pragma once

#include "framework/form_description.h"
#include "lookup/lookup_scan.h"
#include "lookup/text_rules.h"

#include <algorithm>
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

// What a single-line edit keeps of text put into it (pasted, dropped, typed, set): what comes
// before its first line break (lookup::IsLineBreak). The field never holds a break, so any break
// in `text` lies in what was just put in, which ends at `cursor`: everything from the break up
// to the cursor goes, what follows the cursor stays, and the cursor stands where the break was.
inline void KeepFirstLine(std::u16string& text, std::size_t& cursor) {
  const auto brk = std::find_if(text.begin(), text.end(), lookup::IsLineBreak);
  if (brk == text.end())
    return;
  const auto at = static_cast<std::size_t>(brk - text.begin());
  text.erase(at, (cursor > at ? cursor : text.size()) - at);
  cursor = at;
}

// A list's lines, as the lookup writes them and as they are shown: text, in and out.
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
