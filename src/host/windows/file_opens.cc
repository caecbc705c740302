// SPDX-License-Identifier: MIT
#include "host/windows/file_opens.h"

#include <algorithm>

HANDLE OpenInput(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenOldProduct(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | READ_CONTROL,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE OpenForRewrite(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool HeldElsewhere(DWORD failure) {
  return failure == ERROR_SHARING_VIOLATION || failure == ERROR_LOCK_VIOLATION;
}

DosError LastDosError(DosOperation operation) {
  return DosErrorOf(static_cast<int>(GetLastError()), operation);
}

DosError WriteAllTo(HANDLE handle, std::span<const std::uint8_t> bytes, std::int64_t offset) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - stored, 1u << 30));
    OVERLAPPED at{};
    if (offset >= 0) {
      auto position = static_cast<std::uint64_t>(offset) + stored;
      at.Offset = static_cast<DWORD>(position);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
    }
    DWORD count = 0;
    if (!WriteFile(handle, bytes.data() + stored, wanted, &count, offset >= 0 ? &at : nullptr)) {
      DWORD failure = GetLastError();
      if (failure == ERROR_GEN_FAILURE || failure == ERROR_FILE_TOO_LARGE)
        return kDosDiskWriteError;
      return DosErrorOf(static_cast<int>(failure), DosOperation::kWrite);
    }
    if (count < wanted) return kDosDiskWriteError;
    stored += count;
  }
  return kDosOk;
}
