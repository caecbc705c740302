// SPDX-License-Identifier: MIT
// CallSite: where in the program a check was made, as a source file name and a line.
//
// Taken as a default argument, `CallSite::Current()` names the line that called the
// routine, not the routine itself, so every check of the failure rule gets a location
// of its own without anyone writing one down.
//
// It is built on the compiler's own __builtin_FILE and __builtin_LINE rather than on
// std::source_location because the fuzz build uses clang 14, and with Debian 12's
// libstdc++ 12 <source_location> declares nothing there: the header needs
// __builtin_source_location, which clang 14 does not have. With g++ 12 it works and
// gives the same file name (the path the file was compiled by) and line as these
// builtins, so nothing is lost by going without it.
#pragma once

struct CallSite {
  // The call site of the expression this appears in; as a default argument, the
  // call site of the routine that has it.
  static constexpr CallSite Current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
    return CallSite{file, line};
  }

  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr CallSite(const char* file, unsigned line) : file_(file), line_(line) {}

  const char* file_;
  unsigned line_;
};
