// SPDX-License-Identifier: MIT
// What the inspector is linked from: the conversion's rules and the host's names,
// but no routine that creates a file, writes to the console, installs the signal
// rules or ends the process, and no step of the run. The symbols are read from the
// built program with nm.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The demangled names nm finds defined in `program`, one a line.
std::string DefinedSymbols(const std::string& program) {
  std::string command = "nm -C --defined-only '" + program + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command << ":\n" << text.substr(0, 500);
  return text;
}

// A function's name is followed by its parameters or by an ABI tag: "HostNameOf[abi:cxx11](".
bool Defines(const std::string& symbols, const std::string& function) {
  for (const char* before : {" ", ":"})
    for (const char* after : {"(", "["})
      if (symbols.find(before + function + after) != std::string::npos) return true;
  return false;
}

TEST(InspectorLinks, TheRulesButNoStepOrServiceOfTheRun) {
  std::string symbols = DefinedSymbols(REVERTOR_INSPECT);
  // The listing and the loss report use the conversion's own store routines.
  for (const char* used : {"StoreEventEntry", "StoreMessageAreaEntry", "IsListedFileArea",
                           "StoreGeneralFields", "HostNameOf"})
    EXPECT_TRUE(Defines(symbols, used)) << "revertor-inspect has no " << used;
  for (const char* absent : {"DosCreate", "DosOpen", "WriteAt", "ConsoleOpen", "InstallSignalRules",
                             "EndProcess", "EndWithRuntimeError", "ObtainBuffer", "ReadRecordFile",
                             "ConvertGeneralSettings", "ConvertMessageAreas", "ConvertEvents",
                             "ListFileAreas", "WriteLegacyConfig", "RunConversion"})
    EXPECT_FALSE(Defines(symbols, absent)) << "revertor-inspect links " << absent;
}

}  // namespace
