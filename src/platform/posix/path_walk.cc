#include "platform/posix/path_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace {

constexpr int kMostLinks = 40;

// What is still to be walked, the next step last: a component's name, or the end of
// a link's target, where what the walk has reached is what that link leads to.
struct Step {
  std::string name;
  bool ends_link = false;
  uid_t link_owner = 0;
};

// Adds the components of `path` so that its first component is walked next.
void PushComponents(std::vector<Step>& steps, std::string_view path) {
  std::size_t end = path.size();
  while (end > 0) {
    std::size_t slash = path.rfind('/', end - 1);
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    if (end > start) steps.push_back({std::string(path.substr(start, end - start))});
    if (slash == std::string_view::npos) break;
    end = slash;
  }
}

bool TrustedLinkOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// Whether a link may be followed to what has an owner `reached_owner`.
bool MayFollow(const Step& link_end, uid_t reached_owner) {
  return TrustedLinkOwner(link_end.link_owner) || link_end.link_owner == reached_owner;
}

// Whether a walk that stops here leaves a link unchecked that the rule would not
// follow on trust alone: the walk then ends with access denied whatever stopped it.
bool UntrustedLinkPending(const std::vector<Step>& steps) {
  for (const Step& step : steps)
    if (step.ends_link && !TrustedLinkOwner(step.link_owner)) return true;
  return false;
}

bool NoNameLeft(const std::vector<Step>& steps) {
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

// The walk itself, with `directory` the handle it stands in; the caller closes
// whatever `directory` holds at the end.
DosError Walk(const std::string& path, int& directory, WalkedPath& walked) {
  std::vector<Step> steps;
  PushComponents(steps, path);
  directory = OpenPathOf(AT_FDCWD, !path.empty() && path[0] == '/' ? "/" : ".");
  struct stat here;
  if (directory < 0 || fstat(directory, &here) != 0) return DosErrorOf(errno, DosOperation::kOpen);
  int links = 0;
  while (!steps.empty()) {
    Step step = std::move(steps.back());
    steps.pop_back();
    if (step.ends_link) {
      if (!MayFollow(step, here.st_uid)) return kDosAccessDenied;
      continue;
    }
    if (step.name == ".") continue;
    bool last = NoNameLeft(steps);
    int handle = OpenPathOf(directory, step.name.c_str());
    if (handle < 0) {
      int cause = errno;
      if (UntrustedLinkPending(steps)) return kDosAccessDenied;
      if (cause == ENOENT && last) {
        walked.entry = step.name;
        return kDosOk;
      }
      return cause == ENOENT ? kDosPathNotFound : DosErrorOf(cause, DosOperation::kOpen);
    }
    struct stat info;
    if (fstat(handle, &info) != 0) {
      int cause = errno;
      close(handle);
      return DosErrorOf(cause, DosOperation::kOpen);
    }
    if (S_ISLNK(info.st_mode)) {
      std::string target;
      bool readable = ++links <= kMostLinks && ReadLink(handle, target);
      close(handle);
      if (!readable) return kDosPathNotFound;
      steps.push_back({"", true, info.st_uid});
      PushComponents(steps, target);
      if (!target.empty() && target[0] == '/') {
        close(directory);
        directory = OpenPathOf(AT_FDCWD, "/");
        if (directory < 0 || fstat(directory, &here) != 0)
          return DosErrorOf(errno, DosOperation::kOpen);
      }
      continue;
    }
    if (last) {
      close(handle);
      // What the last links lead to is this entry; each must be allowed to reach it.
      for (const Step& rest : steps)
        if (!MayFollow(rest, info.st_uid)) return kDosAccessDenied;
      walked.entry = step.name;
      walked.exists = true;
      walked.info = info;
      return kDosOk;
    }
    if (!S_ISDIR(info.st_mode)) {
      close(handle);
      return UntrustedLinkPending(steps) ? kDosAccessDenied : kDosPathNotFound;
    }
    close(directory);
    directory = handle;
    here = info;
  }
  // Only "." components were left, or links to one: the name leads to a directory.
  return kDosAccessDenied;
}

}  // namespace

DosError WalkPath(const std::string& path, WalkedPath& walked) {
  walked = WalkedPath{};
  int directory = -1;
  DosError error = Walk(path, directory, walked);
  if (error != kDosOk) {
    if (directory >= 0) close(directory);
    return error;
  }
  walked.directory = directory;
  return kDosOk;
}

bool IsSameEntry(const WalkedPath& walked, const struct stat& opened) {
  return walked.exists && walked.info.st_dev == opened.st_dev &&
         walked.info.st_ino == opened.st_ino;
}
