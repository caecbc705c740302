// Directories that may be searched but not listed (mode 0311, say): a name there
// can be found only by trying its spellings one by one, so when none of them exists
// the run cannot tell whether the file is missing or spelt otherwise.
#pragma once

// Whether the last HostNameOf found no spelling of its name in a directory that
// may not be listed; the name it gave back is then the given one.
bool LastLookupUnlisted();
