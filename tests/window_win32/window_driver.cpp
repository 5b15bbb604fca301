// The shared scenarios' driver over the Windows controls: input through the system's queue and
// the program's own message loop, the view's lines read from the rich edit control.
#include "window_support.h"

#include "support/window_driver.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

using framework::win32::HandleOf;

class Win32Driver : public WindowDriver {
public:
  TForm1& CreateWithTable(const std::string& tableBig5) override {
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
  framework::TControl* Focused() override {
    const HWND focus = GetFocus();
    for (framework::TControl* c : window_.form->Window().Controls())
      if (focus && HandleOf(c) == focus)
        return c;
    return nullptr;
  }
  void Press(Key key, unsigned modifiers) override {
    std::vector<WORD> held;
    if (modifiers & kShift)
      held.push_back(VK_SHIFT);
    if (modifiers & kControl)
      held.push_back(VK_CONTROL);
    if (key == Key::KeypadEnter) {
      win32test::Key(VK_RETURN, held, true); // Enter of the keypad: the extended Return
      return;
    }
    WORD vk = 0;
    switch (key) {
    case Key::Enter: vk = VK_RETURN; break;
    case Key::KeypadEnter: break;
    case Key::Space: vk = VK_SPACE; break;
    case Key::Tab: vk = VK_TAB; break;
    case Key::Escape: vk = VK_ESCAPE; break;
    case Key::Right: vk = VK_RIGHT; break;
    case Key::End: vk = VK_END; break;
    case Key::Delete: vk = VK_DELETE; break;
    case Key::LetterA: vk = 'A'; break;
    case Key::LetterC: vk = 'C'; break;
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
  std::u16string SelectedText() override {
    const CHARRANGE r = ControlSelection();
    const std::wstring text = win32test::View(*window_.form).ControlText();
    return framework::win32::Utf16(std::wstring_view(text).substr(r.cpMin, r.cpMax - r.cpMin));
  }
  void SetCaret(int paragraph, int column) override {
    const std::vector<win32test::Paragraph> paragraphs =
        win32test::Paragraphs(win32test::View(*window_.form).ControlText());
    const int at = paragraphs.at(static_cast<std::size_t>(paragraph)).start + column;
    SendMessageW(View(), EM_SETSEL, at, at);
  }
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
  bool CaretVisible() override {
    POINTL at{};
    SendMessageW(View(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), ControlSelection().cpMin);
    RECT client;
    GetClientRect(View(), &client);
    return at.x >= 0 && at.x < client.right && at.y >= 0 && at.y < client.bottom;
  }

private:
  HWND View() const { return HandleOf(window_.form->RichEdit1); }
  CHARRANGE ControlSelection() const {
    CHARRANGE range{};
    SendMessageW(View(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
  }
  win32test::Window window_;
};

} // namespace

std::unique_ptr<WindowDriver> NewDriver() { return std::make_unique<Win32Driver>(); }

} // namespace testsupport
