// SPDX-License-Identifier: MIT
// The board's six files and the exit statuses in words, from the programs' own
// tables (page_tables.js, which the build writes from the C++).
import {kBoardFiles, kDeviceErrors, kExitStatusWords} from "./page_tables.js";
import {sameName} from "./names.js";

const namesOf = (uses) => kBoardFiles.filter((f) => uses.includes(f.use)).map((f) => f.name);
const nameOf = (id) => kBoardFiles.find((f) => f.id === id).name;

// The four input files in the order the run reads them, and the two it needs.
export const kInputs = namesOf(["required", "optional"]);
export const kRequiredInputs = namesOf(["required"]);
// The two products, as the run creates them: the record file first, as the page
// names them.
export const kConfig = nameOf("legacy");
export const kControl = nameOf("control");
export const kProducts = [kConfig, kControl];
export const kBoardFileNames = [...kInputs, ...kProducts];

// The exit status in words. A status 0 run that stopped for a missing input is
// told apart by outcomeInWords.
export function statusInWords(status) {
  const known = kExitStatusWords.find(([code]) => code === status);
  if (known) return known[1];
  if (status >= kDeviceErrors.first && status <= kDeviceErrors.last)
    return kDeviceErrors.words + " " + (status - kDeviceErrors.first);
  return "ended with an unknown status";
}

// The end of a run in words: a finished run names what it wrote, a run stopped for
// a missing input names it (the run says which on its status line).
export function outcomeInWords(result) {
  if (result.status !== 0) return statusInWords(result.status);
  const paths = Object.keys(result.products);
  const written = kProducts.filter((p) => paths.some((path) => sameName(path, p)));
  if (written.length > 0) return statusInWords(0) + "; wrote " + written.join(" and ");
  const missing = kRequiredInputs.find((i) => result.transcript.includes("Missing " + i + " File"));
  if (!missing) return statusInWords(0);
  return "stopped because " + missing + " is missing (nothing written)";
}
