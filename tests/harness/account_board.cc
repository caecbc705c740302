// SPDX-License-Identifier: MIT
#include "harness/account_board.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "harness/board_fixture.h"

namespace fs = std::filesystem;

// Prepares the board while the caller is still root and hands it to the account afterwards; lchown
// gives a symbolic link itself away, not its target.
void Own(const fs::path& path, uid_t owner) {
  ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

void WriteAccountBoard(const fs::path& board) {
  fs::create_directory(board);
  // Only the file areas get content here: the other three inputs keep their default and are
  // written as empty files.
  fixture::WriteInputs(
      board, {.file_areas = fixture::FileOf({fixture::FileArea{"Uploads", "C:\\UP\\", 7}})});
  fixture::WriteFile(board / fixture::kLegacyConfigFile, fixture::Bytes("old legacy record\r\n"));
  fixture::WriteFile(board / fixture::kControlFile, fixture::Bytes("old control file\r\n"));
  for (const auto& entry : fs::directory_iterator(board)) Own(entry.path(), kBoardAccount);
  Own(board, kBoardAccount);
  // Set explicitly because the mode from create_directory depends on the umask.
  fs::permissions(board, fs::perms(0755));
}

std::vector<std::uint8_t> ContentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
