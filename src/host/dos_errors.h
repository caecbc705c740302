// SPDX-License-Identifier: MIT
// The board's programs report a failed file operation by its MS-DOS error number,
// and the run ends with that number as its run-time error code. A host reports its
// own numbers instead (errno values, or Win32 error codes on Windows); `DosErrorOf`
// is the one place of each host that maps them.
#pragma once

// 0 for success, otherwise the MS-DOS error number (or run-time error code).
using DosError = int;

inline constexpr DosError kDosOk = 0;
inline constexpr DosError kDosFileNotFound = 2;
inline constexpr DosError kDosPathNotFound = 3;
inline constexpr DosError kDosTooManyOpenFiles = 4;
inline constexpr DosError kDosAccessDenied = 5;
inline constexpr DosError kDosInvalidHandle = 6;
inline constexpr DosError kDosInsufficientMemory = 8;
inline constexpr DosError kDosFileExists = 80;
inline constexpr DosError kDosDiskWriteError = 101;
inline constexpr DosError kDosOutOfMemory = 203;

// Device errors are 150 plus the device error number.
inline constexpr DosError kDosDeviceError = 150;
inline constexpr DosError kDosGeneralFailure = kDosDeviceError + 12;

// What the failed call was doing; an I/O error means a read fault on a read and a
// write fault on a write.
enum class DosOperation { kOpen, kRead, kWrite, kClose };

// The MS-DOS error number for the host error `host_error` met in `operation`, by the
// host's table in dos_errors.cc; an error the table does not name is 162, general
// failure.
DosError DosErrorOf(int host_error, DosOperation operation);
