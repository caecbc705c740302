// SPDX-License-Identifier: MIT
// Runs a piece of a test, or the binary, as the unprivileged user nobody (uid and
// gid 65534, no supplementary groups), since root ignores file permissions. Only
// root can become that user, so the tests that do skip themselves without it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The command a program runs under to run as that user (RunOptions::wrapper).
inline const std::vector<std::string> kAsUnprivilegedUser = {"setpriv", "--reuid=65534",
                                                             "--regid=65534", "--clear-groups"};

// The value `body` returns in a child process that has given up root, or -1 when the
// child could not become that user or ended abnormally.
int ResultAsUnprivilegedUser(const std::function<int()>& body);

bool RunningAsRoot();

// Ends the test as skipped, with the reason, unless it runs as root.
#define SKIP_UNLESS_ROOT()                                                                 \
  if (RunningAsRoot()) {                                                                   \
  } else                                                                                   \
    GTEST_SKIP() << "needs root: it acts as the unprivileged user 65534, which only root " \
                    "can become"
