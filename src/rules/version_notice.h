// SPDX-License-Identifier: MIT
// The lines that follow a program's name and version when it is asked for its
// version: who holds the copyright, the licence and the absence of any warranty.
// Both programs show the same lines.

#pragma once

inline constexpr char kVersionNotice[] =
    "Copyright (C) 2026 the Revertor developers\n"
    "License MIT: <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
