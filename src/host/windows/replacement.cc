// SPDX-License-Identifier: MIT
#include "host/windows/replacement.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/windows/entry_spelling.h"
#include "host/windows/file_opens.h"
#include "host/windows/in_place_write.h"
#include "host/windows/old_file.h"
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

HANDLE HandleOf(const ReplacedFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

void SetHandle(ReplacedFile& file, HANDLE handle) {
  file.handle = reinterpret_cast<std::intptr_t>(handle);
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

// Creates the temporary file beside `target`, named after it and after this
// process, with its backup name free as well; INVALID_HANDLE_VALUE with the last
// error set when that is not possible. A name taken by anything (a file, a folder)
// is passed over and the next one tried.
HANDLE CreateTemporary(ReplacedFile& file, const std::string& target) {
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
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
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
    file.temporary = path;
    return handle;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// Closes the temporary file's handle, which the lock's holder may then rename.
bool CloseTemporary(ReplacedFile& file) {
  TemporaryLockHeld held;
  pending_handle = INVALID_HANDLE_VALUE;
  bool closed = CloseHandle(HandleOf(file));
  file.handle = -1;
  return closed;
}

// Forgets the temporary file: it is gone, or it has to stay.
void ForgetTemporary(ReplacedFile& file) {
  temporary_pending = false;
  file.temporary.clear();
}

// Removes the temporary file, closing it first if it is still open.
void RemoveTemporary(ReplacedFile& file) {
  if (file.temporary.empty()) return;
  TemporaryLockHeld held;
  if (file.handle != -1) (void)CloseTemporary(file);
  DeleteFileW(WideOf(file.temporary).c_str());
  ForgetTemporary(file);
}

DosError BeginInPlace(ReplacedFile& file, const std::wstring& path) {
  HANDLE handle = OpenForRewrite(path);
  if (handle == INVALID_HANDLE_VALUE) return LastDosError(DosOperation::kOpen);
  SetHandle(file, handle);
  file.record.state = kInPlace;
  return kDosOk;
}

// The finished temporary file's content, or false when it cannot be read back.
bool ReadBack(const std::wstring& temporary, std::vector<std::uint8_t>& content) {
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool read = GetFileSizeEx(handle, &size) && size.QuadPart < (std::int64_t{1} << 30);
  if (read) content.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t filled = 0;
  while (read && filled < content.size()) {
    DWORD count = 0;
    read = ReadFile(handle, content.data() + filled, static_cast<DWORD>(content.size() - filled),
                    &count, nullptr) &&
           count > 0;
    filled += count;
  }
  CloseHandle(handle);
  return read;
}

// The exchange was refused with the old file still whole under its name, as where
// the folder lets no name go (a file system's append-only folder) or the name is a
// mount: the old file is rewritten in place with the new content instead. Where
// that cannot be done either, the exchange's own error `failure` stands.
DosError RewriteFrom(const std::wstring& temporary, const std::wstring& target, DosError failure) {
  std::vector<std::uint8_t> content;
  if (!ReadBack(temporary, content)) return failure;
  HANDLE handle = OpenForRewrite(target);
  if (handle == INVALID_HANDLE_VALUE) return failure;
  DosError error = RewriteInPlace(handle, content);
  if (!CloseHandle(handle) && !error) error = LastDosError(DosOperation::kClose);
  return error;
}

// Rewrites in place the old file `path`, which could not be opened for removal: a
// file on disk that is not read-only.
DosError BeginRewriteOnly(ReplacedFile& file, const std::wstring& path) {
  HANDLE handle = OpenForRewrite(path);
  if (handle == INVALID_HANDLE_VALUE) return LastDosError(DosOperation::kOpen);
  OldFile old;
  if (DosError error = LookAt(handle, old)) {
    CloseHandle(handle);
    return error;
  }
  SetHandle(file, handle);
  file.record.state = kInPlace;
  return kDosOk;
}

// Puts the finished temporary file in place of the old file.
DosError Exchange(ReplacedFile& file) {
  std::wstring target = WideOf(file.product);
  std::wstring temporary = WideOf(file.temporary);
  std::wstring backup = BackupOf(temporary);
  TemporaryLockHeld held;
  DosError error = kDosOk;
  if (SpellingOf(file.product).other_spellings) {
    if (!RenameFile(temporary, target, true)) {
      error = LastDosError(DosOperation::kClose);
      DeleteFileW(temporary.c_str());
    }
  } else if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    if (!DeleteFileW(backup.c_str())) error = LastDosError(DosOperation::kClose);
  } else {
    DWORD failure = GetLastError();
    error = DosErrorOf(static_cast<int>(failure), DosOperation::kClose);
    switch (StepAfterFailedReplace(failure, Exists(target), Exists(backup))) {
      case AfterFailedReplace::kNewTakesTheName:
        error = TakeFreeName(temporary, target);
        if (error) DeleteFileW(temporary.c_str());
        break;
      case AfterFailedReplace::kSettleTheExchange:
        error = SettleExchange(target, temporary, backup, error);
        break;
      case AfterFailedReplace::kDiscardTheNew:
        error = RewriteFrom(temporary, target, error);
        DeleteFileW(temporary.c_str());
        break;
      case AfterFailedReplace::kNewTakesTheFreeName:
        if (TakeFreeName(temporary, target) == kDosOk) error = kDosOk;
        break;
    }
  }
  ForgetTemporary(file);
  return error;
}

// Gives the finished temporary file the product's name, which nothing held when
// the file was created.
DosError TakeTheName(ReplacedFile& file) {
  std::wstring temporary = WideOf(file.temporary);
  TemporaryLockHeld held;
  DosError error = TakeFreeName(temporary, WideOf(file.product));
  if (error) DeleteFileW(temporary.c_str());
  ForgetTemporary(file);
  return error;
}

}  // namespace

DosError BeginReplacement(ReplacedFile& file, const std::string& path) {
  std::wstring wide = WideOf(path);
  file.product = path;
  OldFile old;
  HANDLE entry = OpenOldProduct(wide);
  bool has_old = entry != INVALID_HANDLE_VALUE;
  if (!has_old) {
    DWORD failure = GetLastError();
    // A file this user may write but not remove cannot be replaced; it can still
    // be rewritten.
    if (failure == ERROR_ACCESS_DENIED) return BeginRewriteOnly(file, wide);
    if (failure != ERROR_FILE_NOT_FOUND)
      return DosErrorOf(static_cast<int>(failure), DosOperation::kOpen);
  } else {
    DosError error = LookAt(entry, old);
    CloseHandle(entry);
    if (error) return error;
    if (old.links > 1) return BeginInPlace(file, wide);
  }

  HANDLE handle = CreateTemporary(file, path);
  if (handle == INVALID_HANDLE_VALUE) {
    // A folder that refuses new names may still let the old file be rewritten.
    if (has_old && GetLastError() == ERROR_ACCESS_DENIED) return BeginInPlace(file, wide);
    return LastDosError(DosOperation::kOpen);
  }
  SetHandle(file, handle);
  if (!has_old) {
    file.record.state = kNoOldFile;
    return kDosOk;
  }
  if (!CarryOver(handle, old)) {
    RemoveTemporary(file);
    return BeginInPlace(file, wide);
  }
  file.record.state = kThroughTemporary;
  return kDosOk;
}

DosError WriteReplacement(ReplacedFile& file, std::span<const std::uint8_t> bytes) {
  if (file.record.state != kInPlace) return WriteAllTo(HandleOf(file), bytes);
  file.record.held.insert(file.record.held.end(), bytes.begin(), bytes.end());
  return kDosOk;
}

DosError CommitReplacement(ReplacedFile& file, DosError failure) {
  DosError error = failure;
  if (file.record.state == kInPlace) {
    if (!error) error = RewriteInPlace(HandleOf(file), file.record.held);
    if (!CloseHandle(HandleOf(file)) && !error) error = LastDosError(DosOperation::kClose);
    file.handle = -1;
    file.record.held.clear();
  } else {
    if (!error && !FlushFileBuffers(HandleOf(file))) error = LastDosError(DosOperation::kWrite);
    if (!CloseTemporary(file) && !error) error = LastDosError(DosOperation::kClose);
    if (error)
      RemoveTemporary(file);
    else
      error = file.record.state == kNoOldFile ? TakeTheName(file) : Exchange(file);
  }
  file.record.state = error ? kAbandoned : kCommitted;
  return error;
}

// Every call ends the process, so the lock is kept: no later temporary file is made
// between this and the end, whichever thread gets here. A temporary file still open
// is marked for removal through its handle, which was opened for that; the system
// removes it as the process ends and closes it.
void AbandonReplacement() {
  EnterCriticalSection(&temporary_lock.section);
  if (!temporary_pending) return;
  if (pending_handle != INVALID_HANDLE_VALUE) {
    FILE_DISPOSITION_INFO removal{TRUE};
    SetFileInformationByHandle(pending_handle, FileDispositionInfo, &removal, sizeof removal);
  }
  DeleteFileW(pending_temporary);
  temporary_pending = false;
}

AfterFailedReplace StepAfterFailedReplace(unsigned long failure, bool old_at_name,
                                          bool old_at_backup) {
  if (old_at_backup) return AfterFailedReplace::kSettleTheExchange;
  if (failure == ERROR_FILE_NOT_FOUND && !old_at_name) return AfterFailedReplace::kNewTakesTheName;
  if (old_at_name) return AfterFailedReplace::kDiscardTheNew;
  return AfterFailedReplace::kNewTakesTheFreeName;
}

bool RenameFile(const std::wstring& from, const std::wstring& to, bool over) {
  DWORD flags = MOVEFILE_WRITE_THROUGH | (over ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExW(from.c_str(), to.c_str(), flags);
}

// Where the file system makes no hard links (FAT, some shares) the file is renamed
// without replacing, which there never replaces anything either. Once the name is
// taken the product is in place: a temporary name that the folder does not let go
// (a Unix append-only folder under Wine) stays, as the manual says.
DosError TakeFreeName(const std::wstring& temporary, const std::wstring& target) {
  if (CreateHardLinkW(target.c_str(), temporary.c_str(), nullptr)) {
    DeleteFileW(temporary.c_str());
    return kDosOk;
  }
  DWORD failure = GetLastError();
  if (failure == ERROR_INVALID_FUNCTION || failure == ERROR_NOT_SUPPORTED ||
      failure == ERROR_INVALID_PARAMETER || failure == ERROR_ACCESS_DENIED) {
    if (RenameFile(temporary, target, false)) return kDosOk;
    failure = GetLastError();
  }
  if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS)
    return Exists(target) ? kDosFileExists : kDosAccessDenied;
  return DosErrorOf(static_cast<int>(failure), DosOperation::kClose);
}

DosError SettleExchange(const std::wstring& target, const std::wstring& temporary,
                        const std::wstring& backup, DosError failure) {
  if (RenameFile(temporary, target, false))
    return DeleteFileW(backup.c_str()) ? kDosOk : LastDosError(DosOperation::kClose);
  DosError error = LastDosError(DosOperation::kClose);
  if (RenameFile(backup, target, false)) {
    DeleteFileW(temporary.c_str());
    return failure;
  }
  return error;
}
