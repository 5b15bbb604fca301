// The rich edit, as the program sees it: the table view. The same on every platform; each
// window layer derives its control from it and supplies the primitives of lookup::WidgetView
// over the platform's control (lookup/widget_view.h: the text read and written, the selection
// read and shown, the view lines, the notices of edits and of a new layout), nothing more.
#pragma once

#include "framework/controls.h"
#include "lookup/widget_view.h"

#include <string>

namespace framework {

class TRichEdit;

// TRichEdit's lines.
class TRichEditLines {
public:
  explicit TRichEditLines(TRichEdit& edit) : edit_(edit) {}
  // Replaces the whole text with the table file's (see lookup::LoadTableFile); throws
  // EFOpenError or EOutOfResources, leaving the text as it was.
  void LoadFromFile(const std::string& path);

private:
  TRichEdit& edit_;
};

// The table view: every operation of lookup::TableView in Big5 positions, whatever text the
// platform's control holds.
class TRichEdit : public TControl, public lookup::WidgetView {
public:
  static constexpr ControlClass kClass = ControlClass::RichEdit;
  TRichEditLines* const Lines;

  // See TRichEditLines::LoadFromFile.
  void LoadFromFile(const std::string& path) { LoadTable(path); }

protected:
  TRichEdit() : Lines(new TRichEditLines(*this)) {}
  ~TRichEdit() override { delete Lines; }
  TRichEdit(const TRichEdit&) = delete; // Lines refers to this view
  TRichEdit& operator=(const TRichEdit&) = delete;
};

} // namespace framework
