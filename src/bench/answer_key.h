// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// What the pupil is expected to write into the results table, left to right: weight P, height h,
// useful work, force F, path s, spent work, efficiency. Compared as texts, exactly.
namespace bench {

// clang-format off
inline constexpr std::array<std::string_view, 7> kAnswerKey = {"1,8", "0,05", "0,09", "1,4", "0,25", "0,35", "26"};
// clang-format on
inline constexpr std::string_view kWrongMark = "ошибка";

}  // namespace bench
