// SPDX-License-Identifier: MIT
// Reports and listings on a terminal: every line kept within its width, so that
// nothing wraps. Off a terminal (a file, a pipe, less -S) the lines stay whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The width of the terminal that standard output goes to, 0 off a terminal; set
// once by the program before anything is written.
extern int OutputWidth;

// The columns a line takes on the screen: those of each of its characters (see
// terminal_characters.h), and one for each byte that is not UTF-8.
std::size_t ColumnsOf(std::string_view line);

// `text`, lines ending in line ends, with every line wider than `width` cut to it,
// its last column a marker ("…", or ">" where the locale shows no UTF-8); `text`
// itself when `width` is 0.
std::string CutToWidth(std::string_view text, int width);

// `line` (without its line end) broken at blanks into lines of at most `width`
// columns, each further line indented by `indent` blanks; a word wider than a line
// is cut. `line` and its line end when `width` is 0.
std::string WrapToWidth(std::string_view line, int width, std::size_t indent);

// `text`, lines ending in line ends, with each line broken as WrapToWidth breaks
// it; `text` itself when `width` is 0.
std::string WrapEachLine(std::string_view text, int width, std::size_t indent);
