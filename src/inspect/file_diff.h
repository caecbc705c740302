// SPDX-License-Identifier: MIT
// Comparing two files of the same kind field by field, as `revertor-inspect --diff`
// does: each file is read as the run reads it and taken into its fields, and every
// field whose value differs is reported with its offset, its name (and for a table,
// the entry's number) and the two values.
#pragma once

#include <string>

#include "inspect/report_result.h"

ReportResult CompareFiles(const std::string& a, const std::string& b, bool as_json);
