// SPDX-License-Identifier: MIT
#include "harness/failure_transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "harness/run_texts.h"

void ExpectFailureAfter(const RunResult& run, int code, const std::vector<std::string>& texts) {
  EXPECT_EQ(run.exit_status, code) << run.output << run.errors;
  std::string transcript;
  for (const std::string& text : texts) transcript += text + "\n";
  ASSERT_EQ(run.output.substr(0, transcript.size()), transcript) << run.output;
  std::string message = run.output.substr(transcript.size());
  EXPECT_TRUE(std::regex_match(message, std::regex(RuntimeErrorPattern(code) + "\r\n")))
      << "after the last text: [" << message << "]";
  // Standard error ends with a line that names the failed call, what it worked on
  // and what the code means, with the same location. (A wrapper such as strace may
  // have written before it.)
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", code);
  const std::regex note("(^|\n)revertor: [^\n]+: [a-z ]+: [^\n]+ \\(Runtime error " +
                        std::string(digits) + " at " + LocationIn(run.output) + "\\)\n$");
  EXPECT_TRUE(std::regex_search(run.errors, note)) << "standard error: [" << run.errors << "]";
}

std::string LocationIn(const std::string& output) {
  std::smatch found;
  std::regex_search(output, found, std::regex("at ([0-9A-F]{4}:[0-9A-F]{4})\\."));
  return found.size() > 1 ? found[1].str() : "";
}
