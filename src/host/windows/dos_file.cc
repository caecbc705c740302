// SPDX-License-Identifier: MIT
// Files on Windows. The DOS read-only attribute is the file system's own here, so an
// existing file that carries it is refused with 5 (access denied), as on DOS.
//
// A product replaces its old file only once it is complete: it is written to a
// temporary file in the same folder, flushed with FlushFileBuffers, and then put in
// place by ReplaceFileW, which keeps the old file's attributes and security. The old
// file is given a backup name for the moment of the exchange, so that every failure
// of ReplaceFileW leaves a known state, from which either the new file takes the name
// or the old one gets its name back (host/windows/replacement.h); when neither
// can be done, both stay, under the names the README gives, and the run ends with an
// error.
//
// Where there is no old file, and where the folder also holds the name in another
// spelling (a folder that tells letter case apart), MoveFileExW renames the new file
// over the name in one step instead: ReplaceFileW moves the old file away first and
// then finds the name taken by the other spelling.
//
// A name that is a link (a symbolic link or a junction) stays a link: the file it
// leads to is replaced, in that file's folder; a link that leads to no file is
// refused with 5. A file with other hard links, and a folder where no temporary file
// can be made, are written in place instead.
//
// The temporary file is opened so that it can be removed while it is open, so a run
// that fails or is broken off halfway through a write leaves nothing behind.
#include "host/dos_file.h"

#include <windows.h>

#include <cstring>

#include "host/dos_names.h"
#include "host/windows/entry_spelling.h"
#include "host/windows/replacement.h"
#include "host/windows/wide_text.h"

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
HANDLE pending_handle = INVALID_HANDLE_VALUE;  // while the temporary file is open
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

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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

// Where the old file stays during the exchange: the temporary file's name and ".old".
std::wstring BackupOf(const std::wstring& temporary) { return temporary + L".old"; }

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

// The path the system gives the file that the existing entry `path` leads to,
// following every link on the way; empty when it leads to no file.
std::wstring FinalPathOf(const std::wstring& path) {
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::wstring final_path;
  DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, flags);
  if (size > 0) {
    final_path.assign(size, L'\0');
    DWORD count = GetFinalPathNameByHandleW(handle, final_path.data(), size, flags);
    final_path.resize(count > 0 && count < size ? count : 0);
  }
  CloseHandle(handle);
  return final_path;
}

// Whether the final path `final_path` ("\\?\C:\..." or "\\?\UNC\...") names the
// full path `full`, letter case aside.
bool NamesSameEntry(std::wstring_view final_path, std::wstring_view full) {
  constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLocal = L"\\\\?\\";
  std::wstring plain(final_path);
  if (final_path.starts_with(kUnc))
    plain = L"\\\\" + std::wstring(final_path.substr(kUnc.size()));
  else if (final_path.starts_with(kLocal))
    plain = std::wstring(final_path.substr(kLocal.size()));
  return CompareStringOrdinal(plain.data(), static_cast<int>(plain.size()), full.data(),
                              static_cast<int>(full.size()), TRUE) == CSTR_EQUAL;
}

// Whether the existing file `path` has other hard links, which a replacement would
// part from it, so that it is written in place.
bool HasOtherLinks(const std::wstring& path) {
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
// process, with its backup name free as well; INVALID_HANDLE_VALUE with the last
// error set when that is not possible. A name taken by anything (a file, a folder)
// is passed over and the next one tried.
HANDLE CreateTemporary(DosFile& file, const std::string& target) {
  std::string stem = DirectoryOf(target) + "." + BaseOf(target) + "." +
                     std::to_string(GetCurrentProcessId()) + ".";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string path = stem + std::to_string(attempt);
    std::wstring wide = WideOf(path);
    if (BackupOf(wide).size() >= sizeof pending_temporary / sizeof pending_temporary[0]) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return INVALID_HANDLE_VALUE;
    }
    TemporaryLockHeld held;
    if (Exists(BackupOf(wide))) continue;
    HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD failure = GetLastError();
      if (failure == ERROR_FILE_EXISTS || failure == ERROR_ALREADY_EXISTS) continue;
      if (failure == ERROR_ACCESS_DENIED && Exists(wide)) continue;
      SetLastError(failure);
      return INVALID_HANDLE_VALUE;
    }
    std::memcpy(pending_temporary, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    pending_handle = handle;
    temporary_pending = true;
    file.temporary_path = path;
    return handle;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// Closes the temporary file's handle, which the lock's holder may then rename.
bool CloseTemporary(DosFile& file) {
  TemporaryLockHeld held;
  pending_handle = INVALID_HANDLE_VALUE;
  return CloseHandle(HandleOf(file));
}

// Forgets the temporary file: it is gone, or it has to stay.
void ForgetTemporary(DosFile& file) {
  temporary_pending = false;
  file.temporary_path.clear();
}

void RemoveTemporary(DosFile& file) {
  if (file.temporary_path.empty()) return;
  TemporaryLockHeld held;
  DeleteFileW(WideOf(file.temporary_path).c_str());
  ForgetTemporary(file);
}

// Puts the finished temporary file in place of the target.
DosError PutInPlace(DosFile& file) {
  std::wstring target = WideOf(file.target_path);
  std::wstring temporary = WideOf(file.temporary_path);
  std::wstring backup = BackupOf(temporary);
  TemporaryLockHeld held;
  DosError error = kDosOk;
  if (SpellingOf(file.target_path).other_spellings) {
    if (!RenameFile(temporary, target, true)) {
      error = LastError(DosOperation::kClose);
      DeleteFileW(temporary.c_str());
    }
  } else if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    if (!DeleteFileW(backup.c_str())) error = LastError(DosOperation::kClose);
  } else {
    DWORD failure = GetLastError();
    error = DosErrorOf(static_cast<int>(failure), DosOperation::kClose);
    switch (StepAfterFailedReplace(failure, Exists(target), Exists(backup))) {
      case AfterFailedReplace::kNewTakesTheName:
        error = RenameFile(temporary, target, true) ? kDosOk : LastError(DosOperation::kClose);
        if (error) DeleteFileW(temporary.c_str());
        break;
      case AfterFailedReplace::kSettleTheExchange:
        error = SettleExchange(target, temporary, backup, error);
        break;
      case AfterFailedReplace::kDiscardTheNew:
        DeleteFileW(temporary.c_str());
        break;
      case AfterFailedReplace::kNewTakesTheFreeName:
        if (RenameFile(temporary, target, false)) error = kDosOk;
        break;
    }
  }
  ForgetTemporary(file);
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
  if (exists) {
    // A link is followed to its file, which is the one replaced.
    std::wstring final_path = FinalPathOf(wide);
    if (final_path.empty()) {
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return kDosAccessDenied;
    } else if (!NamesSameEntry(final_path, wide)) {
      wide = final_path;
      path = Utf8Of(wide);
      attributes = GetFileAttributesW(wide.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) return LastError(DosOperation::kOpen);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return kDosAccessDenied;
  }

  HANDLE handle = INVALID_HANDLE_VALUE;
  if (!exists || !HasOtherLinks(wide)) {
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
  bool closed = created ? CloseTemporary(file) : CloseHandle(HandleOf(file));
  if (!closed && !error) error = LastError(DosOperation::kClose);
  file.handle = -1;
  if (!created) return error;
  if (error) {
    RemoveTemporary(file);
    return error;
  }
  return PutInPlace(file);
}

// Every call ends the process, so the lock is kept: no later temporary file is made
// between this and the end, whichever thread gets here. A temporary file still open
// is marked for removal through its handle, which was opened for that; the system
// removes it as the process ends and closes it.
void AbandonCreatedFiles() {
  EnterCriticalSection(&temporary_lock.section);
  if (!temporary_pending) return;
  if (pending_handle != INVALID_HANDLE_VALUE) {
    FILE_DISPOSITION_INFO removal{TRUE};
    SetFileInformationByHandle(pending_handle, FileDispositionInfo, &removal, sizeof removal);
  }
  DeleteFileW(pending_temporary);
  temporary_pending = false;
}
