// SPDX-License-Identifier: MIT
#include "run/failure_rule.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "host/process_end.h"

// FNV-1a of the file's base name, folded to 16 bits, so the number does not depend
// on where the sources were built.
std::uint16_t FileNumberOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  return static_cast<std::uint16_t>(hash ^ hash >> 16);
}

std::string LocationOf(CallSite where) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", FileNumberOf(where.file_name()),
                static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

namespace {

struct Meaning {
  DosError code;
  const char* text;
};

// Device errors are 150 plus the device's own error number.
constexpr Meaning kMeanings[] = {
    {kDosFileNotFound, "file not found"},
    {kDosPathNotFound, "path not found"},
    {kDosTooManyOpenFiles, "too many open files"},
    {kDosAccessDenied, "access denied"},
    {kDosInvalidHandle, "invalid handle"},
    {kDosInsufficientMemory, "not enough memory for the file operation"},
    {kDosFileExists, "file exists"},
    {kDosDiskWriteError, "disk write error"},
    {kDosDeviceError + 0, "disk is write-protected"},
    {kDosDeviceError + 1, "unknown unit"},
    {kDosDeviceError + 2, "drive not ready"},
    {kDosDeviceError + 3, "unknown command"},
    {kDosDeviceError + 4, "data error"},
    {kDosDeviceError + 5, "bad request"},
    {kDosDeviceError + 6, "seek error"},
    {kDosDeviceError + 7, "unknown media type"},
    {kDosDeviceError + 8, "sector not found"},
    {kDosDeviceError + 9, "printer out of paper"},
    {kDosDeviceError + 10, "write fault"},
    {kDosDeviceError + 11, "read fault"},
    {kDosGeneralFailure, "general failure"},
    {kDosOutOfMemory, "out of memory"},
};

std::string Digits(DosError code) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", code);
  return digits;
}

}  // namespace

std::string RuntimeErrorMessage(DosError code, CallSite where) {
  return "Runtime error " + Digits(code) + " at " + LocationOf(where) + ".\r\n";
}

std::string_view MeaningOf(DosError code) {
  for (const Meaning& meaning : kMeanings)
    if (meaning.code == code) return meaning.text;
  return "error";
}

std::string RuntimeErrorNote(DosError code, CallSite where, CheckedCall call) {
  return "revertor: " + std::string(call.subject) + ": " + std::string(call.operation) + ": " +
         std::string(MeaningOf(code)) + " (Runtime error " + Digits(code) + " at " +
         LocationOf(where) + ")\n";
}

std::string MissingFileNote(std::string_view name) {
  return "revertor: " + std::string(name) + ": missing; the run stopped and wrote nothing\n";
}

void NoteMissingFile(std::string_view name) { NoteOnStandardError(MissingFileNote(name)); }

void EndWithRuntimeError(DosError code, CallSite where, CheckedCall call) {
  EndProcess(RuntimeErrorMessage(code, where), code, RuntimeErrorNote(code, where, call));
}
