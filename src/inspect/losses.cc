/*
 * Gathers the input values that do not survive a conversion and writes them out as text or as one
 * JSON document. Add stamps each loss with the list's current file and kind, so both must be set
 * before the losses of a file are added. NeverRead works from the other side: given the stretches
 * that were read, it turns what remains of a record into losses through Add. Text and Json write
 * the losses in the order they stand, so Sort has to come first where offset order matters.
 */
#include "inspect/losses.h"

#include <algorithm>

#include "inspect/aligned_rows.h"
#include "inspect/byte_runs.h"
#include "inspect/count_text.h"
#include "inspect/fit_width.h"
#include "inspect/fixed_values.h"
#include "inspect/json_text.h"
#include "inspect/name_text.h"

namespace {

std::string SkippedLine(const std::string& name) {
  return name + " is not there: its part is skipped, as the run skips it";
}

// A line end closes a line and opens none, so "a\nb\n" gives two lines, not three. A last line
// without one is kept too: substr stops at the end of the text when find gives npos.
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

// Also true for an empty span.
bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// Stretches may overlap, repeat or come in any order, since Unread marks single bytes.
void ReadStretches::Add(std::size_t from, std::size_t size) { read.push_back({from, from + size}); }

// Marks every byte read, then gathers the unmarked ones into runs. With 10 bytes and reads of [0,
// 4) and [6, 8), bytes 4, 5, 8 and 9 are left. A read that passes the end of the record is clipped
// to it.
ByteRuns ReadStretches::Unread(std::size_t size) const {
  std::vector<bool> is_read(size, false);
  for (auto [from, to] : read)
    for (std::size_t i = from; i < to && i < size; ++i) is_read[i] = true;
  return RunsWhere(0, size, [&](std::size_t i) { return !is_read[i]; });
}

void LossList::Add(Loss loss) {
  // Whatever the caller put in these two members is overwritten.
  loss.file = file;
  loss.kind = kind;
  losses.push_back(std::move(loss));
}

void LossList::Sort() {
  // The file names in order of first appearance, copied before sorting because the sort moves the
  // losses about.
  std::vector<std::string> order;
  for (const Loss& loss : losses)
    if (std::find(order.begin(), order.end(), loss.file) == order.end()) order.push_back(loss.file);
  auto place = [&](const Loss& loss) {
    // An offset that is not set compares less than any number, so a loss of a file as a whole
    // comes before the others of that file. A@50, B@3, A@10 become A@10, A@50, B@3.
    return std::pair(std::find(order.begin(), order.end(), loss.file) - order.begin(), loss.offset);
  };
  // Stable, so losses at the same offset keep the order in which they were added.
  std::stable_sort(losses.begin(), losses.end(),
                   [&](const Loss& a, const Loss& b) { return place(a) < place(b); });
}

void LossList::NeverRead(std::span<const std::uint8_t> record, std::size_t at, std::size_t number,
                         const ReadStretches& stretches) {
  // The stretches count from the start of the record and exclude their end, while the loss gives
  // its offset in the file and names its last byte. For a record at 1000, the stretch [45, 112)
  // gives offset 1045, "bytes 45 .. 111" and the number 67.
  for (auto [from, to] : stretches.Unread(record.size())) {
    auto bytes = record.subspan(from, to - from);
    if (AllZero(bytes)) continue;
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
  // The fixed values close the report in each of its three forms, also when nothing is lost.
  std::string fixed = "\n" + CutToWidth(FixedValuesText(), OutputWidth);
  if (losses.empty()) return text + fixed;
  auto input = [](const Loss& loss) { return loss.input ? ValueText(*loss.input) : ""; };
  auto kept = [](const Loss& loss) {
    return loss.kept ? loss.kept_field + " " + ValueText(*loss.kept) : "nothing";
  };
  std::vector<Row> rows;
  // Width 0 means no fitting, as for output off a terminal: each loss stays on one row with all
  // seven columns.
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
  // Split again so that the long values can go between the rows. The heading is lines[0], so the
  // row of losses[i] is lines[i + 1]. A line end inside a cell would break this pairing; ShownName
  // escapes those in file names.
  std::vector<std::string> lines =
      LinesOf(AlignedRows({{"FILE"}, {"#", true}, {"OFFSET", true}, {"FIELD"}, {"LOSS"}}, rows));
  // No heading to the left contains "LOSS", so the first match is the start of that column.
  std::size_t loss_column = lines[0].find("LOSS");
  text += lines[0] + "\n";
  for (std::size_t i = 0; i < losses.size(); ++i) {
    text += WrapToWidth(lines[i + 1], OutputWidth, loss_column);
    text += CutToWidth("      input  " + input(losses[i]) + "\n", OutputWidth);
    text += CutToWidth("      kept   " + kept(losses[i]) + "\n", OutputWidth);
  }
  return text + fixed;
}

// The elements of `files` must be JSON already, as they go into the array unchanged, while the
// names in `skipped` are plain and are quoted here.
std::string LossList::Json(const std::string& directory, const std::vector<std::string>& skipped,
                           const std::vector<std::string>& files,
                           const std::optional<RunStop>& stop) const {
  std::vector<std::string> skipped_names;
  for (const std::string& name : skipped) skipped_names.push_back(JsonString(name));
  std::vector<std::string> listed;
  for (const Loss& loss : losses) {
    std::vector<std::pair<std::string_view, std::string>> members;
    // Adds a second member with the bytes in hexadecimal when the name is not UTF-8, so the number
    // of members varies.
    AddJsonName(members, "file", "file_hex", loss.file);
    members.insert(members.end(),
                   {{"kind", JsonString(loss.kind)},
                    {"code", JsonString(loss.code)},
                    {"record", loss.record == 0 ? kJsonNull : JsonCount(loss.record)},
                    {"offset", loss.offset ? JsonCount(*loss.offset) : kJsonNull},
                    {"field", JsonString(loss.field)},
                    {"what", JsonString(loss.what)},
                    {"number", loss.number ? JsonNumber(*loss.number) : kJsonNull},
                    {"input", loss.input ? ValueJson(*loss.input) : kJsonNull},
                    {"kept", loss.kept ? JsonObject({{"field", JsonString(loss.kept_field)},
                                                     {"value", ValueJson(*loss.kept)}})
                                       : kJsonNull},
                    {"reads_as", loss.reads_as ? JsonString(*loss.reads_as) : kJsonNull}});
    listed.push_back(JsonObject(members));
  }
  std::vector<std::pair<std::string_view, std::string>> document;
  AddJsonName(document, "directory", "directory_hex", directory);
  // Put in front afterwards, so that the format is the first member a reader meets.
  document.insert(document.begin(), {"format", JsonString(kJsonFormat)});
  document.insert(document.end(), {{"error", kJsonNull},
                                   {"stop", stop ? RunStopJson(*stop) : kJsonNull},
                                   {"skipped", JsonArray(skipped_names)},
                                   {"files", JsonArray(files)},
                                   {"losses", JsonArray(listed)},
                                   {"fixed", FixedValuesJson()}});
  return JsonObject(document) + "\n";
}
