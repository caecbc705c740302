// SPDX-License-Identifier: MIT
// Tests of the Windows host layer's files that the real program cannot be steered
// into under Wine: the temporary name of a product is named after the process, so
// only the process itself can plant something under it, and the states that a
// failed ReplaceFileW leaves come from the system, not from the board. Where Wine
// answers otherwise than Windows (a folder under a name being created, a link that
// leads nowhere) or never refuses (ReplaceFileW, a folder that takes no new names
// from a user who is not its owner), the answer is laid on this program's own calls
// (stand_in.h). Each case runs in a folder of its own under the current one; every
// failed check is printed, and the exit status is the number of failed checks.
//
//   host_layer_test [taken-names | windows-answers | refused-exchanges]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/dos_file.h"
#include "host/windows/replacement.h"
#include "inspect/run_stop.h"
#include "stand_in.h"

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

// ---- Answers laid on the calls ----

// The answers laid on this program's calls at the moment; none at first.
enum class OldAfterRefusal { kStays, kGone, kAtBackup };
struct Answers {
  bool folders_as_windows = false;  // creating a new file over a folder: access denied
  std::wstring refusing_folder;     // a folder that takes no new names (its full path)
  std::wstring dangling_link;       // a link that leads nowhere, as Windows shows it
  std::wstring link_to_a_file;      // a link to a file: the file, with the link's attributes
  DWORD replace_refusal = 0;        // ReplaceFileW refuses with this error
  OldAfterRefusal old_after_refusal = OldAfterRefusal::kStays;
};
Answers answers;

decltype(&CreateFileW) system_create_file = nullptr;
decltype(&GetFileAttributesW) system_attributes = nullptr;
decltype(&CreateHardLinkW) system_hard_link = nullptr;
decltype(&MoveFileExW) system_move = nullptr;
decltype(&ReplaceFileW) system_replace = nullptr;

std::wstring FullPathOf(LPCWSTR name) {
  wchar_t full[MAX_PATH + 64];
  DWORD count = GetFullPathNameW(name, MAX_PATH + 64, full, nullptr);
  return count > 0 && count < MAX_PATH + 64 ? std::wstring(full, count) : std::wstring(name);
}

bool Names(LPCWSTR name, const std::wstring& full) {
  if (full.empty() || name == nullptr) return false;
  std::wstring mine = FullPathOf(name);
  return CompareStringOrdinal(mine.data(), static_cast<int>(mine.size()), full.data(),
                              static_cast<int>(full.size()), TRUE) == CSTR_EQUAL;
}

bool InRefusingFolder(LPCWSTR name) {
  if (answers.refusing_folder.empty()) return false;
  std::wstring full = FullPathOf(name);
  std::size_t slash = full.find_last_of(L"\\/");
  return slash != std::wstring::npos &&
         Names(full.substr(0, slash).c_str(), answers.refusing_folder);
}

// As Windows answers: a link that leads nowhere opens as no file and keeps its name
// from a new file; a new file over a folder, or in a folder that takes no new names,
// is refused with access denied.
HANDLE WINAPI CreateFileStandIn(LPCWSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE model) {
  if (Names(name, answers.dangling_link) && !(flags & FILE_FLAG_OPEN_REPARSE_POINT)) {
    SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (disposition == CREATE_NEW) {
    DWORD attributes = system_attributes(name);
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if ((answers.folders_as_windows && folder) || InRefusingFolder(name)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  }
  return system_create_file(name, access, share, security, disposition, flags, model);
}

DWORD WINAPI AttributesStandIn(LPCWSTR name) {
  if (Names(name, answers.dangling_link))
    return FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE;
  DWORD attributes = system_attributes(name);
  if (attributes != INVALID_FILE_ATTRIBUTES && Names(name, answers.link_to_a_file))
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

BOOL WINAPI HardLinkStandIn(LPCWSTR link, LPCWSTR existing, LPSECURITY_ATTRIBUTES security) {
  if (Names(link, answers.dangling_link) || InRefusingFolder(link)) {
    SetLastError(Names(link, answers.dangling_link) ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return system_hard_link(link, existing, security);
}

BOOL WINAPI MoveStandIn(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (Names(to, answers.dangling_link) && !(flags & MOVEFILE_REPLACE_EXISTING)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return system_move(from, to, flags);
}

// A refused exchange leaves the old file where answers.old_after_refusal says.
BOOL WINAPI ReplaceStandIn(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                           LPVOID exclude, LPVOID reserved) {
  if (answers.replace_refusal == 0)
    return system_replace(replaced, replacement, backup, flags, exclude, reserved);
  if (answers.old_after_refusal == OldAfterRefusal::kGone) DeleteFileW(replaced);
  if (answers.old_after_refusal == OldAfterRefusal::kAtBackup) system_move(replaced, backup, 0);
  SetLastError(answers.replace_refusal);
  return FALSE;
}

void LayStandIns() {
  auto lay = [](const char* function, void* stand_in) {
    void* system = StandIn(function, stand_in);
    Check(system != nullptr, std::string("lays a stand-in on ") + function);
    return system;
  };
  system_create_file = reinterpret_cast<decltype(&CreateFileW)>(
      lay("CreateFileW", reinterpret_cast<void*>(&CreateFileStandIn)));
  system_attributes = reinterpret_cast<decltype(&GetFileAttributesW)>(
      lay("GetFileAttributesW", reinterpret_cast<void*>(&AttributesStandIn)));
  system_hard_link = reinterpret_cast<decltype(&CreateHardLinkW)>(
      lay("CreateHardLinkW", reinterpret_cast<void*>(&HardLinkStandIn)));
  system_move = reinterpret_cast<decltype(&MoveFileExW)>(
      lay("MoveFileExW", reinterpret_cast<void*>(&MoveStandIn)));
  system_replace = reinterpret_cast<decltype(&ReplaceFileW)>(
      lay("ReplaceFileW", reinterpret_cast<void*>(&ReplaceStandIn)));
}

// The file's own number on its volume, which stays with it when it is rewritten.
std::string FileNumberOf(const std::string& path) {
  HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "<none>";
  BY_HANDLE_FILE_INFORMATION info{};
  bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return "<unknown>";
  return std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow);
}

// What is planted in the folder before the product is written.
struct Planting {
  const char* name;
  std::vector<std::string> files;    // entries planted as files, with their name as content
  std::vector<std::string> folders;  // entries planted as folders
  bool folders_as_windows = false;   // a new file over a folder refused as Windows refuses it
  bool old_product = true;           // the product is there before, else it is made
};

// A name that is taken, by a file or a folder, is passed over, and what holds it
// stays as it was; the product is replaced all the same, by a new file, or made.
void TakenNamesArePassedOver(const Planting& planting) {
  std::string folder = std::string("taken-") + planting.name;
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Config.BBs";
  if (planting.old_product) WriteAll(product, "the earlier record");
  for (const std::string& file : planting.files) WriteAll(folder + "\\" + file, file);
  for (const std::string& sub : planting.folders)
    Check(CreateDirectoryA((folder + "\\" + sub).c_str(), nullptr), "makes " + sub);
  std::set<std::string> before = EntriesOf(folder);
  std::string number = FileNumberOf(product);

  answers.folders_as_windows = planting.folders_as_windows;
  DosError error = Replace(product, "the new record");
  answers.folders_as_windows = false;

  std::string label = std::string(planting.name) + ": ";
  Check(error == kDosOk, label + "the replacement ends with " + std::to_string(error));
  Check(ReadAll(product) == "the new record", label + "the product holds " + ReadAll(product));
  if (planting.old_product)
    Check(FileNumberOf(product) != number, label + "the product was rewritten in place");
  for (const std::string& file : planting.files)
    Check(ReadAll(folder + "\\" + file) == file, label + file + " was changed");
  std::set<std::string> after = EntriesOf(folder);
  if (!planting.old_product) before.insert("Config.BBs");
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

// A folder that takes no new names from this user (mode 0555 on Unix, a folder's
// access list on Windows): the product, which this user may write, is rewritten in
// place and keeps its file, and nothing else is made there.
void AFolderThatTakesNoNewNamesGetsItsProductRewritten() {
  std::string folder = "refusing-folder";
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Config.BBs";
  WriteAll(product, "the earlier record, longer than the new one");
  std::string number = FileNumberOf(product);

  answers.refusing_folder = FullPathOf(Wide(folder).c_str());
  DosError error = Replace(product, "the new record");
  answers.refusing_folder.clear();

  Check(error == kDosOk,
        "in a folder that takes no new names the run ends with " + std::to_string(error));
  Check(ReadAll(product) == "the new record", "the product holds " + ReadAll(product));
  Check(FileNumberOf(product) == number, "the product is another file now");
  Check(EntriesOf(folder) == std::set<std::string>{"Config.BBs"},
        "the folder holds" + Listing(EntriesOf(folder)));
}

// A link under the product's name that leads to no file is refused with 5 (access
// denied) before anything is made, and stays as it was.
void ADanglingLinkIsRefused() {
  std::string folder = "dangling-link";
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Config.BBs";
  answers.dangling_link = FullPathOf(Wide(product).c_str());

  DosFile file;
  DosError error = DosCreate(file, product);
  std::set<std::string> after = EntriesOf(folder);
  if (error == kDosOk) error = DosClose(file);
  answers.dangling_link.clear();

  Check(error == kDosAccessDenied,
        "a dangling link ends the creation with " + std::to_string(error));
  Check(after.empty(), "beside the dangling link the folder held" + Listing(after));
}

// A product's name that is a symbolic link to a file is no stop of the run, which
// replaces the file it leads to: revertor-inspect --losses foresees none.
void ALinkToAFileIsNoStopOfTheRun() {
  std::string folder = "linked-product";
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Config.BBs";
  WriteAll(product, "the file the link leads to");
  answers.link_to_a_file = FullPathOf(Wide(product).c_str());

  std::optional<RunStop> stop = RunStopOn(folder, {});
  answers.link_to_a_file.clear();

  Check(!stop, "a link to a file is foreseen as a stop: " + (stop ? RunStopLine(*stop) : ""));
}

// ReplaceFileW refused, with the old file left where the refusal leaves it: each
// way ends with the new content under the product's name and nothing else in the
// folder; where the old file is still whole under its name, it is rewritten and
// keeps its file.
struct RefusalCase {
  const char* name;
  DWORD failure;
  OldAfterRefusal old_file;
};

const RefusalCase kRefusalCases[] = {
    {"1175 nothing changed", ERROR_UNABLE_TO_REMOVE_REPLACED, OldAfterRefusal::kStays},
    {"2 the old file gone", ERROR_FILE_NOT_FOUND, OldAfterRefusal::kGone},
    {"1176 the old file gone", ERROR_UNABLE_TO_MOVE_REPLACEMENT, OldAfterRefusal::kGone},
    {"1177 the old file under the backup name", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
     OldAfterRefusal::kAtBackup},
};

void ARefusedExchangeEndsWithTheNewContent(const RefusalCase& c, int at) {
  std::string folder = "refused-exchange-" + std::to_string(at);
  Check(CreateDirectoryA(folder.c_str(), nullptr), "makes " + folder);
  std::string product = folder + "\\Varnolek.Ctl";
  WriteAll(product, "the earlier list");
  std::string number = FileNumberOf(product);

  answers.replace_refusal = c.failure;
  answers.old_after_refusal = c.old_file;
  DosError error = Replace(product, "the new list");
  answers.replace_refusal = 0;

  std::string label = std::string(c.name) + ": ";
  Check(error == kDosOk, label + "the close ends with " + std::to_string(error));
  Check(ReadAll(product) == "the new list", label + "the product holds " + ReadAll(product));
  Check(EntriesOf(folder) == std::set<std::string>{"Varnolek.Ctl"},
        label + "the folder holds" + Listing(EntriesOf(folder)));
  if (c.old_file == OldAfterRefusal::kStays)
    Check(FileNumberOf(product) == number, label + "the product is another file now");
}

void TakenNames() {
  EachFailureLeadsToItsStep();
  SettlingGivesTheNewFileTheName();
  SettlingGivesTheOldFileItsNameBack();
  SettlingKeepsBothWhenTheNameIsTaken();
  TakingAFreeNameNeverReplaces();
  const Planting kPlantings[] = {
      {"FirstNameAFile", {TemporaryName("Config.BBs", 0)}, {}},
      {"FirstNameAFolder", {}, {TemporaryName("Config.BBs", 0)}},
      {"FirstNameAFolderRefusedAsWindowsRefusesIt", {}, {TemporaryName("Config.BBs", 0)}, true},
      {"NoOldFileAndTheFirstNameAFolderRefusedAsWindowsRefusesIt",
       {},
       {TemporaryName("Config.BBs", 0)},
       true,
       false},
      {"FirstBackupNameAFile", {TemporaryName("Config.BBs", 0) + ".old"}, {}},
      {"TwoNamesTaken",
       {TemporaryName("Config.BBs", 0)},
       {TemporaryName("Config.BBs", 1), TemporaryName("Config.BBs", 2) + ".old"}},
  };
  for (const Planting& planting : kPlantings) TakenNamesArePassedOver(planting);
  EveryNameTakenFailsAndChangesNothing();
}

}  // namespace

int main(int argc, char** argv) {
  std::string group = argc > 1 ? argv[1] : "taken-names";
  LayStandIns();
  if (failures > 0) {
    std::printf("%d failed checks\n", failures);
    return failures;
  }
  if (group == "taken-names") {
    TakenNames();
  } else if (group == "windows-answers") {
    AFolderThatTakesNoNewNamesGetsItsProductRewritten();
    ADanglingLinkIsRefused();
    ALinkToAFileIsNoStopOfTheRun();
  } else if (group == "refused-exchanges") {
    for (std::size_t at = 0; at < std::size(kRefusalCases); ++at)
      ARefusedExchangeEndsWithTheNewContent(kRefusalCases[at], static_cast<int>(at));
  } else {
    Check(false, "no group of checks is named " + group);
  }
  std::printf("%d failed checks\n", failures);
  return failures;
}
