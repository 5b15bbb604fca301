// The table view over the Windows rich edit control (RICHEDIT50W of Msftedit.dll), serving the
// lookup's view operations in Big5 positions (CR LF breaks) while the control holds Unicode
// text in paragraphs ended by a lone CR.
//
// Invariants, whenever Model() returns:
//  - paragraph i of the control is table line i of the model, and the model's text is the
//    control's text encoded to canonical Big5, each CR as CR LF;
//  - within a paragraph, code point k of the control's text is Big5 character k of the table
//    line (one byte for ASCII and for "?", which stands for whatever code page 950 lacks; two
//    for the rest); a control position counts UTF-16 units;
//  - the model's view lines are the control's own lines (EM_LINEINDEX, EM_EXLINEFROMCHAR) at
//    its width and font.
#pragma once

#include "framework/rich_edit.h"
#include "framework/win32/controls.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework::win32 {

class TRichEdit : public framework::TRichEdit, public ControlWindow {
public:
  TRichEdit(FormWindow &form, const ControlDescription &d, HFONT font);
  ~TRichEdit() override;

  // --- lookup::TableView ---
  void SetText(std::string_view big5) override;
  lookup::Position SelStart() override;
  lookup::Position SelLength() override;
  void SetSelStart(lookup::Position pos) override;
  void SetSelLength(lookup::Position length) override;
  // Inside the bracket the selection is kept in Big5 positions and given to the control once,
  // at the end.
  void BeginUpdate() override;
  void EndUpdate() override;

  void LoadFromFile(const std::string &path) override;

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
  lookup::TextModel &Model() override;
  LRESULT Message(UINT message, WPARAM w, LPARAM l) override;

private:
  class ControlLayout;
  // A point in a paragraph reached both in its UTF-16 text and in its Big5 line.
  struct MapPoint {
    LONG u16 = 0;
    lookup::Position big5 = 0;
  };
  struct HeldSelection {
    lookup::Position start = 0;
    lookup::Position length = 0;
    bool scroll = false;
  };

  // Gives the control `text` (CR LF breaks) and the model its canonical Big5 `big5`; false
  // when the control did not take it all.
  bool Replace(const std::u16string &text, std::string big5);
  void Sync();
  void FindParagraphs();
  LONG ParagraphEnd(std::size_t paragraph) const;
  std::vector<lookup::Position> WrapPoints(lookup::Position line, std::string_view big5);
  MapPoint WalkTo(std::size_t paragraph, std::string_view big5Line, LONG u16Goal,
                  lookup::Position big5Goal);
  void ForgetMapping();
  void ShowSelection(const HeldSelection &selection);

  lookup::TextModel model_;
  std::unique_ptr<ControlLayout> layout_;
  LONG defaultLimit_ = 0;

  // The control's text as last read, and where each of its paragraphs starts.
  std::wstring shown_;
  std::vector<LONG> paragraphs_;
  bool replacing_ = false;
  bool dirty_ = false;       // the user changed the text since it was last read
  bool layoutStale_ = false; // the control's width or font changed
  int layoutWidth_ = -1;
  // The last paragraph laid out and the view line of its end, where the next one starts.
  lookup::Position lastLaidOut_ = -1;
  LONG lastRow_ = -1;

  std::size_t mapParagraph_ = static_cast<std::size_t>(-1);
  MapPoint mapPoint_;

  int updateDepth_ = 0;
  std::optional<HeldSelection> held_;
  bool swallowReturnChar_ = false;
};

} // namespace framework::win32
