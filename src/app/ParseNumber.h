// Strict number reading for options and scripts: the whole text must be the
// number, so "12abc", "", "0x10" and "1e999" are refused, not half read.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

namespace td {

template <typename Int>
std::optional<Int> ParseWholeInt(std::string_view s) {
    Int v{};
    if (s.empty() || s.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

inline std::optional<double> ParseWholeDouble(std::string_view s) {
    double v = 0;
    if (s.empty() || s.front() == '+') return std::nullopt;
    auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed | std::chars_format::scientific);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace td
