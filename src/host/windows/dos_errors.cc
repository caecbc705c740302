// SPDX-License-Identifier: MIT
// On Windows the host error is the Win32 error code (GetLastError). The codes below
// 32 are MS-DOS's own numbering and most keep their number; the device errors
// ERROR_WRITE_PROTECT (19) to ERROR_GEN_FAILURE (31) are MS-DOS's critical errors 0
// to 12, in the same order as the run's device error codes 150 to 162. The rest
// come from one table:
//   ERROR_FILE_NOT_FOUND                     2  file not found
//   ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME,
//   ERROR_BAD_PATHNAME, ERROR_DIRECTORY,
//   ERROR_FILENAME_EXCED_RANGE, ERROR_INVALID_DRIVE,
//   ERROR_BAD_NETPATH, ERROR_BAD_NET_NAME,
//   ERROR_CANT_RESOLVE_FILENAME (links in a loop)  3  path not found
//   ERROR_TOO_MANY_OPEN_FILES                4  too many open files
//   ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
//   ERROR_LOCK_VIOLATION, ERROR_CURRENT_DIRECTORY,
//   ERROR_NETWORK_ACCESS_DENIED, ERROR_PRIVILEGE_NOT_HELD,
//   ERROR_UNABLE_TO_REMOVE_REPLACED,
//   ERROR_DELETE_PENDING                     5  access denied
//   ERROR_INVALID_HANDLE                     6  invalid handle
//   ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY  8  insufficient memory
//   ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS 80  file exists
//   ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL,
//   ERROR_FILE_TOO_LARGE                   101  disk write error
//   ERROR_WRITE_PROTECT .. ERROR_GEN_FAILURE  150 .. 162  device errors 0 to 12 (but a
//     file write that fails with ERROR_GEN_FAILURE was cut short, 101:
//     host/windows/file_opens.h)
//   ERROR_NOT_READY, ERROR_NO_MEDIA_IN_DRIVE,
//   ERROR_MEDIA_CHANGED, ERROR_DEVICE_NOT_CONNECTED,
//   ERROR_NETNAME_DELETED, ERROR_UNEXP_NET_ERR  152  drive not ready
//   ERROR_INVALID_PARAMETER                155  bad request length
//   ERROR_NEGATIVE_SEEK                    156  seek error
//   ERROR_UNRECOGNIZED_MEDIA               157  unknown media type
//   ERROR_IO_DEVICE on a write             160  write fault
//   ERROR_IO_DEVICE on a read              161  read fault
//   every other error                      162  general failure
#include "host/dos_errors.h"

#include <windows.h>

namespace {

struct ErrorRule {
  DWORD win32_error;
  DosError code;
};

constexpr ErrorRule kErrorRules[] = {
    {ERROR_FILE_NOT_FOUND, kDosFileNotFound},
    {ERROR_PATH_NOT_FOUND, kDosPathNotFound},
    {ERROR_INVALID_NAME, kDosPathNotFound},
    {ERROR_BAD_PATHNAME, kDosPathNotFound},
    {ERROR_DIRECTORY, kDosPathNotFound},
    {ERROR_FILENAME_EXCED_RANGE, kDosPathNotFound},
    {ERROR_INVALID_DRIVE, kDosPathNotFound},
    {ERROR_BAD_NETPATH, kDosPathNotFound},
    {ERROR_BAD_NET_NAME, kDosPathNotFound},
    {ERROR_CANT_RESOLVE_FILENAME, kDosPathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, kDosTooManyOpenFiles},
    {ERROR_ACCESS_DENIED, kDosAccessDenied},
    {ERROR_SHARING_VIOLATION, kDosAccessDenied},
    {ERROR_LOCK_VIOLATION, kDosAccessDenied},
    {ERROR_CURRENT_DIRECTORY, kDosAccessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, kDosAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, kDosAccessDenied},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, kDosAccessDenied},
    {ERROR_DELETE_PENDING, kDosAccessDenied},
    {ERROR_INVALID_HANDLE, kDosInvalidHandle},
    {ERROR_NOT_ENOUGH_MEMORY, kDosInsufficientMemory},
    {ERROR_OUTOFMEMORY, kDosInsufficientMemory},
    {ERROR_FILE_EXISTS, kDosFileExists},
    {ERROR_ALREADY_EXISTS, kDosFileExists},
    {ERROR_HANDLE_DISK_FULL, kDosDiskWriteError},
    {ERROR_DISK_FULL, kDosDiskWriteError},
    {ERROR_FILE_TOO_LARGE, kDosDiskWriteError},
    {ERROR_NO_MEDIA_IN_DRIVE, kDosDeviceError + 2},
    {ERROR_MEDIA_CHANGED, kDosDeviceError + 2},
    {ERROR_DEVICE_NOT_CONNECTED, kDosDeviceError + 2},
    {ERROR_NETNAME_DELETED, kDosDeviceError + 2},
    {ERROR_UNEXP_NET_ERR, kDosDeviceError + 2},
    {ERROR_INVALID_PARAMETER, kDosDeviceError + 5},
    {ERROR_NEGATIVE_SEEK, kDosDeviceError + 6},
    {ERROR_UNRECOGNIZED_MEDIA, kDosDeviceError + 7},
};

}  // namespace

DosError DosErrorOf(int host_error, DosOperation operation) {
  DWORD error = static_cast<DWORD>(host_error);
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE)
    return kDosDeviceError + static_cast<DosError>(error - ERROR_WRITE_PROTECT);
  if (error == ERROR_IO_DEVICE) {
    if (operation == DosOperation::kWrite) return kDosDeviceError + 10;
    if (operation == DosOperation::kRead) return kDosDeviceError + 11;
    return kDosGeneralFailure;
  }
  for (const ErrorRule& rule : kErrorRules)
    if (rule.win32_error == error) return rule.code;
  return kDosGeneralFailure;
}
