// SPDX-License-Identifier: MIT
// The names a watch reacts to, matched as the board's DOS names match: ASCII letters
// without regard to case, every other byte as it is.
#pragma once

#include <span>
#include <string_view>

bool IsWatchedName(std::string_view name, std::span<const std::string_view> names);
