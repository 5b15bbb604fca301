// A table view held in memory, for tests, tools and benchmarks: the same text model as the
// window's view, with its view lines wrapped by a rule instead of a widget's layout. It is the
// tests' reference for view lines: the fixed rule, or the lines another view shows, given as
// each table line's wrap points.
#pragma once

#include "lookup/lookup_scan.h"
#include "lookup/table_view.h"
#include "lookup/text_model.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// Where a view wraps table line `line` (its Big5 `text`, without its break): the offsets
// within it at which a further view line starts, ascending, each in (0, text.size()) and on a
// character boundary. Empty when the line does not wrap.
using WrapRule = std::function<std::vector<Position>(Position line, std::string_view text)>;

// A table line wrapped every `width` positions, never splitting a character (a double-byte
// character that would straddle the edge starts the next view line). Width 0: no wrapping.
WrapRule FixedWidth(Position width);

class MemoryView : public ModelView {
public:
  explicit MemoryView(Position wrapWidth = 0);
  // Wraps the lines by `rule` in place of the fixed width (an empty rule: the fixed width
  // again), so as to give the lines another view shows.
  void SetWrapRule(WrapRule rule);

  void SetText(std::string_view big5) override;
  // The same, given the text as a widget holds it (characters code page 950 lacks kept).
  void SetText(std::u16string_view text);
  // Lines.LoadFromFile: replaces the text with the table file's (see LoadTableFile).
  void LoadFromFile(const std::string& path);

  Position SelStart() override { return selStart_; }
  Position SelLength() override { return selLength_; }
  void SetSelStart(Position pos) override;
  void SetSelLength(Position length) override;
  // The view lines, all laid out by the rule at the first question after the text changed.
  Position ViewLineFromPosition(Position pos) override;
  Position ViewLineStart(Position viewLine) override;
  Position ViewLineCount();

  // How often the view was asked to scroll the selection into view.
  int ScrollRequests() const noexcept { return scrollRequests_; }
  Position MaxLength() const noexcept { return maxLength_; }

protected:
  TextModel& TakeInEdits() override { return model_; }

private:
  const std::vector<Position>& ViewLineStarts();

  Position width_;
  WrapRule rule_;
  TextModel model_;
  std::vector<Position> viewStarts_; // every view line's first position; empty until asked
  Position selStart_ = 0;
  Position selLength_ = 0;
  int scrollRequests_ = 0;
  Position maxLength_; // the view's text limit: a small default until a load succeeds
};

// Lines.Names[i] over any view's own line queries: the text of view line i before its first
// "=", read through the kLineBufferSize-byte line buffer; empty without "=", and past the last
// view line. `text` is the view's Text(), given when the caller holds it.
std::string LineName(TableView& view, std::string_view text, Position viewLine);
inline std::string LineName(TableView& view, Position viewLine) {
  return LineName(view, view.Text(), viewLine);
}

// ListBox1.Items held in memory.
class MemoryList : public ResultList {
public:
  void Clear() override { items.clear(); }
  void Add(const std::u16string& line) override { items.push_back(line); }
  std::vector<std::u16string> items;
};

} // namespace lookup
