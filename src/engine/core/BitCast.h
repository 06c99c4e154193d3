// The bits of one trivially copyable value read as another of the same size
// (a float's bits as a uint32_t and back), as std::bit_cast does; the
// browser build's standard library does not have that yet.
#pragma once

#include <cstring>
#include <type_traits>

namespace td {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    BitCast(const From& from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace td
