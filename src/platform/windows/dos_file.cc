// Files on Windows. The DOS read-only attribute is the file system's own here, so an
// existing file that carries it is refused with 5 (access denied), as on DOS.
//
// A product replaces its old file only once it is complete: it is written to a
// temporary file in the same folder, flushed with FlushFileBuffers, and then put in
// place by ReplaceFileW, which keeps the old file's attributes and security, or by
// MoveFileExW where there is no old file. A name with other hard links, or one that
// is a link (a reparse point), and a folder where no temporary file can be made are
// written in place instead.
#include "platform/dos_file.h"

#include <windows.h>

#include <cstring>

#include "platform/dos_names.h"
#include "platform/windows/wide_text.h"

namespace {

// The temporary file being written, where the console's control handler, which
// runs on a thread of its own, can remove it. The lock is held while the file is
// made, renamed or removed, so the record of it always matches the disk. It is a
// critical section, which the thread that holds it may enter again.
struct TemporaryLock {
  TemporaryLock() { InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};
TemporaryLock temporary_lock;
wchar_t pending_temporary[MAX_PATH + 64];
bool temporary_pending = false;

class TemporaryLockHeld {
 public:
  TemporaryLockHeld() { EnterCriticalSection(&temporary_lock.section); }
  ~TemporaryLockHeld() { LeaveCriticalSection(&temporary_lock.section); }
  TemporaryLockHeld(const TemporaryLockHeld&) = delete;
  TemporaryLockHeld& operator=(const TemporaryLockHeld&) = delete;
};

HANDLE HandleOf(const DosFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

void SetHandle(DosFile& file, HANDLE handle) {
  file.handle = reinterpret_cast<std::intptr_t>(handle);
}

DosError LastError(DosOperation operation) {
  return DosErrorOf(static_cast<int>(GetLastError()), operation);
}

// The folder part of `path` with its separator, empty for the current folder.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The full path of `path`, which ReplaceFileW needs; `path` itself if there is none.
std::string FullPathOf(const std::string& path) {
  std::wstring wide = WideOf(path);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  DWORD count = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (count == 0 || count >= size) return path;
  full.resize(count);
  return Utf8Of(full);
}

// Whether the existing file `path` is to be written in place: it has other hard
// links, which a replacement would part from it, or it is a link of its own.
bool WritesInPlace(const std::wstring& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool linked = GetFileInformationByHandle(handle, &info) && info.nNumberOfLinks > 1;
  CloseHandle(handle);
  return linked;
}

// Creates the temporary file beside `target`, named after it and after this
// process; INVALID_HANDLE_VALUE with the last error set when that is not possible.
HANDLE CreateTemporary(DosFile& file, const std::string& target) {
  std::string stem = DirectoryOf(target) + "." + BaseOf(target) + "." +
                     std::to_string(GetCurrentProcessId()) + ".";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string path = stem + std::to_string(attempt);
    std::wstring wide = WideOf(path);
    if (wide.size() >= sizeof pending_temporary / sizeof pending_temporary[0]) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return INVALID_HANDLE_VALUE;
    }
    TemporaryLockHeld held;
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return INVALID_HANDLE_VALUE;
    }
    std::memcpy(pending_temporary, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    temporary_pending = true;
    file.temporary_path = path;
    return handle;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

void RemoveTemporary(DosFile& file) {
  if (file.temporary_path.empty()) return;
  TemporaryLockHeld held;
  DeleteFileW(WideOf(file.temporary_path).c_str());
  temporary_pending = false;
  file.temporary_path.clear();
}

// Puts the finished temporary file in place of the target.
DosError PutInPlace(DosFile& file) {
  std::wstring target = WideOf(file.target_path);
  std::wstring temporary = WideOf(file.temporary_path);
  TemporaryLockHeld held;
  bool replaced = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  // No old file (any more): the temporary one simply takes the name.
  if (!replaced && GetLastError() == ERROR_FILE_NOT_FOUND)
    replaced = MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  DosError error = replaced ? kDosOk : LastError(DosOperation::kClose);
  if (!replaced) DeleteFileW(temporary.c_str());
  temporary_pending = false;
  file.temporary_path.clear();
  return error;
}

}  // namespace

DosError DosOpen(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = HostNameOf(name);
  HANDLE handle = CreateFileW(WideOf(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError(DosOperation::kOpen);
  BY_HANDLE_FILE_INFORMATION info;
  DosError error = !GetFileInformationByHandle(handle, &info) ? LastError(DosOperation::kOpen)
                   : (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? kDosAccessDenied
                                                                       : kDosOk;
  if (error) {
    CloseHandle(handle);
    return error;
  }
  SetHandle(file, handle);
  file.target_path = path;
  return kDosOk;
}

DosError DosCreate(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = FullPathOf(HostNameOf(name));
  std::wstring wide = WideOf(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return kDosAccessDenied;

  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!exists || !WritesInPlace(wide, attributes)) {
    handle = CreateTemporary(file, path);
    // A folder that refuses new names may still let the old file be rewritten.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_ACCESS_DENIED)
      return LastError(DosOperation::kOpen);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError(DosOperation::kOpen);
  }
  SetHandle(file, handle);
  file.target_path = path;
  return kDosOk;
}

DosError DosRead(DosFile& file, std::span<std::uint8_t> into) {
  std::size_t delivered = 0;
  while (delivered < into.size()) {
    DWORD count = 0;
    if (!ReadFile(HandleOf(file), into.data() + delivered,
                  static_cast<DWORD>(into.size() - delivered), &count, nullptr))
      return LastError(DosOperation::kRead);
    if (count == 0) break;
    delivered += count;
  }
  return kDosOk;
}

DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    DWORD count = 0;
    if (!WriteFile(HandleOf(file), bytes.data() + stored, static_cast<DWORD>(bytes.size() - stored),
                   &count, nullptr))
      return LastError(DosOperation::kWrite);
    if (count == 0) return kDosDiskWriteError;
    stored += count;
  }
  return kDosOk;
}

DosError DosClose(DosFile& file) {
  DosError error = file.text_held > 0 ? DosFlushText(file) : kDosOk;
  bool created = !file.temporary_path.empty();
  if (!error && created && !FlushFileBuffers(HandleOf(file)))
    error = LastError(DosOperation::kWrite);
  if (!CloseHandle(HandleOf(file)) && !error) error = LastError(DosOperation::kClose);
  file.handle = -1;
  if (!created) return error;
  if (error) {
    RemoveTemporary(file);
    return error;
  }
  return PutInPlace(file);
}

// Every call ends the process, so the lock is kept: no later temporary file is made
// between this and the end, whichever thread gets here.
void AbandonCreatedFiles() {
  EnterCriticalSection(&temporary_lock.section);
  if (temporary_pending) {
    DeleteFileW(pending_temporary);
    temporary_pending = false;
  }
}
