// The lookup: every occurrence of the query in the table view, one result line each.
#pragma once

#include "lookup/table_view.h"

#include <string>
#include <string_view>

namespace lookup {

// The list the result lines go to, as the view shows their text.
class ResultList {
public:
  virtual ~ResultList() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::u16string& line) = 0;
};

// "第 " + row + " 列 : 第 " + column + " 行，注音為： " + reading.
std::u16string ResultLine(Position row, Position column, std::u16string_view reading);

// Scans `view` from the top for `query` (the query field's text): collapses the selection at 0,
// clears `results`, then searches again and again from just behind the previous occurrence,
// selecting each one and adding its result line. The last occurrence stays selected.
// The row is the view line of the occurrence's start (from 1); the column is counted from the
// first position of that view line (from 1); the reading is that of the table line holding it.
// The query matches characters as the view shows them, also those code page 950 lacks; a query
// holding an unpaired surrogate, like an empty one, finds nothing.
void RunLookup(TableView& view, std::u16string_view query, ResultList& results);

} // namespace lookup
