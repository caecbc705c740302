// SPDX-License-Identifier: MIT
#include "harness/refused_allocation.h"

#include <fstream>
#include <iterator>

// Sets up a run with the refusing malloc through environment entries and reads back what it
// logged; the same log path has to go to both functions.
std::vector<std::string> RefusingMalloc(std::size_t size, const std::filesystem::path& log,
                                        int request) {
  std::vector<std::string> entries = {"LD_PRELOAD=" REVERTOR_REFUSE_MALLOC,
                                      "ASAN_OPTIONS=verify_asan_link_order=0",
                                      "REVERTOR_TEST_FAIL_MALLOC_SIZE=" + std::to_string(size)};
  if (request != 0) entries.push_back("REVERTOR_TEST_FAIL_MALLOC_COUNT=" + std::to_string(request));
  if (!log.empty()) entries.push_back("REVERTOR_TEST_FAIL_MALLOC_LOG=" + log.string());
  return entries;
}

std::string RefusalsIn(const std::filesystem::path& log) {
  // A log that was never created leaves the stream unopened, which reads as no characters and so
  // gives "".
  std::ifstream in(log, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
