#include "inspect/file_diff.h"

#include <cstddef>
#include <vector>

#include "inspect/aligned_rows.h"
#include "inspect/field_text.h"
#include "inspect/inspect_file.h"
#include "inspect/json_text.h"
#include "inspect/name_text.h"
#include "inspect/record_fields.h"

namespace {

struct Difference {
  std::size_t entry;  // 0 outside a table
  const Field* a;
  const Field* b;
};

void CompareFields(const std::vector<Field>& a, const std::vector<Field>& b, std::size_t entry,
                   std::vector<Difference>& differences) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].value != b[i].value) differences.push_back({entry, &a[i], &b[i]});
}

std::size_t BytesThatDiffer(const FileRead& a, const FileRead& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.bytes.size() && i < b.bytes.size(); ++i)
    count += a.bytes[i] != b.bytes[i];
  return count;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A field's name, or for a stretch that no field covers, what it is.
std::string NameOf(const Field& field) {
  return field.name.empty() ? "(no field: " + std::to_string(field.value.bytes.size()) + " bytes)"
                            : field.name;
}

std::string Report(const std::string& a_path, const FileRead& a, const std::string& b_path,
                   const FileRead& b, const std::vector<Difference>& differences,
                   std::size_t bytes) {
  std::string report = ShownName(a_path) + " and " + ShownName(b_path) + ": " +
                       std::string(a.kind->what) + " (" + std::string(a.kind->name) + "), ";
  report += differences.empty() ? "no field differs"
                                : Count(differences.size(), "field differs", "fields differ");
  report += "\n";
  if (!a.note.empty()) report += ShownName(a_path) + ": " + a.note + "\n";
  if (!b.note.empty()) report += ShownName(b_path) + ": " + b.note + "\n";
  if (differences.empty()) {
    if (bytes > 0)
      report += "but " + Count(bytes, "byte differs", "bytes differ") +
                " that no field listed shows (after a text's characters, or not read)\n";
    return report;
  }
  std::vector<Row> rows;
  for (const Difference& d : differences)
    rows.push_back({{std::to_string(d.a->offset), HexOffset(d.a->offset),
                     d.entry == 0 ? "" : std::to_string(d.entry), NameOf(*d.a),
                     ValueText(d.a->value), ValueText(d.b->value)},
                    ""});
  return report +
         AlignedRows({{"OFFSET", true}, {"HEX"}, {"#", true}, {"FIELD"}, {"A"}, {"B"}}, rows);
}

std::string ReportJson(const std::string& a_path, const FileRead& a, const std::string& b_path,
                       const FileRead& b, const std::vector<Difference>& differences,
                       std::size_t bytes) {
  std::vector<std::string> listed;
  for (const Difference& d : differences)
    listed.push_back(JsonObject(
        {{"offset", JsonNumber(static_cast<std::int64_t>(d.a->offset))},
         {"entry", d.entry == 0 ? kJsonNull : JsonNumber(static_cast<std::int64_t>(d.entry))},
         {"name", d.a->name.empty() ? kJsonNull : JsonString(d.a->name)},
         {"a", ValueJson(d.a->value)},
         {"b", ValueJson(d.b->value)}}));
  return JsonObject({{"a", JsonObject(FileJsonMembers(a_path, a))},
                     {"b", JsonObject(FileJsonMembers(b_path, b))},
                     {"same", differences.empty() && bytes == 0 ? "true" : "false"},
                     {"bytes_differing", JsonNumber(static_cast<std::int64_t>(bytes))},
                     {"differences", JsonArray(listed)}}) +
         "\n";
}

}  // namespace

Comparison CompareFiles(const std::string& a_path, const std::string& b_path, bool as_json) {
  FileRead a = ReadFile(a_path);
  if (a.status != kInspected) return {kTrouble, "", a.error};
  FileRead b = ReadFile(b_path);
  if (b.status != kInspected) return {kTrouble, "", b.error};
  if (a.kind != b.kind)
    return {kTrouble, "",
            a_path + " is " + std::string(a.kind->name) + " (" + std::string(a.kind->what) +
                ") but " + b_path + " is " + std::string(b.kind->name) + " (" +
                std::string(b.kind->what) + "): files of different kinds are not compared"};

  std::vector<Section> a_sections = SectionsOf(a);
  std::vector<Section> b_sections = SectionsOf(b);
  std::vector<Difference> differences;
  for (std::size_t s = 0; s < a_sections.size(); ++s) {
    const Section& sa = a_sections[s];
    const Section& sb = b_sections[s];
    CompareFields(sa.fields, sb.fields, 0, differences);
    for (std::size_t e = 0; e < sa.entries.size(); ++e)
      CompareFields(sa.entries[e].fields, sb.entries[e].fields, sa.entries[e].number, differences);
  }
  std::size_t bytes = BytesThatDiffer(a, b);
  int status = differences.empty() && bytes == 0 ? kSame : kDiffers;
  return {status,
          as_json ? ReportJson(a_path, a, b_path, b, differences, bytes)
                  : Report(a_path, a, b_path, b, differences, bytes),
          ""};
}
