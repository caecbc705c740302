// SPDX-License-Identifier: MIT
#include "harness/scratch_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

// Makes a directory with a unique name for one test, gives it helpers that write and read files by
// name, and deletes it when the object goes. The constructor sets `path_`, which the other methods
// build their paths on. Failures in making the directory or in writing or reading a file are
// thrown.
ScratchDir::ScratchDir() {
  // Under /tmp, whose sticky, world-writable mode lets an unprivileged user reach it.
  std::string pattern = (std::filesystem::temp_directory_path() / "revertor-test-XXXXXX").string();
  // mkdtemp replaces the six X's inside `pattern` itself, so afterwards the string holds the real
  // name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::permissions(path_, std::filesystem::perms::all);
}

// An entry gets its owner permissions back before the iterator steps on, so a closed subdirectory
// can be entered. Symbolic links are skipped, as the change would reach their targets.
ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Restore write permission first, so read-only fixtures do not block the removal.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (!entry.is_symlink())
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here too, since it leaves the stream in a failed state.
  if (!out) throw std::runtime_error("cannot write fixture " + std::string(name));
}

void ScratchDir::Write(std::string_view name, std::string_view text) const {
  Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ScratchDir::Read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // Throwing here keeps an absent file distinct from an empty one.
  if (!in) throw std::runtime_error("cannot read " + std::string(name));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScratchDir::Has(std::string_view name) const {
  std::error_code ignored;
  // The link itself is examined, not its target, so a dangling symbolic link counts as present.
  return std::filesystem::symlink_status(path_ / name, ignored).type() !=
         std::filesystem::file_type::not_found;
}

std::vector<std::string> ScratchDir::Entries() const {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets a test compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}
