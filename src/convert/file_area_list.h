// The file area list: Varnolek.Ctl, written from the 200 records of FileCFG.Dat.
//
// One line for each file area whose name has at least three characters, in record
// order, each ended by CR LF and nothing after the last:
//
//   path, LongestPath - length(path) + 3 spaces, WidestNumber - digits spaces,
//   ListedNumber in decimal, three spaces, name with spaces as underscores
//
// so the numbers stand right-aligned in one column. LongestPath and WidestNumber
// (each at least 1) are measured over all 200 records, listed or not, before a
// trailing backslash is taken off a path longer than 3 characters. A Name or Path
// whose length byte exceeds the field's 66 characters is taken as its 66
// characters, so nothing outside the record's own bytes is read.
#pragma once

// Reads all 200 records into buffers held at once (pass 1, measuring), then writes
// the list (pass 2). Shows "Reading : FileCFG.Dat", then "Writting : Varnolek.Ctl".
void ListFileAreas();
