// SPDX-License-Identifier: MIT
#include "host/windows/in_place_write.h"

#include <vector>

#include "host/windows/file_opens.h"

namespace {

bool SetLength(HANDLE handle, std::int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

// Whether a reservation failed only because the file system (or Wine) has none.
bool HasNoReservation(DWORD failure) {
  return failure == ERROR_CALL_NOT_IMPLEMENTED || failure == ERROR_NOT_SUPPORTED ||
         failure == ERROR_INVALID_FUNCTION || failure == ERROR_INVALID_PARAMETER;
}

// Reads `into.size()` bytes from the file's start; false when fewer come.
bool ReadFromStart(HANDLE handle, std::span<std::uint8_t> into) {
  std::size_t filled = 0;
  while (filled < into.size()) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(filled);
    DWORD count = 0;
    if (!ReadFile(handle, into.data() + filled, static_cast<DWORD>(into.size() - filled), &count,
                  &at) ||
        count == 0)
      return false;
    filled += count;
  }
  return true;
}

// Ends a rewrite that failed before the old bytes changed: what was added beyond
// the old end goes again, and the file keeps the last-write time of its content.
DosError GiveBackOldLength(HANDLE handle, std::int64_t old_size, const FILETIME& written,
                           DosError cause) {
  LARGE_INTEGER size;
  if (GetFileSizeEx(handle, &size) && size.QuadPart != old_size) (void)SetLength(handle, old_size);
  (void)SetFileTime(handle, nullptr, nullptr, &written);
  return cause;
}

}  // namespace

DosError RewriteInPlace(HANDLE handle, std::span<const std::uint8_t> content) {
  LARGE_INTEGER size;
  FILETIME written;
  if (!GetFileSizeEx(handle, &size) || !GetFileTime(handle, nullptr, nullptr, &written))
    return LastDosError(DosOperation::kWrite);
  const std::int64_t old_size = size.QuadPart;
  const auto new_size = static_cast<std::int64_t>(content.size());

  if (new_size > old_size) {
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = new_size;
    if (!SetFileInformationByHandle(handle, FileAllocationInfo, &room, sizeof room) &&
        !HasNoReservation(GetLastError()))
      return GiveBackOldLength(handle, old_size, written, LastDosError(DosOperation::kWrite));
    auto beyond = content.subspan(static_cast<std::size_t>(old_size));
    if (DosError error = WriteAllTo(handle, beyond, old_size))
      return GiveBackOldLength(handle, old_size, written, error);
  }

  // From here on the old bytes change; the copy of them is what a failure puts back.
  std::size_t over_old = new_size < old_size ? content.size() : static_cast<std::size_t>(old_size);
  std::vector<std::uint8_t> old_bytes(over_old);
  if (!ReadFromStart(handle, old_bytes))
    return GiveBackOldLength(handle, old_size, written, LastDosError(DosOperation::kRead));
  DosError error = WriteAllTo(handle, content.first(over_old), 0);
  if (!error && new_size < old_size && !SetLength(handle, new_size))
    error = LastDosError(DosOperation::kWrite);
  if (!error && !FlushFileBuffers(handle)) error = LastDosError(DosOperation::kWrite);
  if (error) {
    (void)WriteAllTo(handle, old_bytes, 0);
    return GiveBackOldLength(handle, old_size, written, error);
  }
  return kDosOk;
}
