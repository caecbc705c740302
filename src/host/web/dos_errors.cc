// SPDX-License-Identifier: MIT
#include "host/dos_errors.h"

#include <cerrno>

namespace {

struct ErrorRule {
  int errno_value;
  DosError code;
};

// The in-memory file system of the page reports only a few of the errors of a disk.
constexpr ErrorRule kErrorRules[] = {
    {ENOENT, kDosFileNotFound},       {ENOTDIR, kDosPathNotFound},
    {ENAMETOOLONG, kDosPathNotFound}, {ELOOP, kDosPathNotFound},
    {EMFILE, kDosTooManyOpenFiles},   {ENFILE, kDosTooManyOpenFiles},
    {EACCES, kDosAccessDenied},       {EPERM, kDosAccessDenied},
    {EISDIR, kDosAccessDenied},       {EBADF, kDosInvalidHandle},
    {ENOMEM, kDosInsufficientMemory}, {EEXIST, kDosFileExists},
    {ENOSPC, kDosDiskWriteError},     {EFBIG, kDosDiskWriteError},
    {EINVAL, kDosDeviceError + 5},  // bad request length
};

}  // namespace

DosError DosErrorOf(int errno_value, DosOperation operation) {
  if (errno_value == EIO) {
    if (operation == DosOperation::kWrite) return kDosDeviceError + 10;
    if (operation == DosOperation::kRead) return kDosDeviceError + 11;
    return kDosGeneralFailure;
  }
  for (const ErrorRule& rule : kErrorRules)
    if (rule.errno_value == errno_value) return rule.code;
  return kDosGeneralFailure;
}
