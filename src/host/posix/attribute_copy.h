// SPDX-License-Identifier: MIT
// The extended attributes of a product that is replaced, carried over to the new
// file: its access control list (system.posix_acl_access), a security label, the
// user's own attributes. With the owner, group and mode, they say who may use the
// file, so the new file must have exactly the old one's, no more and no fewer: a
// file capability too, which is why the copy is made again once the content is
// written. (libattr's attr_copy_fd does not serve here: it leaves out, without
// saying so, the attributes that its configuration file names, and keeps those the
// new file has and the old one lacks, so a copy that is not exact, which must make
// the product be rewritten in place instead, would pass for one that is.)
#pragma once

// Makes the extended attributes of the new file `handle` those of the old file that
// `old_entry` (an O_PATH handle) stands for: what the new one has and the old one
// lacks (an access list from the directory's default one, say) is removed, and
// each of the old one's is set. False when that cannot be done exactly, for
// example where the user may not read an attribute or set it. `changed` tells
// whether anything was removed or set, which may have changed the mode bits.
bool CopyAttributes(int old_entry, int handle, bool& changed);
