// The process's resident memory, as the window benchmarks print it.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// The resident set in KiB (VmRSS of /proc/self/status); -1 where the system does not tell it.
inline long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

} // namespace bench
