// SPDX-License-Identifier: MIT
#include "run/failure_rule.h"

#include <cstdint>
#include <string_view>

#include "host/exit_statuses.h"
#include "host/process_end.h"

// FNV-1a of the file's base name, folded to 16 bits, so the number does not depend
// on where the sources were built.
std::uint16_t FileNumberOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  // A path without a slash is already a base name and is hashed whole.
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  // Going through unsigned char keeps bytes above 127 from being sign-extended into the hash; the
  // product wraps modulo 2^32, as FNV-1a needs.
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  // The shift binds tighter than the exclusive or, so the upper half is folded into the lower
  // before the cast drops it.
  return static_cast<std::uint16_t>(hash ^ hash >> 16);
}

namespace {

constexpr std::string_view kLead = "Runtime error ";

// Appends `text` to `message`, as far as the buffer holds it.
void Append(RuntimeErrorText& message, std::string_view text) {
  // Once the buffer is full, the rest of this text and of any later one is dropped silently.
  for (char c : text)
    if (message.length < message.bytes.size()) message.bytes[message.length++] = c;
}

// Four upper-case hexadecimal digits of `value`.
void AppendHex(RuntimeErrorText& message, std::uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Highest digit first: 65 is 0x0041 and gives "0041".
  for (int shift = 12; shift >= 0; shift -= 4)
    Append(message, {&kDigits[(value >> shift) & 0xF], 1});
}

void AppendLocation(RuntimeErrorText& message, CallSite where) {
  AppendHex(message, FileNumberOf(where.file_name()));
  Append(message, ":");
  // Lines above 65535 wrap: 65537 shows as 0001.
  AppendHex(message, static_cast<std::uint16_t>(where.line() & 0xFFFF));
}

// "005 at 3A7C:0041": the code's three digits (codes are DOS error numbers, 0 to
// 255) and the location.
void AppendCodeAndLocation(RuntimeErrorText& message, DosError code, CallSite where) {
  // The remainder keeps each of the three places to a single digit: 5 gives "005", 203 gives
  // "203".
  unsigned number = static_cast<unsigned>(code) % 1000;
  const char digits[] = {static_cast<char>('0' + number / 100),
                         static_cast<char>('0' + number / 10 % 10),
                         static_cast<char>('0' + number % 10)};
  // The array has no terminating zero, so its length must be passed along.
  Append(message, {digits, sizeof digits});
  Append(message, " at ");
  AppendLocation(message, where);
}

}  // namespace

std::string LocationOf(CallSite where) {
  RuntimeErrorText location;
  AppendLocation(location, where);
  return std::string(location.view());
}

RuntimeErrorText RuntimeErrorTextOf(DosError code, CallSite where) {
  RuntimeErrorText message;
  Append(message, kLead);
  AppendCodeAndLocation(message, code, where);
  Append(message, ".\r\n");
  return message;
}

std::string_view MeaningOf(DosError code) {
  // A row with an empty error text is passed over, so a later row with the same status can still
  // answer.
  for (const ExitStatusMeaning& meaning : kExitStatusMeanings)
    if (meaning.status == code && !meaning.error.empty()) return meaning.error;
  return "error";
}

RuntimeErrorText RuntimeErrorNote(DosError code, CallSite where, CheckedCall call) {
  RuntimeErrorText note;
  // The parts are appended one by one rather than joined in a std::string, because this may run
  // when the heap is exhausted.
  for (std::string_view part :
       {std::string_view("revertor: "), call.subject, std::string_view(": "), call.operation,
        std::string_view(": "), MeaningOf(code), std::string_view(" ("), kLead})
    Append(note, part);
  // Coming after the subject, the code and location are what a very long file name pushes out of
  // the buffer.
  AppendCodeAndLocation(note, code, where);
  Append(note, ")\n");
  return note;
}

std::string MissingFileNote(std::string_view name) {
  return "revertor: " + std::string(name) + ": missing; the run stopped and wrote nothing\n";
}

void NoteMissingFile(std::string_view name) { NoteOnStandardError(MissingFileNote(name)); }

void EndWithRuntimeError(DosError code, CallSite where, CheckedCall call) {
  // Both texts are complete before the process starts to end, and their views point into these
  // locals, which stay alive during the call.
  RuntimeErrorText message = RuntimeErrorTextOf(code, where);
  RuntimeErrorText note = RuntimeErrorNote(code, where, call);
  EndProcess(message.view(), code, note.view());
}
