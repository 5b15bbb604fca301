// The table view over the rich edit control: the Big5 mirror of the control's text, the
// position map between the two, and the view lines taken from the control's own layout.
#include "framework/win32/rich_edit.h"

#include "framework/application.h"
#include "framework/sysutils.h"
#include "framework/win32/application.h"
#include "lookup/big5.h"
#include "lookup/table_file.h"

#include <algorithm>
#include <limits>

namespace framework::win32 {

using lookup::Position;

namespace {
constexpr LONG kNoU16Goal = std::numeric_limits<LONG>::max();
constexpr Position kNoBig5Goal = std::numeric_limits<Position>::max();

bool IsHighSurrogate(wchar_t c) { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(wchar_t c) { return (c & 0xFC00) == 0xDC00; }

// UTF-16 units of the code point at text[i]; an unpaired surrogate is a code point of its own.
LONG CodePointLength(std::wstring_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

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

// The text with CR LF breaks, for the model.
std::u16string CrLfForm(std::wstring_view controlText) {
  std::u16string text;
  text.reserve(controlText.size() + controlText.size() / 16);
  for (wchar_t c : controlText) {
    text += static_cast<char16_t>(c);
    if (c == L'\r')
      text += u'\n';
  }
  return text;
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

// The control's line breaks, for the model.
class TRichEdit::ControlLayout : public lookup::LineLayout {
public:
  explicit ControlLayout(TRichEdit& edit) : edit_(edit) {}
  std::vector<Position> WrapPoints(Position line, std::string_view text) override {
    return edit_.WrapPoints(line, text);
  }

private:
  TRichEdit& edit_;
};

TRichEdit::TRichEdit(FormWindow& form, const ControlDescription& d, HFONT font)
    : ControlWindow(form, d), WantReturns(d.wantReturns), WantTabs(d.wantTabs),
      layout_(std::make_unique<ControlLayout>(*this)), hideSelection_(d.hideSelection) {
  model_.SetLayout(layout_.get());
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
  defaultLimit_ = TextLimit();
  if (hideSelection_)
    ShowSelectionHighlight(false);
  const std::u16string text = lookup::NormalizeLineBreaks(d.caption);
  Replace(text, lookup::big5::Encode(text));
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::Command(WORD code) {
  if (code == EN_CHANGE && !replacing_) {
    dirty_ = true;
    ForgetMapping();
  }
}

// --- text ---

std::wstring TRichEdit::ControlText() const {
  GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
  const LRESULT n =
      SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  if (n <= 0)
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

bool TRichEdit::Replace(const std::u16string& text, std::string big5) {
  if (held_)
    held_ = HeldSelection{}; // the new text starts with the caret at the top
  const std::wstring wanted = ControlForm(text);
  replacing_ = true;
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
  replacing_ = false;

  // The control's word for what it holds, should it have taken the text otherwise.
  shown_ = ControlText();
  const bool whole = stream.dwError == 0 && shown_ == wanted;
  model_.Assign(whole ? std::move(big5) : lookup::big5::Encode(CrLfForm(shown_)));
  FindParagraphs();
  ForgetMapping();
  dirty_ = false;
  lastLaidOut_ = -1;
  return whole;
}

void TRichEdit::SetText(std::string_view big5) {
  const std::u16string text = lookup::NormalizeLineBreaks(lookup::big5::Decode(big5));
  Replace(text, lookup::big5::Encode(text));
}

void TRichEdit::LoadFromFile(const std::string& path) {
  lookup::TableText table = lookup::LoadTableFile(path);
  // A loaded table may grow to the largest text the view takes; until a load succeeds, the
  // control's own limit applies.
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, lookup::kMaxTextPositions);
  if (!Replace(table.text, std::move(table.big5)) &&
      static_cast<std::size_t>(GetTextLen()) < table.big5.size()) {
    SendMessageW(Handle(), EM_EXLIMITTEXT, 0, defaultLimit_);
    throw EOutOfResources("Failed to Load Stream");
  }
}

void TRichEdit::FindParagraphs() {
  paragraphs_.assign(1, 0);
  for (std::size_t i = shown_.find(L'\r'); i != std::wstring::npos; i = shown_.find(L'\r', i + 1))
    paragraphs_.push_back(static_cast<LONG>(i + 1));
}

LONG TRichEdit::ParagraphEnd(std::size_t paragraph) const {
  return paragraph + 1 < paragraphs_.size() ? paragraphs_[paragraph + 1] - 1
                                            : static_cast<LONG>(shown_.size());
}

void TRichEdit::Sync() {
  dirty_ = false;
  std::wstring now = ControlText();
  // The paragraphs from the one holding the first change to the one holding its end are
  // read again; those before and after are the same text at (after: shifted) positions.
  const std::size_t common = std::min(now.size(), shown_.size());
  std::size_t prefix = 0;
  while (prefix < common && now[prefix] == shown_[prefix])
    ++prefix;
  if (prefix == now.size() && prefix == shown_.size())
    return;
  std::size_t suffix = 0;
  while (suffix < common - prefix &&
         now[now.size() - 1 - suffix] == shown_[shown_.size() - 1 - suffix])
    ++suffix;
  const auto paragraphOf = [this](std::size_t pos) {
    return static_cast<std::size_t>(
        std::upper_bound(paragraphs_.begin(), paragraphs_.end(), static_cast<LONG>(pos)) -
        paragraphs_.begin() - 1);
  };
  const std::size_t first = paragraphOf(prefix);
  const std::size_t last = paragraphOf(shown_.size() - suffix);
  const LONG start = paragraphs_[first];
  const LONG delta = static_cast<LONG>(now.size()) - static_cast<LONG>(shown_.size());
  const LONG end = ParagraphEnd(last) + delta; // the end of the last paragraph read again

  const std::wstring_view changed(now.data() + start, static_cast<std::size_t>(end - start));
  std::vector<LONG> starts;
  for (std::size_t i = changed.find(L'\r'); i != std::wstring_view::npos;
       i = changed.find(L'\r', i + 1))
    starts.push_back(start + static_cast<LONG>(i) + 1);
  model_.ReplaceLines(static_cast<Position>(first), static_cast<Position>(last - first + 1),
                      lookup::big5::Encode(CrLfForm(changed)));

  paragraphs_.erase(paragraphs_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                    paragraphs_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  for (auto it = paragraphs_.begin() + static_cast<std::ptrdiff_t>(first) + 1;
       it != paragraphs_.end(); ++it)
    *it += delta;
  paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(first) + 1, starts.begin(),
                     starts.end());
  shown_ = std::move(now);
  lastLaidOut_ = -1;
}

lookup::TextModel& TRichEdit::Model() {
  if (layoutStale_) {
    layoutStale_ = false;
    model_.InvalidateLayout();
    lastLaidOut_ = -1;
  }
  if (dirty_)
    Sync();
  return model_;
}

// --- layout ---

std::vector<Position> TRichEdit::WrapPoints(Position line, std::string_view big5) {
  std::vector<Position> points;
  if (line < 0 || static_cast<std::size_t>(line) >= paragraphs_.size())
    return points;
  const auto paragraph = static_cast<std::size_t>(line);
  const LONG start = paragraphs_[paragraph];
  const LONG end = ParagraphEnd(paragraph);
  // The model lays the lines out in order: each starts on the view line after the end of the
  // one before, which saves asking the control (whose answer walks its lines from the top).
  const LONG firstRow =
      line == lastLaidOut_ + 1 && lastRow_ >= 0
          ? lastRow_ + 1
          : static_cast<LONG>(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, start));
  const LONG lastRow = static_cast<LONG>(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, end));
  lastLaidOut_ = line;
  lastRow_ = lastRow;
  MapPoint p;
  const std::wstring_view text(shown_.data() + start, static_cast<std::size_t>(end - start));
  for (LONG row = firstRow + 1; row <= lastRow; ++row) {
    const LONG at = static_cast<LONG>(SendMessageW(Handle(), lookup::EM_LINEINDEX, row, 0));
    if (at <= start || at > end)
      continue;
    const LONG goal = at - start;
    while (p.u16 < static_cast<LONG>(text.size()) && p.big5 < static_cast<Position>(big5.size()) &&
           p.u16 < goal) {
      p.u16 += CodePointLength(text, static_cast<std::size_t>(p.u16));
      p.big5 +=
          static_cast<Position>(lookup::big5::CharLength(big5, static_cast<std::size_t>(p.big5)));
    }
    if (p.big5 > (points.empty() ? 0 : points.back()) &&
        p.big5 < static_cast<Position>(big5.size()))
      points.push_back(p.big5);
  }
  return points;
}

// --- positions ---

void TRichEdit::ForgetMapping() { mapParagraph_ = static_cast<std::size_t>(-1); }

TRichEdit::MapPoint TRichEdit::WalkTo(std::size_t paragraph, std::string_view line, LONG u16Goal,
                                      Position big5Goal) {
  const LONG start = paragraphs_[paragraph];
  const std::wstring_view text(shown_.data() + start,
                               static_cast<std::size_t>(ParagraphEnd(paragraph) - start));
  // Scans move forward, so the last point reached keeps a walk down a long line linear.
  MapPoint p;
  if (mapParagraph_ == paragraph && mapPoint_.u16 <= u16Goal && mapPoint_.big5 <= big5Goal)
    p = mapPoint_;
  const auto size = static_cast<Position>(line.size());
  while (p.u16 < static_cast<LONG>(text.size()) && p.big5 < size) {
    const LONG u16 = p.u16 + CodePointLength(text, static_cast<std::size_t>(p.u16));
    const Position big5 =
        p.big5 +
        static_cast<Position>(lookup::big5::CharLength(line, static_cast<std::size_t>(p.big5)));
    if (u16 > u16Goal || big5 > big5Goal)
      break;
    p = {u16, big5};
  }
  mapParagraph_ = paragraph;
  mapPoint_ = p;
  return p;
}

LONG TRichEdit::ControlPosition(Position pos) {
  lookup::TextModel& model = Model();
  pos = std::clamp<Position>(pos, 0, model.Length());
  const Position line = model.TableLineFromPosition(pos);
  const Position offset = std::min(pos, model.TableLineEnd(line)) - model.TableLineStart(line);
  const auto paragraph = static_cast<std::size_t>(line);
  const MapPoint p = WalkTo(paragraph, model.TableLineText(line), kNoU16Goal, offset);
  return paragraphs_[paragraph] + p.u16;
}

Position TRichEdit::Big5Position(LONG controlPosition) {
  lookup::TextModel& model = Model();
  controlPosition = std::clamp<LONG>(controlPosition, 0, static_cast<LONG>(shown_.size()));
  const auto paragraph = static_cast<std::size_t>(
      std::upper_bound(paragraphs_.begin(), paragraphs_.end(), controlPosition) -
      paragraphs_.begin() - 1);
  const auto line = static_cast<Position>(paragraph);
  const MapPoint p = WalkTo(paragraph, model.TableLineText(line),
                            controlPosition - paragraphs_[paragraph], kNoBig5Goal);
  return model.TableLineStart(line) + p.big5;
}

Position TRichEdit::SelStart() {
  if (held_)
    return held_->start;
  CHARRANGE range{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return Big5Position(std::min(range.cpMin, range.cpMax));
}

Position TRichEdit::SelLength() {
  if (held_)
    return held_->length;
  CHARRANGE range{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  const Position end = Big5Position(std::max(range.cpMin, range.cpMax));
  return end - Big5Position(std::min(range.cpMin, range.cpMax));
}

void TRichEdit::SetSelStart(Position pos) {
  // Through the control's positions, so that a position inside a character stands for its
  // start whether or not the selection is held.
  const LONG at = ControlPosition(pos);
  if (updateDepth_ > 0) {
    held_ = HeldSelection{Big5Position(at), 0, false};
    return;
  }
  ShowSelection({Big5Position(at), 0, false});
}

void TRichEdit::SetSelLength(Position length) {
  const Position start = SelStart();
  const Position end = std::clamp<Position>(start + length, 0, Model().Length());
  if (updateDepth_ > 0) {
    held_ = HeldSelection{start, Big5Position(ControlPosition(end)) - start, true};
    return;
  }
  ShowSelection({start, end - start, true});
}

void TRichEdit::ShowSelection(const HeldSelection& selection) {
  CHARRANGE range{ControlPosition(selection.start),
                  ControlPosition(selection.start + selection.length)};
  POINT scroll{};
  SendMessageW(Handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  RedrawHeld held(Handle());
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  if (selection.scroll)
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
  else
    SendMessageW(Handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
}

void TRichEdit::BeginUpdate() { ++updateDepth_; }

void TRichEdit::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !held_)
    return;
  const HeldSelection selection = *held_;
  held_.reset();
  ShowSelection(selection);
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
  case WM_GETDLGCODE: {
    LRESULT code = Default(message, w, l);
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
    return code;
  }
  case WM_KEYDOWN:
    if (w == VK_RETURN && WantReturns && GetKeyState(VK_SHIFT) < 0 &&
        GetKeyState(VK_CONTROL) >= 0 && !(GetWindowLongW(Handle(), GWL_STYLE) & ES_READONLY)) {
      // Shift+Enter breaks the line as Enter does: the view knows one kind of line break.
      SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r"));
      swallowReturnChar_ = true;
      return 0;
    }
    swallowReturnChar_ = false;
    break;
  case WM_CHAR:
    if (swallowReturnChar_ && (w == L'\r' || w == L'\n')) {
      swallowReturnChar_ = false;
      return 0;
    }
    break;
  case WM_SIZE: {
    const LRESULT r = Default(message, w, l);
    RECT client;
    GetClientRect(Handle(), &client);
    if (client.right != layoutWidth_) {
      layoutWidth_ = client.right;
      layoutStale_ = true; // applied by the next lookup, never in the middle of one
    }
    return r;
  }
  case WM_SETFONT:
    layoutStale_ = true;
    break;
  case WM_SETFOCUS:
  case WM_KILLFOCUS: {
    const LRESULT r = Default(message, w, l);
    if (hideSelection_)
      ShowSelectionHighlight(message == WM_SETFOCUS);
    return r;
  }
  default:
    break;
  }
  return Default(message, w, l);
}

} // namespace framework::win32
