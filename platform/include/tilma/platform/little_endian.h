#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

// The suite's binary files store every number little-endian, field by field. These put and take one
// field at a byte position or at the end of a byte string, whatever the machine's own order.
namespace tilma::platform {

namespace detail {

template <typename T>
using LittleEndianBits =
    std::conditional_t<sizeof(T) == 1, std::uint8_t,
                       std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                          std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

} // namespace detail

// Writes `value` as sizeof(T) bytes at `at`.
template <typename T> void putLittleEndian(void* at, T value) {
    static_assert(std::is_arithmetic_v<T>);
    auto bits = std::bit_cast<detail::LittleEndianBits<T>>(value);
    auto* bytes = static_cast<unsigned char*>(at);
    for (std::size_t i = 0; i < sizeof(T); ++i, bits = static_cast<decltype(bits)>(bits >> 8))
        bytes[i] = static_cast<unsigned char>(bits & 0xFF);
}

// Reads a T from the sizeof(T) bytes at `at`.
template <typename T> T getLittleEndian(const void* at) {
    static_assert(std::is_arithmetic_v<T>);
    const auto* bytes = static_cast<const unsigned char*>(at);
    detail::LittleEndianBits<T> bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<decltype(bits)>((std::uint64_t{bits} << 8) | bytes[i]);
    return std::bit_cast<T>(bits);
}

// Appends `value` as sizeof(T) bytes to `out`.
template <typename T> void appendLittleEndian(std::string& out, T value) {
    unsigned char bytes[sizeof(T)];
    putLittleEndian(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

} // namespace tilma::platform
