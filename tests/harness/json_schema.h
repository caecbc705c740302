// SPDX-License-Identifier: MIT
// Checks the inspector's JSON documents against the schemas it ships, with a
// schema validator from the distribution (tests/json_schema_check.py).
#pragma once

#include <string>
#include <vector>

// What is wrong with `output`, the standard output of the inspector run with
// `arguments`, by the schema of its document (listing, losses or diff): "" when
// it matches, or when the run was not a JSON one or wrote nothing.
std::string JsonSchemaProblems(const std::string& output,
                               const std::vector<std::string>& arguments);
