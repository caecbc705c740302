// SPDX-License-Identifier: MIT
#include "harness/trial_board.h"

#include <string.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"

namespace trial {
namespace {

// Builds a board whose products can be computed in advance, then compares what a trial left on
// disk with the old and new contents. WriteBoard lays down the inputs and the earlier products
// before the run. Afterwards Examine gathers the ending, files, terminal state and timing into an
// Outcome, which ProductsProblem judges and Describe turns into one line. The file areas and
// expected contents come from the same functions in setup and checking, so the two sides cannot
// drift apart.
std::string Number3(int n) {
  std::string text = std::to_string(n);
  // `n` must lie in 0 to 999: 7 gives "007", while a fourth digit would make the unsigned
  // subtraction wrap.
  return std::string(3 - text.size(), '0') + text;
}

std::vector<fixture::FileArea> FileAreas() {
  std::vector<fixture::FileArea> areas;
  // Area 7 is "File Area 007" at C:\BOARD\FILES\007\. NewControlFile spells out the same names and
  // paths, so a change here needs one there.
  for (int n = 1; n <= 200; ++n)
    areas.push_back({"File Area " + Number3(n), "C:\\BOARD\\FILES\\" + Number3(n) + "\\",
                     static_cast<std::uint16_t>(n)});
  return areas;
}

using fixture::Bytes;

// A file that cannot be opened reads as empty, which is why ProductState first asks whether it
// exists.
std::vector<std::uint8_t> ContentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::vector<std::uint8_t>& OldConfig() {
  // Built on the first call and kept, so the returned reference stays valid across trials.
  static const std::vector<std::uint8_t> config =
      fixture::ConfigOfZeroBoard(true).Set("Text8", "An earlier run's board").bytes;
  return config;
}

const std::vector<std::uint8_t>& NewConfig() {
  static const std::vector<std::uint8_t> config = fixture::ConfigOfZeroBoard(true).bytes;
  return config;
}

const std::vector<std::uint8_t>& OldControlFile() {
  static const std::vector<std::uint8_t> list = Bytes("C:\\OLD   1   Old_Area\r\n");
  return list;
}

// Every path is 19 characters with its backslash, 18 as written, so each line is
// the path, 4 spaces (19 - 18 + 3), the number right-aligned in 3, three spaces and
// the name.
const std::vector<std::uint8_t>& NewControlFile() {
  static const std::vector<std::uint8_t> list = [] {
    std::string text;
    for (int n = 1; n <= 200; ++n) {
      std::string number = std::to_string(n);
      // Each line takes 18 + 4 + 3 + 3 + 13 characters and CR LF, 43 bytes, so 200 lines make
      // 8600. The spaces of the area names appear as underscores.
      text += "C:\\BOARD\\FILES\\" + Number3(n) + std::string(4, ' ') +
              std::string(3 - number.size(), ' ') + number + "   File_Area_" + Number3(n) + "\r\n";
    }
    return Bytes(text);
  }();
  return list;
}

void WriteBoard(const std::filesystem::path& directory) {
  // Only the file areas are given; InputsChanged expects the other three inputs to be empty.
  fixture::WriteInputs(directory, {.file_areas = fixture::FileOf(FileAreas())});
  fixture::WriteFile(directory / fixture::kLegacyConfigFile, OldConfig());
  fixture::WriteFile(directory / fixture::kControlFile, OldControlFile());
}

std::string ProductState(const std::filesystem::path& file, const std::vector<std::uint8_t>& old,
                         const std::vector<std::uint8_t>& complete) {
  if (!std::filesystem::exists(file)) return "missing";
  std::vector<std::uint8_t> content = ContentOf(file);
  if (content == old) return "as before";
  if (content == complete) return "complete";
  // The size helps to tell a product cut short from one of full length with wrong bytes.
  return "damaged (" + std::to_string(content.size()) + " bytes)";
}

std::vector<std::string> StrayEntries(const std::filesystem::path& directory) {
  std::vector<std::string> stray;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    bool known = false;
    // Names must match exactly, so even a product's name in different case counts as stray.
    for (const char* file :
         {fixture::kGeneralSettingsFile, fixture::kMessageAreaFile, fixture::kEventFile,
          fixture::kFileAreaFile, fixture::kLegacyConfigFile, fixture::kControlFile})
      known = known || name == file;
    if (!known) stray.push_back(name);
  }
  return stray;
}

std::string InputsChanged(const std::filesystem::path& directory) {
  std::string changed;
  auto check = [&](const char* name, const std::vector<std::uint8_t>& expected) {
    if (ContentOf(directory / name) != expected) changed += std::string(name) + " ";
  };
  check(fixture::kGeneralSettingsFile, {});
  check(fixture::kMessageAreaFile, {});
  check(fixture::kEventFile, {});
  check(fixture::kFileAreaFile, fixture::FileOf(FileAreas()));
  return changed;
}

Outcome Examine(const std::filesystem::path& directory, const PtyRun& run) {
  Outcome outcome;
  // A timeout takes precedence over whatever signal or exit status the run also carries.
  if (run.timed_out) {
    outcome.ending = "timed out";
  } else if (run.signal_number != 0) {
    // sigabbrev_np gives the name without its prefix, such as "TERM", hence the "SIG" put before
    // it.
    outcome.ending = std::string("signal SIG") + sigabbrev_np(run.signal_number);
  } else {
    outcome.ending = "exit " + std::to_string(run.exit_status);
  }
  outcome.config = ProductState(directory / fixture::kLegacyConfigFile, OldConfig(), NewConfig());
  outcome.control_file =
      ProductState(directory / fixture::kControlFile, OldControlFile(), NewControlFile());
  outcome.stray = StrayEntries(directory);
  // A break typed once the run has given the terminal back is echoed by the
  // terminal itself, after the run's last output. The run writes "^C" only when it
  // acts on a break, and then it ends with 255.
  PtyRun shown = run;
  // Only a run that ended with 0 has the two characters cut, and only from the copy; after any
  // other ending a trailing "^C" stays for NotGivenBack to judge.
  if (run.exit_status == 0 && shown.raw.ends_with("^C")) shown.raw.resize(shown.raw.size() - 2);
  outcome.terminal = NotGivenBack(shown);
  outcome.inputs = InputsChanged(directory);
  // A negative value stands for a first output that never came.
  double start = run.SecondsUntil(kFirstOutput);
  outcome.sent = !run.action_seconds.empty();
  outcome.before_output = outcome.sent && (start < 0 || run.action_seconds[0] < start);
  // Only the first action counts. Taken at 1.250 s with the first output at 0.200 s, it gives
  // 1.050; without a first output the time is kept as it is. An action before the output gives a
  // negative value, which Describe does not print.
  if (outcome.sent) outcome.moment = run.action_seconds[0] - (start < 0 ? 0 : start);
  return outcome;
}

std::vector<Moment> Moments(int count, double spacing, double offset) {
  // An empty `after_output` means the start of the process, with no output to wait for.
  std::vector<Moment> moments = {{"", 0, "AtStart"}};
  for (int step = 0; step < count; ++step) {
    double delay = offset + step * spacing;
    char name[32];
    // The cast truncates, so 0.5 is added to round: 0.37 s becomes "At0370ms". Moments less than a
    // millisecond apart could get the same name.
    std::snprintf(name, sizeof name, "At%04dms", static_cast<int>(delay * 1000 + 0.5));
    moments.push_back({kFirstOutput, delay, name});
  }
  // These texts must equal the run's status lines, odd spelling included, or the moment would not
  // be recognised.
  moments.push_back({"Reading : FileCFG.Dat", 0, "AtReadingFileAreas"});
  moments.push_back({"Writting : Varnolek.Ctl", 0, "AtWritingControlFile"});
  moments.push_back({"Writting : Config.Bbs", 0, "AtWritingConfig"});
  return moments;
}

std::string ProductsProblem(const Outcome& outcome) {
  std::string problem;
  // "missing" is a problem too, because WriteBoard put both products there before the run.
  auto whole = [](const std::string& state) { return state == "as before" || state == "complete"; };
  if (!whole(outcome.config)) problem += "Config.BBs " + outcome.config + "; ";
  if (!whole(outcome.control_file)) problem += "Varnolek.Ctl " + outcome.control_file + "; ";
  // The reverse, a complete control file beside the old Config.BBs, is accepted: it is what a run
  // stopped between the two products leaves.
  if (outcome.config == "complete" && outcome.control_file != "complete")
    problem += "Config.BBs written without the control file; ";
  for (const std::string& name : outcome.stray) problem += name + " left behind; ";
  if (!outcome.terminal.empty()) problem += "terminal not given back: " + outcome.terminal + "; ";
  if (!outcome.inputs.empty()) problem += "inputs changed: " + outcome.inputs;
  return problem;
}

std::string Describe(const std::string& kind, const Moment& moment, const Outcome& outcome) {
  char when[96];
  std::string anchor = moment.after_output == kFirstOutput ? "the first output"
                       : moment.after_output.empty()       ? "the start"
                                                           : moment.after_output;
  std::snprintf(when, sizeof when, "%.3f s after %s", moment.delay_seconds, anchor.c_str());
  char sent[64];
  // The time is printed only for an action sent after the first output; the two cases before it
  // have no meaningful time into the run.
  if (!outcome.sent) {
    std::snprintf(sent, sizeof sent, "not sent: the run had ended");
  } else if (outcome.before_output) {
    std::snprintf(sent, sizeof sent, "sent before the run's first output");
  } else {
    std::snprintf(sent, sizeof sent, "sent %.3f s into the run", outcome.moment);
  }
  std::string stray;
  // Each name brings its own leading space, so the list can follow "left behind:" directly.
  for (const std::string& name : outcome.stray) stray += " " + name;
  return "TRIAL " + kind + " " + when + " (" + sent + "): " + outcome.ending + "; Config.BBs " +
         outcome.config + "; Varnolek.Ctl " + outcome.control_file +
         "; left behind:" + (stray.empty() ? " nothing" : stray) + "; terminal " +
         (outcome.terminal.empty() ? "given back" : "NOT given back: " + outcome.terminal) +
         (outcome.inputs.empty() ? "" : "; inputs changed: " + outcome.inputs);
}

}  // namespace trial
