// SPDX-License-Identifier: MIT
// The inspector's command line and its text on the standard streams. Inside, every
// text and name is UTF-8. On POSIX hosts the arguments are the bytes given and the
// text is written as bytes. On Windows the command line is read as UTF-16, so that
// any name can be given, whatever the ANSI code page; text to a console is written
// as its characters (WriteConsoleW), so that it shows at any console code page,
// and to a file or a pipe as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's arguments after its name, as UTF-8 on Windows.
std::vector<std::string> ProgramArguments(int argc, char** argv);

enum class StandardStream { kOutput, kError };

// Writes all of `text` to the stream and flushes it: true when every byte went,
// otherwise false with `why` in the host's words ("No space left on device").
bool WriteStandardText(StandardStream stream, std::string_view text, std::string& why);

// The width in columns of the terminal (or console) that the stream goes to; 0
// when it goes to a file, a pipe or a device, or the terminal reports no size.
int TerminalColumns(StandardStream stream);
