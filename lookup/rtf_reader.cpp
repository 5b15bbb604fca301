// Reading the plain text of an RTF document in one pass, group state on a heap stack.
#include "lookup/rtf_reader.h"

#include "lookup/big5.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace lookup {
namespace {

// Deeper nesting is rejected. Word processors nest a few levels (a dozen in tables with
// pictures); the cap keeps the stack small on hostile input and rejects it at once.
constexpr std::size_t kMaxGroupDepth = 1000;
// RTF words are short; a longer run of letters is not RTF.
constexpr std::size_t kMaxWordLength = 32;

constexpr bool IsLetter(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Groups whose whole content is not document text.
bool IsSkippedDestination(std::string_view word) noexcept {
  static constexpr std::string_view kWords[] = {"fonttbl", "colortbl", "stylesheet",
                                                "info",    "pict",     "object"};
  for (std::string_view w : kWords)
    if (word == w)
      return true;
  return false;
}

// Control words that stand for one character.
char16_t SpecialCharacter(std::string_view word) noexcept {
  static constexpr struct {
    std::string_view word;
    char16_t ch;
  } kSpecials[] = {
      {"tab", u'\t'},           {"emdash", u'\u2014'},  {"endash", u'\u2013'},
      {"emspace", u'\u2003'},   {"enspace", u'\u2002'}, {"bullet", u'\u2022'},
      {"lquote", u'\u2018'},    {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
      {"rdblquote", u'\u201D'},
  };
  for (const auto& s : kSpecials)
    if (word == s.word)
      return s.ch;
  return 0;
}

struct GroupState {
  std::int32_t fallbackLength = 1; // \ucN: characters that stand in for each \uN
  bool skipped = false;            // inside a destination: nothing reaches the text
};

class Reader {
public:
  explicit Reader(std::string_view in) : in_(in) {}

  std::optional<std::u16string> Read() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
      case '{':
        if (groups_.size() == kMaxGroupDepth)
          return std::nullopt;
        fallbackLeft_ = 0;
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
        break;
      case '}':
        fallbackLeft_ = 0;
        if (groups_.size() == 1) { // the document ends here; anything after it is not read
          FlushBytes();
          return std::move(text_);
        }
        groups_.pop_back();
        break;
      case '\\':
        if (!ReadControl())
          return std::nullopt;
        break;
      case '\r':
      case '\n': // line breaks of the RTF source are not text, nor fallback characters
        break;
      default:
        AddByte(c);
      }
    }
    return std::nullopt; // a group is left open
  }

private:
  GroupState& Group() { return groups_.back(); }

  // A byte of text joins the run that is decoded as a whole, so a Big5 character may arrive
  // as two escapes or an escape and a plain trail byte.
  void AddByte(char b) {
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    if (!Group().skipped)
      bytes_.push_back(b);
  }

  void Emit(std::u16string_view chars) {
    if (Group().skipped)
      return;
    FlushBytes();
    text_.append(chars);
  }

  void FlushBytes() {
    if (bytes_.empty())
      return;
    text_ += big5::Decode(bytes_);
    bytes_.clear();
  }

  // After the backslash. False when the input is malformed.
  bool ReadControl() {
    if (pos_ == in_.size())
      return false;
    if (IsLetter(in_[pos_]))
      return ReadWord();
    const char c = in_[pos_++];
    if (c == '\'') {
      if (in_.size() - pos_ < 2)
        return false;
      const int hi = HexValue(in_[pos_]), lo = HexValue(in_[pos_ + 1]);
      if (hi < 0 || lo < 0)
        return false;
      pos_ += 2;
      AddByte(static_cast<char>(hi * 16 + lo));
      return true;
    }
    if (c == '\\' || c == '{' || c == '}') {
      AddByte(c); // a byte like any other: 0x5C is also a Big5 trail byte
      return true;
    }
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return true;
    }
    switch (c) {
    case '~':
      Emit(u"\u00A0");
      break;
    case '_':
      Emit(u"\u2011");
      break;
    case '*':
      Group().skipped = true;
      break;
    case '\r':
    case '\n':
      Emit(u"\r\n");
      break; // an escaped source line break is a paragraph mark
    default:
      break; // \- (optional hyphen) and the rest show nothing
    }
    return true;
  }

  // A control word: letters, an optional signed decimal parameter, an optional space.
  bool ReadWord() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]))
      ++pos_;
    if (pos_ - start > kMaxWordLength)
      return false;
    const std::string_view word = in_.substr(start, pos_ - start);

    bool hasParam = false;
    std::int32_t param = 0;
    const bool negative = pos_ < in_.size() && in_[pos_] == '-';
    if (pos_ + negative < in_.size() && IsDigit(in_[pos_ + negative])) {
      hasParam = true;
      pos_ += negative;
      // Parameters saturate at the 32-bit range, however many digits follow; the digits are
      // all consumed.
      constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
      std::int64_t value = 0;
      for (; pos_ < in_.size() && IsDigit(in_[pos_]); ++pos_)
        if (value <= kLimit)
          value = value * 10 + (in_[pos_] - '0');
      if (negative)
        value = -value;
      if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
      if (value < std::numeric_limits<std::int32_t>::min())
        value = std::numeric_limits<std::int32_t>::min();
      param = static_cast<std::int32_t>(value);
    }
    if (pos_ < in_.size() && in_[pos_] == ' ')
      ++pos_;

    if (word == "bin") { // binary data is never text, also when it stands as a fallback
      if (param < 0 || static_cast<std::size_t>(param) > in_.size() - pos_)
        return false;
      pos_ += static_cast<std::size_t>(param);
      if (fallbackLeft_ > 0)
        --fallbackLeft_;
      return true;
    }
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return true;
    }
    if (word == "u" && hasParam) {
      // Signed 16-bit, though some writers give values above 32767 unsigned.
      if (param < -32768 || param > 65535)
        return false;
      const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
      Emit(std::u16string_view(&unit, 1));
      fallbackLeft_ = Group().fallbackLength;
    } else if (word == "uc" && hasParam) {
      if (param < 0)
        return false;
      Group().fallbackLength = param;
    } else if (word == "par" || word == "line") {
      Emit(u"\r\n");
    } else if (const char16_t ch = SpecialCharacter(word)) {
      Emit(std::u16string_view(&ch, 1));
    } else if (IsSkippedDestination(word)) {
      Group().skipped = true;
    }
    return true; // any other word is formatting, or unknown, and shows nothing
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> groups_;
  std::int32_t fallbackLeft_ = 0; // fallback characters still to pass over after a \uN
  std::string bytes_;             // the byte run not yet decoded
  std::u16string text_;
};

} // namespace

std::optional<std::u16string> ReadRtf(std::string_view content) {
  if (content.substr(0, 5) != "{\\rtf")
    return std::nullopt;
  return Reader(content).Read();
}

} // namespace lookup
