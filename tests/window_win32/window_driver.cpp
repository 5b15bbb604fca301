// The shared scenarios' driver over the Windows controls: input through the system's queue and
// the program's own message loop, the view's lines read from the rich edit control.
#include "window_support.h"

#include "support/window_driver.h"

#include <gtest/gtest.h>

#include <map>

namespace testsupport {
namespace {

using framework::win32::HandleOf;
using framework::win32::Utf16;

// The list's selected row; LB_GETCURSEL answers LB_ERR when no row is selected, and that becomes
// -1.
int SelectedRow(HWND list) {
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// A point of the list's client area: the middle of line `line`, or below the last line.
POINT PointAt(HWND list, int line) {
  RECT r{};
  if (line >= 0) {
    // LB_GETITEMRECT fills r in the list's client coordinates, so an item spanning left 0, right
    // 100, top 16, bottom 32 gives the point (50, 24).
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Any negative line gives the fixed point 10 pixels from the left edge and 5 above the client
  // area's bottom.
  GetClientRect(list, &r);
  return {10, r.bottom - 5};
}

// The menu as it showed, read from inside its own message loop, and the entry clicked there.
struct MenuDriver {
  HWND list = nullptr;
  int choose = 0; // -1: the menu closed by Esc once read
  // Counts the timer's calls; past 100 of them (100 ms apart) the timer stops itself whatever the
  // menu does.
  int ticks = 0;
  // Set once the menu has been read; from then on a menu still showing is closed with Esc, and a
  // menu gone stops the timer.
  bool seen = false;
  // Captions, shortcuts and enabled states are filled in the menu's order, one of each per entry,
  // plus the list's selected row at the time.
  WindowDriver::ShownMenu menu;
};
// Points at a MenuDriver on the stack of a menu method only while that method pumps; while it is
// null, a tick that still arrives kills its own timer.
MenuDriver* menuDriver = nullptr;

// Finds the first visible window of this thread whose class is "#32768", the system's popup menu
// class, or null; returning FALSE ends the enumeration at the first match.
HWND ShownMenuWindow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (wcscmp(cls, L"#32768") == 0 && IsWindowVisible(w)) {
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs as a thread timer (no window, so `id` is what SetTimer returned), dispatched inside the
// menu's own modal loop. The first tick that finds the menu reads it and, if `choose` is not
// negative, clicks that entry; a later tick that still finds it presses Esc; a tick after it is
// gone ends the timer.
void CALLBACK DriveMenu(HWND, UINT, UINT_PTR id, DWORD) {
  if (!menuDriver) {
    KillTimer(nullptr, id);
    return;
  }
  MenuDriver& d = *menuDriver;
  const HWND window = ShownMenuWindow();
  if (++d.ticks > 100 || (d.seen && !window)) {
    KillTimer(nullptr, id);
    return;
  }
  // The menu has not shown yet: the next tick looks again.
  if (!window)
    return;
  if (d.seen) {
    // Still open after the click, which chose a greyed entry (or after Esc's turn): closed as
    // the user would.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    return;
  }
  d.seen = true;
  // MN_GETHMENU asks the menu window for the HMENU it shows, which the item queries below need.
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    wchar_t caption[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    // The key the entry shows stands after a tab.
    const std::u16string text = Utf16(caption);
    // For "Copy\tCtrl+C" the caption is "Copy" and the shortcut "Ctrl+C"; without a tab, substr(0,
    // npos) keeps the whole text and the shortcut is empty.
    const std::size_t tab = text.find(u'\t');
    d.menu.captions.push_back(text.substr(0, tab));
    d.menu.shortcuts.push_back(tab == std::u16string::npos ? u"" : text.substr(tab + 1));
    d.menu.enabled.push_back(
        (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0);
  }
  // Read while the menu is open, so it shows the row selected when the menu came up, e.g. after
  // the right click on a line.
  d.menu.selected = SelectedRow(d.list);
  if (d.choose < 0)
    return; // the next tick presses Esc
  RECT item{};
  // With a null window, GetMenuItemRect gives the entry's rectangle in screen coordinates, which
  // is what the click at its middle needs.
  GetMenuItemRect(nullptr, menu, static_cast<UINT>(d.choose), &item);
  win32test::SendClick({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

class Win32Driver : public WindowDriver {
public:
  TForm1& CreateWithTable(const std::string& tableBig5) override {
    // Emptied first, so the previous window is released before the new one is created rather than
    // after the assignment.
    window_ = win32test::Window{};
    window_ = win32test::CreateWithTable(tableBig5);
    return *window_.form;
  }
  TForm1& CreateWithoutTable() override {
    window_ = win32test::Window{};
    window_ = win32test::CreateWithoutTable();
    return *window_.form;
  }
  std::string Folder() const override { return window_.dir->path(); }
  void ShowAndActivate() override { win32test::ShowAndActivate(*window_.form); }
  void Settle() override { win32test::Pump(); }
  bool WindowShown() override { return IsWindowVisible(win32test::FormHandle(*window_.form)); }

  std::vector<std::u16string> ClickLookup(const std::u16string& query) override {
    return win32test::ClickLookup(*window_.form, query);
  }
  std::vector<std::u16string> ListLines() override { return win32test::ListLines(*window_.form); }

  void Focus(framework::TControl* control) override {
    SetFocus(HandleOf(control));
    win32test::Pump();
  }
  // Matches the focus window against the handles of the form's controls; the null check keeps a
  // control without a handle from matching when no window has the focus.
  framework::TControl* Focused() override {
    const HWND focus = GetFocus();
    for (framework::TControl* c : window_.form->Window().Controls())
      if (focus && HandleOf(c) == focus)
        return c;
    return nullptr;
  }
  // Modifiers are held in the order Shift, Control, Alt around the key.
  void Press(Key key, unsigned modifiers) override {
    std::vector<WORD> held;
    if (modifiers & kShift)
      held.push_back(VK_SHIFT);
    if (modifiers & kControl)
      held.push_back(VK_CONTROL);
    if (modifiers & kAlt)
      held.push_back(VK_MENU);
    // The keypad's Enter is sent as Return with the extended flag and returns here, so its case in
    // the switch below does nothing.
    if (key == Key::KeypadEnter) {
      win32test::Key(VK_RETURN, held, true); // Enter of the keypad: the extended Return
      return;
    }
    WORD vk = 0;
    switch (key) {
    case Key::Enter:
      vk = VK_RETURN;
      break;
    case Key::KeypadEnter:
      break;
    case Key::Space:
      vk = VK_SPACE;
      break;
    case Key::Tab:
      vk = VK_TAB;
      break;
    case Key::Escape:
      vk = VK_ESCAPE;
      break;
    case Key::Up:
      vk = VK_UP;
      break;
    case Key::Down:
      vk = VK_DOWN;
      break;
    case Key::Right:
      vk = VK_RIGHT;
      break;
    case Key::Home:
      vk = VK_HOME;
      break;
    case Key::End:
      vk = VK_END;
      break;
    case Key::Delete:
      vk = VK_DELETE;
      break;
    case Key::Backspace:
      vk = VK_BACK;
      break;
    case Key::F4:
      vk = VK_F4;
      break;
    case Key::F10:
      vk = VK_F10;
      break;
    case Key::Menu:
      vk = VK_APPS;
      break;
    case Key::LetterA:
      vk = 'A';
      break;
    case Key::LetterC:
      vk = 'C';
      break;
    case Key::LetterV:
      vk = 'V';
      break;
    case Key::LetterY:
      vk = 'Y';
      break;
    case Key::LetterZ:
      vk = 'Z';
      break;
    }
    win32test::Key(vk, held);
  }
  void Type(std::u16string_view text) override { win32test::Type(text); }
  void Click(framework::TControl* control, int x, int y) override {
    win32test::Click(HandleOf(control), {x, y});
  }

  std::vector<ShownLine> ShownLines() override {
    std::vector<ShownLine> lines;
    for (const win32test::ShownLine& line : win32test::ShownLines(*window_.form))
      lines.push_back({line.paragraph, line.start, line.text});
    return lines;
  }
  // Finds the paragraph holding the selection's start by walking on while the next paragraph
  // starts at or before it: paragraphs starting at 0, 5 and 9 with cpMin 7 give paragraph 1,
  // column 2, and the length cpMax - cpMin.
  WidgetSelection ViewSelection() override {
    const CHARRANGE r = ControlSelection();
    const std::vector<win32test::Paragraph> paragraphs =
        win32test::Paragraphs(win32test::View(*window_.form).ControlText());
    int paragraph = 0;
    while (paragraph + 1 < static_cast<int>(paragraphs.size()) &&
           paragraphs[paragraph + 1].start <= r.cpMin)
      ++paragraph;
    return {paragraph, r.cpMin - paragraphs[paragraph].start, r.cpMax - r.cpMin};
  }
  // UpdateWindow first flushes pending painting; then a 7 by 9 pixel block just inside the top
  // left of the selection's first character is sampled, and any pixel in the highlight colour
  // counts.
  bool ViewSelectionPainted() override {
    // Read from the screen, as the view has painted it.
    const HWND view = View();
    UpdateWindow(view);
    const CHARRANGE range = ControlSelection();
    POINTL at{};
    SendMessageW(view, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), range.cpMin);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const HDC dc = GetDC(view);
    bool found = false;
    for (int x = at.x + 1; x < at.x + 8 && !found; ++x)
      for (int y = at.y + 1; y < at.y + 10 && !found; ++y)
        found = GetPixel(dc, x, y) == highlight;
    ReleaseDC(view, dc);
    return found;
  }
  bool BindsRedo(const Keystroke& key) override {
    // The rich edit control binds Ctrl+Y, and no other key, to redo.
    return key.key == Key::LetterY && key.modifiers == kControl;
  }
  // Control positions are UTF-16 units of the control's text, so the selection is cut from that
  // text directly.
  std::u16string SelectedText() override {
    const CHARRANGE r = ControlSelection();
    const std::wstring text = win32test::View(*window_.form).ControlText();
    return framework::win32::Utf16(std::wstring_view(text).substr(r.cpMin, r.cpMax - r.cpMin));
  }
  void SetCaret(int paragraph, int column) override {
    const std::vector<win32test::Paragraph> paragraphs =
        win32test::Paragraphs(win32test::View(*window_.form).ControlText());
    // `at` throws std::out_of_range for a paragraph past the last; the column is added in control
    // positions.
    const int at = paragraphs.at(static_cast<std::size_t>(paragraph)).start + column;
    SendMessageW(View(), EM_SETSEL, at, at);
  }
  // Widens (or narrows, for a negative dx) the view by dx pixels, keeping its height and position.
  void ResizeView(int dx) override {
    RECT r;
    GetWindowRect(View(), &r);
    SetWindowPos(View(), nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    win32test::Pump();
  }
  int FirstVisibleLine() override {
    return static_cast<int>(SendMessageW(View(), EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  // Visible means the selection start's point, as EM_POSFROMCHAR gives it, lies inside the client
  // rectangle.
  bool CaretVisible() override {
    POINTL at{};
    SendMessageW(View(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), ControlSelection().cpMin);
    RECT client;
    GetClientRect(View(), &client);
    return at.x >= 0 && at.x < client.right && at.y >= 0 && at.y < client.bottom;
  }

  // Empty when the clipboard cannot be opened or holds no Unicode text.
  std::u16string Clipboard() override {
    std::u16string text;
    if (!OpenClipboard(nullptr))
      return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // Copies the locked text up to its first null unit before the memory is unlocked.
      text = reinterpret_cast<const char16_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
  void SetClipboard(const std::u16string& text) override {
    win32test::SetClipboardText(nullptr, framework::win32::Wide(text));
  }
  std::u16string CopiedLineBreak() const override { return u"\r\n"; }
  int SelectedListLine() override { return SelectedRow(List()); }
  void SelectListLine(int line) override {
    SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    win32test::Pump();
  }
  void ClickListLine(int line) override { win32test::Click(List(), PointAt(List(), line)); }
  // The timer and menuDriver are set before the menu is opened, since the opening input starts the
  // menu's modal loop inside the Pump, and the timer must already be running there.
  ShownMenu OpenListMenuAndChoose(MenuOpened how, int under, int choose) override {
    MenuDriver d;
    d.list = List();
    d.choose = choose;
    menuDriver = &d;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveMenu);
    if (how == MenuOpened::ByMouse) {
      POINT at = PointAt(List(), under);
      ClientToScreen(List(), &at);
      win32test::SendClick(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    } else if (how == MenuOpened::ByShiftF10) {
      win32test::Key(VK_F10, {VK_SHIFT});
    } else {
      win32test::Key(VK_APPS);
    }
    win32test::Pump();
    // Both are cleared before `d`, which the timer reads, goes out of scope.
    KillTimer(nullptr, timer);
    menuDriver = nullptr;
    EXPECT_TRUE(d.seen) << "no menu";
    EXPECT_EQ(ShownMenuWindow(), nullptr) << "the menu stayed open";
    return d.menu;
  }

  ShownMenu OpenFocusedMenuAndClose(MenuOpened how) override {
    MenuDriver d;
    d.list = List();
    // A negative choice makes DriveMenu read the menu and then close it with Esc instead of
    // clicking.
    d.choose = -1;
    menuDriver = &d;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveMenu);
    if (how == MenuOpened::ByShiftF10)
      win32test::Key(VK_F10, {VK_SHIFT});
    else
      win32test::Key(VK_APPS);
    win32test::Pump();
    KillTimer(nullptr, timer);
    menuDriver = nullptr;
    EXPECT_EQ(ShownMenuWindow(), nullptr) << "the menu stayed open";
    return d.menu;
  }

  void CatchBoxes() override {
    catcher_ = std::make_unique<win32test::BoxCatcher>();
    // While each box shows, records whether a visible TForm1 window of this thread exists, keyed
    // by the number of boxes caught less one, the number of the box on screen.
    catcher_->whileShown = [this](HWND) {
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM shown) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(w, cls, 16);
            if (wcscmp(cls, L"TForm1") == 0 && IsWindowVisible(w))
              *reinterpret_cast<bool*>(shown) = true;
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&shownMeanwhile_[catcher_->boxes().size() - 1]));
    };
  }
  std::vector<ShownBox> CaughtBoxes() override {
    std::vector<ShownBox> boxes;
    if (catcher_)
      for (std::size_t i = 0; i < catcher_->boxes().size(); ++i) {
        const win32test::Box& box = catcher_->boxes()[i];
        // The error icon is recognised by comparing with the shared IDI_ERROR handle; a box with
        // no record reads false through the map's operator[].
        boxes.push_back({box.text, box.caption, box.icon == LoadIconW(nullptr, IDI_ERROR),
                         box.buttons, shownMeanwhile_[i]});
      }
    return boxes;
  }
  std::u16string MissingTableText(const std::string& folder) override {
    return win32test::OpenErrorBox(folder, ERROR_FILE_NOT_FOUND);
  }

  void PutIntoField(const std::u16string& before, int at, FieldPut put,
                    const std::u16string& text) override {
    // The field first gets `before` and a caret at `at`, so each way of putting text starts from
    // the same state.
    const HWND field = HandleOf(window_.form->Edit1);
    window_.form->Edit1->SetText(before);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, at, at);
    const std::wstring wide = framework::win32::Wide(text);
    switch (put) {
    case FieldPut::SetByWindow:
      window_.form->Edit1->SetText(text);
      break;
    case FieldPut::Set:
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
      break;
    case FieldPut::Paste:
      win32test::SetClipboardText(field, wide);
      SendMessageW(field, WM_PASTE, 0, 0);
      break;
    case FieldPut::Replace:
      // Replacing selects the first unit only, so the text goes in place of that one unit.
      SendMessageW(field, EM_SETSEL, 0, 1);
      SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
      break;
    case FieldPut::KeyText: // Ctrl+Enter's LF
      // Each UTF-16 unit goes as its own WM_CHAR, as typed keys arrive.
      for (const wchar_t unit : wide)
        SendMessageW(field, WM_CHAR, unit, 0);
      break;
    case FieldPut::InputMethod:
      win32test::Commit(field, text);
      break;
    }
  }
  int FieldCursor() override {
    DWORD from = 0, to = 0;
    SendMessageW(HandleOf(window_.form->Edit1), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    // The selection's end stands for the cursor.
    return static_cast<int>(to);
  }
  bool SettingLeavesTheCursorAtTheEnd() const override { return false; }
  std::vector<WidgetParagraph> ViewParagraphs() override {
    return win32test::WidgetParagraphs(*window_.form);
  }

  std::u16string ViewText() override { return Utf16(win32test::View(*window_.form).ControlText()); }
  int ViewParagraphCount() override {
    return static_cast<int>(
        win32test::Paragraphs(win32test::View(*window_.form).ControlText()).size());
  }
  void SetViewCaret(int position) override { SendMessageW(View(), EM_SETSEL, position, position); }
  std::vector<std::u16string> CoreLines(const std::u16string& query) override {
    return win32test::CoreLookup(*window_.form, query).lines;
  }
  // An empty string means the view's Big5 text and the model agree.
  std::string ViewTextDisagreement() override {
    if (window_.form->RichEdit1->Text() != win32test::ModelText(*window_.form))
      return "the view's Big5 text differs from its control's";
    return {};
  }

private:
  HWND View() const { return HandleOf(window_.form->RichEdit1); }
  HWND List() const { return HandleOf(window_.form->ListBox1); }
  // A CHARRANGE in control positions (UTF-16 units), not Big5 positions.
  CHARRANGE ControlSelection() const {
    CHARRANGE range{};
    SendMessageW(View(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
  }
  std::unique_ptr<win32test::BoxCatcher> catcher_; // before the window, which goes first
  std::map<std::size_t, bool> shownMeanwhile_;     // by the box's number
  win32test::Window window_;
};

} // namespace

// Each call makes a fresh driver with no window until one of the Create methods runs.
std::unique_ptr<WindowDriver> NewDriver() { return std::make_unique<Win32Driver>(); }

} // namespace testsupport
