// Test helper: one lookup through an in-memory view, its result lines as UTF-8.
#pragma once

#include "lookup/lookup_scan.h"
#include "support/big5_literals.h"
#include "testing/memory_view.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> Lookup(lookup::MemoryView& view, const char* queryUtf8) {
  lookup::MemoryList list;
  lookup::RunLookup(view, lookup::big5::FromUtf8(queryUtf8), list);
  std::vector<std::string> lines;
  for (const auto& line : list.items)
    lines.push_back(lookup::big5::ToUtf8(line));
  return lines;
}

} // namespace testsupport
