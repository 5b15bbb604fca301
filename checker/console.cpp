// What the console's back ends share: the output buffered, encoded and written to its stream,
// the same on every system; a back end supplies only a writer for a console that takes
// characters.
#include "checker/console.h"

#include <utility>

namespace checker::console {
namespace {

// Holds what is written until 64 KiB have come, and writes it then and when destroyed: to the
// console's own writer where there is one, else to the stream in its character set (as it is
// for UTF-8).
class StreamWriter : public Output {
public:
  StreamWriter(std::FILE* stream, bool utf8)
      : stream_(stream), console_(ConsoleWriter(stream)), utf8_(utf8),
        encoding_(utf8 ? std::string() : OutputEncoding(stream)) {}
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;
  ~StreamWriter() override { Flush(); }
  void Write(std::string_view utf8) override {
    pending_.append(utf8);
    if (pending_.size() >= 1 << 16)
      Flush();
  }

private:
  void Flush() {
    std::fflush(stream_);
    if (console_) {
      console_->Write(pending_);
    } else {
      const std::string bytes = utf8_ ? std::move(pending_) : Encode(pending_, encoding_);
      std::fwrite(bytes.data(), 1, bytes.size(), stream_);
      std::fflush(stream_);
    }
    pending_.clear();
  }
  std::FILE* stream_;
  std::unique_ptr<Output> console_;
  bool utf8_;
  std::string encoding_;
  std::string pending_;
};

} // namespace

std::unique_ptr<Output> Writer(std::FILE* stream, bool utf8) {
  return std::make_unique<StreamWriter>(stream, utf8);
}

} // namespace checker::console
