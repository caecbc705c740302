// SPDX-License-Identifier: MIT
#include "inspect/losses.h"

#include <algorithm>

#include "inspect/aligned_rows.h"
#include "inspect/byte_runs.h"
#include "inspect/count_text.h"
#include "inspect/fit_width.h"
#include "inspect/fixed_values.h"
#include "inspect/json_writer.h"
#include "inspect/name_text.h"

namespace {

// Gathers the values a conversion cannot keep whole and reports them as text or as one JSON
// document. Finders set the list's file and kind, then call Add or NeverRead, which stamp both on
// the losses; NeverRead derives its losses from the gaps between the stretches marked as read.
// Sort is a separate step: Text and Json write the losses in the order they stand in the list.
// Both reports end with the fixed values, whether or not anything was lost.
std::string SkippedLine(const std::string& name) {
  return name + " is not there: its part is skipped, as the run skips it";
}

// Splits at each line end without keeping it; a line end that closes the text adds no empty line,
// so "a\nb\n" gives two lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

}  // namespace

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void ReadStretches::Add(std::size_t from, std::size_t size) { read.push_back({from, from + size}); }

ByteRuns ReadStretches::Unread(std::size_t size) const {
  std::vector<bool> is_read(size, false);
  // Stretches may overlap or reach past the record. With a size of 10, reads of [0, 4) and [6, 12)
  // leave [4, 6) unread.
  for (auto [from, to] : read)
    for (std::size_t i = from; i < to && i < size; ++i) is_read[i] = true;
  return RunsWhere(0, size, [&](std::size_t i) { return !is_read[i]; });
}

void LossList::Add(Loss loss) {
  // Overwrites what the caller put there, so the list's file and kind must be set before a file's
  // first loss is added.
  loss.file = file;
  loss.kind = kind;
  losses.push_back(std::move(loss));
}

void LossList::Sort() {
  // The names are copied out before sorting, since the losses move while the comparison looks
  // their places up.
  std::vector<std::string> order;
  for (const Loss& loss : losses)
    if (std::find(order.begin(), order.end(), loss.file) == order.end()) order.push_back(loss.file);
  auto place = [&](const Loss& loss) {
    // A loss without an offset compares lower than one at offset 0, so the losses of a file as a
    // whole come first within it.
    return std::pair(std::find(order.begin(), order.end(), loss.file) - order.begin(), loss.offset);
  };
  // Stable, so losses at the same offset of a file keep the order they were added in.
  std::stable_sort(losses.begin(), losses.end(),
                   [&](const Loss& a, const Loss& b) { return place(a) < place(b); });
}

void LossList::NeverRead(std::span<const std::uint8_t> record, std::size_t at, std::size_t number,
                         const ReadStretches& stretches) {
  for (auto [from, to] : stretches.Unread(record.size())) {
    auto bytes = record.subspan(from, to - from);
    if (AllZero(bytes)) continue;
    // A stretch [45, 112) of a record at 1000 becomes offset 1045, "bytes 45 .. 111" and the
    // number 67.
    Add({"never-read", number, at + from,
         "bytes " + std::to_string(from) + " .. " + std::to_string(to - 1), "never read",
         StretchAt(record, from, to), "", std::nullopt, static_cast<std::int64_t>(to - from)});
  }
}

std::string LossList::Text(const std::string& directory, const std::vector<std::string>& skipped,
                           const std::optional<RunStop>& stop) const {
  std::string heading = losses.empty()
                            ? "Nothing is lost converting the board in " + ShownName(directory)
                            : "Losses converting the board in " + ShownName(directory) + ": " +
                                  Count(losses.size(), "value", "values") +
                                  " that Config.Bbs and Varnolek.Ctl cannot hold whole";
  std::string text = stop ? WrapToWidth(RunStopLine(*stop), OutputWidth, 2) : "";
  text += WrapToWidth(heading, OutputWidth, 2);
  for (const std::string& name : skipped) text += WrapToWidth(SkippedLine(name), OutputWidth, 2);
  std::string fixed = "\n" + CutToWidth(FixedValuesText(), OutputWidth);
  if (losses.empty()) return text + fixed;
  auto input = [](const Loss& loss) { return loss.input ? ValueText(*loss.input) : ""; };
  auto kept = [](const Loss& loss) {
    return loss.kept ? loss.kept_field + " " + ValueText(*loss.kept) : "nothing";
  };
  std::vector<Row> rows;
  // Without a width to fit, input and kept stay columns of the table beside the loss.
  if (OutputWidth == 0) {
    for (const Loss& loss : losses)
      rows.push_back({{ShownName(loss.file), loss.record == 0 ? "" : std::to_string(loss.record),
                       loss.offset ? std::to_string(*loss.offset) : "", loss.field, loss.what,
                       input(loss), kept(loss)},
                      ""});
    return text +
           AlignedRows(
               {{"FILE"}, {"#", true}, {"OFFSET", true}, {"FIELD"}, {"LOSS"}, {"INPUT"}, {"KEPT"}},
               rows) +
           fixed;
  }
  // On a terminal: the short columns and the loss on the first line, wrapped at the
  // loss's column, the long values on lines of their own below it.
  for (const Loss& loss : losses)
    rows.push_back({{ShownName(loss.file), loss.record == 0 ? "" : std::to_string(loss.record),
                     loss.offset ? std::to_string(*loss.offset) : "", loss.field, loss.what},
                    ""});
  std::vector<std::string> lines =
      LinesOf(AlignedRows({{"FILE"}, {"#", true}, {"OFFSET", true}, {"FIELD"}, {"LOSS"}}, rows));
  // Looked up in the heading because column widths depend on the rows; no heading to its left
  // contains LOSS.
  std::size_t loss_column = lines[0].find("LOSS");
  text += lines[0] + "\n";
  for (std::size_t i = 0; i < losses.size(); ++i) {
    text += WrapToWidth(lines[i + 1], OutputWidth, loss_column);
    text += CutToWidth("      input  " + input(losses[i]) + "\n", OutputWidth);
    text += CutToWidth("      kept   " + kept(losses[i]) + "\n", OutputWidth);
  }
  return text + fixed;
}

namespace {

void WriteLoss(JsonWriter& json, const Loss& loss) {
  json.BeginObject();
  WriteName(json, "file", "file_hex", loss.file);
  json.Member("kind").String(loss.kind).Member("code").String(loss.code).Member("record");
  // Record 0, which stands for the general record or the whole file, is written as null.
  json.CountOrNull(loss.record);
  json.Member("offset");
  // Tested by hand because 0 is a real offset, which CountOrNull would turn into null.
  if (loss.offset)
    json.Count(*loss.offset);
  else
    json.Null();
  json.Member("field").String(loss.field).Member("what").String(loss.what).Member("number");
  if (loss.number)
    json.Number(*loss.number);
  else
    json.Null();
  json.Member("input");
  if (loss.input)
    WriteValue(json, *loss.input);
  else
    json.Null();
  json.Member("kept");
  if (loss.kept) {
    json.BeginObject().Member("field").String(loss.kept_field).Member("value");
    WriteValue(json, *loss.kept);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Member("reads_as");
  if (loss.reads_as)
    json.String(*loss.reads_as);
  else
    json.Null();
  json.EndObject();
}

}  // namespace

std::string LossList::Json(const std::string& directory, const std::vector<std::string>& skipped,
                           const std::vector<FileSummary>& files,
                           const std::optional<RunStop>& stop) const {
  std::string document;
  JsonWriter json(document);
  json.BeginObject().Member("format").String(kJsonFormat);
  WriteName(json, "directory", "directory_hex", directory);
  // Null here, where the report was made, so a script can test the same member as in the document
  // of a report that failed.
  json.Member("error").Null().Member("stop");
  if (stop)
    WriteRunStop(json, *stop);
  else
    json.Null();
  json.Member("skipped").BeginArray();
  for (const std::string& name : skipped) json.String(name);
  json.EndArray().Member("files").BeginArray();
  for (const FileSummary& file : files) {
    json.BeginObject();
    WriteFileMembers(json, file);
    json.EndObject();
  }
  json.EndArray().Member("losses").BeginArray();
  for (const Loss& loss : losses) WriteLoss(json, loss);
  json.EndArray().Member("fixed");
  WriteFixedValues(json);
  json.EndObject();
  return document + "\n";
}
