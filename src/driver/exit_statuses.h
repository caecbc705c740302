// SPDX-License-Identifier: MIT
// The exit statuses of revertor, and the words the page gives each (its table is
// written from this one when the page is built).
#pragma once

#include <string_view>

#include "host/dos_errors.h"
#include "host/signals.h"

// sysexits' usage error and input/output error: no code of the run itself uses them.
inline constexpr int kUsageError = 64;
inline constexpr int kOutputError = 74;

struct ExitStatusWords {
  int status;
  std::string_view words;
};

// The statuses a conversion can end with; --help and --version (74) do not run in
// the page.
inline constexpr ExitStatusWords kExitStatusWords[] = {
    {kDosOk, "finished"},
    {kDosFileNotFound, "a file operation failed: file not found"},
    {kDosPathNotFound, "a file operation failed: path not found"},
    {kDosTooManyOpenFiles, "a file operation failed: too many open files"},
    {kDosAccessDenied, "a file operation failed: access denied"},
    {kDosInvalidHandle, "a file operation failed: invalid handle"},
    {kDosInsufficientMemory, "the system had no memory for a file operation"},
    {kDosFileExists, "a file appeared just as the run created it under that name"},
    {kDosDiskWriteError, "a write was cut short (full disk, file size limit)"},
    {kDosDeviceError + 10, "device error: write fault"},
    {kDosDeviceError + 11, "device error: read fault"},
    {kDosGeneralFailure, "device error: general failure"},
    {kDosOutOfMemory, "out of memory"},
    {kBreakStatus, "interrupted with Ctrl-C"},
    {kUsageError, "wrong argument; nothing read or written"},
};

// Any other device error, from kDosDeviceError to kDosGeneralFailure, is these words
// and its device error number ("device error 3").
inline constexpr std::string_view kOtherDeviceErrorWords = "device error";
