// The table view (framework/rich_edit.h) over the Windows rich edit control (RICHEDIT50W of
// Msftedit.dll). The view itself is the core's (lookup::WidgetView); this supplies its
// primitives over the control, which holds Unicode text in paragraphs ended by a lone CR and
// answers about its view lines one at a time: the line of a position (EM_EXLINEFROMCHAR) and a
// line's first position (EM_LINEINDEX). What the user pastes or drops comes in as its Unicode
// text alone.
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
  std::optional<LRESULT> OnKeyDown(WPARAM w);
  std::optional<LRESULT> OnChar(WPARAM w);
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

  LONG defaultLimit_ = 0;
  int layoutWidth_ = -1;

  bool swallowReturnChar_ = false;
  bool hideSelection_;
  void ShowSelectionHighlight(bool shown);
};

} // namespace framework::win32
