// Building a form's window from its description, its scrolling and its focus.
#include "framework/win32/forms.h"

#include "framework/sysutils.h"
#include "framework/win32/application.h"
#include "framework/win32/controls.h"
#include "framework/win32/fonts.h"
#include "framework/win32/rich_edit.h"
#include "framework/win32/window_proc.h"

#include <algorithm>

namespace framework {

using win32::ControlWindow;

namespace {

int SystemPpi() {
  const win32::WindowDC dc;
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  return ppi > 0 ? ppi : 96;
}

// A function of user32 that older systems lack, looked up when the program runs; nullptr there.
template <class F> F User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)))
                : nullptr;
}

// The pixels per inch of the screen the window is on: its monitor's, where the system keeps one
// per monitor (Windows 10 1607 on), else the system's.
int WindowPpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemPpi();
}

// Where the program is aware of each monitor's resolution in its first version only (Windows 10
// 1607), the frame and the title bar scale only when asked for; elsewhere nothing.
void ScaleNonClientArea(HWND window) {
  using EnableFunction = BOOL(WINAPI*)(HWND);
  static const auto enable = User32Function<EnableFunction>("EnableNonClientDpiScaling");
  if (enable)
    enable(window);
}

// Whether a control shows text the user or the lookup puts there (any Big5 text), besides its
// own caption.
bool ShowsAnyText(ControlClass kind) {
  return kind == ControlClass::Edit || kind == ControlClass::RichEdit ||
         kind == ControlClass::ListBox;
}

} // namespace

// --- TForm ---

TForm::TForm() : window_(new FormWindow(*this)) {}

std::vector<TControl*> BuildWindow(FormWindow& window, const FormDescription& d) {
  window.Create(d);
  return window.Controls();
}

void FormWindowDeleter::operator()(FormWindow* window) const { delete window; }

// --- FormWindow ---

FormWindow::~FormWindow() {
  if (window_) {
    if (Application)
      Application->Native().RemoveForm(window_);
    // The windows go first: their last messages still find their controls.
    DestroyWindow(window_);
  }
  owned_.clear();
}

void FormWindow::RegisterClass(const std::wstring& name, TColor color) {
  const HINSTANCE instance = Application->Native().Instance();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name.c_str(), &existing))
    return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = win32::WindowProc<win32::Created<FormWindow>>;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(
      static_cast<INT_PTR>((color == clWindow ? COLOR_WINDOW : COLOR_BTNFACE) + 1));
  wc.hIcon = Application->Native().Icon();
  wc.hIconSm = Application->Native().SmallIcon();
  wc.lpszClassName = name.c_str();
  if (!RegisterClassExW(&wc))
    throw Exception("Cannot register the window class");
}

void FormWindow::ApplyResolution(int ppi) {
  // The window's font at the screen's pixels per inch; when its measured text height differs
  // from the designed one, every size and every control's position follows it. The face that
  // shows what the controls using it show may be another (see DesignTextHeight). The controls
  // with fonts of their own get them at the same resolution.
  screenPpi_ = ppi;
  std::u16string texts(win32::kBig5Sample);
  for (const ControlDescription& c : design_.controls)
    if (!c.font)
      texts += c.caption;
  font_ = win32::CreateDesignFont(design_.font, ppi, design_.pixelsPerInch, texts);
  controlFonts_.clear();
  for (const ControlDescription& c : design_.controls) {
    if (!c.font) {
      controlFonts_.emplace_back();
      continue;
    }
    std::u16string shown = c.caption;
    if (ShowsAnyText(c.kind))
      shown += win32::kBig5Sample;
    controlFonts_.push_back(win32::CreateDesignFont(*c.font, ppi, design_.pixelsPerInch, shown));
  }
  measuredTextHeight_ = win32::DesignTextHeight(design_.font, ppi, design_.pixelsPerInch);
  scale_ = LayoutScale(measuredTextHeight_, design_.textHeight);
}

HFONT FormWindow::ControlFont(std::size_t index) const {
  return index < controlFonts_.size() && controlFonts_[index] ? controlFonts_[index].get()
                                                              : font_.get();
}

void FormWindow::Create(const FormDescription& d) {
  TApplication::Platform& platform = Application->Native();
  design_ = d;
  autoScroll_ = d.autoScroll;
  ApplyResolution(SystemPpi());

  const std::wstring className = L"T" + std::wstring(d.name.begin(), d.name.end());
  RegisterClass(className, d.color);
  outer_ = {Scaled(d.width, scale_), Scaled(d.height, scale_)};
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, className.c_str(), win32::Wide(d.caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, d.left, d.top, outer_.cx,
                            outer_.cy, platform.Window(), nullptr, platform.Instance(), this);
  if (!window_)
    throw Exception("Cannot create the window " + d.name);
  platform.AddForm(window_);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

  for (std::size_t i = 0; i < d.controls.size(); ++i) {
    const ControlDescription c = ScaledControl(d.controls[i], scale_);
    CreateControl(c, ControlFont(i));
    Extend(c);
  }

  // Dialog navigation follows the order of the child windows: the tab order, each label
  // just before the control it names (which is also where assistive tools look for a
  // control's name), the rest after.
  std::vector<HWND> order;
  for (const std::size_t index : framework::TabOrder(d)) {
    const HWND handle = win32::HandleOf(controls_[index]);
    for (const ControlDescription& c : d.controls) {
      const ControlWindow* named = FindControl(c.focusControl);
      if (named && named->Handle() == handle)
        order.push_back(FindControl(c.name)->Handle());
    }
    order.push_back(handle);
  }
  for (TControl* control : controls_)
    if (std::find(order.begin(), order.end(), win32::HandleOf(control)) == order.end())
      order.push_back(win32::HandleOf(control));
  HWND after = HWND_TOP;
  for (HWND w : order) {
    SetWindowPos(w, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = w;
  }
  UpdateScrollBars();

  // Created on a monitor whose resolution is not the system's: laid out for that one.
  ChangeResolution(WindowPpi(window_), nullptr);
  // On the screen: moved just enough when the designed place would leave part of it off the
  // work area of the monitor it is on (a small screen, a large scale).
  RECT bounds;
  GetWindowRect(window_, &bounds);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    const ScreenRect placed = PlaceOnScreen(
        {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top},
        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    if (placed.left != bounds.left || placed.top != bounds.top)
      SetWindowPos(window_, nullptr, placed.left, placed.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormWindow::Extend(const ControlDescription& scaled) {
  extent_.cx = std::max<LONG>(extent_.cx, scaled.left + scaled.width);
  extent_.cy = std::max<LONG>(extent_.cy, scaled.top + scaled.height);
}

void FormWindow::ChangeResolution(int ppi, const RECT* suggested) {
  if (ppi == screenPpi_ || ppi <= 0)
    return; // the same screen: nothing moves
  // The layout is made at the scroll origin; the old fonts stay until every control has its
  // new one.
  ScrollTo(0, 0);
  const win32::Font oldFont = std::move(font_);
  const std::vector<win32::Font> oldControlFonts = std::move(controlFonts_);
  ApplyResolution(ppi);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  extent_ = {};
  for (std::size_t i = 0; i < design_.controls.size() && i < controls_.size(); ++i) {
    const ControlDescription c = ScaledControl(design_.controls[i], scale_);
    const HWND control = win32::HandleOf(controls_[i]);
    SetWindowPos(control, nullptr, c.left, c.top, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(i)), TRUE);
    // After the font, which sets a list's rows to its own height.
    if (c.kind == ControlClass::ListBox)
      SendMessageW(control, LB_SETITEMHEIGHT, 0, c.itemHeight);
    Extend(c);
  }
  // Where the system suggests (the window keeps its place on the new screen), else scaled
  // where it stands.
  RECT bounds;
  if (suggested) {
    bounds = *suggested;
  } else {
    GetWindowRect(window_, &bounds);
    bounds.right = bounds.left + Scaled(design_.width, scale_);
    bounds.bottom = bounds.top + Scaled(design_.height, scale_);
  }
  outer_ = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  SetWindowPos(window_, nullptr, bounds.left, bounds.top, outer_.cx, outer_.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, TRUE);
}

TControl* FormWindow::CreateControl(const ControlDescription& d, HFONT font) {
  std::unique_ptr<TControl> control;
  switch (d.kind) {
  case ControlClass::Label:
    control = std::make_unique<win32::TLabel>(*this, d, font);
    break;
  case ControlClass::Button:
    control = std::make_unique<win32::TButton>(*this, d, font);
    break;
  case ControlClass::Edit:
    control = std::make_unique<win32::TEdit>(*this, d, font);
    break;
  case ControlClass::RichEdit:
    control = std::make_unique<win32::TRichEdit>(*this, d, font);
    break;
  case ControlClass::ListBox:
    control = std::make_unique<win32::TListBox>(*this, d, font);
    break;
  case ControlClass::Panel:
    control = std::make_unique<win32::TPanel>(*this, d, font);
    break;
  }
  auto* window = dynamic_cast<ControlWindow*>(control.get());
  byWindow_[window->Handle()] = window;
  controls_.push_back(control.get());
  owned_.push_back(std::move(control));
  return controls_.back();
}

ControlWindow* FormWindow::FindControl(std::string_view name) const {
  for (TControl* control : controls_) {
    auto* window = dynamic_cast<ControlWindow*>(control);
    if (window && window->Name() == name)
      return window;
  }
  return nullptr;
}

std::vector<HWND> FormWindow::TabOrder() const {
  std::vector<HWND> order;
  for (HWND w = GetWindow(window_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
      order.push_back(w);
  }
  return order;
}

void FormWindow::Show(int command) {
  if (!shown_) {
    shown_ = true;
    // As first shown, the focus is on the first control in the tab order.
    const std::vector<HWND> order = TabOrder();
    if (!lastFocus_ && !order.empty())
      lastFocus_ = order.front();
  }
  ShowWindow(window_, command);
  if (GetActiveWindow() == window_ && !(GetFocus() && IsChild(window_, GetFocus())))
    RestoreFocus();
  UpdateWindow(window_);
}

void FormWindow::RestoreFocus() {
  HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_) &&
                        IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)
                    ? lastFocus_
                    : nullptr;
  if (!target) {
    const std::vector<HWND> order = TabOrder();
    target = order.empty() ? window_ : order.front();
  }
  SetFocus(target);
}

// --- scrolling ---

void FormWindow::UpdateScrollBars() {
  if (!autoScroll_ || updatingScrollBars_)
    return;
  updatingScrollBars_ = true;
  // Showing one bar narrows the room for the other: twice settles both.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    GetClientRect(window_, &client);
    SCROLLINFO h{sizeof h,
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 extent_.cx - 1,
                 static_cast<UINT>(client.right),
                 scroll_.x,
                 0};
    SetScrollInfo(window_, SB_HORZ, &h, TRUE);
    SCROLLINFO v{sizeof v,
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 extent_.cy - 1,
                 static_cast<UINT>(client.bottom),
                 scroll_.y,
                 0};
    SetScrollInfo(window_, SB_VERT, &v, TRUE);
  }
  updatingScrollBars_ = false;
  // A larger window needs less scrolling: bring the controls back as far as it allows.
  RECT client;
  GetClientRect(window_, &client);
  ScrollTo(std::clamp<int>(scroll_.x, 0, std::max<int>(0, extent_.cx - client.right)),
           std::clamp<int>(scroll_.y, 0, std::max<int>(0, extent_.cy - client.bottom)));
}

void FormWindow::ScrollTo(int x, int y) {
  if (x == scroll_.x && y == scroll_.y)
    return;
  const int dx = scroll_.x - x, dy = scroll_.y - y;
  scroll_ = {x, y};
  ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(window_, SB_HORZ, x, TRUE);
  SetScrollPos(window_, SB_VERT, y, TRUE);
}

void FormWindow::Scroll(int bar, WORD request) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &si);
  const int line = Scaled(8, scale_);
  const int last = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
  int pos = si.nPos;
  switch (request) {
  case SB_LINEUP:
    pos -= line;
    break;
  case SB_LINEDOWN:
    pos += line;
    break;
  case SB_PAGEUP:
    pos -= static_cast<int>(si.nPage);
    break;
  case SB_PAGEDOWN:
    pos += static_cast<int>(si.nPage);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    pos = si.nTrackPos;
    break;
  case SB_TOP:
    pos = 0;
    break;
  case SB_BOTTOM:
    pos = last;
    break;
  default:
    return;
  }
  pos = std::clamp(pos, 0, last);
  if (bar == SB_HORZ)
    ScrollTo(pos, scroll_.y);
  else
    ScrollTo(scroll_.x, pos);
}

// --- messages ---

LRESULT FormWindow::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_COMMAND:
    return OnCommand(w, l);
  case WM_ACTIVATE:
    return OnActivate(w);
  case WM_SETFOCUS:
    return OnSetFocus();
  case WM_NCCREATE:
    return OnNcCreate(w, l);
  case WM_DPICHANGED:
    return OnDpiChanged(w, l);
  case WM_SIZE:
    return OnSize(w, l);
  case WM_HSCROLL:
  case WM_VSCROLL:
    return OnScroll(message, w, l);
  case WM_MOUSEWHEEL:
    return OnMouseWheel(w, l);
  case WM_SYSCOMMAND:
    return OnSysCommand(w, l);
  case WM_CLOSE:
    return OnClose();
  default:
    return DefWindowProcW(window_, message, w, l);
  }
}

LRESULT FormWindow::OnCommand(WPARAM w, LPARAM l) {
  // From a control; dialog navigation's IDOK (Enter) and IDCANCEL (Escape) name none.
  const auto it = byWindow_.find(reinterpret_cast<HWND>(l));
  if (l && it != byWindow_.end())
    it->second->Command(HIWORD(w));
  return 0;
}

LRESULT FormWindow::OnActivate(WPARAM w) {
  // As a dialog keeps it: the control that had the focus when the window was deactivated
  // gets it back when it is activated (by a click, Alt+Tab, the task bar, the error box
  // closing), unless it is activated minimised.
  if (LOWORD(w) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(window_, focus))
      lastFocus_ = focus;
  } else {
    Application->Native().FormActivated(window_);
    if (!HIWORD(w))
      RestoreFocus();
  }
  return 0;
}

LRESULT FormWindow::OnSetFocus() {
  // The window itself has nothing to type into: the focus goes on to its control.
  RestoreFocus();
  return 0;
}

LRESULT FormWindow::OnNcCreate(WPARAM w, LPARAM l) {
  ScaleNonClientArea(window_);
  return DefWindowProcW(window_, WM_NCCREATE, w, l);
}

LRESULT FormWindow::OnDpiChanged(WPARAM w, LPARAM l) {
  // Moved to a monitor of another resolution: the layout again, at that one.
  ChangeResolution(HIWORD(w), reinterpret_cast<const RECT*>(l));
  return 0;
}

LRESULT FormWindow::OnSize(WPARAM w, LPARAM l) {
  UpdateScrollBars();
  return DefWindowProcW(window_, WM_SIZE, w, l);
}

LRESULT FormWindow::OnScroll(UINT message, WPARAM w, LPARAM l) {
  // The window's own scroll bars (a control's send their handle).
  if (!l) {
    Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w));
    return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT FormWindow::OnMouseWheel(WPARAM w, LPARAM l) {
  if (GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL) {
    // A line per whole notch; the rest of a partial delta (a precision touchpad's) is kept
    // for the next one, until the wheel turns the other way.
    const int delta = GET_WHEEL_DELTA_WPARAM(w);
    if ((delta > 0) != (wheelRest_ > 0))
      wheelRest_ = 0;
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    for (int i = 0; i < std::abs(notches); ++i)
      Scroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
    return 0;
  }
  return DefWindowProcW(window_, WM_MOUSEWHEEL, w, l);
}

LRESULT FormWindow::OnSysCommand(WPARAM w, LPARAM l) {
  if ((w & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == &form_) {
    // The program minimises as one: its task-bar entry, the forms hidden with it.
    ShowWindow(Application->Native().Window(), SW_MINIMIZE);
    return 0;
  }
  return DefWindowProcW(window_, WM_SYSCOMMAND, w, l);
}

LRESULT FormWindow::OnClose() {
  ShowWindow(window_, SW_HIDE);
  // Closing the main window ends the message loop and the program.
  if (Application && Application->MainForm() == &form_)
    PostQuitMessage(0);
  return 0;
}

} // namespace framework
