// SPDX-License-Identifier: MIT
// FileExists: the presence test made before each input file is read.
#pragma once

#include "rules/counted_text.h"

// True when the directory holds an entry matching `name` (cut to 79 characters),
// of any kind: a directory, a hidden or read-only file and a dangling link all
// count. Letters match without regard to case and '*' and '?' are wildcards. Every
// error of the search is an answer of false, never a failure of the run.
bool FileExists(const CountedText& name);
