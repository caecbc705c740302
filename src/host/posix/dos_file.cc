// SPDX-License-Identifier: MIT
#include "host/dos_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>

#include "host/dos_names.h"
#include "host/posix/attribute_copy.h"
#include "host/posix/created_file.h"
#include "host/posix/in_place_write.h"
#include "host/posix/path_walk.h"
#include "host/posix/termination_signals.h"
#include "host/posix/unlisted_names.h"

namespace {

// The temporary name being written, kept where a signal handler can reach it.
int pending_directory = -1;
char pending_name[NAME_MAX + 1];
volatile sig_atomic_t temporary_pending = 0;

// Termination signals would remove the temporary file; they wait while it is being
// named or renamed, so the record of it always matches the disk, and while a product
// is rewritten in place.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kTerminationSignals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

void RecordTemporary(int directory, const std::string& name) {
  pending_directory = directory;
  std::memcpy(pending_name, name.c_str(), name.size() + 1);
  temporary_pending = 1;
}

void ForgetTemporary() { temporary_pending = 0; }

bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// Kinds of file that the run does not open: a directory, and a FIFO or a socket,
// which could make it wait for ever on a writer or a reader.
bool IsRefusedKind(const struct stat& info) {
  return S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

// A temporary name beside the product `entry`: ".Config.BBs.k3Zq0A".
bool TemporaryNameFor(const std::string& entry, std::string& name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandomLetters = 6;
  if (entry.size() + kRandomLetters + 2 > NAME_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  // The random bytes are asked for a few names at a time.
  static unsigned char pool[kRandomLetters * 8];
  static std::size_t pool_used = sizeof pool;
  if (pool_used == sizeof pool) {
    if (getrandom(pool, sizeof pool, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof pool)) {
      // The clock will do as well: a name that is taken is only tried again.
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      auto clock = static_cast<unsigned long>(now.tv_nsec);
      for (unsigned char& n : pool) n = static_cast<unsigned char>((clock = clock * 33 + 7) >> 9);
    }
    pool_used = 0;
  }
  const unsigned char* noise = pool + pool_used;
  pool_used += kRandomLetters;
  name = "." + entry + ".";
  for (std::size_t i = 0; i < kRandomLetters; ++i)
    name += kLetters[noise[i] % (sizeof kLetters - 1)];
  return true;
}

constexpr int kNameAttempts = 100;

// Creates a new file under a temporary name beside the product; -1 with errno set
// when that is not possible.
int CreateNamedTemporary(DosFile& file, mode_t mode) {
  const CreatedFile& created = *CreatedFileOf(file);
  std::string name;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!TemporaryNameFor(file.target_path, name)) return -1;
    TerminationSignalsHeld held;
    int handle = openat(created.directory, name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (handle >= 0) {
      RecordTemporary(created.directory, name);
      file.temporary_path = name;
      return handle;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A file with no name is given one through its handle: with AT_EMPTY_PATH, which
// older kernels allow only to root, or through /proc/self/fd.
bool CanNameUnnamedFiles() { return RunningUser() == 0 || access("/proc/self/fd", X_OK) == 0; }

// Creates the new file beside the product: one with no name where the file system
// makes them, so that a run killed outright leaves nothing behind, otherwise one
// with a temporary name. -1 with errno set when neither can be made.
int CreateReplacement(DosFile& file, mode_t mode, bool exists) {
  CreatedFile& created = *CreatedFileOf(file);
  if (CanNameUnnamedFiles()) {
    int handle = openat(created.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (handle >= 0) {
      created.unnamed = true;
      return handle;
    }
  }
  // File systems without files that have no name include those that match names
  // without regard to case: the product is replaced under the spelling it has.
  if (exists) file.target_path = StoredSpelling(created.directory, file.target_path);
  return CreateNamedTemporary(file, mode);
}

// Gives the complete, synced unnamed file a temporary name beside the product, just
// before it is renamed over the product. The caller holds the termination signals.
DosError NameUnnamed(DosFile& file) {
  CreatedFile& created = *CreatedFileOf(file);
  char by_handle[32];
  std::snprintf(by_handle, sizeof by_handle, "/proc/self/fd/%d", static_cast<int>(file.handle));
  std::string name;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!TemporaryNameFor(file.target_path, name)) return DosErrorOf(errno, DosOperation::kClose);
    int linked = linkat(file.handle, "", created.directory, name.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && errno != EEXIST)
      linked = linkat(AT_FDCWD, by_handle, created.directory, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked == 0) {
      RecordTemporary(created.directory, name);
      file.temporary_path = name;
      created.unnamed = false;
      return kDosOk;
    }
    if (errno != EEXIST) return DosErrorOf(errno, DosOperation::kClose);
  }
  return DosErrorOf(EEXIST, DosOperation::kClose);
}

// Gives the new file the old one's access: its owner and group, its extended
// attributes (its access control list among them) and its permission bits. The
// owner and group change only where they differ, and the mode only where it differs
// in the end, so that a file system whose owners and modes are fixed by its mount (a
// FAT board drive) is never asked for a change it must refuse; such a refusal is an
// error. `exact` is false, with no error, where the old access cannot be carried
// over exactly: a run that is not root's, of a file of another owner or of a group
// the runner is not in; an attribute the runner may not read or set.
DosError TakeOverAccess(int handle, int old_entry, const struct stat& old, bool& exact) {
  exact = false;
  struct stat now;
  if (fstat(handle, &now) != 0) return DosErrorOf(errno, DosOperation::kOpen);
  bool root = RunningUser() == 0;
  if (!root && old.st_uid != now.st_uid) return kDosOk;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (fchown(handle, root ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0)
      return root ? DosErrorOf(errno, DosOperation::kOpen) : kDosOk;
    // A change of owner clears the set-user-ID and set-group-ID bits.
    if (fstat(handle, &now) != 0) return DosErrorOf(errno, DosOperation::kOpen);
  }
  bool changed = false;
  if (!CopyAttributes(old_entry, handle, changed)) return kDosOk;
  // An access list that went or came changed the mode bits with it.
  if (changed && fstat(handle, &now) != 0) return DosErrorOf(errno, DosOperation::kOpen);
  if ((now.st_mode & 07777) != (old.st_mode & 07777) && fchmod(handle, old.st_mode & 07777) != 0)
    return DosErrorOf(errno, DosOperation::kOpen);
  exact = true;
  return kDosOk;
}

void RemoveTemporary(DosFile& file) {
  if (file.temporary_path.empty()) return;
  TerminationSignalsHeld held;
  unlinkat(CreatedFileOf(file)->directory, file.temporary_path.c_str(), 0);
  ForgetTemporary();
  file.temporary_path.clear();
}

// Whether a product whose new file could not be made (errno `cause`) is to be
// written in place instead: the directory refuses new names, or, for a file that
// exists, its file system makes none beside it (the process file system says
// ENOENT).
bool MayWriteInPlace(int cause, bool exists) {
  return cause == EACCES || cause == EPERM || cause == EROFS || (exists && cause == ENOENT);
}

// Opens the entry that the walk found (or creates it, with O_CREAT in `flags`),
// never through a link and never waiting on a FIFO or a terminal, and makes sure
// that it is still the entry that was checked; -1 with `error` set otherwise, and
// `walked.changed` set where another entry has taken the name since the walk.
int OpenWalked(WalkedPath& walked, int flags, DosError& error) {
  int handle = openat(walked.directory, walked.entry.c_str(),
                      flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) {
    // The entry is a bare name, so ELOOP says that it has become a link since the
    // walk checked it; a walk again decides whether that link may be followed.
    walked.changed = errno == ELOOP || (walked.exists && errno == ENOENT);
    error = errno == ELOOP ? kDosAccessDenied : DosErrorOf(errno, DosOperation::kOpen);
    return -1;
  }
  struct stat info;
  bool known = fstat(handle, &info) == 0;
  bool same = known && (walked.exists ? IsSameEntry(walked, info) : !IsRefusedKind(info));
  // A terminal would make the run wait for somebody to type, or to let output on.
  if (same && S_ISCHR(info.st_mode) && isatty(handle)) same = false;
  if (!same) {
    walked.changed = known && walked.exists && !IsSameEntry(walked, info);
    close(handle);
    error = kDosAccessDenied;
    return -1;
  }
  // O_NONBLOCK does nothing to a regular file; a device reads and writes waiting
  // again (the handle was opened with no other status flag to keep).
  if (!S_ISREG(info.st_mode)) fcntl(handle, F_SETFL, 0);
  return handle;
}

DosError CreateWalked(DosFile& file, WalkedPath& walked) {
  CreatedFile& created = *CreatedFileOf(file);
  const struct stat& old = walked.info;
  if (walked.exists) {
    if (IsRefusedKind(old) || IsReadOnly(old)) return kDosAccessDenied;
    if (faccessat(created.directory, file.target_path.c_str(), W_OK, AT_EACCESS) != 0)
      return DosErrorOf(errno, DosOperation::kOpen);
  }
  // A new file cannot be renamed over a product that is the root of a mount, nor
  // anything in an append-only directory, where a temporary name would also stay
  // for good; the product is written under its own name there, in place.
  bool replace =
      !walked.directory_append_only &&
      (!walked.exists || (S_ISREG(old.st_mode) && old.st_nlink == 1 && !walked.mount_point));
  if (replace) {
    // A new product gets the usual permissions (0666 less the umask); a replacement
    // is private until it has the old one's owner and mode.
    file.handle = CreateReplacement(file, walked.exists ? 0600 : 0666, walked.exists);
    if (file.handle >= 0) {
      if (!walked.exists) return kDosOk;
      // Where the old file's access cannot be carried over exactly, the new file would
      // let others use the product more, or less: the old file, which may be
      // written, is rewritten in place instead.
      // A refused change of mode or of root's owner ends the creation and the run (5
      // for EPERM), and the old file stays.
      bool carried = false;
      DosError error = TakeOverAccess(file.handle, walked.handle, old, carried);
      if (carried && !error) return kDosOk;
      close(file.handle);
      file.handle = -1;
      created.unnamed = false;
      RemoveTemporary(file);
      if (error) return error;
    } else if (!MayWriteInPlace(errno, walked.exists)) {
      return DosErrorOf(errno, DosOperation::kOpen);
    }
  }
  DosError error = kDosOk;
  file.handle = OpenWalked(walked, O_WRONLY | (walked.exists ? 0 : O_CREAT | O_EXCL), error);
  if (file.handle < 0) return error;
  struct stat info;
  created.in_place = fstat(file.handle, &info) == 0 && S_ISREG(info.st_mode);
  return kDosOk;
}

// Makes the rename last through a crash, as far as the file system can say.
void SyncDirectory(int directory) {
  // The walk's own handle where it was opened for reading; an O_PATH one cannot sync.
  if (fsync(directory) == 0 || errno != EBADF) return;
  int handle = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  (void)!fsync(handle);
  close(handle);
}

// The caller holds the termination signals.
DosError RenameOverProduct(DosFile& file) {
  int directory = CreatedFileOf(file)->directory;
  DosError error = kDosOk;
  if (renameat(directory, file.temporary_path.c_str(), directory, file.target_path.c_str()) != 0) {
    error = DosErrorOf(errno, DosOperation::kClose);
    unlinkat(directory, file.temporary_path.c_str(), 0);
  }
  ForgetTemporary();
  file.temporary_path.clear();
  // The directory's sync is not looked at: by now the product is complete, synced
  // and named, so ending the run could neither keep the old file nor improve the new
  // one, and what a crash can still do is bring the old file back whole. A directory
  // that may be written but not read, and a file system that does not sync
  // directories, fail here for reasons that say nothing about the product.
  if (!error) SyncDirectory(directory);
  return error;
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

// Forgets what was open under `file` before it is used again: a file, or the
// creation of one, that was never closed.
void ForgetEarlierFile(DosFile& file) {
  if (CreatedFile* created = CreatedFileOf(file); created && created->directory >= 0)
    close(created->directory);
  ReleaseCreatedFile(file);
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
  CreatedFile* created = ClaimCreatedFile(file);
  if (created == nullptr) return kDosTooManyOpenFiles;
  std::string host_name = HostNameOf(name);
  DosError error = kDosOk;
  for (int attempt = 0; attempt < kWalkAttempts; ++attempt) {
    WalkedPath walked;
    error = WalkPath(host_name, walked);
    if (error) break;
    created->directory = walked.directory;
    file.target_path = walked.entry;
    error = walked.changed ? kDosAccessDenied : CreateWalked(file, walked);
    if (error) {
      CloseWalked(walked);
      created->directory = -1;
    } else if (walked.handle >= 0) {
      close(walked.handle);
    }
    if (!walked.changed) break;
  }
  if (error) ReleaseCreatedFile(file);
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
  if (CreatedFile* created = CreatedFileOf(file); created && created->in_place) {
    try {
      created->held.insert(created->held.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
      return kDosOutOfMemory;
    }
    return kDosOk;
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
  // A file that was opened, not created, is closed as a creation with nothing to do.
  CreatedFile opened;
  CreatedFile* record = CreatedFileOf(file);
  CreatedFile& created = record ? *record : opened;
  DosError error = file.text_held > 0 ? DosFlushText(file) : kDosOk;
  bool replacing = created.unnamed || !file.temporary_path.empty();
  if (!error && created.in_place) {
    // Between the rewrite's writes the file is neither the old product nor the new
    // one, so a termination signal waits until they are done.
    TerminationSignalsHeld held;
    error = RewriteInPlace(file.handle, created.held);
  }
  if (!error && replacing && fsync(file.handle) != 0)
    error = DosErrorOf(errno, DosOperation::kWrite);
  {
    // From the naming of the new file to its rename (or removal), the record of its
    // temporary name must match the disk: termination signals wait, once for both.
    std::optional<TerminationSignalsHeld> held;
    if (replacing) held.emplace();
    if (!error && created.unnamed) error = NameUnnamed(file);
    if (close(file.handle) != 0 && !error) error = DosErrorOf(errno, DosOperation::kClose);
    file.handle = -1;
    created.held = {};
    if (replacing) {
      if (error)
        RemoveTemporary(file);
      else
        error = RenameOverProduct(file);
    }
  }
  if (created.directory >= 0) close(created.directory);
  created.directory = -1;
  ReleaseCreatedFile(file);
  return error;
}

void AbandonCreatedFiles() {
  if (temporary_pending) {
    unlinkat(pending_directory, pending_name, 0);
    temporary_pending = 0;
  }
}
