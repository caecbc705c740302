// SPDX-License-Identifier: MIT
// The bash completion of both programs, as bash runs it: the completion file
// sourced, the command line in COMP_WORDS, and the function that `complete`
// registered for the program's name called as bash calls it; what it leaves in
// COMPREPLY is what the user is offered. Run in a scratch directory with two
// boards, a file beside them and a file named like an option.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// $1 the completion file, then the words of the line: $2 the program, the last the
// word completed.
constexpr char kCompleteScript[] = R"script(
source "$1" || exit 2
registered="$(complete -p "$2")" || exit 3
function="${registered#*-F }"
function="${function%% *}"
shift 1
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
"$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)script";

struct CompletionCase {
  const char* name;
  std::vector<std::string> words;  // the program's name first, the word completed last
  std::vector<std::string> offered;
};

const CompletionCase kCompletionCases[] = {
    {"RevertorOptions",
     {"revertor", "-"},
     {"--directory", "--help", "--version", "--watch", "-C", "-h", "-w"}},
    {"RevertorLongOption", {"revertor", "--di"}, {"--directory"}},
    {"RevertorWatch", {"revertor", "--w"}, {"--watch"}},
    {"RevertorDirectoryAfterC", {"revertor", "-C", "bo"}, {"boardA", "boardB"}},
    {"RevertorDirectoryAfterDirectory", {"revertor", "--directory", ""}, {"boardA", "boardB"}},
    // Bash splits --directory=DIR at "=" as its COMP_WORDBREAKS has it by default.
    {"RevertorDirectoryAfterEquals", {"revertor", "--directory", "=", "bo"}, {"boardA", "boardB"}},
    {"RevertorDirectoryInOneWord",
     {"revertor", "--directory=bo"},
     {"--directory=boardA", "--directory=boardB"}},
    {"RevertorNoOperands", {"revertor", "bo"}, {}},
    {"InspectorOptions",
     {"revertor-inspect", "--"},
     {"--", "--diff", "--help", "--json", "--losses", "--version"}},
    {"InspectorLongOption", {"revertor-inspect", "--lo"}, {"--losses"}},
    {"InspectorDirectoryAfterLosses", {"revertor-inspect", "--losses", "bo"}, {"boardA", "boardB"}},
    {"InspectorDirectoryAfterEquals",
     {"revertor-inspect", "--losses", "=", "bo"},
     {"boardA", "boardB"}},
    {"InspectorDirectoryInOneWord",
     {"revertor-inspect", "--losses=bo"},
     {"--losses=boardA", "--losses=boardB"}},
    {"InspectorFiles", {"revertor-inspect", "--json", "bo"}, {"boardA", "boardB", "board.txt"}},
    {"InspectorFilesOfDiff",
     {"revertor-inspect", "--diff", "boardA/", "boardA/C"},
     {"boardA/Config.BBs"}},
    {"InspectorFileNamedLikeAnOptionAfterTheEnd", {"revertor-inspect", "--", "-"}, {"-x.dat"}},
};

class BashCompletion : public testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletion, OffersWhatTheWordCanBe) {
  const CompletionCase& c = GetParam();
  if (std::system("bash --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "bash is not installed";
  ScratchDir dir;
  fs::create_directory(dir / "boardA");
  fs::create_directory(dir / "boardB");
  dir.Write("boardA/Config.BBs", "");
  dir.Write("board.txt", "");
  dir.Write("-x.dat", "");
  RunOptions options;
  options.arguments = {"-c", kCompleteScript, "bash",
                       (fs::path(REVERTOR_COMPLETIONS_DIR) / c.words[0]).string()};
  options.arguments.insert(options.arguments.end(), c.words.begin(), c.words.end());
  RunResult run = RunProgram("bash", dir.path(), options);

  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  std::vector<std::string> offered = LinesOf(run.output);
  // An empty COMPREPLY prints one empty line.
  std::erase(offered, "");
  std::sort(offered.begin(), offered.end());
  std::vector<std::string> expected = c.offered;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(offered, expected);
}

INSTANTIATE_TEST_SUITE_P(, BashCompletion, testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
