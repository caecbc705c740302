// SPDX-License-Identifier: MIT
// The sample board and its products for the Wine tests of replaced files, and
// another Windows program that holds a file open while a run meets it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "harness/small_disk.h"
#include "wine/wine_run.h"

inline const std::filesystem::path kSampleBoard = REVERTOR_SAMPLE_DIR;
inline const char* const kSampleInputs[] = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat",
                                            "FileCFG.Dat"};

inline std::string Bytes(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return "<missing>";
  std::string bytes;
  char block[4096];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, count);
  std::fclose(in);
  return bytes;
}

// What the run writes for the sample board.
inline const std::string kNewRecord = Bytes(kSampleBoard / "expected" / "Config.BBs");
inline const std::string kNewList = Bytes(kSampleBoard / "expected" / "Varnolek.Ctl");

inline void CopySampleInputs(const std::filesystem::path& board) {
  for (const char* input : kSampleInputs)
    std::filesystem::copy_file(kSampleBoard / input, board / input);
}

// Another Windows program that holds `file` open while it lives, sharing nothing,
// or with `share_read` sharing reading only.
class HeldFile {
 public:
  HeldFile(const std::filesystem::path& directory, const std::string& file,
           bool share_read = false) {
    std::string command = "cd '" + directory.string() + "' && exec env";
    for (const std::string& setting : kWineEnvironment) command += " '" + setting + "'";
    command += " wine '" + (kWindowsHelpers / "hold_file.exe").string() + "' '" + file + "'";
    if (share_read) command += " share-read";
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    char said[5] = {};
    held_ = read(from_child[0], said, 4) == 4 && std::string(said) == "held";
    close(from_child[0]);
  }
  ~HeldFile() {
    if (input_ >= 0) close(input_);
    if (child_ > 0) {
      int status;
      waitpid(child_, &status, 0);
    }
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return held_; }

 private:
  pid_t child_ = -1;
  int input_ = -1;
  bool held_ = false;
};

// Fills the file system of `directory` with the file `filler`, leaving `spare`
// bytes free.
inline void FillUpLeaving(const std::filesystem::path& directory, std::size_t spare) {
  std::filesystem::path reserve = directory / "reserve";
  {
    std::FILE* out = std::fopen(reserve.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string bytes(spare, 'R');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    ASSERT_EQ(std::fclose(out), 0);
  }
  FillUp(directory, "filler");
  std::filesystem::remove(reserve);
}
