// SPDX-License-Identifier: MIT
// The exit statuses of both programs, and what each of revertor's means. A run that
// fails ends with the DOS error code of the failure (dos_errors.h); the other
// statuses are these.
#pragma once

#include <string_view>

#include "host/dos_errors.h"

// A run stopped by a keyboard break.
inline constexpr int kBreakStatus = 255;

// sysexits' usage error and input/output error: a wrong argument, and an answer that
// could not be written (revertor's --help and --version, the inspector's listings).
// No code of the run itself uses them.
inline constexpr int kUsageError = 64;
inline constexpr int kOutputError = 74;

// What an exit status of revertor means. `error` names a DOS error code in the
// failure rule's line on standard error ("access denied"); a status without one is
// named "error" there. `words` give the status on the page, whose table is written
// from this one when the page is built; a status without them is told by
// kOtherDeviceErrorWords, and --help and --version (74) do not run in the page.
struct ExitStatusMeaning {
  int status;
  std::string_view error;
  std::string_view words;
};

inline constexpr ExitStatusMeaning kExitStatusMeanings[] = {
    {kDosOk, "", "finished"},
    {kDosFileNotFound, "file not found", "a file operation failed: file not found"},
    {kDosPathNotFound, "path not found", "a file operation failed: path not found"},
    {kDosTooManyOpenFiles, "too many open files", "a file operation failed: too many open files"},
    {kDosAccessDenied, "access denied", "a file operation failed: access denied"},
    {kDosInvalidHandle, "invalid handle", "a file operation failed: invalid handle"},
    {kDosInsufficientMemory, "not enough memory for the file operation",
     "the system had no memory for a file operation"},
    {kDosFileExists, "file exists", "a file appeared just as the run created it under that name"},
    {kDosDiskWriteError, "disk write error", "a write was cut short (full disk, file size limit)"},
    // Device errors are 150 plus the device's own error number.
    {kDosDeviceError + 0, "disk is write-protected", ""},
    {kDosDeviceError + 1, "unknown unit", ""},
    {kDosDeviceError + 2, "drive not ready", ""},
    {kDosDeviceError + 3, "unknown command", ""},
    {kDosDeviceError + 4, "data error", ""},
    {kDosDeviceError + 5, "bad request", ""},
    {kDosDeviceError + 6, "seek error", ""},
    {kDosDeviceError + 7, "unknown media type", ""},
    {kDosDeviceError + 8, "sector not found", ""},
    {kDosDeviceError + 9, "printer out of paper", ""},
    {kDosDeviceError + 10, "write fault", "device error: write fault"},
    {kDosDeviceError + 11, "read fault", "device error: read fault"},
    {kDosGeneralFailure, "general failure", "device error: general failure"},
    {kDosOutOfMemory, "out of memory", "out of memory"},
    {kBreakStatus, "", "interrupted with Ctrl-C"},
    {kUsageError, "", "wrong argument; nothing read or written"},
};

// Any other device error, from kDosDeviceError to kDosGeneralFailure, is these words
// and its device error number ("device error 3").
inline constexpr std::string_view kOtherDeviceErrorWords = "device error";
