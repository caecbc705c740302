// Runs of bytes: the stretches [from, to) of a record in which every byte has some
// property (differs between two files, is read by no field), each run as long as
// it goes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

using ByteRuns = std::vector<std::pair<std::size_t, std::size_t>>;

// The runs within [from, to) of the bytes `i` for which `holds(i)`.
template <typename Holds>
ByteRuns RunsWhere(std::size_t from, std::size_t to, Holds holds) {
  ByteRuns runs;
  for (std::size_t i = from; i < to;) {
    if (!holds(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < to && holds(end)) ++end;
    runs.push_back({i, end});
    i = end;
  }
  return runs;
}
