// SPDX-License-Identifier: MIT
// Windows takes file names as UTF-16; the run keeps its names as bytes (UTF-8).
#pragma once

#include <string>
#include <string_view>

std::wstring WideOf(std::string_view text);
std::string Utf8Of(std::wstring_view text);
