// SPDX-License-Identifier: MIT
#include "host/posix/replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>

#include "host/posix/attribute_copy.h"
#include "host/posix/end_clean_up.h"
#include "host/posix/in_place_write.h"
#include "host/posix/opened_entry.h"
#include "host/posix/termination_signals.h"
#include "host/posix/unlisted_names.h"

namespace {

// The temporary name being written, kept where a signal handler can reach it.
int pending_directory = -1;
char pending_name[NAME_MAX + 1];
volatile sig_atomic_t temporary_pending = 0;

// The clean-up that the way out runs: only async-signal-safe calls.
void RemovePendingTemporary() {
  if (temporary_pending) {
    unlinkat(pending_directory, pending_name, 0);
    temporary_pending = 0;
  }
}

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
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

int DirectoryOf(const ReplacedFile& file) { return static_cast<int>(file.record.directory); }

void RecordTemporary(int directory, const std::string& name) {
  pending_directory = directory;
  std::memcpy(pending_name, name.c_str(), name.size() + 1);
  temporary_pending = 1;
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
int CreateNamedTemporary(ReplacedFile& file, mode_t mode) {
  std::string name;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!TemporaryNameFor(file.product, name)) return -1;
    TerminationSignalsHeld held;
    int handle = openat(DirectoryOf(file), name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (handle >= 0) {
      RecordTemporary(DirectoryOf(file), name);
      file.temporary = name;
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
// makes them, so that a failed or killed run leaves nothing behind, otherwise, where
// `temporary_allowed`, one with a temporary name. -1 with errno set when neither can
// be made (EPERM where no temporary name is allowed).
int CreateNewFile(ReplacedFile& file, mode_t mode, bool exists, bool temporary_allowed) {
  if (CanNameUnnamedFiles()) {
    int handle = openat(DirectoryOf(file), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (handle >= 0) {
      file.record.unnamed = true;
      return handle;
    }
  }
  if (!temporary_allowed) {
    errno = EPERM;
    return -1;
  }
  // File systems without files that have no name include those that match names
  // without regard to case: the product is replaced under the spelling it has.
  if (exists) file.product = StoredSpelling(DirectoryOf(file), file.product);
  return CreateNamedTemporary(file, mode);
}

// Links the complete, synced unnamed file under `name` beside the product; 0 or the
// errno value (EEXIST when the name is taken).
int LinkUnnamed(const ReplacedFile& file, const std::string& name) {
  char by_handle[32];
  std::snprintf(by_handle, sizeof by_handle, "/proc/self/fd/%d", static_cast<int>(file.handle));
  int handle = static_cast<int>(file.handle);
  if (linkat(handle, "", DirectoryOf(file), name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (linkat(AT_FDCWD, by_handle, DirectoryOf(file), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  return errno;
}

// Gives the unnamed file a temporary name, just before it is renamed over the
// product. The caller holds the termination signals.
DosError NameUnnamed(ReplacedFile& file) {
  std::string name;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!TemporaryNameFor(file.product, name)) return DosErrorOf(errno, DosOperation::kClose);
    int cause = LinkUnnamed(file, name);
    if (cause == 0) {
      RecordTemporary(DirectoryOf(file), name);
      file.temporary = name;
      file.record.unnamed = false;
      return kDosOk;
    }
    if (cause != EEXIST) return DosErrorOf(cause, DosOperation::kClose);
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
// the runner is not in; an attribute the runner may not read or set; a mode that
// does not hold (a set-group-ID bit for a group the runner is not in is dropped
// without an error). The set-ID bits are taken off again until the content is
// complete, so that a partly written file never runs with another user's rights.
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
  const mode_t mode = old.st_mode & 07777;
  if ((now.st_mode & 07777) != mode) {
    if (fchmod(handle, mode) != 0) return DosErrorOf(errno, DosOperation::kOpen);
    if (fstat(handle, &now) != 0) return DosErrorOf(errno, DosOperation::kOpen);
    if ((now.st_mode & 07777) != mode) return kDosOk;
  }
  if ((mode & (S_ISUID | S_ISGID)) != 0 && fchmod(handle, mode & ~(S_ISUID | S_ISGID)) != 0)
    return DosErrorOf(errno, DosOperation::kOpen);
  exact = true;
  return kDosOk;
}

// A write clears the set-ID bits and the file capabilities (security.capability) of
// the file it changes, so once the content is all there the new file is given the
// old one's mode again, then its attributes, and the mode is read back.
DosError GiveAccessAgain(ReplacedFile& file) {
  int handle = static_cast<int>(file.handle);
  int old_entry = static_cast<int>(file.record.old_entry);
  struct stat old;
  struct stat now;
  if (fstat(old_entry, &old) != 0 || fstat(handle, &now) != 0)
    return DosErrorOf(errno, DosOperation::kClose);
  const mode_t mode = old.st_mode & 07777;
  if ((now.st_mode & 07777) != mode && fchmod(handle, mode) != 0)
    return DosErrorOf(errno, DosOperation::kClose);
  bool changed = false;
  if (!CopyAttributes(old_entry, handle, changed)) return kDosAccessDenied;
  if (fstat(handle, &now) != 0) return DosErrorOf(errno, DosOperation::kClose);
  return (now.st_mode & 07777) == mode ? kDosOk : kDosAccessDenied;
}

void RemoveTemporary(ReplacedFile& file) {
  if (file.temporary.empty()) return;
  TerminationSignalsHeld held;
  unlinkat(DirectoryOf(file), file.temporary.c_str(), 0);
  temporary_pending = 0;
  file.temporary.clear();
}

// Whether a product whose new file could not be made (errno `cause`) is to be
// written in place instead: the directory refuses new names, or, for a file that
// exists, its file system makes none beside it (the process file system says
// ENOENT).
bool MayWriteInPlace(int cause, bool exists) {
  return cause == EACCES || cause == EPERM || cause == EROFS || (exists && cause == ENOENT);
}

// Chooses how the entry that `walked` found is replaced and enters that state, with
// `file.handle` open (except for a product created only at the commit).
DosError Begin(ReplacedFile& file, WalkedPath& walked) {
  DosReplacement& record = file.record;
  const struct stat& old = walked.info;
  const bool exists = walked.exists;
  if (exists) {
    if (IsRefusedKind(old) || IsReadOnly(old)) return kDosAccessDenied;
    if (faccessat(DirectoryOf(file), file.product.c_str(), W_OK, AT_EACCESS) != 0) {
      // Asked of the name: the entry may have gone, or another taken its place.
      const int cause = errno;
      walked.changed = !StillTheWalkedEntry(walked);
      return DosErrorOf(cause, DosOperation::kOpen);
    }
  }
  // A new file cannot be renamed over a product that is the root of a mount, nor
  // anything in an append-only directory, where a temporary name would also stay
  // for good; an old product is written under its own name there, in place, and a
  // missing one is linked under its name only once complete.
  const bool names_go = !walked.directory_append_only;
  if (!exists || (names_go && S_ISREG(old.st_mode) && old.st_nlink == 1 && !walked.mount_point)) {
    // A new product gets the usual permissions (0666 less the umask); a replacement
    // is private until it has the old one's owner and mode.
    file.handle = CreateNewFile(file, exists ? 0600 : 0666, exists, names_go);
    if (file.handle >= 0) {
      if (!exists) {
        record.state = kNoOldFile;
        return kDosOk;
      }
      // Where the old file's access cannot be carried over exactly, the new file would
      // let others use the product more, or less: the old file, which may be
      // written, is rewritten in place instead.
      // A refused change of mode or of root's owner ends the creation and the run (5
      // for EPERM), and the old file stays.
      bool carried = false;
      DosError error = TakeOverAccess(static_cast<int>(file.handle), walked.handle, old, carried);
      if (carried && !error) {
        record.state = kThroughTemporary;
        return kDosOk;
      }
      close(static_cast<int>(file.handle));
      file.handle = -1;
      record.unnamed = false;
      RemoveTemporary(file);
      if (error) return error;
    } else if (!MayWriteInPlace(errno, exists)) {
      return DosErrorOf(errno, DosOperation::kOpen);
    }
  }
  if (!exists && walked.directory_append_only) {
    record.state = kInPlace;
    return kDosOk;
  }
  DosError error = kDosOk;
  file.handle = OpenWalked(walked, O_WRONLY | (exists ? 0 : O_CREAT | O_EXCL), error);
  if (file.handle < 0) return error;
  struct stat info;
  bool regular = fstat(static_cast<int>(file.handle), &info) == 0 && S_ISREG(info.st_mode);
  record.state = regular ? kInPlace : kStream;
  return kDosOk;
}

// A missing product in an append-only directory, whose name could never be removed
// again: it is made only now that its content is known, and only where the file
// size limit and the free space leave room for all of it. The caller holds the
// termination signals.
DosError CreateAtCommit(ReplacedFile& file) {
  const std::vector<std::uint8_t>& content = file.record.held;
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      content.size() > limit.rlim_cur)
    return DosErrorOf(EFBIG, DosOperation::kWrite);
  struct statvfs space;
  if (fstatvfs(DirectoryOf(file), &space) == 0 && space.f_frsize > 0) {
    fsblkcnt_t free_blocks = RunningUser() == 0 ? space.f_bfree : space.f_bavail;
    fsblkcnt_t needed = (content.size() + space.f_frsize - 1) / space.f_frsize;
    bool no_entry_left = space.f_files > 0 && space.f_favail == 0;
    if (needed > free_blocks || no_entry_left) return DosErrorOf(ENOSPC, DosOperation::kWrite);
  }
  int handle = openat(DirectoryOf(file), file.product.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) return DosErrorOf(errno, DosOperation::kOpen);
  file.handle = handle;
  return RewriteInPlace(handle, content);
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

// Puts the closed new file, named or linked already, under the product's name. The
// caller holds the termination signals.
DosError PutUnderName(ReplacedFile& file) {
  int directory = DirectoryOf(file);
  DosError error = kDosOk;
  if (!file.temporary.empty()) {
    if (renameat(directory, file.temporary.c_str(), directory, file.product.c_str()) != 0) {
      error = DosErrorOf(errno, DosOperation::kClose);
      unlinkat(directory, file.temporary.c_str(), 0);
    }
    temporary_pending = 0;
    file.temporary.clear();
  }
  // The directory's sync is not looked at: by now the product is complete, synced
  // and named, so ending the run could neither keep the old file nor improve the new
  // one, and what a crash can still do is bring the old file back whole. A directory
  // that may be written but not read, and a file system that does not sync
  // directories, fail here for reasons that say nothing about the product.
  if (!error) SyncDirectory(directory);
  return error;
}

void CloseHeldHandles(ReplacedFile& file, ReplacementState end) {
  DosReplacement& record = file.record;
  if (record.old_entry >= 0) close(static_cast<int>(record.old_entry));
  if (record.directory >= 0) close(DirectoryOf(file));
  record = DosReplacement{};
  record.state = end;
}

}  // namespace

DosError BeginReplacement(ReplacedFile& file, WalkedPath& walked) {
  RegisterEndCleanUp(RemovePendingTemporary);
  file.record = DosReplacement{};
  file.record.directory = walked.directory;
  file.product = walked.entry;
  DosError error = Begin(file, walked);
  if (error) {
    file.record = DosReplacement{};
    return error;
  }
  walked.directory = -1;
  if (file.record.state == kThroughTemporary) {
    file.record.old_entry = walked.handle;
    walked.handle = -1;
  }
  return kDosOk;
}

DosError HoldForRewrite(ReplacedFile& file, std::span<const std::uint8_t> bytes) {
  try {
    file.record.held.insert(file.record.held.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return kDosOutOfMemory;
  }
  return kDosOk;
}

DosError CommitReplacement(ReplacedFile& file) {
  DosReplacement& record = file.record;
  const auto state = static_cast<ReplacementState>(record.state);
  DosError error = kDosOk;
  if (state == kInPlace) {
    // Between the rewrite's writes the file is neither the old product nor the new
    // one, so a termination signal waits until they are done.
    TerminationSignalsHeld held;
    error = file.handle >= 0 ? RewriteInPlace(static_cast<int>(file.handle), record.held)
                             : CreateAtCommit(file);
  }
  if (!error && state == kThroughTemporary) error = GiveAccessAgain(file);
  const bool replacing = state == kNoOldFile || state == kThroughTemporary;
  if (!error && replacing && fsync(static_cast<int>(file.handle)) != 0)
    error = DosErrorOf(errno, DosOperation::kWrite);
  {
    // From the naming of the new file to its rename (or removal), the record of its
    // temporary name must match the disk: termination signals wait, once for both.
    std::optional<TerminationSignalsHeld> held;
    if (replacing) held.emplace();
    if (!error && record.unnamed) {
      if (state == kThroughTemporary) {
        error = NameUnnamed(file);
      } else if (int cause = LinkUnnamed(file, file.product)) {
        error = DosErrorOf(cause, DosOperation::kClose);
      }
    }
    if (file.handle >= 0 && close(static_cast<int>(file.handle)) != 0 && !error)
      error = DosErrorOf(errno, DosOperation::kClose);
    file.handle = -1;
    if (error)
      RemoveTemporary(file);
    else if (replacing)
      error = PutUnderName(file);
  }
  CloseHeldHandles(file, error ? kAbandoned : kCommitted);
  return error;
}

void AbandonReplacement(ReplacedFile& file) {
  if (file.handle >= 0) close(static_cast<int>(file.handle));
  file.handle = -1;
  RemoveTemporary(file);
  CloseHeldHandles(file, kAbandoned);
}
