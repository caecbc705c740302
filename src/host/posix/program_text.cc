// SPDX-License-Identifier: MIT
#include "host/program_text.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 0 both ends are argv, giving an empty list instead of a reversed range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool WriteStandardText(StandardStream stream, std::string_view text, std::string& why) {
  std::FILE* file = stream == StandardStream::kOutput ? stdout : stderr;
  // The flush brings out a write error that buffering would otherwise hide until later.
  if (std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0)
    return true;
  why = std::strerror(errno);
  return false;
}

int TerminalColumns(StandardStream stream) {
  int descriptor = stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  winsize size{};
  // Callers get 0 when the stream is no terminal or its size cannot be read.
  if (!isatty(descriptor) || ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}
