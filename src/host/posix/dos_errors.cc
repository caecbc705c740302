// SPDX-License-Identifier: MIT
#include "host/dos_errors.h"

#include <cerrno>
#include <iterator>

namespace {

struct ErrorRule {
  int errno_value;
  DosError code;
};

constexpr ErrorRule kErrorRules[] = {
    {ENOENT, kDosFileNotFound},
    {ENOTDIR, kDosPathNotFound},
    {ENAMETOOLONG, kDosPathNotFound},
    {ELOOP, kDosPathNotFound},
    {EMFILE, kDosTooManyOpenFiles},
    {ENFILE, kDosTooManyOpenFiles},
    {EACCES, kDosAccessDenied},
    {EPERM, kDosAccessDenied},
    {EISDIR, kDosAccessDenied},
    {ETXTBSY, kDosAccessDenied},
    {EBADF, kDosInvalidHandle},
    {EPIPE, kDosInvalidHandle},  // standard output closed by its reader
    {ENOMEM, kDosInsufficientMemory},
    {EEXIST, kDosFileExists},
    {ENOSPC, kDosDiskWriteError},
    {EFBIG, kDosDiskWriteError},
    {EDQUOT, kDosDiskWriteError},
    {ENXIO, kDosDeviceError + 1},  // unknown unit
    {ENODEV, kDosDeviceError + 1},
    {ENOMEDIUM, kDosDeviceError + 2},  // drive not ready
    {ETIMEDOUT, kDosDeviceError + 2},
    {EHOSTDOWN, kDosDeviceError + 2},
    {ENOTCONN, kDosDeviceError + 2},
    {ESTALE, kDosDeviceError + 2},
    {EINVAL, kDosDeviceError + 5},       // bad request length
    {ESPIPE, kDosDeviceError + 6},       // seek error
    {EMEDIUMTYPE, kDosDeviceError + 7},  // unknown media type
};

}  // namespace

DosError DosErrorOf(int errno_value, DosOperation operation) {
  // A read-only file system refuses the open as a read-only file would; a write that
  // reaches it anyway meets a write-protected disk (150).
  if (errno_value == EROFS)
    return operation == DosOperation::kOpen ? kDosAccessDenied : kDosDeviceError + 0;
  if (errno_value == EIO) {
    if (operation == DosOperation::kWrite) return kDosDeviceError + 10;
    if (operation == DosOperation::kRead) return kDosDeviceError + 11;
    return kDosGeneralFailure;
  }
  for (const ErrorRule& rule : kErrorRules)
    if (rule.errno_value == errno_value) return rule.code;
  return kDosGeneralFailure;
}
