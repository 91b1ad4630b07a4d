#pragma once

#include "language/SegmentRecords.h"
#include "language/SegmentScanner.h"

namespace tavrel {

// Reads the declarations of a segment block after their keyword: variables
// and their ranges, and symbols (the fuzzy sets). A declaration that is
// refused is still read to its end.
class DeclarationParser : private SegmentItemParser {
public:
    explicit DeclarationParser(SegmentScanner& scanner);

    // IN | OUT | INOUT | LOCAL  name ( minimum , maximum )
    void declareVariable(VariableKind kind);

    // SYMBOL name [ OF variable ] ( below , low , high , above [ , truth [ , center ] ] )
    void declareSymbol();

private:
    bool readOwner(SymbolDef& def);
};

}  // namespace tavrel
