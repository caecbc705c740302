#include "platform/dos_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos_names.h"

namespace {

// The temporary file being written, kept where a signal handler can reach it.
char pending_temporary[PATH_MAX];
volatile sig_atomic_t temporary_pending = 0;

// Termination signals would remove the temporary file; they wait while it is being
// made or renamed, so the record of it always matches the disk.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

void RecordTemporary(const std::string& path) {
  std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
  temporary_pending = 1;
}

void ForgetTemporary() { temporary_pending = 0; }

bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The error of a failed open or create of `path`. The host says ENOENT both for a
// missing file and for a missing directory on the way to it; DOS tells them apart
// as file not found (2) and path not found (3).
DosError OpenErrorOf(int cause, const std::string& path) {
  struct stat info;
  if (cause == ENOENT && stat(DirectoryOf(path).c_str(), &info) != 0) return kDosPathNotFound;
  return DosErrorOf(cause, DosOperation::kOpen);
}

// Creates the temporary file beside `target`; -1 with errno set when that is not
// possible.
int CreateTemporary(DosFile& file, const std::string& target) {
  std::size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = DirectoryOf(target) + "/." + base + ".XXXXXX";
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  TerminationSignalsHeld held;
  int handle = mkostemp(pattern.data(), O_CLOEXEC);
  if (handle < 0) return -1;
  RecordTemporary(pattern);
  file.temporary_path = pattern;
  return handle;
}

DosError FlushText(DosFile& file) {
  std::size_t held = file.text_held;
  file.text_held = 0;
  return DosWrite(file,
                  std::span(reinterpret_cast<const std::uint8_t*>(file.text_buffer.data()), held));
}

void RemoveTemporary(DosFile& file) {
  if (file.temporary_path.empty()) return;
  TerminationSignalsHeld held;
  unlink(file.temporary_path.c_str());
  ForgetTemporary();
  file.temporary_path.clear();
}

// Whether a product whose temporary file could not be made (errno `cause`) is to be
// written in place instead: the directory refuses new names, or, for a file that
// exists, its file system makes none beside it (the process file system says
// ENOENT).
bool MayWriteInPlace(int cause, bool exists) {
  return cause == EACCES || cause == EPERM || cause == EROFS || (exists && cause == ENOENT);
}

}  // namespace

DosError DosOpen(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = HostNameOf(name);
  int handle = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (handle < 0) return OpenErrorOf(errno, path);
  struct stat info;
  int cause = fstat(handle, &info) != 0 ? errno : IsReadOnly(info) ? EACCES : 0;
  if (cause != 0) {
    close(handle);
    return DosErrorOf(cause, DosOperation::kOpen);
  }
  file.handle = handle;
  file.target_path = path;
  return kDosOk;
}

DosError DosCreate(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = HostNameOf(name);
  struct stat info;
  bool exists = stat(path.c_str(), &info) == 0;
  struct stat link_info;
  bool dangling_link = !exists && lstat(path.c_str(), &link_info) == 0;

  // A symbolic link survives: the file it names is the one replaced.
  std::string target = path;
  if (exists) {
    if (S_ISDIR(info.st_mode) || IsReadOnly(info)) return kDosAccessDenied;
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
      return DosErrorOf(errno, DosOperation::kOpen);
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }

  bool replace = !dangling_link && (!exists || (S_ISREG(info.st_mode) && info.st_nlink == 1));
  int handle = -1;
  if (replace) {
    handle = CreateTemporary(file, target);
    if (handle < 0 && !MayWriteInPlace(errno, exists)) return OpenErrorOf(errno, target);
  }
  if (handle >= 0) {
    fchmod(handle, exists ? info.st_mode & 07777 : NewFileMode());
    if (exists && geteuid() == 0) (void)!fchown(handle, info.st_uid, info.st_gid);
  } else {
    handle = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) return OpenErrorOf(errno, target);
  }
  file.handle = handle;
  file.target_path = target;
  return kDosOk;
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

DosError DosWriteText(DosFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.text_held == file.text_buffer.size())
      if (DosError error = FlushText(file)) return error;
    std::size_t room = file.text_buffer.size() - file.text_held;
    std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(file.text_buffer.data() + file.text_held, text.data(), part);
    file.text_held += part;
    text.remove_prefix(part);
  }
  return kDosOk;
}

DosError DosClose(DosFile& file) {
  DosError error = file.text_held > 0 ? FlushText(file) : kDosOk;
  bool created = !file.temporary_path.empty();
  if (!error && created && fsync(file.handle) != 0) error = DosErrorOf(errno, DosOperation::kWrite);
  if (close(file.handle) != 0 && !error) error = DosErrorOf(errno, DosOperation::kClose);
  file.handle = -1;
  if (!created) return error;
  if (error) {
    RemoveTemporary(file);
    return error;
  }
  TerminationSignalsHeld held;
  if (rename(file.temporary_path.c_str(), file.target_path.c_str()) != 0) {
    error = DosErrorOf(errno, DosOperation::kClose);
    unlink(file.temporary_path.c_str());
  }
  ForgetTemporary();
  file.temporary_path.clear();
  if (!error) {
    int directory = open(DirectoryOf(file.target_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      fsync(directory);
      close(directory);
    }
  }
  return error;
}

void AbandonCreatedFiles() {
  if (temporary_pending) {
    unlink(pending_temporary);
    temporary_pending = 0;
  }
}
