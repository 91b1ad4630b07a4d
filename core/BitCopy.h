#pragma once

#include <cstring>
#include <type_traits>

namespace tavrel {

// The bits of a value read as another type of the same size (std::bit_cast,
// which not every standard library in use has yet).
template <typename To, typename From>
To bitCopy(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> && std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace tavrel
