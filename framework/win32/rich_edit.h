// The table view (framework/rich_edit.h) over the Windows rich edit control (RICHEDIT50W of
// Msftedit.dll). The view itself is the core's (lookup::WidgetView); this supplies its
// primitives over the control, which holds Unicode text in paragraphs ended by a lone CR and
// answers about its view lines one at a time: the line of a position (EM_EXLINEFROMCHAR) and a
// line's first position (EM_LINEINDEX). What the user pastes or drops comes in as its Unicode
// text alone. The edits made through the view's own handlers (a typed character, Enter,
// Backspace, a paste, a replaced selection, a cut or a clear) are told to the core with their
// range; every other change of the text (undo, Delete, an input method, text put in by another
// program) without it, and the core then compares the whole text.
#pragma once

#include "framework/rich_edit.h"
#include "framework/win32/controls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework::win32 {

class TRichEdit : public framework::TRichEdit, public ControlWindow {
public:
  TRichEdit(FormWindow& form, const ControlDescription& d, HFONT font);
  ~TRichEdit() override;

  // The control's text as it holds it: paragraphs ended by CR.
  std::wstring ControlText() const;
  // Control positions and Big5 positions (lookup::WidgetView).
  LONG ControlPosition(lookup::Position pos) { return static_cast<LONG>(WidgetPosition(pos)); }
  // The text limit in effect, in control positions.
  LONG TextLimit() const;

  bool WantReturns, WantTabs;

  void Command(WORD code) override;

protected:
  // --- primitives of lookup::WidgetView ---
  std::u16string ReadWidgetText() override;
  std::u16string ReadWidgetRange(std::int64_t start, std::int64_t end) override;
  std::int64_t WidgetTextLength() override;
  bool WriteWidgetText(const std::u16string& text) override;
  void AllowLargeText(bool allowed) override;
  lookup::WidgetRange ReadWidgetSelection() override;
  void ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) override;
  lookup::WidgetLine WidgetLineOf(std::int64_t pos) override;
  std::int64_t WidgetLineStart(std::int64_t line) override;

  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  // --- message handlers ---
  LRESULT OnGetDlgCode(WPARAM w, LPARAM l);
  LRESULT OnTextPut(UINT message, WPARAM w, LPARAM l);
  LRESULT OnKeyDown(WPARAM w, LPARAM l);
  LRESULT OnChar(WPARAM w, LPARAM l);
  std::optional<LRESULT> OnImeComposition(WPARAM w, LPARAM l);
  LRESULT OnSize(WPARAM w, LPARAM l);
  LRESULT OnFocus(UINT message, WPARAM w, LPARAM l);
  LRESULT OnContextMenu(LPARAM l);

  // The clipboard's Unicode text in place of the selection, its line breaks as paragraph
  // breaks; false when the view is read-only.
  bool PastePlainText();
  bool ReadOnly() const;
  // Puts `text` in place of the selection, each of its line breaks a paragraph break.
  void ReplaceSelection(std::u16string_view text);

  // What an edit the control makes for a message may be: the selection replaced by what it
  // puts in (maybe nothing), or else, for Backspace with nothing selected, the characters just
  // before the caret removed.
  enum class EditKind { ReplacesSelection, Backspace };
  // Passes the message to the control and tells the core the edit it made: with its range when
  // the selection before, the text's length before and after, and the caret after account for
  // it as `kind` says, else without it. The control's change notices meanwhile are this edit's. `always`: told even
  // when the control gave no notice and the length stayed.
  LRESULT HandledEdit(EditKind kind, UINT message, WPARAM w, LPARAM l, bool always = false);
  // Whether a selection from `start` to `end` has each end on a character boundary: not inside
  // a surrogate pair, nor between a CR and an LF.
  bool OnBoundaries(std::int64_t start, std::int64_t end);

  LONG defaultLimit_ = 0;
  int layoutWidth_ = -1;

  bool swallowReturnChar_ = false;
  // Inside HandledEdit, and whether the control said meanwhile that its text changed.
  bool inHandledEdit_ = false;
  bool changedInEdit_ = false;
  bool hideSelection_;
  void ShowSelectionHighlight(bool shown);
};

} // namespace framework::win32
