// SPDX-License-Identifier: MIT
// Runs a program on this console and writes the console's state before and after it
// to a file: the keyboard's and the screen's modes, the colours, the window's size.
// Ctrl-C typed on the console reaches the program; this one lets it pass.
//
// Given COLOURS (a console attribute in hexadecimal, as F0 for black on white), the
// console takes them first, its window filled with them as `color` does, and the
// report ends with the backgrounds of the window's 80 x 25 cells as the program left
// them: "cells", then "bgN=COUNT" for each background N (hexadecimal) found.
//
//   console_around_run.exe REPORT PROGRAM [COLOURS]
#include <windows.h>

#include <cstdio>
#include <cwchar>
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

bool TakeColours(HANDLE console, WORD colours) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info) || !SetConsoleTextAttribute(console, colours))
    return false;
  DWORD width = static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1), count = 0;
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y)
    if (!FillConsoleOutputAttribute(console, colours, width, COORD{info.srWindow.Left, y}, &count))
      return false;
  return true;
}

std::string CellsLine(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return "cells none\n";
  long counts[16] = {};
  for (SHORT y = 0; y < 25; ++y) {
    WORD row[80];
    DWORD count = 0;
    COORD start{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + y)};
    if (!ReadConsoleOutputAttribute(console, row, 80, start, &count) || count != 80)
      return "cells none\n";
    for (WORD attribute : row) ++counts[(attribute >> 4) & 0x0F];
  }
  std::string line = "cells";
  for (int background = 0; background < 16; ++background) {
    if (counts[background] == 0) continue;
    char entry[32];
    std::snprintf(entry, sizeof entry, " bg%X=%ld", background, counts[background]);
    line += entry;
  }
  return line + "\n";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) return 64;
  SetConsoleCtrlHandler(LetBreakPass, TRUE);
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  if (argc == 4 && !TakeColours(console, static_cast<WORD>(std::wcstoul(argv[3], nullptr, 16))))
    return 71;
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
  std::string cells = argc == 4 ? CellsLine(console) : "";
  report += StateLine("after");
  report += "status=" + std::to_string(status) + "\n" + cells;
  FILE* out = _wfopen(argv[1], L"wb");
  if (!out) return 73;
  bool written = std::fwrite(report.data(), 1, report.size(), out) == report.size();
  return std::fclose(out) == 0 && written ? static_cast<int>(status) : 74;
}
