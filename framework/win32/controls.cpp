// Label, button, edit, list and panel over their Win32 windows.
#include "framework/win32/controls.h"

#include "framework/application.h"
#include "framework/sysutils.h"
#include "framework/win32/application.h"
#include "framework/win32/forms.h"
#include "framework/win32/handles.h"
#include "framework/win32/window_proc.h"
#include "lookup/big5.h"

#include <oleacc.h>

#include <algorithm>

namespace framework::win32 {

// Gives the Win32 window of a control built on ControlWindow. It gives nullptr for any other
// TControl, and for a null control too, since dynamic_cast of a null pointer yields null.
HWND HandleOf(const framework::TControl* control) {
  const auto* window = dynamic_cast<const ControlWindow*>(control);
  return window ? window->Handle() : nullptr;
}

namespace {
// Gives `window` the accessible name `name` as the system documents it for a control whose own
// text is no name (Dynamic Annotation, IAccPropServices), or takes it away (nullptr).
HRESULT AnnotateName(HWND window, const std::u16string* name) {
  IAccPropServices* made = nullptr;
  // Needs COM initialised on this thread, as TApplication::Platform::Initialize does with
  // CoInitializeEx. Without it the creation fails and its HRESULT is what this returns.
  const HRESULT created = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IAccPropServices, reinterpret_cast<void**>(&made));
  const Com<IAccPropServices> services(made);
  // Both failures end in an error HRESULT: the creation's own code, or E_NOINTERFACE when it
  // reported success but gave no pointer. ControlWindow::Create keeps the result, and only S_OK
  // has the destructor clear the name again.
  if (FAILED(created) || !services)
    return FAILED(created) ? created : E_NOINTERFACE;
  // The name is set on the window's client object (OBJID_CLIENT, CHILDID_SELF). The temporary from
  // Wide lives until the call returns, so its c_str stays valid throughout.
  if (name)
    return services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    PROPID_ACC_NAME, Wide(*name).c_str());
  // Clearing takes an array of property ids: here it holds the name's id alone, so any other
  // annotation stays.
  MSAAPROPID property = PROPID_ACC_NAME;
  return services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property,
                                  1);
}
} // namespace

// --- ControlWindow ---

ControlWindow::ControlWindow(FormWindow& form, const ControlDescription& d)
    : form_(form), name_(d.name) {}

// Cleanup is skipped when no window was made or the handle is already gone. Destroying a form
// destroys its child windows, so a control may outlive its window.
ControlWindow::~ControlWindow() {
  if (window_ && IsWindow(window_)) {
    // Cleared only when the annotation succeeded. A control without a name, or whose annotation
    // failed, makes no second COM call.
    if (accessibleName_ == S_OK)
      AnnotateName(window_, nullptr);
    // The subclass comes off before DestroyWindow, whose messages arrive while this object is
    // being destroyed.
    Subclassed<ControlWindow>::Remove(window_);
    DestroyWindow(window_);
  }
}

// Makes the child window on the form, subclasses it, then sets its font and accessible name. The
// derived constructors call it once. It throws Exception, with the system's error text, when the
// window cannot be made.
void ControlWindow::Create(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                           DWORD exStyle, const ControlDescription& d, HFONT font) {
  // A negative tabOrder keeps the control out of Tab navigation even when tabStop is set.
  if (d.tabStop && d.tabOrder >= 0)
    style |= WS_TABSTOP;
  // Each control takes the form's next id as its child id, which its WM_COMMAND notices carry.
  // Position and size are the description's, in the form's client coordinates.
  window_ = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                            d.left, d.top, d.width, d.height, form_.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(form_.NextControlId())),
                            Application->Native().Instance(), nullptr);
  // GetLastError is read straight after the failing call, before anything else can change it.
  if (!window_)
    throw Exception("Error creating window " + d.name + ". " +
                    lookup::big5::ToUtf8(Utf16(SystemErrorText(GetLastError()))));
  // The previous procedure is kept in original_, which Default forwards every message to. From
  // here on the window's messages reach Message.
  original_ = Subclassed<ControlWindow>::Install(window_, this);
  // FALSE: the font change asks for no repaint.
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // With an empty accessibleName, accessibleName_ keeps its initial value, so the destructor
  // clears nothing.
  if (!d.accessibleName.empty())
    accessibleName_ = AnnotateName(window_, &d.accessibleName);
}

// WM_COMMAND notices are ignored here; TButton overrides this for BN_CLICKED.
void ControlWindow::Command(WORD) {}

// Passes everything to the original procedure. Derived controls switch on the messages they handle
// and fall back to Default.
LRESULT ControlWindow::Message(UINT message, WPARAM w, LPARAM l) { return Default(message, w, l); }

LRESULT ControlWindow::Default(UINT message, WPARAM w, LPARAM l) {
  // CallWindowProcW, not a direct call, because the stored procedure value may be a handle rather
  // than a function address.
  return CallWindowProcW(original_, window_, message, w, l);
}

// --- TLabel ---

TLabel::TLabel(FormWindow& form, const ControlDescription& d, HFONT font) : ControlWindow(form, d) {
  // SS_LEFTNOWORDWRAP: a single line, left-aligned, never wrapped, which is what FitCaption
  // measures.
  Create(L"STATIC", Wide(d.caption), SS_LEFTNOWORDWRAP, 0, d, font);
}

// Sizes the label to its caption in its own font, measured on one line. A caption measured at
// 42×16 makes the window 42×16 at its unchanged position.
void TLabel::FitCaption() {
  const std::wstring caption = WindowText(Handle());
  // WM_GETFONT gives null for a window with no font set; the stock system font is measured then.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  SIZE extent{};
  {
    // The scope releases the selected font, then the DC (reverse declaration order), before the
    // window is resized.
    const WindowDC dc(Handle());
    const Selected selected(dc, font ? font : GetStockObject(SYSTEM_FONT));
    // If the measurement fails, the window keeps its size.
    if (!GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent))
      return;
  }
  SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Default runs first, so the new font or text is in place before FitCaption measures it.
LRESULT TLabel::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_SETFONT:
  case WM_SETTEXT: {
    const LRESULT r = Default(message, w, l);
    FitCaption();
    return r;
  }
  default:
    return Default(message, w, l);
  }
}

// --- TButton ---

TButton::TButton(FormWindow& form, const ControlDescription& d, HFONT font)
    : ControlWindow(form, d) {
  Create(L"BUTTON", Wide(d.caption), BS_PUSHBUTTON, 0, d, font);
}

// The one click path: BN_CLICKED from the mouse, and Enter through OnKeyDown. Without a handler,
// it does not even change the cursor.
void TButton::Click() {
  if (!OnClick)
    return;
  // The window answers nothing until the click's work is done: the wait cursor says so, until
  // the pointer moves again over a window that answers.
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  Guarded([this] { OnClick(this); });
  // The cursor from before is restored; the next mouse move may set another anyway.
  SetCursor(previous);
}

// Called with the notification code of the button's WM_COMMAND. Only BN_CLICKED clicks.
void TButton::Command(WORD code) {
  if (code == BN_CLICKED)
    Click();
}

LRESULT TButton::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_GETDLGCODE:
    return OnGetDlgCode(w, l);
  case WM_KEYDOWN:
    return OnKeyDown(w, l);
  case WM_CHAR:
    return OnChar(w, l);
  default:
    return Default(message, w, l);
  }
}

LRESULT TButton::OnGetDlgCode(WPARAM w, LPARAM l) {
  // Enter comes to the button itself, which clicks: it is no default button, so dialog
  // navigation would send it nowhere.
  LRESULT code = Default(WM_GETDLGCODE, w, l);
  // lParam is the MSG that dialog navigation is deciding about, or null when the query has none,
  // so it is checked first.
  const auto* msg = reinterpret_cast<const MSG*>(l);
  // Both Enter's WM_KEYDOWN and its WM_CHAR are claimed. The key-down clicks in OnKeyDown; the
  // character is swallowed in OnChar.
  if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
    code |= DLGC_WANTMESSAGE;
  return code;
}

LRESULT TButton::OnKeyDown(WPARAM w, LPARAM l) {
  // GetKeyState is negative while a key is down. Alt+Enter therefore goes to Default unclicked,
  // and Enter alone clicks.
  if (w == VK_RETURN && GetKeyState(VK_MENU) >= 0) {
    Click();
    return 0;
  }
  return Default(WM_KEYDOWN, w, l);
}

LRESULT TButton::OnChar(WPARAM w, LPARAM l) {
  // The '\r' that follows Enter's key-down is dropped: the click already came from OnKeyDown.
  if (w == L'\r')
    return 0;
  return Default(WM_CHAR, w, l);
}

// --- TEdit ---

TEdit::TEdit(FormWindow& form, const ControlDescription& d, HFONT font) : ControlWindow(form, d) {
  // Set before Create, since OnSetFocus and OnGetDlgCode read it for every message from then on.
  AutoSelect = d.autoSelect;
  // ES_AUTOHSCROLL lets one line scroll sideways past the field's edge rather than stop there.
  Create(L"EDIT", Wide(d.caption), ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, d, font);
  // The field has no length limit of its own (the control's default cuts at 30,000): 0 asks
  // for the largest text the control takes.
  SendMessageW(Handle(), EM_LIMITTEXT, 0, 0);
}

std::u16string TEdit::Text() const { return Utf16(WindowText(Handle())); }

// SetWindowTextW sends WM_SETTEXT, so set text passes OnTextIn's single-line rule like typed or
// pasted text.
void TEdit::SetText(const std::u16string& text) { SetWindowTextW(Handle(), Wide(text).c_str()); }

LRESULT TEdit::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_SETTEXT:
  case WM_PASTE:
  case EM_REPLACESEL:
  case WM_IME_COMPOSITION:
  case WM_CHAR:
    return OnTextIn(message, w, l);
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    return OnButtonDown(message, w, l);
  case WM_SETFOCUS:
    return OnSetFocus(w, l);
  case WM_GETDLGCODE:
    return OnGetDlgCode(w, l);
  default:
    return Default(message, w, l);
  }
}

LRESULT TEdit::OnTextIn(UINT message, WPARAM w, LPARAM l) {
  // The single-line rule (KeepFirstLine) for whatever comes in.
  std::u16string added;
  // Both carry the text as a pointer in lParam. A null pointer leaves added empty, so the message
  // goes to Default unchanged.
  if (message == WM_SETTEXT || message == EM_REPLACESEL) {
    if (const auto* text = reinterpret_cast<const wchar_t*>(l))
      added = Utf16(text);
  } else if (message == WM_PASTE) {
    // The clipboard is read here only to check for breaks; without one, the control pastes it
    // itself through Default.
    added = ClipboardText(Handle());
  } else if (message == WM_IME_COMPOSITION) {
    // A composition still under way (no result string) passes untouched.
    if (!(l & GCS_RESULTSTR))
      return Default(message, w, l);
    added = CompositionResult(Handle()); // an input method's commit
  } else if (lookup::IsLineBreak(static_cast<char16_t>(w)) && w != L'\r') {
    return 0; // a break typed (Ctrl+Enter, an input method's separator)
  } else {
    return Default(message, w, l);
  }
  // Only text holding a break is rewritten; everything else takes the control's own path.
  if (std::find_if(added.begin(), added.end(), lookup::IsLineBreak) == added.end())
    return Default(message, w, l);
  std::size_t cursor = added.size();
  // KeepFirstLine rewrites added in place. Its cursor result is not used past this point.
  KeepFirstLine(added, cursor);
  const std::wstring kept = Wide(added);
  // WM_SETTEXT replaces the whole text with the kept part. kept outlives the call, so its pointer
  // stays valid.
  if (message == WM_SETTEXT)
    return Default(message, w, reinterpret_cast<LPARAM>(kept.c_str()));
  // The rest insert over the selection. EM_REPLACESEL keeps its own undo flag; a paste or a commit
  // can always be undone (TRUE).
  Default(EM_REPLACESEL, message == EM_REPLACESEL ? w : TRUE,
          reinterpret_cast<LPARAM>(kept.c_str()));
  if (message == WM_IME_COMPOSITION) {
    // The commit is in; a composition begun with it goes on as usual.
    return WithoutCommit(l) ? Default(message, w, WithoutCommit(l)) : 0;
  }
  return 0;
}

LRESULT TEdit::OnButtonDown(UINT message, WPARAM w, LPARAM l) {
  // The focus a click gives keeps the caret where the click put it.
  clicking_ = true;
  // The focus arrives inside the default click handling, so clicking_ must hold across Default for
  // OnSetFocus to see it.
  const LRESULT r = Default(message, w, l);
  clicking_ = false;
  return r;
}

LRESULT TEdit::OnSetFocus(WPARAM w, LPARAM l) {
  const LRESULT r = Default(WM_SETFOCUS, w, l);
  // Tab into a field with AutoSelect: all its text is selected. A click into it: the caret stays
  // where the click put it.
  if (AutoSelect && !clicking_)
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
  return r;
}

LRESULT TEdit::OnGetDlgCode(WPARAM w, LPARAM l) {
  // Without AutoSelect, Tab leaves the selection alone too.
  LRESULT code = Default(WM_GETDLGCODE, w, l);
  // DLGC_HASSETSEL is what has dialog navigation select the whole text when Tab brings the focus.
  if (!AutoSelect)
    code &= ~DLGC_HASSETSEL;
  return code;
}

// --- TListBox ---

namespace {
// Puts the text on the clipboard as CF_UNICODETEXT. It does nothing when the clipboard cannot be
// opened.
void ToClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner))
    return;
  EmptyClipboard();
  // The +1 makes room for the terminating null, which the copy below includes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(memory)) {
      std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(p));
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the system owns the memory; only on failure is it freed
      // here.
      if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  // Reached on every path after a successful open.
  CloseClipboard();
}
} // namespace

namespace {
// Posted to a list whose drawing is held: draw again.
constexpr UINT kRedrawList = WM_APP + 2;
} // namespace

// Stops the list drawing until the posted kRedrawList comes back through the message loop, so a
// whole run of edits draws once. held_ lets only the first edit of a run post. Clear then 500 Adds
// in one handler make one freeze, one post and one redraw.
void ListItems::HoldRedraw() {
  if (held_)
    return;
  held_ = true;
  const HWND list = list_.Handle();
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  PostMessageW(list, kRedrawList, 0, 0);
}

void ListItems::Clear() {
  HoldRedraw();
  SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
}

void ListItems::Add(const std::u16string& line) {
  HoldRedraw();
  const std::wstring wide = Wide(line);
  const LRESULT r =
      SendMessageW(list_.Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // The line is not in the list when either error comes back.
  if (r == LB_ERR || r == LB_ERRSPACE)
    throw EOutOfResources("Unable to insert a line");
}

int ListItems::Count() const {
  return static_cast<int>(SendMessageW(list_.Handle(), LB_GETCOUNT, 0, 0));
}

std::u16string ListItems::Strings(int index) const {
  const LRESULT n = SendMessageW(list_.Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An out-of-range index, negative or past the end, gives an empty line.
  if (index < 0 || n == LB_ERR)
    return {};
  // One unit more than the length, for the null LB_GETTEXT writes.
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const LRESULT got = SendMessageW(list_.Handle(), LB_GETTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(text.data()));
  // got is the number of units copied, without the null.
  text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
  return Utf16(text);
}

TListBox::TListBox(FormWindow& form, const ControlDescription& d, HFONT font)
    : framework::TListBox(items_), ControlWindow(form, d), items_(*this) {
  // Lines wider than the list are cut at its edge: no horizontal scroll bar.
  Create(L"LISTBOX", L"",
         WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | (d.sorted ? LBS_SORT : 0),
         WS_EX_CLIENTEDGE, d, font);
  // After the font, which sets the height of the rows to its own.
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, d.itemHeight);
  // A list shows no window text, so the accessible name is set as that text as well, besides the
  // annotation Create made.
  if (!d.accessibleName.empty())
    SetWindowTextW(Handle(), Wide(d.accessibleName).c_str());
}

int TListBox::ItemHeight() const {
  return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
}

// -1 when no line is selected.
int TListBox::SelectedLine() const {
  const LRESULT selected = SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

int TListBox::LineAt(POINT client) const {
  RECT area;
  GetClientRect(Handle(), &area);
  const int height = ItemHeight();
  // A row height of 0 or less would make the division below meaningless, so it gives -1 instead.
  if (!PtInRect(&area, client) || height <= 0)
    return -1;
  // Rows of one height from the top line shown (LB_ITEMFROMPOINT counts lines in 16 bits).
  const auto top = static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0));
  const int line = top + client.y / height;
  RECT row{};
  // The row's own rectangle must hold the point too, which rules out a partial row cut off by the
  // bottom edge.
  if (line >= items_.Count() ||
      SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(line),
                   reinterpret_cast<LPARAM>(&row)) == LB_ERR ||
      !PtInRect(&row, client))
    return -1;
  return line;
}

// at is the line the copy is for, or -1. ListCopyAvailable decides whether the command can run;
// the lines are joined with CRLF.
void TListBox::Copy(ListCopy command, int at) {
  const int count = items_.Count();
  if (!ListCopyAvailable(command, count, at))
    return;
  const auto line = [this](int i) { return items_.Strings(i); };
  ToClipboard(Handle(), Wide(ListCopyText(command, count, at, line, u"\r\n")));
}

bool TListBox::MoveFromCaret(WPARAM key) {
  const int count = items_.Count();
  if (count <= 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 ||
      GetKeyState(VK_MENU) < 0)
    return false;
  const auto caret = static_cast<int>(SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0));
  int line = 0;
  switch (key) {
  case VK_UP:
    line = caret - 1;
    break;
  case VK_DOWN:
    line = caret + 1;
    break;
  case VK_HOME:
    line = 0;
    break;
  case VK_END:
    line = count - 1;
    break;
  default:
    return false;
  }
  // The clamp keeps the selection inside [0, count-1].
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(std::clamp(line, 0, count - 1)), 0);
  return true;
}

void TListBox::ShowMenu(POINT screen, int at) {
  const Menu menu(CreatePopupMenu());
  if (!menu)
    return;
  // Each menu id is the command plus 1, since TrackPopupMenu gives 0 when the menu is dismissed
  // without a choice.
  for (ListCopy command : {ListCopy::Line, ListCopy::AllLines}) {
    std::wstring caption = Wide(ListCopyCaption(command));
    if (command == ListCopy::Line)
      caption += L"\tCtrl+C"; // the key that copies the selected line
    const UINT state = ListCopyAvailable(command, items_.Count(), at) ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu.get(), MF_STRING | state, static_cast<UINT_PTR>(command) + 1, caption.c_str());
  }
  // TPM_RETURNCMD with TPM_NONOTIFY: the choice comes back as the result, and no WM_COMMAND is
  // sent.
  const auto chosen =
      static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                       screen.x, screen.y, 0, Handle(), nullptr));
  if (chosen > 0)
    Copy(static_cast<ListCopy>(chosen - 1), at);
}

LRESULT TListBox::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  // Posted by ListItems::HoldRedraw.
  case kRedrawList:
    return OnRedrawList();
  case WM_KEYDOWN:
    return OnKeyDown(w, l);
  case WM_RBUTTONDOWN:
    return OnRightButtonDown(w, l);
  case WM_CONTEXTMENU:
    return OnContextMenu(l);
  default:
    return Default(message, w, l);
  }
}

LRESULT TListBox::OnRedrawList() {
  if (items_.held_) {
    // held_ is cleared first, so the next Clear or Add freezes the drawing again.
    items_.held_ = false;
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  return 0;
}

LRESULT TListBox::OnKeyDown(WPARAM w, LPARAM l) {
  // Both Ctrl+C and Ctrl+Insert copy a line.
  if ((w == 'C' || w == VK_INSERT) && GetKeyState(VK_CONTROL) < 0) {
    // With no line selected, the caret's line: the one the list frames.
    const int caret =
        items_.Count() > 0 ? static_cast<int>(SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0)) : -1;
    Copy(ListCopy::Line, CopyKeyLine(SelectedLine(), caret));
    return 0;
  }
  // The arrow keys, Home and End move from the caret while nothing is selected. With a selection,
  // or for other keys, the list's own handling applies.
  if (SelectedLine() < 0 && MoveFromCaret(w))
    return 0;
  return Default(WM_KEYDOWN, w, l);
}

LRESULT TListBox::OnRightButtonDown(WPARAM w, LPARAM l) {
  // The right click selects the line under the pointer; over no line, none.
  SendMessageW(Handle(), LB_SETCURSEL,
               static_cast<WPARAM>(LineAt({GET_X_LPARAM(l), GET_Y_LPARAM(l)})), 0);
  // The list's own handling comes after the selection is set.
  return Default(WM_RBUTTONDOWN, w, l);
}

LRESULT TListBox::OnContextMenu(LPARAM l) {
  POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  int line = -1;
  // An lParam of -1 marks a menu asked for from the keyboard.
  if (l == -1) {
    // From the keyboard: for the selected line, beside it (else at the list's corner).
    line = SelectedLine();
    RECT item{};
    // With no selected line, or no rectangle for it, the zeroed rectangle puts the menu at the
    // list's top-left corner.
    if (line < 0 || SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(line),
                                 reinterpret_cast<LPARAM>(&item)) == LB_ERR)
      item = {};
    // The bottom-left corner of the line, turned into screen coordinates.
    at = {item.left, item.bottom};
    ClientToScreen(Handle(), &at);
  } else {
    POINT client = at;
    ScreenToClient(Handle(), &client);
    line = LineAt(client);
  }
  ShowMenu(at, line);
  return 0;
}

// --- TPanel ---

void TPanel::Register(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registered once per instance; every later panel finds the class already there.
  if (GetClassInfoExW(instance, kWindowClass, &existing))
    return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // The caption is centred: every size change repaints all of it.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  // The class procedure is DefWindowProcW. The subclass Create installs draws the panel.
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Class brushes take a system colour index plus 1.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
}

TPanel::TPanel(FormWindow& form, const ControlDescription& d, HFONT font)
    : ControlWindow(form, d), bevelInner_(d.bevelInner), bevelOuter_(d.bevelOuter),
      bevelWidth_(d.bevelWidth), alignment_(d.alignment), font_(font) {
  Register(Application->Native().Instance());
  Create(kWindowClass, Wide(d.caption), 0, 0, d, font);
}

// Shared by WM_PAINT and WM_PRINTCLIENT. With bevel width 2, a raised outer bevel and a lowered
// inner one, a 100×40 panel gets four one-pixel rings, leaving 92×32 for the caption.
void TPanel::Paint(HDC dc) {
  RECT r;
  GetClientRect(Handle(), &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  const auto fill = [dc](const RECT& rect, int colour) {
    FillRect(dc, &rect, GetSysColorBrush(colour));
  };
  // Outer bevel first, the inner one inside it: top and left in one colour, bottom and right
  // in the other.
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone)
      continue;
    const int topLeft = cut == bvRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    const int bottomRight = cut == bvRaised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    // Each ring shrinks the rectangle by a pixel on every side; the rings stop once it is 1 pixel
    // wide or high.
    for (int i = 0; i < bevelWidth_ && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
      fill({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
      fill({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
      fill({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
      fill({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
      InflateRect(&r, -1, -1);
    }
  }
  const std::wstring caption = WindowText(Handle());
  // The panel's own font, selected only for the rest of this call.
  const Selected font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const UINT align = alignment_ == taLeftJustify    ? DT_LEFT
                     : alignment_ == taRightJustify ? DT_RIGHT
                                                    : DT_CENTER;
  // One line, centred vertically in what the bevels leave.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
            DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | align);
}

LRESULT TPanel::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_PAINT:
    return OnPaint();
  case WM_PRINTCLIENT:
    Paint(reinterpret_cast<HDC>(w));
    return 0;
  case WM_SETFONT:
    return OnSetFont(w, l);
  case WM_GETFONT:
    // The panel keeps its font itself, so WM_GETFONT answers with it.
    return reinterpret_cast<LRESULT>(font_);
  case WM_SETTEXT:
    return OnSetText(w, l);
  default:
    return Default(message, w, l);
  }
}

LRESULT TPanel::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  Paint(dc);
  EndPaint(Handle(), &ps);
  return 0;
}

LRESULT TPanel::OnSetFont(WPARAM w, LPARAM l) {
  font_ = reinterpret_cast<HFONT>(w);
  // lParam is WM_SETFONT's redraw flag: the caption is repainted only when it is set.
  if (l)
    InvalidateRect(Handle(), nullptr, TRUE);
  return 0;
}

LRESULT TPanel::OnSetText(WPARAM w, LPARAM l) {
  // The caption is drawn, not the window's own: all of it again.
  const LRESULT r = Default(WM_SETTEXT, w, l);
  InvalidateRect(Handle(), nullptr, TRUE);
  return r;
}

} // namespace framework::win32
