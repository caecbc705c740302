// SPDX-License-Identifier: MIT
#include "harness/as_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks so that the parent stays root while the child gives it up, and passes the result back as
// an exit status.
int ResultAsUnprivilegedUser(const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Groups go first: changing them needs the privilege that setresuid drops.
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0)
      _exit(255);
    _exit(body() & 0xFF);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
    return -1;
  return WEXITSTATUS(status);
}

bool RunningAsRoot() { return geteuid() == 0; }
