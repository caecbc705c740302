// SPDX-License-Identifier: MIT
// Tests of the Windows host layer's files that the real program cannot be steered
// into under Wine: the temporary name of a product is named after the process, so
// only the process itself can plant something under it, and the states that a
// failed ReplaceFileW leaves come from the system, not from the board. Each case runs
// in a folder of its own under the current one; every failed check is printed, and
// the exit status is the number of failed checks.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/dos_file.h"
#include "host/windows/replacement.h"

namespace {

int failures = 0;

void Check(bool holds, const std::string& what) {
  if (holds) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
}

std::string ReadAll(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "<missing>";
  std::string bytes;
  char block[512];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, count);
  std::fclose(in);
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  Check(out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(), "writes " + path);
  if (out) std::fclose(out);
}

std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> entries;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") entries.insert(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

std::string Listing(const std::set<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += " " + entry;
  return text;
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The name this process gives the temporary file of `product`, try `attempt`.
std::string TemporaryName(const std::string& product, int attempt) {
  return "." + product + "." + std::to_string(GetCurrentProcessId()) + "." +
         std::to_string(attempt);
}

DosError Replace(const std::string& path, const std::string& bytes) {
  DosFile file;
  if (DosError error = DosCreate(file, path)) return error;
  DosError error = DosWrite(file, BytesOf(bytes));
  DosError closed = DosClose(file);
  return error ? error : closed;
}

// What is planted in the folder before the product is written.
struct Planting {
  const char* name;
  std::vector<std::string> files;    // entries planted as files, with their name as content
  std::vector<std::string> folders;  // entries planted as folders
};

// A name that is taken, by a file or a folder, is passed over, and what holds it
// stays as it was; the product is replaced all the same.
void TakenNamesArePassedOver(const Planting& planting) {
  std::string folder = std::string("taken-") + planting.name;
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Config.BBs";
  WriteAll(product, "the earlier record");
  for (const std::string& file : planting.files) WriteAll(folder + "\\" + file, file);
  for (const std::string& sub : planting.folders)
    Check(CreateDirectoryA((folder + "\\" + sub).c_str(), nullptr), "makes " + sub);
  std::set<std::string> before = EntriesOf(folder);

  DosError error = Replace(product, "the new record");

  std::string label = std::string(planting.name) + ": ";
  Check(error == kDosOk, label + "the replacement ends with " + std::to_string(error));
  Check(ReadAll(product) == "the new record", label + "the product holds " + ReadAll(product));
  for (const std::string& file : planting.files)
    Check(ReadAll(folder + "\\" + file) == file, label + file + " was changed");
  std::set<std::string> after = EntriesOf(folder);
  Check(after == before, label + "the folder held" + Listing(before) + ", now" + Listing(after));
}

// When every temporary name is taken, creating the product fails with 80 (file
// exists) and nothing is written.
void EveryNameTakenFailsAndChangesNothing() {
  std::string folder = "every-name-taken";
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Varnolek.Ctl";
  WriteAll(product, "the earlier list");
  for (int attempt = 0; attempt < 100; ++attempt)
    WriteAll(folder + "\\" + TemporaryName("Varnolek.Ctl", attempt), "taken");
  std::set<std::string> before = EntriesOf(folder);

  DosFile file;
  DosError error = DosCreate(file, product);

  Check(error == 80, "with every name taken the creation ends with " + std::to_string(error));
  Check(ReadAll(product) == "the earlier list", "the product holds " + ReadAll(product));
  Check(EntriesOf(folder) == before, "the folder now holds" + Listing(EntriesOf(folder)));
  if (error == kDosOk) (void)DosClose(file);
}

// The step after each documented failure of ReplaceFileW, and after failures that
// leave the files elsewhere than documented: the new file is removed only where the
// old one still has its name.
struct FailureCase {
  const char* name;
  unsigned long failure;
  bool old_at_name;
  bool old_at_backup;
  AfterFailedReplace step;
};

const FailureCase kFailureCases[] = {
    {"1175 nothing changed", ERROR_UNABLE_TO_REMOVE_REPLACED, true, false,
     AfterFailedReplace::kDiscardTheNew},
    {"1176 nothing changed", ERROR_UNABLE_TO_MOVE_REPLACEMENT, true, false,
     AfterFailedReplace::kDiscardTheNew},
    {"1177 old under the backup name", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, true,
     AfterFailedReplace::kSettleTheExchange},
    {"sharing violation before any change", ERROR_SHARING_VIOLATION, true, false,
     AfterFailedReplace::kDiscardTheNew},
    {"no old file", ERROR_FILE_NOT_FOUND, false, false, AfterFailedReplace::kNewTakesTheName},
    {"1176 with the old file gone", ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, false,
     AfterFailedReplace::kNewTakesTheFreeName},
    {"1175 with the old file under the backup name", ERROR_UNABLE_TO_REMOVE_REPLACED, false, true,
     AfterFailedReplace::kSettleTheExchange},
    {"1177 with the old file still at its name", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true, false,
     AfterFailedReplace::kDiscardTheNew},
};

void EachFailureLeadsToItsStep() {
  for (const FailureCase& c : kFailureCases)
    Check(StepAfterFailedReplace(c.failure, c.old_at_name, c.old_at_backup) == c.step,
          std::string("the step after ") + c.name);
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The state 1177 leaves: the old file under the backup name, the new one under its
// temporary name, the product's own name free or not.
struct Exchange {
  std::string folder, target, temporary, backup;
};

Exchange LayOutExchange(const std::string& folder) {
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  Exchange exchange{folder, folder + "\\Varnolek.Ctl", folder + "\\.Varnolek.Ctl.1.0",
                    folder + "\\.Varnolek.Ctl.1.0.old"};
  WriteAll(exchange.temporary, "the new list");
  WriteAll(exchange.backup, "the old list");
  return exchange;
}

// With the name free, the new file takes it and the backup goes.
void SettlingGivesTheNewFileTheName() {
  Exchange e = LayOutExchange("settle-name-free");
  DosError error = SettleExchange(Wide(e.target), Wide(e.temporary), Wide(e.backup), 162);
  Check(error == kDosOk, "settling with the name free ends with " + std::to_string(error));
  Check(ReadAll(e.target) == "the new list", "the product holds " + ReadAll(e.target));
  Check(EntriesOf(e.folder) == std::set<std::string>{"Varnolek.Ctl"},
        "the folder holds" + Listing(EntriesOf(e.folder)));
}

// With the new file held by another program, the old one gets its name back; the
// new one cannot be removed while it is held, and stays beside it.
void SettlingGivesTheOldFileItsNameBack() {
  Exchange e = LayOutExchange("settle-new-held");
  HANDLE held =
      CreateFileA(e.temporary.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  Check(held != INVALID_HANDLE_VALUE, "holds the new file");
  DosError error = SettleExchange(Wide(e.target), Wide(e.temporary), Wide(e.backup), 162);
  CloseHandle(held);
  Check(error == 162, "settling with the new file held ends with " + std::to_string(error));
  Check(ReadAll(e.target) == "the old list", "the product holds " + ReadAll(e.target));
  Check(ReadAll(e.backup) == "<missing>", "the backup is still there");
}

// With the name taken by another spelling (or by a file that appeared meanwhile),
// neither file takes it: both stay complete under their names, the other spelling
// is not touched, and settling ends with an error.
void SettlingKeepsBothWhenTheNameIsTaken() {
  Exchange e = LayOutExchange("settle-name-taken");
  WriteAll(e.folder + "\\varnolek.ctl", "another spelling");
  DosError error = SettleExchange(Wide(e.target), Wide(e.temporary), Wide(e.backup), 162);
  Check(error != kDosOk, "settling with the name taken succeeded");
  Check(ReadAll(e.temporary) == "the new list", "the new file holds " + ReadAll(e.temporary));
  Check(ReadAll(e.backup) == "the old list", "the old file holds " + ReadAll(e.backup));
  Check(ReadAll(e.folder + "\\varnolek.ctl") == "another spelling",
        "the other spelling holds " + ReadAll(e.folder + "\\varnolek.ctl"));
}

// A finished file takes a free name, and never one that something holds: there the
// taking ends with 80 (file exists) and both files stay as they were.
void TakingAFreeNameNeverReplaces() {
  std::string folder = "take-free-name";
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string temporary = folder + "\\.Config.BBs.1.0", target = folder + "\\Config.BBs";
  WriteAll(temporary, "the new record");
  DosError error = TakeFreeName(Wide(temporary), Wide(target));
  Check(error == kDosOk, "taking the free name ends with " + std::to_string(error));
  Check(EntriesOf(folder) == std::set<std::string>{"Config.BBs"},
        "after taking the free name the folder holds" + Listing(EntriesOf(folder)));
  Check(ReadAll(target) == "the new record", "the product holds " + ReadAll(target));

  WriteAll(temporary, "a newer record");
  error = TakeFreeName(Wide(temporary), Wide(target));
  Check(error == kDosFileExists, "taking a name that is held ends with " + std::to_string(error));
  Check(ReadAll(target) == "the new record", "the product now holds " + ReadAll(target));
  Check(ReadAll(temporary) == "a newer record", "the new file holds " + ReadAll(temporary));
}

}  // namespace

int main() {
  EachFailureLeadsToItsStep();
  SettlingGivesTheNewFileTheName();
  SettlingGivesTheOldFileItsNameBack();
  SettlingKeepsBothWhenTheNameIsTaken();
  TakingAFreeNameNeverReplaces();
  const Planting kPlantings[] = {
      {"FirstNameAFile", {TemporaryName("Config.BBs", 0)}, {}},
      {"FirstNameAFolder", {}, {TemporaryName("Config.BBs", 0)}},
      {"FirstBackupNameAFile", {TemporaryName("Config.BBs", 0) + ".old"}, {}},
      {"TwoNamesTaken",
       {TemporaryName("Config.BBs", 0)},
       {TemporaryName("Config.BBs", 1), TemporaryName("Config.BBs", 2) + ".old"}},
  };
  for (const Planting& planting : kPlantings) TakenNamesArePassedOver(planting);
  EveryNameTakenFailsAndChangesNothing();
  std::printf("%d failed checks\n", failures);
  return failures;
}
