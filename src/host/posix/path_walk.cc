// SPDX-License-Identifier: MIT
#include "host/posix/path_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "host/posix/entry_rules.h"
#include "host/posix/owned_handle.h"

namespace {

constexpr int kMostLinks = 40;

// What is still to be walked, the next step last: a component's name, or the end of
// a link's target, where what the walk has reached is what that link leads to.
struct Step {
  std::string name;
  bool ends_link = false;
  uid_t link_owner = 0;
};

// What is left to walk, the next step last. It lives on the stack, not the heap: a
// product's name is walked while the 200 file area records fill the run's heap. A
// path with more steps than it holds is refused as too long.
class Steps {
 public:
  void push_back(Step step) {
    if (count_ == items_.size()) {
      overflowed_ = true;
      return;
    }
    items_[count_++] = std::move(step);
  }
  Step& back() { return items_[count_ - 1]; }
  void pop_back() { --count_; }
  bool empty() const { return count_ == 0; }
  bool overflowed() const { return overflowed_; }
  const Step* begin() const { return items_.data(); }
  const Step* end() const { return items_.data() + count_; }

 private:
  std::array<Step, 256> items_;
  std::size_t count_ = 0;
  bool overflowed_ = false;
};

// Adds the components of `path` so that its first component is walked next.
void PushComponents(Steps& steps, std::string_view path) {
  std::size_t end = path.size();
  while (end > 0) {
    std::size_t slash = path.rfind('/', end - 1);
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    if (end > start) steps.push_back({std::string(path.substr(start, end - start))});
    if (slash == std::string_view::npos) break;
    end = slash;
  }
}

bool TrustedLinkOwner(uid_t owner) { return owner == RunningUser() || owner == 0; }

// Whether a link may be followed to what has an owner `reached_owner`.
bool MayFollow(const Step& link_end, uid_t reached_owner) {
  return TrustedLinkOwner(link_end.link_owner) || link_end.link_owner == reached_owner;
}

// Whether a walk that stops here leaves a link unchecked that the rule would not
// follow on trust alone: the walk then ends with access denied whatever stopped it.
bool UntrustedLinkPending(const Steps& steps) {
  for (const Step& step : steps)
    if (step.ends_link && !TrustedLinkOwner(step.link_owner)) return true;
  return false;
}

bool NoNameLeft(const Steps& steps) {
  for (const Step& step : steps)
    if (!step.ends_link) return false;
  return true;
}

// The target of the link `handle` (an O_PATH handle on the link itself).
bool ReadLink(int handle, std::string& target) {
  char text[PATH_MAX];
  ssize_t length = readlinkat(handle, "", text, sizeof text);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) return false;
  target.assign(text, static_cast<std::size_t>(length));
  return true;
}

int OpenPathOf(int directory, const char* name) {
  return openat(directory, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// The directory a walk starts in, opened for reading where it may be, so that a
// product created in it has its directory synced through the same handle.
int OpenStart(const char* name) {
  int handle = openat(AT_FDCWD, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return handle >= 0 ? handle : OpenPathOf(AT_FDCWD, name);
}

// The status of what `handle` stands for, with the attributes that fstat does not
// give (append-only, root of a mount) in `attributes`; one call either way.
bool StatusOf(int handle, struct stat& info, std::uint64_t& attributes) {
  struct statx status;
  if (statx(handle, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) != 0)
    return false;
  info = {};
  info.st_dev = makedev(status.stx_dev_major, status.stx_dev_minor);
  info.st_ino = status.stx_ino;
  info.st_mode = status.stx_mode;
  info.st_nlink = status.stx_nlink;
  info.st_uid = status.stx_uid;
  info.st_gid = status.stx_gid;
  info.st_rdev = makedev(status.stx_rdev_major, status.stx_rdev_minor);
  info.st_size = static_cast<off_t>(status.stx_size);
  info.st_mtim = {status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec};
  attributes = status.stx_attributes & status.stx_attributes_mask;
  return true;
}

// An entry with more than one link (a directory's own count says nothing) must pass
// the rule for hard links.
bool MayUseEntry(int directory, const struct stat& here, int handle, const struct stat& info) {
  return S_ISDIR(info.st_mode) || info.st_nlink <= 1 ||
         MayUseLinkedEntry(directory, here, handle, info);
}

// What a link followed only on its owner's account may lead to: a regular file on
// a file system known to hold ordinary files (or a new one in a directory there).
bool MayBeReachedOnOwnership(int handle, const struct stat* info) {
  if (info != nullptr && !S_ISREG(info->st_mode)) return false;
  return IsOnOrdinaryFileSystem(handle);
}

// Where the walk stands: what is left to walk, the directory it is in (a handle on
// it, its status and attributes), the links followed so far, and whether one of
// them was followed only because its owner owns its target.
struct Walk {
  Steps steps;
  OwnedHandle directory;
  struct stat here {};
  std::uint64_t here_attributes = 0;
  int links = 0;
  bool on_ownership = false;
};

// Stands the walk in the directory `name` names (relative to the current one).
DosError StartIn(Walk& walk, const char* name, bool for_reading) {
  walk.directory.Reset(for_reading ? OpenStart(name) : OpenPathOf(AT_FDCWD, name));
  if (!walk.directory.valid() || !StatusOf(walk.directory.get(), walk.here, walk.here_attributes))
    return DosErrorOf(errno, DosOperation::kOpen);
  return kDosOk;
}

// Puts the target of the link `link` (owned by `owner`) where the link was, to be
// walked next; an absolute target is walked from the root.
DosError FollowLink(Walk& walk, OwnedHandle link, uid_t owner) {
  std::string target;
  if (++walk.links > kMostLinks || !ReadLink(link.get(), target)) return kDosPathNotFound;
  walk.steps.push_back({"", true, owner});
  PushComponents(walk.steps, target);
  if (walk.steps.overflowed()) return kDosPathNotFound;
  if (!target.empty() && target[0] == '/') return StartIn(walk, "/", false);
  return kDosOk;
}

// The last name has no entry: the product is made there, if what leads there may.
DosError SettleMissingEntry(const Walk& walk, const std::string& name, WalkedPath& walked) {
  if (walk.on_ownership && !MayBeReachedOnOwnership(walk.directory.get(), nullptr))
    return kDosAccessDenied;
  walked.entry = name;
  walked.directory_append_only = (walk.here_attributes & STATX_ATTR_APPEND) != 0;
  return kDosOk;
}

// The last name's entry, `entry`, with its status: what the last links lead to is
// this entry, and each of them must be allowed to reach it.
DosError SettleLastEntry(Walk& walk, const std::string& name, OwnedHandle entry,
                         const struct stat& info, std::uint64_t attributes, WalkedPath& walked) {
  for (const Step& rest : walk.steps) {
    if (!MayFollow(rest, info.st_uid)) return kDosAccessDenied;
    walk.on_ownership = walk.on_ownership || !TrustedLinkOwner(rest.link_owner);
  }
  if (walk.on_ownership && !MayBeReachedOnOwnership(entry.get(), &info)) return kDosAccessDenied;
  walked.entry = name;
  walked.exists = true;
  walked.info = info;
  walked.handle = entry.release();
  walked.directory_append_only = (walk.here_attributes & STATX_ATTR_APPEND) != 0;
  walked.mount_point = (attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  // A file with no name left was renamed over (or removed) between the lookup and
  // the status.
  walked.changed = !S_ISDIR(info.st_mode) && info.st_nlink == 0;
  return kDosOk;
}

// The walk itself, one step at a time; on success `walk.directory` holds the
// directory of the entry.
DosError WalkSteps(const std::string& path, Walk& walk, WalkedPath& walked) {
  PushComponents(walk.steps, path);
  if (walk.steps.overflowed()) return kDosPathNotFound;
  if (DosError error = StartIn(walk, !path.empty() && path[0] == '/' ? "/" : ".", true))
    return error;
  while (!walk.steps.empty()) {
    Step step = std::move(walk.steps.back());
    walk.steps.pop_back();
    if (step.ends_link) {
      if (!MayFollow(step, walk.here.st_uid)) return kDosAccessDenied;
      walk.on_ownership = walk.on_ownership || !TrustedLinkOwner(step.link_owner);
      continue;
    }
    if (step.name == ".") continue;
    bool last = NoNameLeft(walk.steps);
    OwnedHandle entry(OpenPathOf(walk.directory.get(), step.name.c_str()));
    if (!entry.valid()) {
      int cause = errno;
      if (UntrustedLinkPending(walk.steps)) return kDosAccessDenied;
      if (cause == ENOENT && last) return SettleMissingEntry(walk, step.name, walked);
      return cause == ENOENT ? kDosPathNotFound : DosErrorOf(cause, DosOperation::kOpen);
    }
    struct stat info;
    std::uint64_t attributes = 0;
    if (!StatusOf(entry.get(), info, attributes)) return DosErrorOf(errno, DosOperation::kOpen);
    if (!MayUseEntry(walk.directory.get(), walk.here, entry.get(), info)) return kDosAccessDenied;
    if (S_ISLNK(info.st_mode)) {
      if (DosError error = FollowLink(walk, std::move(entry), info.st_uid)) return error;
      continue;
    }
    if (last) return SettleLastEntry(walk, step.name, std::move(entry), info, attributes, walked);
    if (!S_ISDIR(info.st_mode))
      return UntrustedLinkPending(walk.steps) ? kDosAccessDenied : kDosPathNotFound;
    walk.directory = std::move(entry);
    walk.here = info;
    walk.here_attributes = attributes;
  }
  // Only "." components were left, or links to one: the name leads to a directory.
  return kDosAccessDenied;
}

}  // namespace

uid_t RunningUser() {
  // The run never changes its user; asked once.
  static const uid_t user = geteuid();
  return user;
}

DosError WalkPath(const std::string& path, WalkedPath& walked) {
  walked = WalkedPath{};
  Walk walk;
  if (DosError error = WalkSteps(path, walk, walked)) return error;
  walked.directory = walk.directory.release();
  return kDosOk;
}

void CloseWalked(WalkedPath& walked) {
  if (walked.handle >= 0) close(walked.handle);
  if (walked.directory >= 0) close(walked.directory);
  walked.handle = -1;
  walked.directory = -1;
}

bool IsSameEntry(const WalkedPath& walked, const struct stat& opened) {
  return walked.exists && walked.info.st_dev == opened.st_dev &&
         walked.info.st_ino == opened.st_ino;
}
