#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// A variable or symbol name as written: without the blank a loaded segment
// appends to it.
std::string withoutBlank(std::string_view name);

// SEGMENT.VARIABLE, as traces, plots and messages name a variable.
std::string qualifiedName(std::string_view segment, std::string_view variable);

}  // namespace tavrel
