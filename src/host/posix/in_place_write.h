// SPDX-License-Identifier: MIT
// Rewriting a product in its own file, for when no new file can be made beside it (a
// directory that refuses new names, a file with other hard links). The old bytes are
// the only copy, so the whole new content is known before the first of them changes:
// the room for it is reserved first, and a lack of space or a file size limit fails
// there, while the old content is still whole. Only a crash (or an I/O error) in the
// middle of the rewrite itself can still leave a mixture of old and new bytes.
#pragma once

#include <cstdint>
#include <span>

#include "host/dos_errors.h"

// Makes the regular file `handle` hold exactly `content`. In order: check it against
// the file size limit, reserve the room for all of it (fallocate; where the file system has no such
// call, the part beyond the old end is written first instead), write the part beyond the old end,
// write the part over the old bytes, and cut the file to the new length. A failure before the old
// bytes are reached gives the file back its old length and modification time.
DosError RewriteInPlace(int handle, std::span<const std::uint8_t> content);
