// SPDX-License-Identifier: MIT
#include "host/entry_stamp.h"

#include <windows.h>

#include "host/dos_names.h"
#include "host/windows/wide_text.h"

// Builds a stamp of the entry that a name resolves to through HostNameOf, filling it in stages:
// presence, then metadata, then up to `span` leading bytes. A stage that fails returns what is
// already set, so an entry that exists but cannot be opened has only `present` set.
EntryStamp StampOf(std::string_view name, std::size_t span) {
  EntryStamp stamp;
  std::wstring path = WideOf(HostNameOf(name));
  // Any entry counts as there, as for the run's presence test.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return stamp;
  stamp.present = true;
  // Shared every way, so a setup program saving meanwhile is not refused.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return stamp;
  BY_HANDLE_FILE_INFORMATION information{};
  FILE_BASIC_INFO times{};
  // Both queries must succeed before a field is written; ChangeTime comes only from the second.
  if (GetFileInformationByHandle(handle, &information) &&
      GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
    // Widened before the shift, since shifting a 32-bit DWORD by 32 is undefined; high 1 and low 5
    // give 4294967301.
    stamp.size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    stamp.modified = times.LastWriteTime.QuadPart;
    stamp.changed = times.ChangeTime.QuadPart;
    stamp.device = information.dwVolumeSerialNumber;
    stamp.identity =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      stamp.bytes.resize(span);
      std::size_t filled = 0;
      DWORD count = 0;
      while (filled < span &&
             ReadFile(handle, stamp.bytes.data() + filled, static_cast<DWORD>(span - filled),
                      &count, nullptr) &&
             count > 0)
        filled += count;
      // Trims to what was read: with span 512, a 100-byte file leaves 100 bytes. A read error also
      // ends the loop, keeping the earlier bytes.
      stamp.bytes.resize(filled);
    }
  }
  CloseHandle(handle);
  return stamp;
}
