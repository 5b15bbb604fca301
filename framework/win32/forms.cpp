// Building a form's window from its description, its scrolling and its focus.
#include "framework/win32/forms.h"

#include "framework/sysutils.h"
#include "framework/win32/application.h"
#include "framework/win32/controls.h"
#include "framework/win32/fonts.h"
#include "framework/win32/rich_edit.h"

#include <algorithm>
#include <set>

namespace framework {

using win32::ControlWindow;

namespace {

int ScreenPpi() {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi > 0 ? ppi : 96;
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

void TForm::ReadDescription(const FormDescription &d) { window_->Create(d); }

void FormWindowDeleter::operator()(FormWindow *window) const { delete window; }

// --- FormWindow ---

FormWindow::~FormWindow() {
  if (window_) {
    if (Application)
      Application->Native().RemoveForm(window_);
    // The windows go first: their last messages still find their controls.
    DestroyWindow(window_);
  }
  owned_.clear();
  for (HFONT f : fonts_)
    DeleteObject(f);
}

void FormWindow::RegisterClass(const std::wstring &name, TColor color) {
  const HINSTANCE instance = Application->Native().Instance();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name.c_str(), &existing))
    return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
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

HFONT FormWindow::ControlFont(const ControlDescription &c, const FormDescription &d) {
  if (!c.font)
    return font_;
  std::u16string texts = c.caption;
  if (ShowsAnyText(c.kind))
    texts += win32::kBig5Sample;
  HFONT f = win32::CreateDesignFont(*c.font, screenPpi_, d.pixelsPerInch, texts);
  fonts_.push_back(f);
  return f;
}

void FormWindow::Create(const FormDescription &d) {
  TApplication::Platform &platform = Application->Native();

  // The window's font at the screen's pixels per inch; when its measured text height differs
  // from the designed one, every size and every control's position follows it. The face that
  // shows what the controls using it show may be another (see DesignTextHeight).
  screenPpi_ = ScreenPpi();
  std::u16string texts(win32::kBig5Sample);
  for (const ControlDescription &c : d.controls)
    if (!c.font)
      texts += c.caption;
  font_ = win32::CreateDesignFont(d.font, screenPpi_, d.pixelsPerInch, texts);
  fonts_.push_back(font_);
  measuredTextHeight_ = win32::DesignTextHeight(d.font, screenPpi_, d.pixelsPerInch);
  scale_ = LayoutScale(measuredTextHeight_, d.textHeight);
  autoScroll_ = d.autoScroll;

  const std::wstring className = L"T" + std::wstring(d.name.begin(), d.name.end());
  RegisterClass(className, d.color);
  outer_ = {Scaled(d.width, scale_), Scaled(d.height, scale_)};
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, className.c_str(), win32::Wide(d.caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, d.left, d.top, outer_.cx,
                            outer_.cy, platform.Window(), nullptr, platform.Instance(), this);
  if (!window_)
    throw Exception("Cannot create the window " + d.name);
  platform.AddForm(window_);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  std::vector<std::pair<int, TControl *>> tabOrder;
  for (const ControlDescription &described : d.controls) {
    const ControlDescription c = ScaledControl(described, scale_);
    TControl *control = CreateControl(c, ControlFont(c, d));
    extent_.cx = std::max<LONG>(extent_.cx, c.left + c.width);
    extent_.cy = std::max<LONG>(extent_.cy, c.top + c.height);
    if (c.tabOrder >= 0)
      tabOrder.emplace_back(c.tabOrder, control);
    if (c.bind)
      c.bind(form_, control);
  }

  // Dialog navigation follows the order of the child windows: the tab order, each label
  // just before the control it names (which is also where assistive tools look for a
  // control's name), the rest after.
  std::stable_sort(tabOrder.begin(), tabOrder.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<HWND> order;
  for (const auto &[number, control] : tabOrder) {
    const HWND handle = win32::HandleOf(control);
    for (const ControlDescription &c : d.controls) {
      const ControlWindow *named = FindControl(c.focusControl);
      if (named && named->Handle() == handle)
        order.push_back(FindControl(c.name)->Handle());
    }
    order.push_back(handle);
  }
  for (TControl *control : controls_)
    if (std::find(order.begin(), order.end(), win32::HandleOf(control)) == order.end())
      order.push_back(win32::HandleOf(control));
  HWND after = HWND_TOP;
  for (HWND w : order) {
    SetWindowPos(w, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = w;
  }
  UpdateScrollBars();

  if (d.onCreate) {
    FormHandler handler = d.onCreate;
    TForm &form = form_;
    auto onCreate = [&form, handler](TObject *sender) { handler(form, sender); };
    if (d.oldCreateOrder) {
      // Before the window class's constructor ends; AfterConstruction then has nothing to run.
      try {
        onCreate(&form_);
      } catch (...) {
        Application->HandleException();
      }
    } else {
      form_.OnCreate = onCreate;
    }
  }
}

TControl *FormWindow::CreateControl(const ControlDescription &d, HFONT font) {
  std::unique_ptr<TControl> control;
  switch (d.kind) {
  case ControlClass::Label:
    control = std::make_unique<win32::TLabel>(*this, d, font);
    break;
  case ControlClass::Button: {
    auto button = std::make_unique<win32::TButton>(*this, d, font);
    if (d.onClick) {
      FormHandler handler = d.onClick;
      TForm &form = form_;
      button->OnClick = [&form, handler](TObject *sender) { handler(form, sender); };
    }
    control = std::move(button);
    break;
  }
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
  auto *window = dynamic_cast<ControlWindow *>(control.get());
  byWindow_[window->Handle()] = window;
  controls_.push_back(control.get());
  owned_.push_back(std::move(control));
  return controls_.back();
}

ControlWindow *FormWindow::FindControl(std::string_view name) const {
  for (TControl *control : controls_) {
    auto *window = dynamic_cast<ControlWindow *>(control);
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

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto *self = reinterpret_cast<FormWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    self = static_cast<FormWindow *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  if (!self)
    return DefWindowProcW(window, message, w, l);
  try {
    return self->Message(message, w, l);
  } catch (...) {
    Application->HandleException();
    return 0;
  }
}

LRESULT FormWindow::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_COMMAND: {
    // From a control; dialog navigation's IDOK (Enter) and IDCANCEL (Escape) name none.
    const auto it = byWindow_.find(reinterpret_cast<HWND>(l));
    if (l && it != byWindow_.end())
      it->second->Command(HIWORD(w));
    return 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(w) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (focus && IsChild(window_, focus))
        lastFocus_ = focus;
    } else if (!HIWORD(w)) {
      RestoreFocus();
    }
    return 0;
  case WM_SETFOCUS:
    // The window itself has nothing to type into: the focus goes on to its control.
    RestoreFocus();
    return 0;
  case WM_SIZE:
    UpdateScrollBars();
    break;
  case WM_HSCROLL:
  case WM_VSCROLL:
    if (!l) {
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w));
      return 0;
    }
    break;
  case WM_MOUSEWHEEL:
    if (GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL) {
      const int steps = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
      for (int i = 0; i < std::abs(steps); ++i)
        Scroll(SB_VERT, steps > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    }
    break;
  case WM_SYSCOMMAND:
    if ((w & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == &form_) {
      // The program minimises as one: its task-bar entry, the forms hidden with it.
      ShowWindow(Application->Native().Window(), SW_MINIMIZE);
      return 0;
    }
    break;
  case WM_CLOSE:
    ShowWindow(window_, SW_HIDE);
    // Closing the main window ends the message loop and the program.
    if (Application && Application->MainForm() == &form_)
      PostQuitMessage(0);
    return 0;
  case WM_NCDESTROY: {
    const LRESULT r = DefWindowProcW(window_, message, w, l);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
    return r;
  }
  default:
    break;
  }
  return DefWindowProcW(window_, message, w, l);
}

} // namespace framework
