// The table view over the rich edit control: the primitives of the core's view over the
// control, and the control's messages that keep its text plain.
#include "framework/win32/rich_edit.h"
#include "framework/win32/plain_text_callback.h"

#include "framework/application.h"
#include "framework/sysutils.h"
#include "framework/win32/application.h"
#include "framework/win32/handles.h"
#include "lookup/big5.h"
#include "lookup/text_rules.h"

#include <richole.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace framework::win32 {

using lookup::Position;

namespace {

// The text as the control takes it: paragraphs ended by CR alone.
std::wstring ControlForm(std::u16string_view crlfText) {
  std::wstring text;
  text.reserve(crlfText.size());
  for (std::size_t i = 0; i < crlfText.size(); ++i) {
    if (crlfText[i] == u'\r' && i + 1 < crlfText.size() && crlfText[i + 1] == u'\n')
      ++i;
    text += static_cast<wchar_t>(crlfText[i] == u'\n' ? u'\r' : crlfText[i]);
  }
  return text;
}

std::u16string_view View(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The control's text length in UTF-16 units, each paragraph's CR one: its positions.
std::int64_t TextLength(HWND control) {
  GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
  return std::max<LRESULT>(
      SendMessageW(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0), 0);
}

struct StreamSource {
  const wchar_t* next;
  std::size_t left; // in characters
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* done) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const std::size_t n = std::min<std::size_t>(source->left, static_cast<std::size_t>(bytes) / 2);
  std::copy(source->next, source->next + n, reinterpret_cast<wchar_t*>(buffer));
  source->next += n;
  source->left -= n;
  *done = static_cast<LONG>(n * 2);
  return 0;
}

// Holds the control's painting while the selection moves: it repaints once, afterwards.
class RedrawHeld {
public:
  explicit RedrawHeld(HWND window) : window_(IsWindowVisible(window) ? window : nullptr) {
    if (window_)
      SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawHeld() {
    if (!window_)
      return;
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
  }
  RedrawHeld(const RedrawHeld&) = delete;
  RedrawHeld& operator=(const RedrawHeld&) = delete;

private:
  HWND window_;
};

} // namespace

TRichEdit::TRichEdit(FormWindow& form, const ControlDescription& d, HFONT font)
    : ControlWindow(form, d), WantReturns(d.wantReturns), WantTabs(d.wantTabs),
      hideSelection_(d.hideSelection) {
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL;
  if (d.wantReturns)
    style |= ES_WANTRETURN;
  if (d.readOnly)
    style |= ES_READONLY;
  if (!d.hideSelection)
    style |= ES_NOHIDESEL;
  if (!d.wordWrap)
    style |= ES_AUTOHSCROLL;
  if (d.scrollBars == ssVertical || d.scrollBars == ssBoth)
    style |= WS_VSCROLL;
  if (d.scrollBars == ssHorizontal || d.scrollBars == ssBoth)
    style |= WS_HSCROLL;
  Create(Application->Native().RichEditClass(), L"", style, WS_EX_CLIENTEDGE, d, font);
  // Plain text: the control's text is all the view mirrors, and what the user pastes
  // comes in as text. A rich text table is read by the core's loader.
  SendMessageW(Handle(), EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
  // The font again, now for the text the control will hold.
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, d.wordWrap ? 0 : 1); // 0: wrap at the width
  SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
  SendMessageW(Handle(), EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&PlainTextOnly()));
  defaultLimit_ = TextLimit();
  if (hideSelection_)
    ShowSelectionHighlight(false);
  Replace(lookup::NormalizeLineBreaks(d.caption));
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::Command(WORD code) {
  if (code != EN_CHANGE)
    return;
  // Inside an edit of the view's own handlers, the notice is that edit's, told once it is done.
  if (inHandledEdit_)
    changedInEdit_ = true;
  else
    WidgetTextChanged();
}

// --- text ---

std::wstring TRichEdit::ControlText() const {
  const std::int64_t n = TextLength(Handle());
  if (n == 0)
    return {};
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr,
                nullptr};
  const LRESULT got = SendMessageW(Handle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
  return text;
}

LONG TRichEdit::TextLimit() const {
  return static_cast<LONG>(SendMessageW(Handle(), EM_GETLIMITTEXT, 0, 0));
}

std::u16string TRichEdit::ReadWidgetText() {
  const std::wstring text = ControlText();
  return std::u16string(View(text));
}

std::u16string TRichEdit::ReadWidgetRange(std::int64_t start, std::int64_t end) {
  const std::int64_t length = TextLength(Handle());
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, start, length);
  if (start == end)
    return {};
  std::wstring text(static_cast<std::size_t>(end - start) + 1, L'\0');
  TEXTRANGEW range{{static_cast<LONG>(start), static_cast<LONG>(end)}, text.data()};
  const LRESULT got = SendMessageW(Handle(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, end - start)));
  return std::u16string(View(text));
}

std::int64_t TRichEdit::WidgetTextLength() { return TextLength(Handle()); }

bool TRichEdit::WriteWidgetText(const std::u16string& text) {
  const std::wstring wanted = ControlForm(text);
  StreamSource source{wanted.data(), wanted.size()};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  // As plain text, whatever it looks like: a text that begins like rich text stays text.
  SendMessageW(Handle(), EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
  SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageW(Handle(), EM_SETMODIFY, FALSE, 0);
  CHARRANGE top{0, 0};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&top));
  POINT origin{0, 0};
  SendMessageW(Handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&origin));
  return stream.dwError == 0;
}

void TRichEdit::AllowLargeText(bool allowed) {
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, allowed ? lookup::kMaxTextPositions : defaultLimit_);
}

// --- view lines: the control's own, asked one at a time ---

lookup::WidgetLine TRichEdit::WidgetLineOf(std::int64_t pos) {
  const std::int64_t line = SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, static_cast<LPARAM>(pos));
  return {line, WidgetLineStart(line)};
}

std::int64_t TRichEdit::WidgetLineStart(std::int64_t line) {
  if (line < 0 || line > std::numeric_limits<LONG>::max())
    return -1;
  const auto start =
      static_cast<LONG>(SendMessageW(Handle(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  return start < 0 ? -1 : start;
}

// --- selection ---

lookup::WidgetRange TRichEdit::ReadWidgetSelection() {
  CHARRANGE range{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return {std::min(range.cpMin, range.cpMax), std::max(range.cpMin, range.cpMax)};
}

void TRichEdit::ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) {
  CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(end)};
  POINT origin{};
  SendMessageW(Handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&origin));
  RedrawHeld held(Handle());
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  if (scroll)
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
  else
    SendMessageW(Handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&origin));
}

// --- paste ---

bool TRichEdit::ReadOnly() const { return GetWindowLongW(Handle(), GWL_STYLE) & ES_READONLY; }

void TRichEdit::ReplaceSelection(std::u16string_view text) {
  const std::wstring paragraphs = ControlForm(lookup::NormalizeLineBreaks(text));
  SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(paragraphs.c_str()));
}

bool TRichEdit::PastePlainText() {
  if (ReadOnly())
    return false;
  const std::u16string text = ClipboardText(Handle());
  if (!text.empty())
    ReplaceSelection(text);
  return true;
}

// --- messages ---

void TRichEdit::ShowSelectionHighlight(bool shown) {
  // Not every rich edit control (Wine's) hides and shows the selection with the focus by
  // itself; this does what they all do with it.
  SendMessageW(Handle(), EM_HIDESELECTION, !shown, 0);
  InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT TRichEdit::Message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_GETDLGCODE:
    return OnGetDlgCode(w, l);
  case WM_PASTE:
  case EM_PASTESPECIAL:
    PastePlainText();
    return 0;
  case WM_SETTEXT:
  case EM_SETTEXTEX:
  case EM_STREAMIN:
    return OnTextPut(message, w, l);
  case EM_REPLACESEL:
    return HandledEdit(EditKind::ReplacesSelection, message, w, l, true);
  case WM_CUT:
  case WM_CLEAR:
    return HandledEdit(EditKind::ReplacesSelection, message, w, l);
  case WM_KEYDOWN:
    return OnKeyDown(w, l);
  case WM_CHAR:
    return OnChar(w, l);
  case WM_IME_COMPOSITION:
    if (const auto r = OnImeComposition(w, l))
      return *r;
    break;
  case WM_SIZE:
    return OnSize(w, l);
  case WM_SETFONT:
  case EM_SETTARGETDEVICE:
    WidgetLinesChanged(); // the control lays its lines out again
    break;
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    return OnFocus(message, w, l);
  case WM_CONTEXTMENU:
    return OnContextMenu(l);
  default:
    break;
  }
  return Default(message, w, l);
}

LRESULT TRichEdit::OnGetDlgCode(WPARAM w, LPARAM l) {
  LRESULT code = Default(WM_GETDLGCODE, w, l);
  const auto* msg = reinterpret_cast<const MSG*>(l);
  const bool key = msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR);
  if (!WantTabs) {
    // Tab moves the focus on, it types no tab character.
    code &= ~DLGC_WANTTAB;
    if (key && msg->wParam == VK_TAB)
      code &= ~DLGC_WANTMESSAGE;
  }
  if (key && msg->wParam == VK_RETURN) {
    if (WantReturns)
      code |= DLGC_WANTMESSAGE;
    else
      code &= ~DLGC_WANTMESSAGE;
  }
  // Esc is not the control's: given it in a dialog's message loop, it would close the
  // window. The dialog manager's Esc goes to the form, which does nothing with it.
  if (key && msg->wParam == VK_ESCAPE)
    code &= ~DLGC_WANTMESSAGE;
  // The focus that comes by Tab keeps the selection: the view selects nothing by itself.
  return code & ~DLGC_HASSETSEL;
}

LRESULT TRichEdit::OnTextPut(UINT message, WPARAM w, LPARAM l) {
  // Text put into the control directly, by whatever sends it these.
  const LRESULT r = Default(message, w, l);
  WidgetTextChanged();
  return r;
}

LRESULT TRichEdit::OnKeyDown(WPARAM w, LPARAM l) {
  if (((w == 'V' && GetKeyState(VK_CONTROL) < 0) ||
       (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)) &&
      GetKeyState(VK_MENU) >= 0) {
    // The control would paste rich text and tables, even in plain-text mode.
    if (!PastePlainText())
      MessageBeep(MB_ICONERROR);
    return 0;
  }
  if (w == VK_RETURN && WantReturns && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
      !ReadOnly()) {
    // Shift+Enter breaks the line as Enter does: the view knows one kind of line break.
    ReplaceSelection(u"\r");
    swallowReturnChar_ = true;
    return 0;
  }
  swallowReturnChar_ = false;
  // The control breaks the line and removes with Backspace here (Wine's does), or at the
  // character these keys give, whichever: the one that edits tells the edit.
  if (w == VK_RETURN)
    return HandledEdit(EditKind::ReplacesSelection, WM_KEYDOWN, w, l);
  if (w == VK_BACK)
    return HandledEdit(EditKind::Backspace, WM_KEYDOWN, w, l);
  return Default(WM_KEYDOWN, w, l);
}

LRESULT TRichEdit::OnChar(WPARAM w, LPARAM l) {
  if (swallowReturnChar_ && (w == L'\r' || w == L'\n')) {
    swallowReturnChar_ = false;
    return 0;
  }
  if ((w == 0x2028 || w == 0x2029) && !ReadOnly()) {
    // A line or paragraph separator typed: a line break, the one kind the view knows.
    ReplaceSelection(u"\r");
    return 0;
  }
  if (w == L'\b')
    return HandledEdit(EditKind::Backspace, WM_CHAR, w, l);
  // A character typed, a tab or a break; not the other control characters, which edit nothing
  // or otherwise (Ctrl+Backspace's DEL).
  if (w >= 0x20 ? w != 0x7F : w == L'\t' || w == L'\r' || w == L'\n')
    return HandledEdit(EditKind::ReplacesSelection, WM_CHAR, w, l);
  return Default(WM_CHAR, w, l);
}

bool TRichEdit::OnBoundaries(std::int64_t start, std::int64_t end) {
  // Whether position `i` of `t` is inside a surrogate pair or between a CR and an LF.
  const auto inside = [](std::u16string_view t, std::int64_t i) {
    if (i <= 0 || i >= static_cast<std::int64_t>(t.size()))
      return false;
    const char16_t before = t[static_cast<std::size_t>(i - 1)],
                   after = t[static_cast<std::size_t>(i)];
    return (before >= 0xD800 && before <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF) ||
           (before == u'\r' && after == u'\n');
  };
  // Wine's control finds a position by walking its paragraphs: one question, for a short
  // selection.
  const std::int64_t from = std::max<std::int64_t>(start - 1, 0);
  if (end - start <= 64) {
    const std::u16string around = ReadWidgetRange(from, end + 1);
    return !inside(around, start - from) && !inside(around, end - from);
  }
  return !inside(ReadWidgetRange(from, start + 1), start - from) &&
         !inside(ReadWidgetRange(end - 1, end + 1), 1);
}

LRESULT TRichEdit::HandledEdit(EditKind kind, UINT message, WPARAM w, LPARAM l, bool always) {
  if (inHandledEdit_)
    return Default(message, w, l); // part of the edit being handled, and told with it
  const std::int64_t lengthBefore = TextLength(Handle());
  const lookup::WidgetRange selected = ReadWidgetSelection();
  // A selection of everything takes in the end of the last paragraph, which is no position.
  const std::int64_t start = std::clamp<std::int64_t>(selected.start, 0, lengthBefore);
  const std::int64_t end = std::clamp<std::int64_t>(selected.end, start, lengthBefore);
  // A control could widen a selection that ends inside a character; this one is not widened.
  const bool onBoundaries = OnBoundaries(start, end);

  // Should the control's handler throw, the edit is told without its range.
  struct Edit {
    TRichEdit& view;
    bool told = false;
    ~Edit() {
      view.inHandledEdit_ = false;
      if (!told)
        view.WidgetTextChanged();
    }
  } edit{*this};
  inHandledEdit_ = true;
  changedInEdit_ = false;
  const LRESULT r = Default(message, w, l);
  inHandledEdit_ = false;
  edit.told = true;

  const std::int64_t lengthAfter = TextLength(Handle());
  if (!always && !changedInEdit_ && lengthAfter == lengthBefore)
    return r; // nothing edited
  const lookup::WidgetRange caret = ReadWidgetSelection();
  // The control leaves the caret after what it put in place of the selection, or, for
  // Backspace, where what it removed began.
  std::optional<lookup::WidgetEdit> range;
  if (onBoundaries && caret.start == caret.end) {
    const std::int64_t added = lengthAfter - lengthBefore + (end - start);
    if (added >= 0 && caret.start == start + added)
      range = lookup::WidgetEdit{start, end - start, added};
    else if (kind == EditKind::Backspace && start == end && lengthAfter < lengthBefore &&
             caret.start == start - (lengthBefore - lengthAfter))
      range = lookup::WidgetEdit{caret.start, lengthBefore - lengthAfter, 0};
  }
  if (range)
    WidgetTextChanged(*range);
  else
    WidgetTextChanged();
  return r;
}

std::optional<LRESULT> TRichEdit::OnImeComposition(WPARAM w, LPARAM l) {
  if (!(l & GCS_RESULTSTR) || ReadOnly())
    return std::nullopt;
  // An input method's commit: its breaks, line and paragraph separators among them, as line
  // breaks, as when they are typed or pasted.
  const std::u16string text = CompositionResult(Handle());
  if (std::find_if(text.begin(), text.end(), lookup::IsLineBreak) == text.end())
    return std::nullopt;
  ReplaceSelection(text);
  return WithoutCommit(l) ? Default(WM_IME_COMPOSITION, w, WithoutCommit(l)) : 0;
}

LRESULT TRichEdit::OnSize(WPARAM w, LPARAM l) {
  const LRESULT r = Default(WM_SIZE, w, l);
  RECT client;
  GetClientRect(Handle(), &client);
  if (client.right != layoutWidth_) {
    layoutWidth_ = client.right;
    WidgetLinesChanged(); // the control lays its lines out again at the new width
  }
  return r;
}

LRESULT TRichEdit::OnFocus(UINT message, WPARAM w, LPARAM l) {
  const LRESULT r = Default(message, w, l);
  if (hideSelection_)
    ShowSelectionHighlight(message == WM_SETFOCUS);
  return r;
}

// The edit menu, which the rich edit control leaves to its program: undo, cut, copy, paste,
// delete and select all, as the system's edit controls have them, each greyed when it has
// nothing to act on. By the mouse at the pointer; from the keyboard (Shift+F10, the menu key)
// below the caret. The chosen command goes through the control's own messages, the paste
// through the view's plain-text paste.
LRESULT TRichEdit::OnContextMenu(LPARAM l) {
  CHARRANGE selection{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  if (l == -1) {
    POINTL caret{};
    SendMessageW(Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), selection.cpMax);
    TEXTMETRICW metrics{};
    if (const HDC dc = GetDC(Handle())) {
      const HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(Handle(), dc);
    }
    at = {caret.x, caret.y + metrics.tmHeight};
    ClientToScreen(Handle(), &at);
  }
  const bool selected = selection.cpMax > selection.cpMin;
  const bool editable = !ReadOnly();
  struct Entry {
    UINT command; // the message it sends; 0 for a separator
    const wchar_t* caption;
    bool enabled;
  };
  const Entry entries[] = {
      {EM_UNDO, L"復原(&U)", SendMessageW(Handle(), EM_CANUNDO, 0, 0) != 0},
      {0, nullptr, false},
      {WM_CUT, L"剪下(&T)", selected && editable},
      {WM_COPY, L"複製(&C)", selected},
      {WM_PASTE, L"貼上(&P)", editable && IsClipboardFormatAvailable(CF_UNICODETEXT)},
      {WM_CLEAR, L"刪除(&D)", selected && editable},
      {0, nullptr, false},
      {EM_SETSEL, L"全選(&A)", GetWindowTextLengthW(Handle()) > 0},
  };
  const Menu menu(CreatePopupMenu());
  if (!menu)
    return 0;
  for (const Entry& e : entries)
    AppendMenuW(menu.get(),
                e.command ? MF_STRING | (e.enabled ? MF_ENABLED : MF_GRAYED) : MF_SEPARATOR,
                e.command, e.caption);
  const auto chosen =
      static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                       at.x, at.y, 0, Handle(), nullptr));
  if (chosen == EM_SETSEL)
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
  else if (chosen != 0)
    SendMessageW(Handle(), chosen, 0, 0);
  return 0;
}

} // namespace framework::win32
