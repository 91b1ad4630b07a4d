/*
 * Reads the data-table access code from its environment variable, using the default when the
 * variable is unset or empty.
 */
#include "app/AccessCode.h"

#include <cstdlib>

namespace tavrel {

std::string accessCodeFromEnvironment() {
    const char* code = std::getenv(ACCESS_CODE_VARIABLE);
    return code != nullptr && *code != '\0' ? code : DEFAULT_ACCESS_CODE;
}

}  // namespace tavrel
