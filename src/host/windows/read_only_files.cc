// SPDX-License-Identifier: MIT
// Files that are only read, on Windows: opened by their UTF-16 names, shared with
// every other program, and told apart by the handle's own type. A folder is opened
// as well (FILE_FLAG_BACKUP_SEMANTICS), so that it is refused as a folder; a
// console, a printer port or a pipe is refused as no regular file. The reasons are
// given in the same words as on the other hosts.
#include "host/read_only_files.h"

#include <windows.h>

#include <system_error>

#include "host/windows/file_opens.h"
#include "host/windows/wide_text.h"

namespace {

struct Reason {
  DWORD error;
  const char* why;
};

constexpr Reason kReasons[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_NAME, "No such file or directory"},
    {ERROR_BAD_PATHNAME, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_BAD_NET_NAME, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_SHARING_VIOLATION, "is in use by another program"},
    {ERROR_LOCK_VIOLATION, "is in use by another program"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
};

std::string ReasonOf(DWORD error) {
  for (const Reason& reason : kReasons)
    if (reason.error == error) return reason.why;
  return std::system_category().message(static_cast<int>(error));
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

HANDLE HandleOf(const ReadOnlyFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

ReadOnlyFile OpenReadOnly(const std::string& path) {
  ReadOnlyFile file;
  HANDLE handle = CreateFileW(WideOf(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.why = ReasonOf(GetLastError());
    return file;
  }
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  if (GetFileType(handle) != FILE_TYPE_DISK) return file;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) {
    file.why = ReasonOf(GetLastError());
    CloseReadOnly(file);
    return file;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    file.kind = EntryKind::kDirectory;
    return file;
  }
  file.kind = EntryKind::kRegular;
  file.size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return file;
}

std::ptrdiff_t ReadFromStart(ReadOnlyFile& file, std::span<std::uint8_t> into) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(HandleOf(file), start, nullptr, FILE_BEGIN)) {
    file.why = ReasonOf(GetLastError());
    return -1;
  }
  std::size_t filled = 0;
  while (filled < into.size()) {
    DWORD wanted = static_cast<DWORD>(into.size() - filled);
    DWORD count = 0;
    if (!ReadFile(HandleOf(file), into.data() + filled, wanted, &count, nullptr)) {
      file.why = ReasonOf(GetLastError());
      return -1;
    }
    if (count == 0) break;
    filled += count;
  }
  return static_cast<std::ptrdiff_t>(filled);
}

void CloseReadOnly(ReadOnlyFile& file) {
  if (file.handle != -1) CloseHandle(HandleOf(file));
  file.handle = -1;
}

namespace {

// The attributes of the entry `path`; where the system will not give them for the
// name (an entry in use, or a FIFO or device that Wine shows from Unix), those its
// folder lists for it.
DWORD AttributesOf(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES || IsMissing(GetLastError())) return attributes;
  DWORD failure = GetLastError();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    SetLastError(failure);
    return INVALID_FILE_ATTRIBUTES;
  }
  FindClose(search);
  return found.dwFileAttributes;
}

}  // namespace

LookUp LookUpEntry(const std::string& path, bool follow, std::string& why) {
  DWORD attributes = AttributesOf(WideOf(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    why = ReasonOf(error);
    return IsMissing(error) ? LookUp::kMissing : LookUp::kFailed;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return LookUp::kDirectory;
  if (!follow && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return LookUp::kOther;
  return LookUp::kRegular;
}

// A file with the read-only attribute may not be opened for writing. A folder's
// read-only attribute does not stop files being made in it (Explorer uses it to
// mark folders it customises), so a folder is taken as writable; a refusal by
// the folder's access list is left to the open that meets it.
bool HasReadOnlyMark(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool MayWrite(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

RunOpen TryRunOpen(const std::string& path, bool replaced) {
  std::wstring wide = WideOf(path);
  HANDLE handle = replaced ? OpenOldProduct(wide) : OpenInput(wide);
  if (handle == INVALID_HANDLE_VALUE)
    return HeldElsewhere(GetLastError()) ? RunOpen::kHeld : RunOpen::kOpens;
  bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  CloseHandle(handle);
  return on_disk ? RunOpen::kOpens : RunOpen::kNotOnDisk;
}

std::string LastPartOf(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !IsSeparator(path[at - 1]) && !(at == 2 && path[1] == ':')) --at;
  return path.substr(at);
}

// Joined with the separator that the folder's name already uses, and '/' where it
// has none, as on the other hosts: Windows takes either.
std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  bool drive_only = directory.size() == 2 && directory[1] == ':';
  if (IsSeparator(directory.back()) || drive_only) return directory + name;
  char separator = directory.find('\\') == std::string::npos ? '/' : '\\';
  return directory + separator + name;
}
