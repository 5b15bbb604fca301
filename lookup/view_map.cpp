// The position map between a widget's text and the Big5 model, and the widget's paragraphs.
#include "lookup/view_map.h"

#include "lookup/big5.h"
#include "lookup/sorted_search.h"

#include <algorithm>

namespace lookup {
namespace {

bool IsHighSurrogate(char16_t c) noexcept { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char16_t c) noexcept { return (c & 0xFC00) == 0xDC00; }

// Appends the start of every paragraph that begins inside text[from, to): the place after each
// CR LF, lone CR and lone LF.
void AppendBreaks(std::u16string_view text, std::size_t from, std::size_t to,
                  std::vector<std::int64_t>& starts) {
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      starts.push_back(static_cast<std::int64_t>(i) + 1);
    } else if (text[i] == u'\n') {
      starts.push_back(static_cast<std::int64_t>(i) + 1);
    }
  }
}

// Where the paragraph that ends just before `next` (a paragraph start) ends its text.
std::int64_t TextEndBefore(std::u16string_view text, std::int64_t next) {
  std::int64_t end = next - 1; // the break's last character
  if (text[static_cast<std::size_t>(end)] == u'\n' && end > 0 &&
      text[static_cast<std::size_t>(end) - 1] == u'\r')
    --end;
  return end;
}

// The model's text of the paragraphs of text[from, to) that start at `starts` (from first),
// joined by CR LF; `to` is the end of the last one's text.
ModelText JoinedModelText(std::u16string_view text, std::int64_t from,
                          const std::vector<std::int64_t>& starts, std::int64_t to) {
  ModelText joined;
  std::int64_t start = from;
  for (std::size_t i = 0;; ++i) {
    const std::int64_t end = i < starts.size() ? TextEndBefore(text, starts[i]) : to;
    ModelText paragraph = ModelTextOf(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    const auto offset = static_cast<Position>(joined.big5.size());
    for (StandIn& s : paragraph.standIns)
      joined.standIns.push_back({s.at + offset, s.codePoint});
    joined.big5 += paragraph.big5;
    if (i == starts.size())
      break;
    joined.big5 += "\r\n";
    start = starts[i];
  }
  return joined;
}

} // namespace

std::size_t CodePointLength(std::u16string_view text, std::size_t i) noexcept {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

LinePoint LineMap::Walk(std::int64_t line, std::u16string_view text, std::string_view big5,
                        std::int64_t u16Goal, Position big5Goal) {
  LinePoint p;
  if (line_ == line && point_.u16 <= u16Goal && point_.big5 <= big5Goal)
    p = point_;
  const auto u16Size = static_cast<std::int64_t>(text.size());
  const auto big5Size = static_cast<Position>(big5.size());
  while (p.u16 < u16Size && p.big5 < big5Size) {
    const std::int64_t u16 =
        p.u16 + static_cast<std::int64_t>(CodePointLength(text, static_cast<std::size_t>(p.u16)));
    const Position b =
        p.big5 + static_cast<Position>(big5::CharLength(big5, static_cast<std::size_t>(p.big5)));
    if (u16 > u16Goal || b > big5Goal)
      break;
    p = {u16, b};
  }
  line_ = line;
  point_ = p;
  return p;
}

// --- WidgetText ---

void WidgetText::Assign(std::u16string text) {
  text_ = std::move(text);
  starts_.assign(1, 0);
  AppendBreaks(text_, 0, text_.size(), starts_);
}

ModelText WidgetText::Encoded() const {
  return JoinedModelText(text_, 0, std::vector<std::int64_t>(starts_.begin() + 1, starts_.end()),
                         static_cast<std::int64_t>(text_.size()));
}

std::size_t WidgetText::ParagraphOf(std::int64_t pos) const noexcept {
  const std::size_t after =
      PartitionPointFrom(starts_, hint_, [pos](std::int64_t start) { return start <= pos; });
  hint_ = after == 0 ? 0 : after - 1; // starts_[0] == 0 <= any pos >= 0
  return hint_;
}

std::int64_t WidgetText::End(std::size_t paragraph) const noexcept {
  return paragraph + 1 < starts_.size() ? TextEndBefore(text_, starts_[paragraph + 1])
                                        : static_cast<std::int64_t>(text_.size());
}

std::u16string_view WidgetText::Paragraph(std::size_t paragraph) const noexcept {
  const std::int64_t start = starts_[paragraph];
  return std::u16string_view(text_).substr(static_cast<std::size_t>(start),
                                           static_cast<std::size_t>(End(paragraph) - start));
}

std::optional<WidgetText::Edit> WidgetText::Update(std::u16string now) {
  if (now == text_)
    return std::nullopt;
  const std::size_t common = std::min(now.size(), text_.size());
  std::size_t prefix = 0;
  while (prefix < common && now[prefix] == text_[prefix])
    ++prefix;
  std::size_t suffix = 0;
  while (suffix < common - prefix &&
         now[now.size() - 1 - suffix] == text_[text_.size() - 1 - suffix])
    ++suffix;
  const std::size_t oldSize = text_.size();
  text_ = std::move(now);
  return Take(prefix, oldSize - suffix, oldSize);
}

WidgetText::Edit WidgetText::Update(std::int64_t start, std::int64_t oldEnd,
                                    std::u16string_view replacement) {
  const std::size_t oldSize = text_.size();
  const auto size = static_cast<std::int64_t>(oldSize);
  const auto from = static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, size));
  const auto to = static_cast<std::size_t>(
      std::clamp<std::int64_t>(oldEnd, static_cast<std::int64_t>(from), size));
  text_.replace(from, to - from, replacement);
  return Take(from, to, oldSize);
}

WidgetText::Edit WidgetText::Take(std::size_t prefix, std::size_t oldChangeEnd,
                                  std::size_t oldSize) {
  // text_ is the new text; starts_ are still the old text's, whose [0, prefix) and
  // [oldChangeEnd, oldSize) the new one keeps.
  // The paragraphs from the one before the first change to the one holding its end are split
  // again. Stepping back one character keeps a CR before the change with the LF that may now
  // follow it; the old range ends after a break that lies in the common tail, so that what
  // follows it starts a paragraph in both texts.
  const std::size_t first = ParagraphOf(static_cast<std::int64_t>(prefix > 0 ? prefix - 1 : 0));
  const std::size_t last = ParagraphOf(static_cast<std::int64_t>(oldChangeEnd));
  const std::int64_t start = starts_[first];
  const bool toEnd = last + 1 == starts_.size();
  const std::int64_t delta =
      static_cast<std::int64_t>(text_.size()) - static_cast<std::int64_t>(oldSize);
  const std::int64_t newEnd =
      (toEnd ? static_cast<std::int64_t>(oldSize) : starts_[last + 1]) + delta;

  std::vector<std::int64_t> inserted;
  AppendBreaks(text_, static_cast<std::size_t>(start), static_cast<std::size_t>(newEnd), inserted);
  if (!toEnd) {
    // The break before the next paragraph, which stays; it is there by the choice of `last`.
    if (inserted.empty() || inserted.back() != newEnd) {
      const Position lines = static_cast<Position>(starts_.size());
      starts_.assign(1, 0);
      AppendBreaks(text_, 0, text_.size(), starts_);
      return Edit{0, lines, Encoded()};
    }
    inserted.pop_back();
  }
  Edit edit;
  edit.first = static_cast<Position>(first);
  edit.count = static_cast<Position>(last - first + 1);
  edit.lines =
      JoinedModelText(text_, start, inserted, toEnd ? newEnd : TextEndBefore(text_, newEnd));

  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                starts_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  for (auto it = starts_.begin() + static_cast<std::ptrdiff_t>(first) + 1; it != starts_.end();
       ++it)
    *it += delta;
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first) + 1, inserted.begin(),
                 inserted.end());
  return edit;
}

// --- KeptAnswers ---

std::size_t KeptAnswers::LowerBound(std::int64_t key) noexcept {
  hint_ = PartitionPointFrom(kept_, hint_, [key](const std::pair<std::int64_t, std::int64_t>& a) {
    return a.first < key;
  });
  return hint_;
}

const std::int64_t* KeptAnswers::Find(std::int64_t key) noexcept {
  const std::size_t at = LowerBound(key);
  return at < kept_.size() && kept_[at].first == key ? &kept_[at].second : nullptr;
}

void KeptAnswers::Add(std::int64_t key, std::int64_t value) {
  const std::size_t at = LowerBound(key);
  if (at < kept_.size() && kept_[at].first == key)
    return;
  kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(at), {key, value});
}

void KeptAnswers::ForgetFrom(std::int64_t key) noexcept {
  kept_.resize(key == INT64_MIN ? 0 : LowerBound(key));
  hint_ = 0;
}

void KeptAnswers::ForgetFromValue(std::int64_t value) noexcept {
  const auto from = std::partition_point(kept_.begin(), kept_.end(),
                                         [value](const std::pair<std::int64_t, std::int64_t>& a) {
                                           return a.second >= 0 && a.second < value;
                                         });
  kept_.erase(from, kept_.end());
  hint_ = 0;
}

void KeptAnswers::ShiftKeys(std::int64_t from, std::int64_t to, std::int64_t keyDelta,
                            std::int64_t valueDelta) noexcept {
  const auto key = [](const std::pair<std::int64_t, std::int64_t>& a, std::int64_t k) {
    return a.first < k;
  };
  const auto gone = std::lower_bound(kept_.begin(), kept_.end(), from, key);
  const auto kept = std::lower_bound(gone, kept_.end(), std::max(from, to), key);
  for (auto it = kept; it != kept_.end(); ++it) {
    it->first += keyDelta;
    it->second += valueDelta;
  }
  kept_.erase(gone, kept);
  hint_ = 0;
}

void KeptAnswers::ShiftValues(std::int64_t from, std::int64_t to, std::int64_t keyDelta,
                              std::int64_t valueDelta) noexcept {
  const auto below = [](std::int64_t v) {
    return [v](const std::pair<std::int64_t, std::int64_t>& a) {
      return a.second >= 0 && a.second < v;
    };
  };
  const auto gone = std::partition_point(kept_.begin(), kept_.end(), below(from));
  const auto kept = std::partition_point(gone, kept_.end(), below(std::max(from, to)));
  const auto end =
      std::partition_point(kept, kept_.end(), [](const std::pair<std::int64_t, std::int64_t>& a) {
        return a.second >= 0;
      });
  for (auto it = kept; it != end; ++it) {
    it->first += keyDelta;
    it->second += valueDelta;
  }
  kept_.erase(end, kept_.end());
  kept_.erase(gone, kept);
  hint_ = 0;
}

} // namespace lookup
