// A table view held in memory, for tests, tools and benchmarks: the same text model as the
// window's view, with its lines wrapped by a fixed rule instead of a widget's layout.
#pragma once

#include "lookup/lookup_scan.h"
#include "lookup/table_view.h"
#include "lookup/text_model.h"

#include <string>
#include <vector>

namespace lookup {

// Wraps a table line every `width` positions, never splitting a character (a double-byte
// character that would straddle the edge starts the next view line). Width 0: no wrapping.
class FixedWidthLayout : public LineLayout {
public:
  explicit FixedWidthLayout(Position width) : width_(width) {}
  std::vector<Position> WrapPoints(Position line, std::string_view text) override;

private:
  Position width_;
};

class MemoryView : public ModelView {
public:
  explicit MemoryView(Position wrapWidth = 0);
  // Wraps the lines by `layout` in place of the fixed rule (nullptr: the fixed rule again), so
  // as to give the lines another view shows. The layout must outlive the view or be replaced.
  void SetLayout(LineLayout* layout);

  void SetText(std::string_view big5) override;
  // The same, given the text as a widget holds it (characters code page 950 lacks kept).
  void SetText(std::u16string_view text);
  // Lines.LoadFromFile: replaces the text with the table file's (see LoadTableFile).
  void LoadFromFile(const std::string& path);

  Position SelStart() override { return selStart_; }
  Position SelLength() override { return selLength_; }
  void SetSelStart(Position pos) override;
  void SetSelLength(Position length) override;

  // How often the view was asked to scroll the selection into view.
  int ScrollRequests() const noexcept { return scrollRequests_; }
  Position MaxLength() const noexcept { return maxLength_; }

protected:
  TextModel& Model() override { return model_; }

private:
  FixedWidthLayout layout_;
  TextModel model_;
  Position selStart_ = 0;
  Position selLength_ = 0;
  int scrollRequests_ = 0;
  Position maxLength_; // the view's text limit: a small default until a load succeeds
};

// ListBox1.Items held in memory.
class MemoryList : public ResultList {
public:
  void Clear() override { items.clear(); }
  void Add(const std::u16string& line) override { items.push_back(line); }
  std::vector<std::u16string> items;
};

} // namespace lookup
