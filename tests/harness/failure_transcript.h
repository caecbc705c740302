// SPDX-License-Identifier: MIT
// What a failed run shows on a plain transcript: its status texts, one line each,
// then the run-time error message directly after the last one.
#pragma once

#include <string>
#include <vector>

#include "harness/run_revertor.h"

// Expects `run` to have ended with run-time error `code` after exactly `texts`, and
// standard error to name the call that failed, with the same location.
void ExpectFailureAfter(const RunResult& run, int code, const std::vector<std::string>& texts);

// The location in the run-time error message of `output` ("3A7C:0041"); "" if it
// has none.
std::string LocationIn(const std::string& output);
