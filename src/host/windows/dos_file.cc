// SPDX-License-Identifier: MIT
// Files on Windows. The DOS read-only attribute is the file system's own here, so an
// existing file that carries it is refused with 5 (access denied), as on DOS; so is
// anything that is not a file on disk (a FIFO or a device, which Wine shows as
// Unix ones are), told by the opened handle.
//
// A product is created through the replacement module (host/windows/replacement.h),
// which says how it takes the old file's place. A name that is a link (a symbolic
// link or a junction) stays a link: the file it leads to is replaced, in that file's
// folder; a link that leads to no file the system can see is refused with 5.
#include "host/dos_file.h"

#include <windows.h>

#include "host/dos_names.h"
#include "host/windows/file_opens.h"
#include "host/windows/replacement.h"
#include "host/windows/wide_text.h"

namespace {

HANDLE HandleOf(const DosFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

ReplacedFile ReplacedPartsOf(DosFile& file) {
  return {file.handle, file.target_path, file.temporary_path, file.replacement};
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

}  // namespace

DosError DosOpen(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = HostNameOf(name);
  HANDLE handle = OpenInput(WideOf(path));
  if (handle == INVALID_HANDLE_VALUE) return LastDosError(DosOperation::kOpen);
  BY_HANDLE_FILE_INFORMATION info;
  DosError error = GetFileType(handle) != FILE_TYPE_DISK        ? kDosAccessDenied
                   : !GetFileInformationByHandle(handle, &info) ? LastDosError(DosOperation::kOpen)
                   : (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? kDosAccessDenied
                                                                       : kDosOk;
  if (error) {
    CloseHandle(handle);
    return error;
  }
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  file.target_path = path;
  return kDosOk;
}

DosError DosCreate(DosFile& file, std::string_view name) {
  file = DosFile{};
  std::string path = FullPathOf(HostNameOf(name));
  std::wstring wide = WideOf(path);
  // A link is followed to its file, which is the one replaced.
  std::wstring final_path = FinalPathOf(wide);
  if (final_path.empty()) {
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return kDosAccessDenied;
  } else if (!NamesSameEntry(final_path, wide)) {
    path = Utf8Of(final_path);
  }
  ReplacedFile replaced = ReplacedPartsOf(file);
  return BeginReplacement(replaced, path);
}

DosError DosRead(DosFile& file, std::span<std::uint8_t> into) {
  std::size_t delivered = 0;
  while (delivered < into.size()) {
    DWORD count = 0;
    if (!ReadFile(HandleOf(file), into.data() + delivered,
                  static_cast<DWORD>(into.size() - delivered), &count, nullptr))
      return LastDosError(DosOperation::kRead);
    if (count == 0) break;
    delivered += count;
  }
  return kDosOk;
}

DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
  if (file.replacement.state != kNotReplacing) {
    ReplacedFile replaced = ReplacedPartsOf(file);
    return WriteReplacement(replaced, bytes);
  }
  return WriteAllTo(HandleOf(file), bytes);
}

DosError DosClose(DosFile& file) {
  DosError error = file.text_held > 0 ? DosFlushText(file) : kDosOk;
  if (file.replacement.state != kNotReplacing) {
    ReplacedFile replaced = ReplacedPartsOf(file);
    return CommitReplacement(replaced, error);
  }
  if (!CloseHandle(HandleOf(file)) && !error) error = LastDosError(DosOperation::kClose);
  file.handle = -1;
  return error;
}

void AbandonCreatedFiles() { AbandonReplacement(); }
