// SPDX-License-Identifier: MIT
// What a host keeps of a file it creates, owned by the DosFile itself
// (host/dos_file.h): the host's replacement module fills it in (on POSIX hosts,
// host/posix/replacement.h) and the run never looks at it. A file that is only
// opened leaves it as it is.
#pragma once

#include <cstdint>
#include <vector>

struct DosReplacement {
  std::intptr_t directory = -1;    // the product's directory, held open
  std::intptr_t old_entry = -1;    // the old product, held open while it is replaced
  int state = 0;                   // the host's own numbering of its states
  bool unnamed = false;            // the new content is in a file with no name yet
  std::vector<std::uint8_t> held;  // the new content, for a rewrite in place
};
