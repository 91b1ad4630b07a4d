/*
 * Drops one trailing blank from a name and joins segment and variable names with a dot.
 */
#include "language/NameText.h"

namespace tavrel {

std::string withoutBlank(std::string_view name) {
    if (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

std::string qualifiedName(std::string_view segment, std::string_view variable) {
    return std::string(segment) + "." + withoutBlank(variable);
}

}  // namespace tavrel
