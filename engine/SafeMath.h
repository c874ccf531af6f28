// Saturating arithmetic for numbers that come from outside (save files, settings, the platform side).
#pragma once
#include <cstdint>
#include <limits>
#include <type_traits>

namespace eng {

template <typename T>
constexpr T saturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return out;
}

template <typename T>
constexpr T saturatingSub(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (__builtin_sub_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return out;
}

// A floating value as an integer of type T: NaN gives 0, values past either end give that end.
template <typename T>
constexpr T saturatingCast(double v) {
    static_assert(std::is_integral_v<T>);
    if (v != v) return 0;
    // Both limits are exact powers of two (or zero) in double, so the comparisons are exact.
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (v <= lo) return std::numeric_limits<T>::min();
    if (v >= hiExclusive) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

}  // namespace eng
