// The rich edit, as the program sees it: the table view. The same on every platform; each
// window layer derives its control from it and keeps the view's Big5 text model (ModelView)
// in step with what the platform's control shows.
#pragma once

#include "framework/controls.h"
#include "lookup/table_view.h"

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
  // The reading of view line `viewLine` (Lines.Names, with "=" as the separator).
  std::string Names(lookup::Position viewLine);

private:
  TRichEdit& edit_;
};

// The table view: every operation of lookup::TableView in Big5 positions, whatever text the
// platform's control holds.
class TRichEdit : public TControl, public lookup::ModelView {
public:
  static constexpr ControlClass kClass = ControlClass::RichEdit;
  TRichEditLines* const Lines;

  // See TRichEditLines::LoadFromFile.
  virtual void LoadFromFile(const std::string& path) = 0;

protected:
  TRichEdit() : Lines(new TRichEditLines(*this)) {}
  ~TRichEdit() override { delete Lines; }
  TRichEdit(const TRichEdit&) = delete; // Lines refers to this view
  TRichEdit& operator=(const TRichEdit&) = delete;
};

} // namespace framework
