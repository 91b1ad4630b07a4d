#pragma once

namespace tavrel {

class Segment;
class SourceErrorReporter;
class SourceReader;

// Reads one segment block from the enclosing file's reader into a fresh
// segment, through a reader nested in it:
//   block := name { declaration | SYMBOL ... | IF ... | CYCLE_TIME number
//            | INITIALIZATION ... END | PRESET ... END | ENABLE = expression ;
//            | DATA_TABLE ( ... ) values ; } [ END [ name ] ]
// Every error is shown and parsing goes on; true when there was none.
bool parseSegment(Segment& segment, SourceReader& enclosing, SourceErrorReporter& errors);

}  // namespace tavrel
