// SPDX-License-Identifier: MIT
// A board directory that the board's own account (uid 65534) owns and may write, as
// a run of root's meets it, and the small steps the tests of such boards share.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr uid_t kBoardAccount = 65534;

// Makes `path` itself (not what a link leads to) `owner`'s, as if that user had made it.
void Own(const std::filesystem::path& path, uid_t owner);

// Creates `board` with one listed file area and the products of an earlier run, all
// of it the board account's, the directory open to all (0755).
void WriteAccountBoard(const std::filesystem::path& board);

// Every byte `file` holds; none when it cannot be read.
std::vector<std::uint8_t> ContentOf(const std::filesystem::path& file);
