// SPDX-License-Identifier: MIT
// The way out of the process and the exit statuses each have one home: the order of
// the way out is host/process_end.cc's, which no host repeats, and the statuses of
// both programs are named in host/exit_statuses.h, which no other source restates as
// a number. Its one table of what each status means gives the failure rule its
// words and the page its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/dos_errors.h"
#include "host/exit_statuses.h"
#include "run/failure_rule.h"

namespace {

namespace fs = std::filesystem;

struct Source {
  std::string path;  // relative to the checkout, as "src/host/process_end.cc"
  std::string text;
};

// The C++ sources of the programs: src/, and web/ for the page's tables.
std::vector<Source> ProgramSources() {
  const fs::path checkout = fs::path(REVERTOR_SOURCE_DIR).parent_path();
  std::vector<Source> sources;
  for (const char* folder : {"src", "web"})
    for (const auto& entry : fs::recursive_directory_iterator(checkout / folder)) {
      std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cc" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      std::ostringstream text;
      text << in.rdbuf();
      sources.push_back({entry.path().lexically_relative(checkout).generic_string(), text.str()});
    }
  return sources;
}

// The sources in which `pattern` matches.
std::set<std::string> WhereFound(const std::vector<Source>& sources, const std::regex& pattern) {
  std::set<std::string> found;
  for (const Source& source : sources)
    if (std::regex_search(source.text, pattern)) found.insert(source.path);
  return found;
}

TEST(WayOut, TheOrderIsDefinedOnceAboveTheHosts) {
  std::vector<Source> sources = ProgramSources();
  ASSERT_GT(sources.size(), 50u) << "the source tree was not found at " << REVERTOR_SOURCE_DIR;
  for (const char* routine : {"CleanUpForEnd", "EndProcess", "ActOnBreak"}) {
    std::regex definition("(^|\\n)(\\[\\[noreturn\\]\\] )?void " + std::string(routine) +
                          "\\([^;{]*\\)\\s*\\{");
    EXPECT_EQ(WhereFound(sources, definition), std::set<std::string>{"src/host/process_end.cc"})
        << routine;
  }
}

TEST(ExitStatuses, EachIsNamedInOnePlace) {
  std::vector<Source> sources = ProgramSources();
  ASSERT_GT(sources.size(), 50u) << "the source tree was not found at " << REVERTOR_SOURCE_DIR;
  // A constant of one of the statuses, or a status given as a bare number.
  const std::regex restated(
      "constexpr\\s+[\\w:]+\\s+\\w+\\s*=\\s*(64|74|255)\\s*;"
      "|\\b(return|exit|_exit|ExitProcess)\\s*\\(?\\s*(64|74|255)\\s*\\)?\\s*;");
  EXPECT_EQ(WhereFound(sources, restated), std::set<std::string>{"src/host/exit_statuses.h"});
}

TEST(ExitStatuses, OneRowForEachStatus) {
  std::set<int> statuses;
  for (const ExitStatusMeaning& row : kExitStatusMeanings) {
    EXPECT_TRUE(statuses.insert(row.status).second) << row.status << " has two rows";
    EXPECT_FALSE(row.error.empty() && row.words.empty()) << row.status << " means nothing";
  }
  // Every device error has a row; the page tells those without words by their number.
  for (int status = kDosDeviceError; status <= kDosGeneralFailure; ++status)
    EXPECT_TRUE(statuses.count(status)) << status;
}

// The failure rule names a DOS error by its row, and a status that is no DOS error,
// or none of the table, as "error".
TEST(ExitStatuses, TheFailureRuleNamesAnErrorByItsRow) {
  for (const ExitStatusMeaning& row : kExitStatusMeanings)
    EXPECT_EQ(MeaningOf(row.status), row.error.empty() ? "error" : row.error) << row.status;
  EXPECT_EQ(MeaningOf(kDosAccessDenied), "access denied");
  EXPECT_EQ(MeaningOf(kDosDeviceError + 3), "unknown command");
  EXPECT_EQ(MeaningOf(kDosOk), "error");
  EXPECT_EQ(MeaningOf(kBreakStatus), "error");
  EXPECT_EQ(MeaningOf(1), "error");
}

}  // namespace
