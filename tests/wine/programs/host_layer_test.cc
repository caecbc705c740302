// Tests of the Windows host layer's files that the real program cannot be steered
// into under Wine: the temporary name of a product is named after the process, so
// only the process itself can plant something under it. Each case runs in a folder
// of its own under the current one; every failed check is printed, and the exit
// status is the number of failed checks.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_file.h"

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

}  // namespace

int main() {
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
