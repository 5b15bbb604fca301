// The rich edit, as the program sees it: the table view. The same on every platform; each
// window layer derives its control from it and supplies the primitives of lookup::WidgetView
// over the platform's control (lookup/widget_view.h: the text read and written, the selection
// read and shown, the view lines, the notices of edits and of a new layout), nothing more.
#pragma once

#include "framework/controls.h"
#include "lookup/widget_view.h"

#include <cstdint>
#include <string>

namespace framework {

// Message numbers of the line queries Perform() answers.
constexpr unsigned EM_LINEINDEX = 0x00BB;
constexpr unsigned EM_LINEFROMCHAR = 0x00C9;

class TRichEdit;

// TRichEdit's lines.
class TRichEditLines {
public:
  explicit TRichEditLines(TRichEdit& edit) : edit_(edit) {}
  // Replaces the whole text with the table file's (see lookup::LoadTableFile); throws
  // EFOpenError or EOutOfResources, leaving the text as it was.
  void LoadFromFile(const std::string& path);
  // The reading of view line `viewLine` (Lines.Names, with "=" as the separator).
  std::string Names(lookup::Position viewLine);

private:
  TRichEdit& edit_;
};

// The table view: every operation of lookup::TableView in Big5 positions, whatever text the
// platform's control holds.
class TRichEdit : public TControl, public lookup::WidgetView {
public:
  static constexpr ControlClass kClass = ControlClass::RichEdit;
  TRichEditLines* const Lines;

  // EM_LINEFROMCHAR: wParam a position, or -1 for the selection's start; gives its view line.
  // EM_LINEINDEX: wParam a view line, or -1 for the caret's line (the caret stands at the
  // selection's end); gives the line's first position, or -1 past the last line. Other
  // messages give 0.
  std::int64_t Perform(unsigned message, std::int64_t wParam, std::int64_t) {
    switch (message) {
    case EM_LINEFROMCHAR:
      return ViewLineFromPosition(wParam == -1 ? SelStart() : wParam);
    case EM_LINEINDEX:
      return ViewLineStart(wParam == -1 ? ViewLineFromPosition(SelStart() + SelLength()) : wParam);
    default:
      return 0;
    }
  }

  // See TRichEditLines::LoadFromFile.
  void LoadFromFile(const std::string& path) { LoadTable(path); }

protected:
  TRichEdit() : Lines(new TRichEditLines(*this)) {}
  ~TRichEdit() override { delete Lines; }
  TRichEdit(const TRichEdit&) = delete; // Lines refers to this view
  TRichEdit& operator=(const TRichEdit&) = delete;
};

} // namespace framework
