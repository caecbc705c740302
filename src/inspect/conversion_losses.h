// SPDX-License-Identifier: MIT
// What the conversion cannot carry over, as `revertor-inspect --losses` reports
// it: every value of the board's input files that Config.Bbs or Varnolek.Ctl
// cannot hold whole, each found by the conversion's own rules and layouts (its
// rule table, its copy tables, its record layouts and the routines it stores and
// lists with), so that the report and the conversion cannot drift apart.
#pragma once

#include <string>

#include "inspect/report_result.h"

// The losses of the board in `directory`, whose four input files are found as the
// run finds them, letters matched without regard to case. kSame when nothing is
// lost, kDiffers when something is, kTrouble when `directory` is not one, when
// TarvaCFG.Dat or MsgCFG.Dat is missing, or when a file cannot be looked up or
// read. A missing EventCFG.Dat or FileCFG.Dat is reported as skipped, as the run
// skips it. Where the run itself would stop, the report says so first, and the
// status is kTrouble with the report when it would write nothing at all, kDiffers
// when it would write Varnolek.Ctl but not Config.Bbs.
ReportResult FindLosses(const std::string& directory, bool as_json);
