// SPDX-License-Identifier: MIT
// Rewriting a product in its own file on Windows, for an old file with other hard
// links, a folder where no new file can be made, and an old file whose attributes or
// access list a new file cannot be given. The old bytes are the only copy, so the
// whole new content is known before the first of them changes, and the file is
// never truncated before the new content is known to fit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "host/dos_errors.h"

// Makes the file `handle` (opened for reading and writing) hold exactly `content`.
// In order: reserve the room for all of it (FileAllocationInfo, where the file
// system takes it), write the part beyond the old end, keep a copy of the old bytes
// that the rest overwrites, write the rest over them, and cut the file to the new
// length. A failure before the old bytes are reached gives the file back its old
// length and last-write time; a failed write over the old bytes puts the copy back
// first. Only a crash in the middle of the rewrite can still leave a mixture.
DosError RewriteInPlace(HANDLE handle, std::span<const std::uint8_t> content);
