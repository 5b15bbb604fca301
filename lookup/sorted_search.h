// Searches of a sorted vector that start from the previous answer. A lookup asks about
// positions in text order, so each answer lies a few steps past the one before: found with
// doubling steps from there, it costs about log(distance) probes instead of log(size), and
// touches a few neighbouring elements instead of one far apart at each halving.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lookup {

// std::partition_point over `v`, partitioned by `below` (true for the elements before the
// point), searched from v[hint] forward. Any hint is correct; a hint past the point costs one
// whole binary search.
template <typename T, typename Below>
std::size_t PartitionPointFrom(const std::vector<T>& v, std::size_t hint, Below below) {
  const auto at = [&v](std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  const std::size_t n = v.size();
  if (hint >= n || !below(v[hint])) {
    if (hint < n && (hint == 0 || below(v[hint - 1])))
      return hint; // the same answer again
    return static_cast<std::size_t>(std::partition_point(v.begin(), v.end(), below) - v.begin());
  }
  std::size_t last = hint, probe = hint + 1, step = 1; // below(v[last])
  while (probe < n && below(v[probe])) {
    last = probe;
    step *= 2;
    probe = last + step;
  }
  return static_cast<std::size_t>(
      std::partition_point(at(last + 1), at(std::min(probe, n)), below) - v.begin());
}

} // namespace lookup
