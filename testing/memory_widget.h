// A text widget held in memory behind the core's WidgetView, for tests and fuzzing: the
// primitives of a platform's view over UTF-16 text instead of a control. Its paragraphs end as
// the widget it stands for ends them (CR as the rich edit control, LF as a text document),
// its view lines wrap every `width` units of a paragraph (never inside a surrogate pair), and
// the user's edits change its text the way typing does, breaks as they come.
#pragma once

#include "lookup/widget_view.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

class MemoryWidget : public WidgetView {
public:
  // `paragraphEnd`: what the widget makes of each line break it is given (u"\r", u"\n" or
  // u"\r\n"). Width 0: no wrapping.
  explicit MemoryWidget(std::u16string paragraphEnd = u"\r", std::int64_t wrapWidth = 0);

  using WidgetView::AskAheadOfNeed;

  // The user's edit: `removed` units at `at` (both clamped) replaced by `added`, told to the
  // view with its range, or without it after SetTellsRanges(false).
  void Edit(std::int64_t at, std::int64_t removed, std::u16string_view added);
  void SetTellsRanges(bool tells) noexcept { tellsRanges_ = tells; }
  // How often the view read the whole text.
  int WholeReads() const noexcept { return wholeReads_; }
  // The widget's text as it holds it.
  const std::u16string& Widget() const noexcept { return text_; }
  // The widget takes at most `units` units of a text it is given, and says when it cut one.
  void SetCapacity(std::size_t units) noexcept { capacity_ = units; }
  // Another width: the widget lays its lines out anew.
  void SetWrapWidth(std::int64_t width);
  // How often the view asked the widget about its lines; how often it gave it a selection, and
  // the widget's selection now.
  int LineQueries() const noexcept { return lineQueries_; }
  int SelectionsShown() const noexcept { return selectionsShown_; }
  WidgetRange Selection() const noexcept { return selection_; }
  bool LargeTextAllowed() const noexcept { return largeText_; }
  // Whether the last selection given was to be scrolled into view.
  bool Scrolled() const noexcept { return scrolled_; }

protected:
  std::u16string ReadWidgetText() override {
    ++wholeReads_;
    return text_;
  }
  std::u16string ReadWidgetRange(std::int64_t start, std::int64_t end) override;
  std::int64_t WidgetTextLength() override { return static_cast<std::int64_t>(text_.size()); }
  bool WriteWidgetText(const std::u16string& text) override;
  void AllowLargeText(bool allowed) override { largeText_ = allowed; }
  WidgetRange ReadWidgetSelection() override { return selection_; }
  void ShowWidgetSelection(std::int64_t start, std::int64_t end, bool scroll) override {
    selection_ = {start, end};
    ++selectionsShown_;
    scrolled_ = scroll;
  }
  WidgetLine WidgetLineOf(std::int64_t pos) override;
  std::int64_t WidgetLineStart(std::int64_t line) override;

private:
  // Every view line's first position, found again after a change of the text or the width, so
  // that each question is a binary search.
  const std::vector<std::int64_t>& LineStarts();

  std::u16string paragraphEnd_;
  std::int64_t width_;
  std::u16string text_;
  std::vector<std::int64_t> lineStarts_; // empty until asked after a change
  std::size_t capacity_ = SIZE_MAX;
  WidgetRange selection_;
  int lineQueries_ = 0;
  int wholeReads_ = 0;
  bool tellsRanges_ = true;
  int selectionsShown_ = 0;
  bool scrolled_ = false;
  bool largeText_ = false;
};

} // namespace lookup
