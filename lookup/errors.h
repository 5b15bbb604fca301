// The errors the program raises. Plain C++, no window: the core raises them, the window layer
// catches and shows them (framework/sysutils.h gives them the framework's names).
#pragma once

#include <stdexcept>
#include <string>

namespace lookup {

// Base of every error the program raises; Message() is the text the error box shows.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A file could not be opened: "Cannot open file "<path>". <system text>".
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A control ran out of room: "Failed to Load Stream", "Unable to insert a line".
class EOutOfResources : public Exception {
public:
  using Exception::Exception;
};

} // namespace lookup
