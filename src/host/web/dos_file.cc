// SPDX-License-Identifier: MIT
// Files in the page's in-memory file system. A created file is written under a
// temporary name beside the product and renamed over it at the close, so a run that
// fails leaves the old file, or none, as on the other hosts; the page is told of
// each product that took its name.
#include "host/dos_file.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos_names.h"

namespace {

constexpr int kNameAttempts = 100;

// The temporary name being written, removed on every way out that is not a close.
std::string pending_temporary;

EM_JS(void, TellPageOfProduct, (const char* path),
      { Module["productsWritten"].push(UTF8ToString(path)); });

bool IsRefused(const struct stat& info) {
  return S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0);
}

// A temporary name beside `path`: "dir/.Config.BBs.1".
std::string TemporaryNameFor(const std::string& path, int attempt) {
  std::size_t slash = path.rfind('/');
  std::size_t entry = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, entry) + "." + path.substr(entry) + "." + std::to_string(attempt);
}

}  // namespace

DosError DosOpen(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = HostNameOf(name);
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return DosErrorOf(errno, DosOperation::kOpen);
  if (IsRefused(info)) return kDosAccessDenied;
  int handle = open(path.c_str(), O_RDWR);
  if (handle < 0) return DosErrorOf(errno, DosOperation::kOpen);
  file.handle = handle;
  return kDosOk;
}

DosError DosCreate(DosFile& file, std::string_view name) {
  file = DosFile{};
  file.target_path = HostNameOf(name);
  struct stat info;
  if (stat(file.target_path.c_str(), &info) == 0 && IsRefused(info)) return kDosAccessDenied;
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    std::string temporary = TemporaryNameFor(file.target_path, attempt);
    int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (handle >= 0) {
      file.handle = handle;
      file.temporary_path = pending_temporary = temporary;
      return kDosOk;
    }
    if (errno != EEXIST) return DosErrorOf(errno, DosOperation::kOpen);
  }
  return DosErrorOf(EEXIST, DosOperation::kOpen);
}

DosError DosRead(DosFile& file, std::span<std::uint8_t> into) {
  std::size_t delivered = 0;
  while (delivered < into.size()) {
    ssize_t count =
        read(static_cast<int>(file.handle), into.data() + delivered, into.size() - delivered);
    if (count < 0) return DosErrorOf(errno, DosOperation::kRead);
    if (count == 0) break;
    delivered += static_cast<std::size_t>(count);
  }
  return kDosOk;
}

DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    ssize_t count =
        write(static_cast<int>(file.handle), bytes.data() + stored, bytes.size() - stored);
    if (count < 0) return DosErrorOf(errno, DosOperation::kWrite);
    if (count == 0) return kDosDiskWriteError;
    stored += static_cast<std::size_t>(count);
  }
  return kDosOk;
}

DosError DosClose(DosFile& file) {
  DosError error = file.text_held > 0 ? DosFlushText(file) : kDosOk;
  if (close(static_cast<int>(file.handle)) != 0 && !error)
    error = DosErrorOf(errno, DosOperation::kClose);
  file.handle = -1;
  if (file.temporary_path.empty()) return error;
  if (!error && rename(file.temporary_path.c_str(), file.target_path.c_str()) != 0)
    error = DosErrorOf(errno, DosOperation::kClose);
  if (error)
    unlink(file.temporary_path.c_str());
  else
    TellPageOfProduct(file.target_path.c_str());
  file.temporary_path.clear();
  pending_temporary.clear();
  return error;
}

void AbandonCreatedFiles() {
  if (pending_temporary.empty()) return;
  unlink(pending_temporary.c_str());
  pending_temporary.clear();
}
