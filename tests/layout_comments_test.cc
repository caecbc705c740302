// SPDX-License-Identifier: MIT
// The layout tables in the comments of legacy_layout.h and input_records.h are
// written by hand for the reader; these tests hold them to the rule table of the
// general settings conversion, so that a row changed in one place and not in the
// other is found: every line of the general block's table is one rule, in order,
// with the rule's offset, size and name, and every line of the general record's
// table is one field that some rule reads.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/general_settings.h"
#include "rules/input_records.h"

namespace {

// One line of a comment table: "//   562     0x232     6  TimeText562     text, ...".
struct CommentRow {
  std::size_t offset;
  std::size_t hex;
  std::optional<std::size_t> size;  // blank for a text read only in part
  std::string name;                 // blank for a stretch that no rule writes
  std::string description;
};

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the first comment table of `header` (under src/rules/) whose heading
// line starts with "OFFSET  HEX"; its columns are where the heading puts them.
std::vector<CommentRow> CommentTable(const std::string& header) {
  std::ifstream in(std::string(REVERTOR_SOURCE_DIR) + "/rules/" + header);
  EXPECT_TRUE(in) << header << " was not found under " << REVERTOR_SOURCE_DIR;
  std::vector<CommentRow> rows;
  std::size_t name_at = 0;
  std::size_t description_at = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("//   OFFSET  HEX")) {
      name_at = line.find("NAME");
      description_at = line.find("DESCRIPTION");
    } else if (description_at > 0 && line.size() > description_at && line.starts_with("//   ")) {
      std::string size = Trimmed(line.substr(name_at - 6, 5));
      rows.push_back({std::stoul(line.substr(5, 8)), std::stoul(line.substr(13, 6), nullptr, 16),
                      size.empty() ? std::nullopt : std::optional(std::stoul(size)),
                      Trimmed(line.substr(name_at, description_at - name_at)),
                      line.substr(description_at)});
    } else if (description_at > 0) {
      break;
    }
  }
  return rows;
}

TEST(LayoutComments, GeneralBlockTableIsTheRuleTable) {
  std::vector<CommentRow> rows = CommentTable("legacy_layout.h");
  std::span<const GeneralRule> rules = GeneralRules();
  ASSERT_EQ(rows.size(), rules.size()) << "legacy_layout.h lists another number of fields";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CommentRow& row = rows[i];
    const GeneralRule& r = rules[i];
    SCOPED_TRACE("legacy_layout.h, the line of offset " + std::to_string(row.offset));
    EXPECT_EQ(row.offset, r.legacy);
    EXPECT_EQ(row.hex, row.offset);
    EXPECT_EQ(row.size, FieldSize(r));
    EXPECT_EQ(row.name, LegacyFieldName(r));
  }
}

TEST(LayoutComments, GeneralRecordTableIsTheFieldsTheRulesRead) {
  // Every field of the general record that a rule reads, by offset; a word table's
  // head and its other elements are read by two rules from one field.
  std::map<std::size_t, const GeneralRule*> read;
  for (const GeneralRule& r : GeneralRules())
    if (SourceSize(r) > 0) read.try_emplace(r.source, &r);
  std::vector<CommentRow> rows = CommentTable("input_records.h");
  ASSERT_EQ(rows.size(), read.size()) << "input_records.h lists another number of fields";
  auto field = read.begin();
  for (const CommentRow& row : rows) {
    const GeneralRule& r = *(field++)->second;
    SCOPED_TRACE("input_records.h, the line of offset " + std::to_string(row.offset));
    EXPECT_EQ(row.offset, r.source);
    EXPECT_EQ(row.hex, row.offset);
    EXPECT_EQ(row.name, SourceFieldName(r));
    if (row.name.starts_with("Text")) {
      // A text with a size owns the bytes up to the next field read; one read only
      // in part says how many of its characters are read.
      if (row.size) {
        EXPECT_EQ(*row.size, SourceTextRoom(r) + 1);
        EXPECT_NE(row.description.find("capacity " + std::to_string(*row.size - 1)),
                  std::string::npos)
            << row.description;
      } else {
        EXPECT_NE(row.description.find("at most " + std::to_string(SourceSize(r) - 1) +
                                       " characters read"),
                  std::string::npos)
            << row.description;
      }
    } else if (!row.name.starts_with("WordTable")) {
      EXPECT_EQ(row.size, SourceSize(r));
    }
  }
}

}  // namespace
