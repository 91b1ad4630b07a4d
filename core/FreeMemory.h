#pragma once

#include <cstdint>

namespace tavrel {

// Memory the operating system can still hand out, in bytes (0 when unknown).
uint64_t systemFreeMemoryBytes();

}  // namespace tavrel
