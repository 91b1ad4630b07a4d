#pragma once

namespace tavrel {

struct ParseContext;

// How reading a data table ended.
enum class DataTableEnd {
    READ,       // up to its ";" (or the end of the file), errors or not
    STOPPED,    // at an incomplete row or a word that is not a number
    ABANDONED,  // the keyword is not followed by "(": the segment block ends
};

// DATA_TABLE ( variable , ... , variable ) value value ... ;
// after the keyword: reads the columns (inputs, then one output) and the rows,
// and turns them into symbols (one per distinct value of a column) and rules
// (one per row). A table that stopped leaves the reader at the word where it
// stopped.
DataTableEnd parseDataTable(ParseContext& context);

}  // namespace tavrel
