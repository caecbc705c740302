// CallSite: where in the program a check was made, as a source file name and a line.
//
// Taken as a default argument, `CallSite::Current()` names the line that called the
// routine, not the routine itself, so every check of the failure rule gets a location
// of its own without anyone writing one down. It is built on the compiler's own
// __builtin_FILE and __builtin_LINE, which every compiler the tool is built with has.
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
