// SPDX-License-Identifier: MIT
#include "harness/json_schema.h"

#include <algorithm>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

// Picks the schema from the inspector's arguments and has a Python script check the output, saved
// in a scratch directory, against it.
std::string JsonSchemaProblems(const std::string& output,
                               const std::vector<std::string>& arguments) {
  auto given = [&](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  if (!given("--json") || output.empty()) return "";
  const char* schema = given("--losses") ? "losses" : given("--diff") ? "diff" : "listing";
  ScratchDir dir;
  dir.Write("document.json", output);
  RunOptions options;
  options.arguments = {REVERTOR_JSON_SCHEMA_CHECK, REVERTOR_SCHEMA_DIR, schema, "document.json"};
  // RunProgram is called rather than RunInspector, which would call this function again; the
  // document's relative name resolves in the scratch directory.
  RunResult run = RunProgram("python3", dir.path(), options);
  if (run.exit_status == 0) return "";
  return "the " + std::string(schema) + " schema: " + run.output + run.errors;
}
