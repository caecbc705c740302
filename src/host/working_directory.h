// SPDX-License-Identifier: MIT
// The directory the run works in, which -C changes before anything is looked for.
#pragma once

#include <string>

// Makes `path` the current directory: true, or false with `why` in the host's words
// ("No such file or directory").
bool EnterDirectory(const std::string& path, std::string& why);
