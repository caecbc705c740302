// SPDX-License-Identifier: MIT
#include "inspect/file_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "inspect/aligned_rows.h"
#include "inspect/byte_runs.h"
#include "inspect/count_text.h"
#include "inspect/field_text.h"
#include "inspect/fit_width.h"
#include "inspect/inspect_file.h"
#include "inspect/json_writer.h"
#include "inspect/name_text.h"
#include "inspect/record_fields.h"

namespace {

// One row of the comparison: a field whose value differs, a run of differing bytes
// that no field shows (after a text's characters, or not read), or the sizes.
struct Difference {
  std::string what;  // "field", "bytes" or "size"
  std::size_t offset;
  std::size_t entry;  // 0 outside a table
  std::string name;   // of a field; "" for bytes no field shows and for the sizes
  std::size_t size;   // of bytes no field shows: how many
  std::string a_text, b_text;
  FieldValue a_value, b_value;
};

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  std::string hex;
  for (std::size_t i = from; i < to; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += (hex.empty() ? "" : " ") + std::string(pair);
  }
  return hex;
}

// The runs of bytes that differ between a and b within [from, to).
ByteRuns DifferingRuns(const FileRead& a, const FileRead& b, std::size_t from, std::size_t to) {
  return RunsWhere(from, to, [&](std::size_t i) { return a.bytes[i] != b.bytes[i]; });
}

// A stretch that no field covers reads "200 bytes that no field covers: 1 not 0"
// on both sides even where its bytes differ, so its row gives the bytes that do.
std::string StretchDifference(const FileRead& file, const ByteRuns& runs) {
  std::string text;
  for (auto [from, to] : runs)
    text += (text.empty() ? "" : ", ") + std::string("at ") + std::to_string(from) + ": " +
            Hex(file.bytes, from, to);
  return text;
}

// Marks the bytes of `bytes` that some field's value shows.
void MarkShown(const std::vector<Field>& fields, std::vector<bool>& shown) {
  for (const Field& field : fields)
    for (std::size_t i = field.offset; i < field.offset + field.value.size && i < shown.size(); ++i)
      shown[i] = true;
}

void MarkShown(const std::vector<Section>& sections, std::vector<bool>& shown) {
  for (const Section& section : sections)
    ForEachFieldList(
        section, [&](const std::vector<Field>& fields, std::size_t) { MarkShown(fields, shown); });
}

// The runs of differing bytes that no field of either file shows: after a text's
// characters, or where the conversion does not read.
ByteRuns Unshown(const FileRead& a, const FileRead& b, const std::vector<Section>& a_sections,
                 const std::vector<Section>& b_sections) {
  std::vector<bool> shown(a.bytes.size(), false);
  MarkShown(a_sections, shown);
  MarkShown(b_sections, shown);
  return RunsWhere(0, a.bytes.size(),
                   [&](std::size_t i) { return !shown[i] && a.bytes[i] != b.bytes[i]; });
}

void CompareFields(const FileRead& a, const FileRead& b, const std::vector<Field>& a_fields,
                   const std::vector<Field>& b_fields, std::size_t entry,
                   std::vector<Difference>& differences) {
  for (std::size_t i = 0; i < a_fields.size() && i < b_fields.size(); ++i) {
    const Field& fa = a_fields[i];
    const Field& fb = b_fields[i];
    if (fa.value == fb.value) continue;
    Difference d{"field",
                 fa.offset,
                 entry,
                 fa.name,
                 fa.value.bytes.size(),
                 ValueText(fa.value),
                 ValueText(fb.value),
                 fa.value,
                 fb.value};
    if (fa.value.form == ValueForm::kStretch) {
      ByteRuns runs = DifferingRuns(a, b, fa.offset, fa.offset + fa.value.bytes.size());
      d.a_text = StretchDifference(a, runs);
      d.b_text = StretchDifference(b, runs);
    }
    differences.push_back(d);
  }
}

// A field's name, or for bytes that no field covers, how many.
std::string NameOf(const Difference& d) {
  if (d.what == "size") return "(size)";
  return d.name.empty() ? "(no field: " + Count(d.size, "byte", "bytes") + ")" : d.name;
}

std::string Report(const std::string& a_path, const FileRead& a, const std::string& b_path,
                   const FileRead& b, const std::vector<Difference>& differences,
                   std::size_t fields) {
  std::string report = ShownName(a_path) + " and " + ShownName(b_path) + ": " +
                       std::string(a.kind->what) + " (" + std::string(a.kind->name) + "), ";
  report += fields == 0 ? "no field differs" : Count(fields, "field differs", "fields differ");
  std::size_t runs = 0;
  for (const Difference& d : differences) runs += d.what == "bytes";
  if (runs > 0) report += "; " + Count(runs, "run", "runs") + " of bytes that no field shows";
  if (a.size != b.size) report += "; the sizes differ";
  report = WrapToWidth(report, OutputWidth, 2);
  if (!a.note.empty()) report += WrapToWidth(ShownName(a_path) + ": " + a.note, OutputWidth, 2);
  if (!b.note.empty()) report += WrapToWidth(ShownName(b_path) + ": " + b.note, OutputWidth, 2);
  if (differences.empty()) return report;
  std::vector<Row> rows;
  if (OutputWidth == 0) {
    for (const Difference& d : differences)
      rows.push_back({{std::to_string(d.offset), HexOffset(d.offset),
                       d.entry == 0 ? "" : std::to_string(d.entry), NameOf(d), d.a_text, d.b_text},
                      ""});
    return report +
           AlignedRows({{"OFFSET", true}, {"HEX"}, {"#", true}, {"FIELD"}, {"A"}, {"B"}}, rows);
  }
  // On a terminal: where and what on one line, each side's value on a line below.
  for (const Difference& d : differences)
    rows.push_back({{std::to_string(d.offset), HexOffset(d.offset),
                     d.entry == 0 ? "" : std::to_string(d.entry), NameOf(d)},
                    ""});
  std::string table = AlignedRows({{"OFFSET", true}, {"HEX"}, {"#", true}, {"FIELD"}}, rows);
  std::size_t at = table.find('\n') + 1;
  report += table.substr(0, at);
  for (const Difference& d : differences) {
    std::size_t end = table.find('\n', at);
    report += CutToWidth(table.substr(at, end - at + 1), OutputWidth);
    report += CutToWidth("        a  " + d.a_text + "\n", OutputWidth);
    report += CutToWidth("        b  " + d.b_text + "\n", OutputWidth);
    at = end + 1;
  }
  return report;
}

std::string ReportJson(const std::string& a_path, const FileRead& a, const std::string& b_path,
                       const FileRead& b, const std::vector<Difference>& differences,
                       std::size_t bytes) {
  std::string document;
  JsonWriter json(document);
  json.BeginObject().Member("format").String(kJsonFormat);
  json.Member("a").BeginObject();
  WriteFileMembers(json, SummaryOf(a_path, a));
  json.EndObject().Member("b").BeginObject();
  WriteFileMembers(json, SummaryOf(b_path, b));
  json.EndObject().Member("same").Bool(differences.empty());
  json.Member("bytes_differing").Count(bytes).Member("differences").BeginArray();
  for (const Difference& d : differences) {
    json.BeginObject().Member("what").String(d.what).Member("offset").Count(d.offset);
    json.Member("entry");
    json.CountOrNull(d.entry);
    json.Member("name");
    json.StringOrNull(d.name);
    json.Member("a");
    WriteValue(json, d.a_value);
    json.Member("b");
    WriteValue(json, d.b_value);
    json.EndObject();
  }
  json.EndArray().Member("error").Null().EndObject();
  return document + "\n";
}

}  // namespace

ReportResult CompareFiles(const std::string& a_path, const std::string& b_path, bool as_json) {
  FileRead a = ReadFile(a_path);
  if (a.status != kInspected) return {kTrouble, "", a.error};
  FileRead b = ReadFile(b_path);
  if (b.status != kInspected) return {kTrouble, "", b.error};
  if (a.kind != b.kind)
    return {kTrouble, "",
            a_path + " is " + std::string(a.kind->name) + " (" + std::string(a.kind->what) +
                ") but " + b_path + " is " + std::string(b.kind->name) + " (" +
                std::string(b.kind->what) + "): files of different kinds are not compared"};

  std::vector<Section> a_sections = a.kind->sections(a.bytes);
  std::vector<Section> b_sections = b.kind->sections(b.bytes);
  std::vector<Difference> differences;
  // Files of one kind have the same sections, records and entries.
  for (std::size_t s = 0; s < a_sections.size(); ++s) {
    std::vector<const std::vector<Field>*> b_lists;
    ForEachFieldList(b_sections[s], [&](const std::vector<Field>& fields, std::size_t) {
      b_lists.push_back(&fields);
    });
    std::size_t list = 0;
    ForEachFieldList(a_sections[s], [&](const std::vector<Field>& fields, std::size_t entry) {
      CompareFields(a, b, fields, *b_lists[list++], entry, differences);
    });
  }
  std::size_t fields = differences.size();

  std::size_t bytes = 0;
  for (auto [from, to] : DifferingRuns(a, b, 0, a.bytes.size())) bytes += to - from;
  for (auto [from, to] : Unshown(a, b, a_sections, b_sections))
    differences.push_back({"bytes", from, 0, "", to - from, Hex(a.bytes, from, to),
                           Hex(b.bytes, from, to), StretchAt(a.bytes, from, to),
                           StretchAt(b.bytes, from, to)});
  // The run reads a file as far as it goes and no further, so two files of one
  // kind can read alike and still differ in size.
  if (a.size != b.size) {
    auto size_text = [](std::uintmax_t size) { return std::to_string(size) + " bytes"; };
    differences.push_back({"size", static_cast<std::size_t>(std::min(a.size, b.size)), 0, "", 0,
                           size_text(a.size), size_text(b.size),
                           NumberValue(static_cast<std::int64_t>(a.size)),
                           NumberValue(static_cast<std::int64_t>(b.size))});
  }
  std::stable_sort(differences.begin(), differences.end(),
                   [](const Difference& x, const Difference& y) { return x.offset < y.offset; });
  int status = differences.empty() ? kSame : kDiffers;
  return {status,
          as_json ? ReportJson(a_path, a, b_path, b, differences, bytes)
                  : Report(a_path, a, b_path, b, differences, fields),
          ""};
}
