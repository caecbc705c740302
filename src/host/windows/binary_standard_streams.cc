// SPDX-License-Identifier: MIT
// Linked into each program on Windows: the standard streams pass their bytes on
// unchanged, with no carriage return put before each line feed, before main runs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStandardStreams {
  BinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const BinaryStandardStreams binary_standard_streams;

}  // namespace
