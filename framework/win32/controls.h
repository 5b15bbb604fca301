// The controls over their Win32 windows: label (STATIC), button (BUTTON), single-line edit
// (EDIT), list (LISTBOX) and panel (a window class of our own). Each is the shared control of
// framework/controls.h, created by the form from its description.
#pragma once

#include "framework/controls.h"
#include "framework/list_copy.h"
#include "framework/win32/system_text.h"

#include <string>

namespace framework {
class FormWindow;
} // namespace framework

namespace framework::win32 {

// A control's window, subclassed (Subclassed<ControlWindow>): its messages pass through
// Message() under the event guard.
class ControlWindow {
public:
  virtual ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete; // owns its window's subclass
  ControlWindow& operator=(const ControlWindow&) = delete;

  HWND Handle() const { return window_; }
  const std::string& Name() const { return name_; }
  FormWindow& Form() const { return form_; }

  // A notification (WM_COMMAND) the control sent its form.
  virtual void Command(WORD code);

  // The control's own handling; the default is the window's.
  virtual LRESULT Message(UINT message, WPARAM w, LPARAM l);
  // The window is gone (after WM_NCDESTROY).
  void Detach() noexcept { window_ = nullptr; }
  // What the system answered when the control's accessible name (the description's) was set
  // through its annotation service: S_OK once set; S_FALSE for a control without one.
  HRESULT AccessibleNameResult() const { return accessibleName_; }

protected:
  ControlWindow(FormWindow& form, const ControlDescription& d);
  // Creates the window with the description's bounds, tab stop and font, and subclasses it.
  void Create(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
              const ControlDescription& d, HFONT font);

  LRESULT Default(UINT message, WPARAM w, LPARAM l);

private:
  FormWindow& form_;
  std::string name_;
  HWND window_ = nullptr;
  WNDPROC original_ = nullptr;
  HRESULT accessibleName_ = S_FALSE;
};

// The window of a control of this layer; nullptr for nothing.
HWND HandleOf(const framework::TControl* control);

// A caption that sizes itself to its text in its own font, whenever either changes; its left
// and top stay where the layout puts them.
class TLabel : public framework::TLabel, public ControlWindow {
public:
  TLabel(FormWindow& form, const ControlDescription& d, HFONT font);

protected:
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  void FitCaption();
};

class TButton : public framework::TButton, public ControlWindow {
public:
  TButton(FormWindow& form, const ControlDescription& d, HFONT font);
  // Runs OnClick under the event guard, as a click does.
  void Click();
  void Command(WORD code) override;

protected:
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  LRESULT OnGetDlgCode(WPARAM w, LPARAM l);
  LRESULT OnKeyDown(WPARAM w, LPARAM l);
  LRESULT OnChar(WPARAM w, LPARAM l);
  bool enterDown_ = false;
};

class TEdit : public framework::TEdit, public ControlWindow {
public:
  TEdit(FormWindow& form, const ControlDescription& d, HFONT font);
  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;

protected:
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  // Text typed, pasted, set or committed by an input method.
  LRESULT OnTextIn(UINT message, WPARAM w, LPARAM l);
  LRESULT OnButtonDown(UINT message, WPARAM w, LPARAM l);
  LRESULT OnSetFocus(WPARAM w, LPARAM l);
  LRESULT OnGetDlgCode(WPARAM w, LPARAM l);
  bool clicking_ = false;
};

class TListBox;

// The list's lines in the LISTBOX: Big5 from the lookup, shown decoded.
class ListItems : public framework::TStrings {
public:
  explicit ListItems(TListBox& list) : list_(list) {}
  void Clear() override;
  void Add(const std::u16string& line) override;
  int Count() const override;
  std::u16string Strings(int index) const override;

private:
  // The lines of one handler (a lookup) are drawn once, when it is done: the list does not
  // draw while lines come in, until its message comes back from the queue.
  void HoldRedraw();
  friend class TListBox;
  TListBox& list_;
  bool held_ = false;
};

// Its context menu copies the line under the pointer (which the right click selects) or every
// line; from the keyboard, the selected line. The copy key copies the selected line, or with
// none selected the caret's (framed) one. Copying
// changes neither the lines nor the selection.
class TListBox : public framework::TListBox, public ControlWindow {
public:
  TListBox(FormWindow& form, const ControlDescription& d, HFONT font);
  int ItemHeight() const;
  // The selected line; -1 for none.
  int SelectedLine() const;
  // The line at a point of the list's client area; -1 over none.
  int LineAt(POINT client) const;

protected:
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  // What `command` copies of a list whose line `at` it is for, to the clipboard as text.
  void Copy(ListCopy command, int at);
  void ShowMenu(POINT screen, int at);
  LRESULT OnRedrawList();
  LRESULT OnKeyDown(WPARAM w, LPARAM l);
  LRESULT OnRightButtonDown(WPARAM w, LPARAM l);
  LRESULT OnContextMenu(LPARAM l);
  // With no line selected, Up, Down, Home and End select the line they move to from the caret
  // (after a lookup, the first line), as they do from a selected line; false for other keys.
  bool MoveFromCaret(WPARAM key);
  ListItems items_;
};

// Draws its bevels and its caption, which is its window text, so assistive tools read it.
class TPanel : public framework::TPanel, public ControlWindow {
public:
  static constexpr const wchar_t* kWindowClass = L"TPanel";
  TPanel(FormWindow& form, const ControlDescription& d, HFONT font);

  TBevelCut BevelInner() const { return bevelInner_; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return bevelWidth_; }
  TAlignment Alignment() const { return alignment_; }

protected:
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  // The window class, registered by the first panel made.
  static void Register(HINSTANCE instance);
  void Paint(HDC dc);
  LRESULT OnPaint();
  LRESULT OnSetFont(WPARAM w, LPARAM l);
  LRESULT OnSetText(WPARAM w, LPARAM l);
  TBevelCut bevelInner_, bevelOuter_;
  int bevelWidth_;
  TAlignment alignment_;
  HFONT font_;
};

} // namespace framework::win32
