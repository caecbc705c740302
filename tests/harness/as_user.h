// Runs a piece of a test as the unprivileged user nobody (uid and gid 65534, no
// supplementary groups), in a child process, since root ignores file permissions.
#pragma once

#include <functional>

// The value `body` returns in a child process that has given up root, or -1 when the
// child could not become that user or ended abnormally.
int ResultAsUnprivilegedUser(const std::function<int()>& body);
