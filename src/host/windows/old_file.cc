// SPDX-License-Identifier: MIT
#include "host/windows/old_file.h"

// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "host/windows/file_opens.h"

AccessList::~AccessList() {
  if (descriptor) LocalFree(descriptor);
}

namespace {

bool ReadAccessList(HANDLE handle, AccessList& access) {
  return GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                         &access.list, nullptr, &access.descriptor) == ERROR_SUCCESS;
}

// The access list in the system's text form, protection from inheritance included,
// which two files share exactly when their lists are the same.
std::wstring TextOf(const AccessList& access) {
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
          access.descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
    return {};
  std::wstring copy(text);
  LocalFree(text);
  return copy;
}

// The attributes a new file is given: the old file's Hidden, System and
// not-indexed marks, and Archive, which Windows sets on every file written.
constexpr DWORD kCarriedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

DosError LookAt(HANDLE handle, OldFile& old) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return kDosAccessDenied;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return LastDosError(DosOperation::kOpen);
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return kDosAccessDenied;
  old.attributes = info.dwFileAttributes;
  old.links = info.nNumberOfLinks;
  old.access_read = ReadAccessList(handle, old.access);
  return kDosOk;
}

bool CarryOver(HANDLE handle, const OldFile& old) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = (old.attributes & kCarriedAttributes) | FILE_ATTRIBUTE_ARCHIVE;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)) return false;
  if (!old.access_read) return false;
  std::wstring wanted = TextOf(old.access);
  AccessList given;
  if (wanted.empty() || !ReadAccessList(handle, given)) return false;
  if (TextOf(given) == wanted) return true;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorControl(old.access.descriptor, &control, &revision)) return false;
  SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
  if (SetSecurityInfo(handle, SE_FILE_OBJECT, what, nullptr, nullptr, old.access.list, nullptr) !=
      ERROR_SUCCESS)
    return false;
  AccessList set;
  return ReadAccessList(handle, set) && TextOf(set) == wanted;
}
