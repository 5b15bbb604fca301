// The table view over the Windows rich edit control (RICHEDIT50W of Msftedit.dll), serving the
// lookup's view operations in Big5 positions (CR LF breaks) while the control holds Unicode
// text in paragraphs ended by a lone CR.
//
// Invariants, whenever Model() returns:
//  - paragraph i of the control's text, as lookup::WidgetText splits it (each CR, CR LF and lone
//    LF ends one, whatever the control takes them for), is table line i of the model, and the
//    model's text is that text encoded to canonical Big5, each break as CR LF;
//  - within a paragraph, code point k of the control's text is Big5 character k of the table
//    line (lookup::LineMap); a control position counts UTF-16 units.
// The view lines are the control's own, asked for only where a lookup needs them: the line of a
// position (EM_EXLINEFROMCHAR) and a line's first position (EM_LINEINDEX). What the user pastes
// or drops comes in as its Unicode text alone.
#pragma once

#include "framework/rich_edit.h"
#include "framework/win32/controls.h"
#include "lookup/view_map.h"

#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace framework::win32 {

class TRichEdit : public framework::TRichEdit, public ControlWindow {
public:
  TRichEdit(FormWindow& form, const ControlDescription& d, HFONT font);
  ~TRichEdit() override;

  // --- lookup::TableView ---
  void SetText(std::string_view big5) override;
  lookup::Position ViewLineFromPosition(lookup::Position pos) override;
  lookup::Position ViewLineStart(lookup::Position viewLine) override;

  void LoadFromFile(const std::string& path) override;

  // The control's text as it holds it: paragraphs ended by CR.
  std::wstring ControlText() const;
  // Control positions and Big5 positions. A Big5 position inside a double-byte character, or
  // inside a line break, stands for the character's (the break's) start; a control position
  // inside a surrogate pair for the pair's start.
  LONG ControlPosition(lookup::Position pos);
  lookup::Position Big5Position(LONG controlPosition);
  // The text limit in effect, in control positions.
  LONG TextLimit() const;

  bool WantReturns, WantTabs;

  void Command(WORD code) override;

protected:
  lookup::TextModel& Model() override;
  lookup::Position WidgetSelStart() override;
  lookup::Position WidgetSelEnd() override;
  void ShowSelection(lookup::Position start, lookup::Position end, bool scroll) override;
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  // Gives the control `text` (CR LF breaks) and the model its canonical Big5 `big5`; false
  // when the control did not take it all.
  bool Replace(const std::u16string& text, std::string big5);
  // The clipboard's Unicode text in place of the selection, its line breaks as paragraph
  // breaks; false when the view is read-only.
  bool PastePlainText();
  bool ReadOnly() const;
  // Puts `text` in place of the selection, each of its line breaks a paragraph break.
  void ReplaceSelection(std::u16string_view text);
  CHARRANGE ControlSelection() const;

  lookup::TextModel model_;
  LONG defaultLimit_ = 0;

  // The control's text as last read, split into its paragraphs.
  lookup::WidgetText shown_;
  lookup::LineMap map_;
  bool replacing_ = false;
  bool dirty_ = false; // the text changed since it was last read

  // The control's answers about its lines, kept until its text, width or font changes: a
  // lookup repeated asks the control nothing.
  std::unordered_map<LONG, LONG> rowOf_;    // control position -> view line
  std::unordered_map<LONG, LONG> rowStart_; // view line -> its first control position
  int layoutWidth_ = -1;
  void ForgetLines();

  bool swallowReturnChar_ = false;
  bool hideSelection_;
  void ShowSelectionHighlight(bool shown);
};

} // namespace framework::win32
