#pragma once

namespace tavrel {

struct ParseContext;

// DATA_TABLE ( variable , ... , variable ) value value ... ;
// after the keyword: reads the columns (inputs, then one output) and the rows,
// and turns them into symbols (one per distinct value of a column) and rules
// (one per row). False when the keyword is not followed by "(": the segment
// block then ends.
bool parseDataTable(ParseContext& context);

}  // namespace tavrel
