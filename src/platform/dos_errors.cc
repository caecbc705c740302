/*
 * Turns an errno value and the operation that met it into an MS-DOS error number. Causes whose
 * number depends on the operation are settled first. The rest go through a table, and what it
 * lacks becomes general failure.
 */
#include "platform/dos_errors.h"

#include <cerrno>
#include <iterator>

namespace {

struct ErrorRule {
  int errno_value;
  DosError code;
};

// Searched in order, and the first match wins; ENOMEDIUM, for example, gives 150 + 2 = 152.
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
    {EBADF, 6},
    {ENOMEM, 8},
    {EEXIST, 80},
    {ENOSPC, kDosDiskWriteError},
    {EFBIG, kDosDiskWriteError},
    {EDQUOT, kDosDiskWriteError},
    {ENXIO, kDosDeviceError + 1},
    {ENODEV, kDosDeviceError + 1},
    {ENOMEDIUM, kDosDeviceError + 2},
    {ETIMEDOUT, kDosDeviceError + 2},
    {EHOSTDOWN, kDosDeviceError + 2},
    {ENOTCONN, kDosDeviceError + 2},
    {ESTALE, kDosDeviceError + 2},
    {EINVAL, kDosDeviceError + 5},
    {ESPIPE, kDosDeviceError + 6},
    {EMEDIUMTYPE, kDosDeviceError + 7},
};

constexpr DosError kGeneralFailure = kDosDeviceError + 12;

}  // namespace

DosError DosErrorOf(int errno_value, DosOperation operation) {
  // A read-only file system denies an open with 5; any other operation gets 150.
  if (errno_value == EROFS)
    return operation == DosOperation::kOpen ? kDosAccessDenied : kDosDeviceError + 0;
  // EIO gives 160 on a write, 161 on a read and 162 otherwise.
  if (errno_value == EIO) {
    if (operation == DosOperation::kWrite) return kDosDeviceError + 10;
    if (operation == DosOperation::kRead) return kDosDeviceError + 11;
    return kGeneralFailure;
  }
  for (const ErrorRule& rule : kErrorRules)
    if (rule.errno_value == errno_value) return rule.code;
  return kGeneralFailure;
}
