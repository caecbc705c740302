// SPDX-License-Identifier: MIT
// Running the Windows build's programs under Wine from the tests: the programs'
// places, Wine's environment, and what a directory holds as both hosts can agree.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/run_revertor.h"

inline const std::filesystem::path kWindowsRevertor = REVERTOR_WINDOWS_PROGRAMS "/revertor.exe";
inline const std::filesystem::path kWindowsInspect =
    REVERTOR_WINDOWS_PROGRAMS "/revertor-inspect.exe";
// The small Windows programs the tests run beside the build (tests/wine/programs).
inline const std::filesystem::path kWindowsHelpers = REVERTOR_WINDOWS_HELPERS;

// Wine quiet, installing nothing, in its own prefix in the build tree (made by the
// tests' fixture before any of them runs).
inline const std::vector<std::string> kWineEnvironment = {
    "WINEPREFIX=" REVERTOR_WINE_PREFIX, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};

inline RunResult RunUnderWine(const std::filesystem::path& program,
                              const std::filesystem::path& directory,
                              std::vector<std::string> arguments = {}) {
  RunOptions options;
  options.wrapper = {"wine"};
  options.environment = kWineEnvironment;
  options.arguments = std::move(arguments);
  return RunProgram(program, directory, options);
}

// What a directory holds, as far as both hosts can be asked to agree: each entry's
// kind and bytes (modes and times belong to the host).
inline std::map<std::string, std::string> ContentsOf(const std::filesystem::path& directory) {
  std::map<std::string, std::string> contents;
  for (const auto& [name, entry] : StateOf(directory))
    contents[name] = entry.kind + ":" + entry.content;
  return contents;
}

// The name a Windows program under Wine gives the absolute Unix path `path`.
inline std::string WindowsPathOf(const std::filesystem::path& path) {
  std::string windows = "Z:" + path.string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}
