// Helpers for the Windows window's tests.
#include "window_support.h"

#include "lookup/lookup_scan.h"
#include "lookup/table_view.h"
#include "testing/memory_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace win32test {

using framework::win32::Utf16;
using framework::win32::Wide;
using lookup::Position;

// GetModuleFileNameW with a null module gives the running test program's own path, cut at its last
// backslash or slash, so C:\build\tests.exe gives C:\build; a path with no separator comes back
// whole.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::string BundledTablePath() {
  return lookup::big5::ToUtf8(Utf16(ProgramFolder() + L"\\phonetic.txt"));
}

std::unique_ptr<TForm1> CreateIn(const std::string& dir) {
  // The form reads its table relative to the current directory during creation, so the directory
  // is entered only around CreateForm and then restored so later tests see the old one; if
  // entering fails, a failure is recorded but the form is still created in the previous directory.
  const std::filesystem::path previous = std::filesystem::current_path();
  if (!SetCurrentDirectoryW(Wide(lookup::big5::FromUtf8(dir)).c_str()))
    ADD_FAILURE() << "cannot enter " << dir;
  TForm1* form = nullptr;
  framework::Application->CreateForm(form);
  std::filesystem::current_path(previous);
  return std::unique_ptr<TForm1>(form);
}

Window CreateWithTable(const std::string& tableBig5) {
  // The table is written before the form is created so that creation finds it; dir is declared
  // before form in Window, so the form is destroyed before its folder is removed.
  Window w{std::make_unique<testsupport::ScratchDir>(), nullptr};
  w.dir->Write("phonetic.txt", tableBig5);
  w.form = CreateIn(w.dir->path());
  return w;
}

// The scratch folder stays empty, so the form is created with no table to open.
Window CreateWithoutTable() {
  Window w{std::make_unique<testsupport::ScratchDir>(), nullptr};
  w.form = CreateIn(w.dir->path());
  return w;
}

// A reference dynamic_cast throws std::bad_cast rather than returning null when RichEdit1 is not a
// TRichEdit.
framework::win32::TRichEdit& View(TForm1& form) {
  return dynamic_cast<framework::win32::TRichEdit&>(*form.RichEdit1);
}

HWND FormHandle(const TForm1& form) { return form.Window().Handle(); }

// Between rounds it waits up to 20 ms for any input except timers. It stops at the first quiet 20
// ms or after 2000 ms in all, and the unsigned tick difference stays right across a counter wrap.
void Pump() {
  // Until nothing but timers has come for a while (input sent to the queue arrives a little
  // later), for two seconds at most.
  const DWORD start = GetTickCount();
  do {
    framework::Application->Native().ProcessMessages();
  } while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT & ~QS_TIMER) !=
               WAIT_TIMEOUT &&
           GetTickCount() - start < 2000);
  // One more round handles whatever arrived during the last wait.
  framework::Application->Native().ProcessMessages();
}

void ShowAndActivate(TForm1& form) {
  form.Window().Show(SW_SHOWNORMAL);
  // SetForegroundWindow can be refused, so activation is polled with a 20000 limit, running the
  // message loop between checks, and then checked again after a Pump.
  SetForegroundWindow(FormHandle(form));
  WaitUntil([&form] { return GetActiveWindow() == FormHandle(form); }, 20000,
            [] { framework::Application->Native().ProcessMessages(); });
  Pump();
  EXPECT_EQ(GetActiveWindow(), FormHandle(form));
}

namespace {
// Scan codes come from the virtual key. Without KEYEVENTF_EXTENDEDKEY, the navigation keys below
// share scan codes with the numeric keypad and could be read as keypad keys.
INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  switch (vk) {
  case VK_HOME:
  case VK_END:
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
  case VK_DELETE:
  case VK_INSERT:
  case VK_PRIOR:
  case VK_NEXT:
    in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    break;
  default:
    break;
  }
  return in;
}
} // namespace

// All input goes in one SendInput call so nothing else interleaves. Key('V', {VK_CONTROL,
// VK_SHIFT}) sends Ctrl down, Shift down, V down, V up, Shift up, Ctrl up.
void Key(WORD vk, std::vector<WORD> modifiers, bool extended) {
  std::vector<INPUT> inputs;
  for (WORD m : modifiers)
    inputs.push_back(KeyInput(m, false));
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  // At this point the last two entries are the key's own press and release, so only they get the
  // extended flag, never the modifiers.
  if (extended)
    for (std::size_t i = inputs.size() - 2; i < inputs.size(); ++i)
      inputs[i].ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    inputs.push_back(KeyInput(*it, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Pump();
}

// Each UTF-16 unit goes as a KEYEVENTF_UNICODE press and release carrying the unit in wScan, so a
// surrogate pair is sent as two units. A CR is sent as a real Enter key, and Key pumps it right
// away.
void Type(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\r') {
      Key(VK_RETURN);
      continue;
    }
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wScan = c;
      in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
  }
  Pump();
}

// The mouse events carry no coordinates or move flag, so the click lands wherever SetCursorPos put
// the cursor.
void SendClick(POINT screen, DWORD down, DWORD up) {
  SetCursorPos(screen.x, screen.y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = down;
  in[1].mi.dwFlags = up;
  SendInput(2, in, sizeof(INPUT));
}

void Click(HWND window, POINT at) {
  // Client point (10,5) in a window whose client origin is at screen (200,100) becomes (210,105).
  ClientToScreen(window, &at);
  SendClick(at);
  Pump();
}

namespace {
// SetClipboardData needs GMEM_MOVEABLE memory; once it accepts the handle, the system owns it, so
// nothing here frees it.
void PutOnClipboard(UINT format, const void* data, std::size_t bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), data, bytes);
  GlobalUnlock(memory);
  SetClipboardData(format, memory);
}
} // namespace

void SetClipboardText(HWND owner, const std::wstring& text, const std::string& rtf) {
  // ASSERT_TRUE returns from this function on failure, so nothing is written to a clipboard that
  // was never opened.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // The size counts the terminating null: "ab" takes 3 wchar_t, 6 bytes; the RTF below likewise
  // adds one byte for its null.
  PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  if (!rtf.empty())
    PutOnClipboard(RegisterClipboardFormatW(L"Rich Text Format"), rtf.c_str(), rtf.size() + 1);
  CloseClipboard();
}

std::vector<std::u16string> ListLines(TForm1& form) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < form.ListBox1->Items->Count(); ++i)
    lines.push_back(form.ListBox1->Items->Strings(i));
  return lines;
}

std::vector<std::u16string> ClickLookup(TForm1& form, const std::u16string& query) {
  form.Edit1->SetText(query);
  // BM_CLICK is sent, not posted, so the button's click handling has run before Pump handles
  // anything it posted.
  SendMessageW(HandleOf(form.Button1), BM_CLICK, 0, 0);
  Pump();
  return ListLines(form);
}

// It starts with one empty paragraph at 0, and CR LF counts as a single break. L"ab\r\ncd\ref"
// gives {0,"ab"}, {4,"cd"}, {7,"ef"}; a trailing break adds an empty last paragraph, and empty
// text gives one empty paragraph.
std::vector<Paragraph> Paragraphs(const std::wstring& text) {
  std::vector<Paragraph> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
        ++i;
      paragraphs.push_back({static_cast<int>(i) + 1, {}});
    } else {
      paragraphs.back().text += static_cast<char16_t>(text[i]);
    }
  }
  return paragraphs;
}

std::string ModelText(TForm1& form) {
  std::string big5;
  for (const Paragraph& p : Paragraphs(View(form).ControlText()))
    big5 += (p.start ? "\r\n" : "") + lookup::big5::Encode(p.text);
  return big5;
}

CoreResult CoreLookup(TForm1& form, const std::u16string& query) {
  const std::vector<Paragraph> paragraphs = Paragraphs(View(form).ControlText());
  std::vector<std::vector<Position>> wraps(paragraphs.size());
  // A continuation line's wrap point is converted to encoded bytes. If the paragraph text before
  // the line encodes to 6 bytes, the wrap position is 6; first lines start at 0 and add nothing.
  for (const ShownLine& line : ShownLines(form))
    if (line.start > 0)
      wraps[line.paragraph].push_back(static_cast<Position>(
          lookup::big5::Encode(paragraphs[line.paragraph].text.substr(0, line.start)).size()));
  lookup::MemoryView view;
  // The rule captures wraps by reference, which stays valid because view never leaves this
  // function. Lines past the paragraph count get no wraps, and the text argument is ignored.
  view.SetWrapRule([&wraps](Position line, std::string_view) {
    return static_cast<std::size_t>(line) < wraps.size() ? wraps[static_cast<std::size_t>(line)]
                                                         : std::vector<Position>{};
  });
  std::u16string shown; // the control's text, each character as it is
  for (const Paragraph& p : paragraphs)
    shown += (p.start ? u"\r\n" : u"") + p.text;
  view.SetText(std::u16string_view(shown));
  lookup::MemoryList list;
  lookup::RunLookup(view, query, list);
  CoreResult result;
  result.lines = list.items;
  result.selStart = view.SelStart();
  result.selLength = view.SelLength();
  return result;
}

std::vector<ShownLine> ShownLines(TForm1& form) {
  const HWND edit = HandleOf(form.RichEdit1);
  const std::wstring text = View(form).ControlText();
  const std::vector<Paragraph> paragraphs = Paragraphs(text);
  std::vector<ShownLine> lines;
  const auto count = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // EM_LINELENGTH takes a character position, not a line number, which is why the line's start
    // index is passed to it.
    const auto start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, i, 0));
    const auto length = static_cast<std::size_t>(SendMessageW(edit, EM_LINELENGTH, start, 0));
    // The paragraph holding the line's start: the last one starting at or before it.
    int paragraph = 0;
    while (paragraph + 1 < static_cast<int>(paragraphs.size()) &&
           paragraphs[paragraph + 1].start <= start)
      ++paragraph;
    // With paragraphs starting at 0 and 4, a line at control position 6 falls in paragraph 1 and
    // starts at 2 within it.
    lines.push_back(
        {paragraph, start - paragraphs[paragraph].start,
         Utf16(std::wstring_view(text).substr(static_cast<std::size_t>(start), length))});
  }
  return lines;
}

std::vector<testsupport::WidgetParagraph> WidgetParagraphs(TForm1& form) {
  std::vector<testsupport::WidgetParagraph> paragraphs;
  for (const Paragraph& p : Paragraphs(View(form).ControlText()))
    paragraphs.push_back({p.text, p.start, {}});
  for (const ShownLine& line : ShownLines(form))
    paragraphs[static_cast<std::size_t>(line.paragraph)].lineStarts.push_back(line.start);
  return paragraphs;
}

void Commit(HWND control, const std::u16string& text) {
  std::wstring wide = Wide(text);
  HIMC context = ImmGetContext(control);
  ASSERT_NE(context, nullptr);
  // The composition length is given in bytes, not characters; CPS_COMPLETE then asks the input
  // method to turn the composition into its result for the window.
  EXPECT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, wide.data(),
                                       static_cast<DWORD>(wide.size() * sizeof(wchar_t)), nullptr,
                                       0));
  EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  // Each ImmGetContext is paired with this release.
  ImmReleaseContext(control, context);
  Pump();
}

// --- message boxes ---

namespace {
// The current directory as the system gives it while `dir` is current.
std::u16string SystemPathOf(const std::string& dir) {
  // The directory is entered only to read back the path as the system reports it, so the expected
  // text matches the box's wording rather than the spelling given; the previous directory is then
  // restored.
  wchar_t previous[MAX_PATH] = {}, current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(Wide(lookup::big5::FromUtf8(dir)).c_str());
  GetCurrentDirectoryW(MAX_PATH, current);
  SetCurrentDirectoryW(previous);
  return Utf16(current);
}
} // namespace

std::u16string OpenErrorBox(const std::string& dir, DWORD error) {
  return u"Cannot open file \"" + SystemPathOf(dir) + u"\\phonetic.txt\". " +
         Utf16(framework::win32::SystemErrorText(error)) + u".";
}

// Poll is a static timer callback with no object, so it reaches the live catcher only through this
// pointer, which allows one catcher at a time.
BoxCatcher* BoxCatcher::current_ = nullptr;

BoxCatcher::BoxCatcher() {
  current_ = this;
  // A thread timer with no window fires only when this thread dispatches messages, during Pump or
  // inside a message box's own modal loop, every 10 ms.
  timer_ = SetTimer(nullptr, 0, 10, Poll);
}

// The timer is stopped before the pointer is cleared, so Poll never sees a destroyed catcher.
BoxCatcher::~BoxCatcher() {
  KillTimer(nullptr, timer_);
  current_ = nullptr;
}

Box ReadBox(HWND box) {
  Box seen;
  seen.caption = Utf16(framework::win32::WindowText(box));
  seen.owner = GetWindow(box, GW_OWNER);
  // Children are walked in z-order, so buttons keep their order in the box; among the non-icon
  // statics, the last one with text wins.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[64] = {};
    GetClassNameW(child, cls, 64);
    const std::u16string text = Utf16(framework::win32::WindowText(child));
    if (_wcsicmp(cls, L"Button") == 0) {
      seen.buttons.push_back(text);
    } else if (_wcsicmp(cls, L"Static") == 0) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seen.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      else if (!text.empty())
        seen.text = text;
    }
  }
  struct Enabled {
    HWND box;
    std::vector<HWND>* windows;
  } enabled{box, &seen.enabledWindows};
  // EnumThreadWindows visits only this thread's top-level windows. Any that stay visible and
  // enabled besides the box itself were not disabled while it showed.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        auto* e = reinterpret_cast<Enabled*>(p);
        if (w != e->box && IsWindowVisible(w) && IsWindowEnabled(w))
          e->windows->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&enabled));
  return seen;
}

void CALLBACK BoxCatcher::Poll(HWND, UINT, UINT_PTR, DWORD) {
  BoxCatcher* self = current_;
  if (!self)
    return;
  std::vector<HWND> boxes;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        // "#32770" is the system dialog class that message boxes use; hidden dialogs are ignored.
        if (wcscmp(cls, L"#32770") == 0 && IsWindowVisible(w))
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  // A box asked to close may still show at the next poll; a handle no longer showing may come
  // back as another box.
  std::set<HWND>& closing = self->closing_;
  // A handle already read is kept until it stops showing. Box A read at one poll and still showing
  // at the next is skipped; once gone it is dropped, so a reused handle counts as a new box.
  for (auto it = closing.begin(); it != closing.end();)
    it = std::find(boxes.begin(), boxes.end(), *it) == boxes.end() ? closing.erase(it) : ++it;
  for (HWND box : boxes) {
    if (!closing.insert(box).second)
      continue;
    self->boxes_.push_back(ReadBox(box));
    if (self->whileShown)
      self->whileShown(box);
    // The OK click is posted, not sent, so the box closes from its own loop after Poll returns.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  }
}

// --- another program ---

std::wstring WideOf(const std::string& utf8) { return Wide(lookup::big5::FromUtf8(utf8)); }

Program::Program(const std::wstring& exe, const std::wstring& folder, int show) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(show);
  // CreateProcessW may write into the command line, so it gets a writable buffer holding the
  // quoted exe path.
  std::wstring command = L"\"" + exe + L"\"";
  // folder becomes the child's current directory; info_'s handles are valid only when started_ is
  // true.
  started_ = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.c_str(), &si, &info_);
}

Program::~Program() {
  if (!started_)
    return;
  // A zero-timeout wait tells whether the program is still running; only then is it ended, with
  // exit code 1.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
    TerminateProcess(info_.hProcess, 1);
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND Program::WaitForWindow(const wchar_t* cls, bool visible) const {
  HWND found = nullptr;
  // The predicate stores each search result, so found holds the last result, null if WaitUntil
  // gave up.
  WaitUntil([&] { return (found = FindWindowOf(cls, visible)) != nullptr; });
  return found;
}

HWND Program::FindWindowOf(const wchar_t* cls, bool visible) const {
  struct Search {
    DWORD pid;
    const wchar_t* cls;
    bool visible;
    HWND found;
  } search{info_.dwProcessId, cls, visible, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        wchar_t name[64] = {};
        GetClassNameW(w, name, 64);
        if (pid == s->pid && wcscmp(name, s->cls) == 0 && (!s->visible || IsWindowVisible(w))) {
          s->found = w;
          // Returning FALSE stops EnumWindows at the first window of that process and exact class
          // name.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

DWORD Program::Close(HWND form) const {
  PostMessageW(form, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info_.hProcess, 20000) != WAIT_OBJECT_0)
    return static_cast<DWORD>(-1);
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

Folder::Folder(const std::wstring& program)
    : path(WideOf(dir.path())), exe(path + L"\\" + program) {
  // The FALSE argument lets the copy overwrite an existing file.
  CopyFileW((ProgramFolder() + L"\\" + program).c_str(), exe.c_str(), FALSE);
}

std::wstring TextOf(HWND control) {
  // WM_GETTEXT copies a control's text even across processes. The buffer has room for the null,
  // and the resize keeps only the count copied, which leaves the null out.
  std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Only direct children are searched; null when none has that class.
HWND Child(HWND parent, const wchar_t* cls) { return FindWindowExW(parent, nullptr, cls, nullptr); }

} // namespace win32test
