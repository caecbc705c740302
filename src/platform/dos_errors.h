// The board's programs report a failed file operation by its MS-DOS error number,
// and the run ends with that number as its run-time error code. This host reports
// errno values instead; `DosErrorOf` is the one place that maps them.
#pragma once

// 0 for success, otherwise the MS-DOS error number (or run-time error code).
using DosError = int;

inline constexpr DosError kDosOk = 0;
inline constexpr DosError kDosFileNotFound = 2;
inline constexpr DosError kDosPathNotFound = 3;
inline constexpr DosError kDosTooManyOpenFiles = 4;
inline constexpr DosError kDosAccessDenied = 5;
inline constexpr DosError kDosDiskWriteError = 101;
inline constexpr DosError kDosOutOfMemory = 203;

// Device errors are 150 plus the device error number.
inline constexpr DosError kDosDeviceError = 150;

// What the failed call was doing; an I/O error means a read fault on a read and a
// write fault on a write.
enum class DosOperation { kOpen, kRead, kWrite, kClose };

// The MS-DOS error number for the host error `errno_value`:
//   ENOENT                                  2  file not found (DosOpen and DosCreate
//                                              give 3 when the directory is missing)
//   ENOTDIR, ENAMETOOLONG, ELOOP            3  path not found
//   EMFILE, ENFILE                          4  too many open files
//   EACCES, EPERM, EISDIR, ETXTBSY, EROFS   5  access denied (EROFS at open only)
//   EBADF                                   6  invalid handle
//   ENOMEM                                  8  insufficient memory
//   EEXIST                                 80  file exists
//   ENOSPC, EFBIG, EDQUOT                 101  disk write error
//   EROFS on a write                      150  write-protected disk
//   ENXIO, ENODEV                         151  unknown unit
//   ENOMEDIUM, ETIMEDOUT, EHOSTDOWN,
//   ENOTCONN, ESTALE                      152  drive not ready
//   EINVAL                                155  bad request length
//   ESPIPE                                156  seek error
//   EMEDIUMTYPE                           157  unknown media type
//   EIO on a write                        160  write fault
//   EIO on a read                         161  read fault
//   EIO elsewhere, and every other error  162  general failure
DosError DosErrorOf(int errno_value, DosOperation operation);
