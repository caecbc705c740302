// SPDX-License-Identifier: MIT
// The inspector's command line and standard streams on Windows. The C runtime's
// argv is in the ANSI code page, in which a name such as "Ωmega.bbs" cannot be
// written at all, so the command line is taken again as UTF-16. A console shows
// what WriteConsoleW gives it whatever its code page; any other handle (a file, a
// pipe) gets the UTF-8 bytes, through the C runtime's stream, unchanged.
#include "host/program_text.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "host/windows/wide_text.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8Of(wide[i]));
  LocalFree(wide);
  return arguments;
}

namespace {

bool WriteConsole(HANDLE console, std::string_view text, std::string& why) {
  std::wstring wide = WideOf(text);
  std::size_t written = 0;
  while (written < wide.size()) {
    // A console takes a bounded amount of text in one call.
    std::size_t left = wide.size() - written;
    DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
    DWORD count = 0;
    if (!WriteConsoleW(console, wide.data() + written, chunk, &count, nullptr) || count == 0) {
      why = std::system_category().message(static_cast<int>(GetLastError()));
      return false;
    }
    written += count;
  }
  return true;
}

}  // namespace

bool WriteStandardText(StandardStream stream, std::string_view text, std::string& why) {
  bool output = stream == StandardStream::kOutput;
  std::FILE* file = output ? stdout : stderr;
  HANDLE handle = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
    // What the C runtime holds goes first, so the order of the text stays.
    std::fflush(file);
    return WriteConsole(handle, text, why);
  }
  if (std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0)
    return true;
  why = std::strerror(errno);
  return false;
}

int TerminalColumns(StandardStream stream) {
  HANDLE handle =
      GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handle, &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}
