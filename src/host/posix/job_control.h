// SPDX-License-Identifier: MIT
// The console's part in job control, which only a terminal's host has: the signal
// handlers of a stop (Ctrl-Z) and a continue call these (async-signal-safe). As the
// run is stopped the terminal is given back as by ConsoleRestore; as it is continued
// in the foreground the keyboard is taken again and the screen drawn again over what
// the shell printed meanwhile. Continued in the background, the run leaves the
// terminal to the shell.
#pragma once

void ConsoleSuspend();
void ConsoleResume();
