// SPDX-License-Identifier: MIT
#include "host/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos_names.h"
#include "host/posix/end_clean_up.h"
#include "host/posix/opened_entry.h"
#include "host/posix/path_walk.h"
#include "host/posix/replacement.h"
#include "host/posix/unlisted_names.h"

namespace {

ReplacedFile PartsOf(DosFile& file) {
  return {file.handle, file.target_path, file.temporary_path, file.replacement};
}

bool MidReplacement(const DosFile& file) {
  const auto state = static_cast<ReplacementState>(file.replacement.state);
  return state != kNotReplacing && state != kCommitted && state != kAbandoned;
}

}  // namespace

// How often a name is walked again when another program has put a new file in its
// place meanwhile (a board program saving, a second run): a name that keeps
// changing ends the run.
constexpr int kWalkAttempts = 8;

// A bare name of the current directory that is no link and a regular file with no
// other name, which may be written: no rule of the walk has anything to check in it,
// so it is opened at once, without the walk's look at the directory and the entry
// first. -1 for anything else, which takes the whole walk.
int OpenPlainFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return -1;
  int handle =
      openat(AT_FDCWD, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return -1;
  struct stat info;
  // O_NONBLOCK does nothing to a regular file.
  if (fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && !IsReadOnly(info))
    return handle;
  close(handle);
  return -1;
}

// Forgets what was open under `file` before it is used again: the creation of a
// file that was never closed is given up.
void ForgetEarlierFile(DosFile& file) {
  if (MidReplacement(file)) {
    ReplacedFile parts = PartsOf(file);
    AbandonReplacement(parts);
  }
  file = DosFile{};
}

DosError DosOpen(DosFile& file, std::string_view name) {
  ForgetEarlierFile(file);
  std::string host_name = HostNameOf(name);
  file.handle = OpenPlainFile(host_name);
  if (file.handle >= 0) return kDosOk;
  DosError error = kDosOk;
  for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
    WalkedPath walked;
    error = WalkPath(host_name, walked);
    if (error) return error;
    // A file that no spelling tried finds, in a directory that may not be listed,
    // may be there under another: the run cannot know, so it is denied, not missing.
    DosError missing = LastLookupUnlisted() ? kDosAccessDenied : kDosFileNotFound;
    error = !walked.exists                                          ? missing
            : IsRefusedKind(walked.info) || IsReadOnly(walked.info) ? kDosAccessDenied
                                                                    : kDosOk;
    if (!error && !walked.changed) file.handle = OpenWalked(walked, O_RDWR, error);
    CloseWalked(walked);
    if (!walked.changed) return error;
    error = kDosAccessDenied;
  }
  return error;
}

DosError DosCreate(DosFile& file, std::string_view name) {
  ForgetEarlierFile(file);
  std::string host_name = HostNameOf(name);
  DosError error = kDosOk;
  for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
    WalkedPath walked;
    error = WalkPath(host_name, walked);
    if (error) break;
    ReplacedFile parts = PartsOf(file);
    error = walked.changed ? kDosAccessDenied : BeginReplacement(parts, walked);
    // What the replacement did not take over.
    CloseWalked(walked);
    if (!walked.changed) break;
  }
  return error;
}

DosError DosRead(DosFile& file, std::span<std::uint8_t> into) {
  std::size_t delivered = 0;
  while (delivered < into.size()) {
    ssize_t count = read(file.handle, into.data() + delivered, into.size() - delivered);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return DosErrorOf(errno, DosOperation::kRead);
    if (count == 0) break;
    delivered += static_cast<std::size_t>(count);
  }
  return kDosOk;
}

DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
  if (file.replacement.state == kInPlace) {
    ReplacedFile parts = PartsOf(file);
    return HoldForRewrite(parts, bytes);
  }
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    ssize_t count = write(file.handle, bytes.data() + stored, bytes.size() - stored);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return DosErrorOf(errno, DosOperation::kWrite);
    if (count == 0) return kDosDiskWriteError;
    stored += static_cast<std::size_t>(count);
  }
  return kDosOk;
}

DosError DosClose(DosFile& file) {
  DosError error = file.text_held > 0 ? DosFlushText(file) : kDosOk;
  if (MidReplacement(file)) {
    ReplacedFile parts = PartsOf(file);
    if (!error) return CommitReplacement(parts);
    AbandonReplacement(parts);
    return error;
  }
  if (close(static_cast<int>(file.handle)) != 0 && !error)
    error = DosErrorOf(errno, DosOperation::kClose);
  file.handle = -1;
  return error;
}

void AbandonCreatedFiles() { RunEndCleanUp(); }
