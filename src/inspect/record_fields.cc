// SPDX-License-Identifier: MIT
#include "inspect/record_fields.h"

#include <algorithm>
#include <cstddef>

#include "inspect/aligned_rows.h"
#include "inspect/json_writer.h"

namespace {

// Turns sections, each holding either one record or a table of entries, into an aligned text
// listing or into JSON. Both outputs draw on the same fields, through ValueText for text and
// WriteValue for JSON. The text folds runs of entries that look empty into one row, while the JSON
// writes every entry in full, so a script has nothing to unfold.
std::vector<std::string> CellsOf(const std::vector<Field>& fields) {
  std::vector<std::string> cells;
  for (const Field& field : fields) cells.push_back(ValueText(field.value));
  return cells;
}

// The last offset is inclusive, as 100 with a size of 20 gives 100 .. 119; the size must therefore
// be at least 1.
std::string Range(std::size_t from, std::size_t size) {
  return "offsets " + std::to_string(from) + " .. " + std::to_string(from + size - 1);
}

std::string TitleLine(const Section& section) {
  std::string title = section.title + ", " + Range(section.offset, section.size);
  const auto* table = std::get_if<TableBody>(&section.body);
  // The entry size is the section's share per entry, 2000 bytes over 200 entries giving 10, so
  // entries must be equal in size and fill the section. The test for an empty table also keeps the
  // division from a zero divisor.
  if (table && !table->entries.empty())
    title += ": " + std::to_string(table->entries.size()) + " entries of " +
             std::to_string(section.size / table->entries.size()) + " bytes";
  return title + "\n";
}

// A record: its fields in order, with the column of the fields they go to when
// they go to any.
std::string RecordRows(const std::vector<Field>& fields) {
  bool goes_anywhere = std::any_of(fields.begin(), fields.end(),
                                   [](const Field& field) { return !field.goes_to.empty(); });
  std::vector<Column> columns = {{"OFFSET", true}, {"HEX"}, {"FIELD"}};
  // The rows below add their cell under the same condition, which keeps cells and columns matched.
  if (goes_anywhere) columns.push_back({"TO"});
  columns.push_back({"VALUE"});
  std::vector<Row> rows;
  for (const Field& field : fields) {
    Row row{{std::to_string(field.offset), HexOffset(field.offset), field.name}, ""};
    if (goes_anywhere) row.cells.push_back(field.goes_to);
    row.cells.push_back(ValueText(field.value));
    rows.push_back(std::move(row));
  }
  return AlignedRows(columns, rows);
}

// A table: "#" and "OFFSET", then one column per field; each run of entries that
// show one of the empty forms becomes one note row, "5 .. 30  1417  26 entries, all
// fields zero".
std::string TableRows(const TableBody& table) {
  std::vector<Column> columns = {{"#", true}, {"OFFSET", true}};
  // The first entry names the columns for the whole table, so the others must have the same fields
  // in the same order.
  if (!table.entries.empty())
    for (const Field& field : table.entries.front().fields)
      columns.push_back({field.name, field.value.form == ValueForm::kNumber});
  std::vector<std::vector<std::string>> empty_cells;
  for (const EmptyEntry& form : table.empty) empty_cells.push_back(CellsOf(form.fields));
  std::vector<std::vector<std::string>> cells;
  for (const Entry& entry : table.entries) cells.push_back(CellsOf(entry.fields));
  // An entry counts as empty by the text of its cells, not by its bytes. The result is the index
  // of the first form that matches, or the number of forms when none does.
  auto empty_form_of = [&](std::size_t entry) {
    return std::find(empty_cells.begin(), empty_cells.end(), cells[entry]) - empty_cells.begin();
  };
  const auto no_form = static_cast<std::ptrdiff_t>(empty_cells.size());

  std::vector<Row> rows;
  for (std::size_t i = 0; i < table.entries.size();) {
    const Entry& first = table.entries[i];
    std::ptrdiff_t form = empty_form_of(i);
    if (form == no_form) {
      Row row{{std::to_string(first.number), std::to_string(first.offset)}, ""};
      row.cells.insert(row.cells.end(), cells[i].begin(), cells[i].end());
      rows.push_back(std::move(row));
      ++i;
      continue;
    }
    // The run goes on only while the same form matches, so neighbours that are empty in different
    // ways get separate rows.
    std::size_t end = i + 1;
    while (end < table.entries.size() && empty_form_of(end) == form) ++end;
    std::size_t count = end - i;
    std::string numbers = std::to_string(first.number);
    if (count > 1) numbers += " .. " + std::to_string(table.entries[end - 1].number);
    // The offset is that of the run's first entry; the note stands in for the field cells.
    rows.push_back({{numbers, std::to_string(first.offset)},
                    std::to_string(count) + (count > 1 ? " entries, " : " entry, ") +
                        table.empty[static_cast<std::size_t>(form)].what});
    i = end;
  }
  return AlignedRows(columns, rows);
}

}  // namespace

std::string ListingText(std::string_view lead, const std::vector<Section>& sections) {
  std::string text;
  if (!lead.empty()) text.append("\n").append(lead).append("\n");
  for (const Section& section : sections) {
    // A lead, when given, takes the place of the title lines of all sections.
    if (lead.empty()) text.append("\n").append(TitleLine(section));
    if (const auto* table = std::get_if<TableBody>(&section.body))
      text += TableRows(*table);
    else
      text += RecordRows(std::get<RecordBody>(section.body).fields);
  }
  return text;
}

namespace {

// Written out member by member into the document: a listing has a field object
// for every field of every entry, and this is most of its time.
void WriteField(JsonWriter& json, const Field& field) {
  json.BeginObject().Member("offset").Count(field.offset).Member("name");
  json.StringOrNull(field.name);
  json.Member("value");
  WriteValue(json, field.value);
  json.Member("to");
  json.StringOrNull(field.goes_to);
  json.EndObject();
}

// Adds a member, so the caller must have an object open.
void WriteFields(JsonWriter& json, const std::vector<Field>& fields) {
  json.Member("fields").BeginArray();
  for (const Field& field : fields) WriteField(json, field);
  json.EndArray();
}

}  // namespace

void WriteSection(JsonWriter& json, const Section& section) {
  json.BeginObject().Member("title").String(section.title);
  json.Member("offset").Count(section.offset).Member("size").Count(section.size);
  // At the section's own level, the member present, "entries" or "fields", tells a reader which of
  // the two bodies it has.
  if (const auto* table = std::get_if<TableBody>(&section.body)) {
    json.Member("entries").BeginArray();
    for (const Entry& entry : table->entries) {
      json.BeginObject().Member("number").Count(entry.number);
      json.Member("offset").Count(entry.offset);
      WriteFields(json, entry.fields);
      json.EndObject();
    }
    json.EndArray();
  } else {
    WriteFields(json, std::get<RecordBody>(section.body).fields);
  }
  json.EndObject();
}
