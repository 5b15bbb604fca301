// Helpers for the Windows window's tests: the window on a table of our own, input through the
// system's queue and the program's own message loop, message boxes read and closed, and the
// view's lines as the rich edit control lays them out.
#pragma once

#include "app/Unit1.h"
#include "framework/win32/application.h"
#include "framework/win32/controls.h"
#include "framework/win32/forms.h"
#include "framework/win32/rich_edit.h"
#include "support/big5_literals.h"
#include "support/character_cases.h"
#include "support/window_cases.h"
#include "wait_until.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace win32test {

using framework::win32::HandleOf;

using testsupport::kTableLineCount;
using testsupport::kTableLines;
using testsupport::TableBig5;
// The bundled table, copied beside the test program when it is built.
std::string BundledTablePath();
// The folder of the test program.
std::wstring ProgramFolder();

// A folder, and the window created (by the application, with its creation event) while the
// process's current directory was that folder.
struct Window {
  std::unique_ptr<testsupport::ScratchDir> dir;
  std::unique_ptr<TForm1> form;
  TForm1* operator->() const { return form.get(); }
};
Window CreateWithTable(const std::string& tableBig5 = TableBig5());
Window CreateWithoutTable();
std::unique_ptr<TForm1> CreateIn(const std::string& dir);

framework::win32::TRichEdit& View(TForm1& form);
HWND FormHandle(const TForm1& form);

// Handles what is waiting, as the program's message loop does.
void Pump();
// Shows the window as Run does and waits until it is the active window.
void ShowAndActivate(TForm1& form);

// Keys through the system's input queue, handled by the message loop: a virtual key pressed
// and released with the given modifiers held (VK_SHIFT, VK_CONTROL), and text typed.
// `extended`: the key of that code on the keypad (Enter) or the extended block.
void Key(WORD vk, std::vector<WORD> modifiers = {}, bool extended = false);
void Type(std::u16string_view text);
// A left click at a point of a window's client area, through the input queue.
void Click(HWND window, POINT at);
// A click at a point of the screen, through the input queue, handled by whichever program's
// window is there, later (nothing here waits for it).
void SendClick(POINT screen, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP);

// The clipboard holding `text` as Unicode text and, if given, `rtf` as rich text, as a word
// processor offers a copied table.
void SetClipboardText(HWND owner, const std::wstring& text, const std::string& rtf = {});

// The list's lines; a lookup of `query` by clicking the button, giving the list's lines.
std::vector<std::u16string> ListLines(TForm1& form);
std::vector<std::u16string> ClickLookup(TForm1& form, const std::u16string& query);
// What the core's scan gives over the control's text laid out in the control's own lines: the
// lines, and the selection it leaves.
struct CoreResult {
  std::vector<std::u16string> lines;
  lookup::Position selStart = 0, selLength = 0;
};
CoreResult CoreLookup(TForm1& form, const std::u16string& query);
// The control's text split into paragraphs as the table lines are (each CR LF, lone CR and lone
// LF ends one): where each starts, in control positions, and its text.
struct Paragraph {
  int start = 0;
  std::u16string text;
};
std::vector<Paragraph> Paragraphs(const std::wstring& controlText);
// What the model must hold: those paragraphs encoded, joined by CR LF.
std::string ModelText(TForm1& form);
using testsupport::Line;

// A message box, as it showed.
struct Box {
  std::u16string text;
  std::u16string caption;
  HICON icon = nullptr;
  std::vector<std::u16string> buttons;
  HWND owner = nullptr;
  std::vector<HWND> enabledWindows; // other visible windows of the program left enabled
};

// While it lives, every message box of this thread that shows is read and closed with its OK
// button.
class BoxCatcher {
public:
  BoxCatcher();
  ~BoxCatcher();
  BoxCatcher(const BoxCatcher&) = delete;
  BoxCatcher& operator=(const BoxCatcher&) = delete;
  const std::vector<Box>& boxes() const { return boxes_; }
  // Run while a box shows, before it is closed.
  std::function<void(HWND box)> whileShown;

private:
  static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD);
  static BoxCatcher* current_;
  UINT_PTR timer_ = 0;
  std::vector<Box> boxes_;
  std::set<HWND> closing_;
};
// Reads a message box window.
Box ReadBox(HWND box);
// The error box's text for a table in `dir` that cannot be opened for `error`.
std::u16string OpenErrorBox(const std::string& dir, DWORD error);

// --- another program, driven from outside as a user (or a GUI robot) drives it ---

// A program (Project1.exe, or another) started in `folder` (its current directory) with the
// show command `show`; ended when this goes, if it has not ended by itself.
class Program {
public:
  Program(const std::wstring& exe, const std::wstring& folder, int show = SW_SHOWNORMAL);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return started_; }
  HANDLE Process() const { return info_.hProcess; }
  // The first top-level window of the program of class `cls` (visible if asked), waiting up to
  // 20 seconds for it.
  HWND WaitForWindow(const wchar_t* cls, bool visible = true) const;
  HWND FindWindowOf(const wchar_t* cls, bool visible) const;
  // Closes the main window; the exit code, or -1 when the program does not end.
  DWORD Close(HWND form) const;

private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// A folder holding a copy of a program built beside the tests (Project1.exe), as unzipped.
struct Folder {
  explicit Folder(const std::wstring& program = L"Project1.exe");
  testsupport::ScratchDir dir;
  std::wstring path;
  std::wstring exe;
};

// A control's text, also in another program (GetWindowText gives only captions there).
std::wstring TextOf(HWND control);
// The first child window of class `cls`.
HWND Child(HWND parent, const wchar_t* cls);
std::wstring WideOf(const std::string& utf8);

// The view's lines as the control lays them out: for each, its paragraph (table line), where
// it starts in that paragraph (UTF-16 units), and its text.
struct ShownLine {
  int paragraph;
  int start;
  std::u16string text;
};
std::vector<ShownLine> ShownLines(TForm1& form);
// The control's paragraphs and the lines it lays each out in.
std::vector<testsupport::WidgetParagraph> WidgetParagraphs(TForm1& form);

// An input method's commit: a composition set and completed through the window's input context,
// which the system's input method then commits to the window.
void Commit(HWND control, const std::u16string& text);

} // namespace win32test
