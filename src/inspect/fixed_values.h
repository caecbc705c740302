// SPDX-License-Identifier: MIT
// The values of Config.Bbs that come from the conversion, not from the board: its
// constants (the modem's connect text, for one) and the stretches that no rule
// writes. The loss report lists them once, so that nobody looks for them in the
// board's files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "inspect/field_text.h"
#include "inspect/json_writer.h"

// The section of the text report: a heading line and one aligned row for each.
std::string FixedValuesText();

// The JSON array of {"offset", "field" (null for a stretch), "value"}.
void WriteFixedValues(JsonWriter& json);
