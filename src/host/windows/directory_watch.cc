// SPDX-License-Identifier: MIT
// The watch on Windows: ReadDirectoryChangesW on the current folder, and the console's
// control events as the stop. Each run is this program's own file started again, in
// a process group of its own, so that a stop reaches it as Ctrl-Break, the break it
// acts on after its next status line; Ctrl-C typed on the console then stops the
// watch alone, which passes it on. A run on a console would draw its screen, so
// there its output comes through a pipe and the watch copies it to the console.
#include "host/directory_watch.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/watched_names.h"
#include "host/windows/wide_text.h"

namespace {

// Created, removed or renamed, written, resized or given new attributes.
constexpr DWORD kEntryChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

HANDLE directory = INVALID_HANDLE_VALUE;
HANDLE change_event = nullptr;
HANDLE stop_event = nullptr;  // set, and kept set, by the first stop
OVERLAPPED pending{};
alignas(DWORD) BYTE changes[32768];
DosError lost_error = kDosOk;

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      SetEvent(stop_event);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process ends when this returns: the watch is given the time Windows
      // allows to let a run in progress reach its break and end.
      SetEvent(stop_event);
      Sleep(4000);
      return TRUE;
    default:
      return FALSE;
  }
}

bool Arm() {
  ResetEvent(change_event);
  pending = OVERLAPPED{};
  pending.hEvent = change_event;
  return ReadDirectoryChangesW(directory, changes, sizeof changes, FALSE, kEntryChanges, nullptr,
                               &pending, nullptr);
}

// The names of the changes that came: whether one is asked for.
bool Named(DWORD filled, std::span<const std::string_view> names) {
  // Nothing delivered: more changes came than the buffer holds, any may be an input.
  if (filled == 0) return true;
  bool named = false;
  for (DWORD at = 0; at + sizeof(FILE_NOTIFY_INFORMATION) <= filled;) {
    DWORD next = 0, length = 0;
    std::memcpy(&next, changes + at + offsetof(FILE_NOTIFY_INFORMATION, NextEntryOffset),
                sizeof next);
    std::memcpy(&length, changes + at + offsetof(FILE_NOTIFY_INFORMATION, FileNameLength),
                sizeof length);
    std::wstring name(length / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), changes + at + offsetof(FILE_NOTIFY_INFORMATION, FileName),
                name.size() * sizeof(wchar_t));
    if (IsWatchedName(Utf8Of(name), names)) named = true;
    if (next == 0) break;
    at += next;
  }
  return named;
}

WatchWake Lost(DosOperation operation) {
  lost_error = DosErrorOf(static_cast<int>(GetLastError()), operation);
  return WatchWake::kLost;
}

// An inheritable copy of a standard handle for a run, or null.
HANDLE InheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

// Copies a run's output from the pipe to the console until the run closes it.
DWORD WINAPI CopyToConsole(void* pipe) {
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    DWORD written = 0;
    if (!WriteFile(console, buffer, count, &written, nullptr)) break;
  }
  return 0;
}

}  // namespace

DosError StartDirectoryWatch() {
  change_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (change_event == nullptr || stop_event == nullptr)
    return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kOpen);
  directory = CreateFileW(
      L".", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (directory == INVALID_HANDLE_VALUE || !Arm())
    return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kOpen);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  return kDosOk;
}

WatchWake WaitForWatchEvent(std::span<const std::string_view> names,
                            std::optional<unsigned> milliseconds) {
  ULONGLONG deadline = milliseconds ? GetTickCount64() + *milliseconds : 0;
  for (;;) {
    DWORD timeout = INFINITE;
    if (milliseconds) {
      ULONGLONG now = GetTickCount64();
      if (now >= deadline) return WatchWake::kQuiet;
      timeout = static_cast<DWORD>(deadline - now);
    }
    HANDLE handles[] = {stop_event, change_event};
    DWORD woke = WaitForMultipleObjects(2, handles, FALSE, timeout);
    if (woke == WAIT_OBJECT_0) return WatchWake::kStop;
    if (woke == WAIT_TIMEOUT) continue;
    if (woke != WAIT_OBJECT_0 + 1) return Lost(DosOperation::kRead);
    DWORD filled = 0;
    if (!GetOverlappedResult(directory, &pending, &filled, FALSE)) return Lost(DosOperation::kRead);
    bool named = Named(filled, names);
    if (!Arm()) return Lost(DosOperation::kRead);
    if (named) return WatchWake::kNamed;
  }
}

DosError WatchLostError() { return lost_error; }

DosError WriteWatchLine(std::string_view line) {
  std::string text = std::string(line) + "\n";
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  for (std::size_t at = 0; at < text.size(); at += written) {
    if (!WriteFile(output, text.data() + at, static_cast<DWORD>(text.size() - at), &written,
                   nullptr))
      return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kWrite);
    if (written == 0) return kDosDiskWriteError;
  }
  return kDosOk;
}

OwnRun RunOwnConversion() {
  OwnRun run;
  std::vector<wchar_t> program(32768);
  DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  if (length == 0 || length >= program.size()) {
    run.start_error = DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kOpen);
    return run;
  }
  std::wstring command = L"\"" + std::wstring(program.data(), length) + L"\"";

  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  bool console =
      output != nullptr && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode);
  HANDLE pipe_read = nullptr, pipe_write = nullptr;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableCopy(GetStdHandle(STD_INPUT_HANDLE));
  startup.hStdError = InheritableCopy(GetStdHandle(STD_ERROR_HANDLE));
  if (console) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (CreatePipe(&pipe_read, &pipe_write, &inherited, 0))
      SetHandleInformation(pipe_read, HANDLE_FLAG_INHERIT, 0);
    startup.hStdOutput = pipe_write;
  } else {
    startup.hStdOutput = InheritableCopy(output);
  }
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessW(program.data(), command.data(), nullptr, nullptr, TRUE,
                                CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
  DWORD start_error = started ? 0 : GetLastError();
  for (HANDLE handle : {startup.hStdInput, startup.hStdError, startup.hStdOutput})
    if (handle != nullptr) CloseHandle(handle);
  if (!started) {
    if (pipe_read != nullptr) CloseHandle(pipe_read);
    run.start_error = DosErrorOf(static_cast<int>(start_error), DosOperation::kOpen);
    return run;
  }
  CloseHandle(process.hThread);
  HANDLE copier = pipe_read != nullptr
                      ? CreateThread(nullptr, 0, CopyToConsole, pipe_read, 0, nullptr)
                      : nullptr;

  HANDLE handles[] = {process.hProcess, stop_event};
  while (WaitForMultipleObjects(run.stopped ? 1 : 2, handles, FALSE, INFINITE) ==
         WAIT_OBJECT_0 + 1) {
    run.stopped = true;
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId);
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  run.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  if (copier != nullptr) {
    WaitForSingleObject(copier, INFINITE);
    CloseHandle(copier);
  }
  if (pipe_read != nullptr) CloseHandle(pipe_read);
  return run;
}
