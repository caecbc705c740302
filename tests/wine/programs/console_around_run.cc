// SPDX-License-Identifier: MIT
// Runs a program on this console and writes the console's state before and after it
// to a file: the keyboard's and the screen's modes, the colours, the window's size.
// Ctrl-C typed on the console reaches the program; this one lets it pass.
//
//   console_around_run.exe REPORT PROGRAM
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string StateLine(const char* when) {
  DWORD keyboard_mode = 0, screen_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  bool keyboard = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &keyboard_mode);
  bool screen = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &screen_mode);
  bool buffer = GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info);
  char line[200];
  std::snprintf(line, sizeof line, "%s keyboard=%s%lx screen=%s%lx colours=%s%x\n", when,
                keyboard ? "" : "none:", keyboard_mode, screen ? "" : "none:", screen_mode,
                buffer ? "" : "none:", static_cast<unsigned>(info.wAttributes));
  return line;
}

// Ctrl-C and Ctrl-Break are taken as handled here. (A null handler would make the
// program ignore them too: that setting is inherited.)
BOOL WINAPI LetBreakPass(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 64;
  SetConsoleCtrlHandler(LetBreakPass, TRUE);
  std::string report = StateLine("before");
  std::wstring command = L"\"" + std::wstring(argv[2]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 70;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  report += StateLine("after");
  report += "status=" + std::to_string(status) + "\n";
  FILE* out = _wfopen(argv[1], L"wb");
  if (!out) return 73;
  bool written = std::fwrite(report.data(), 1, report.size(), out) == report.size();
  return std::fclose(out) == 0 && written ? static_cast<int>(status) : 74;
}
