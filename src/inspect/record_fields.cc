#include "inspect/record_fields.h"

#include "inspect/aligned_rows.h"
#include "inspect/json_text.h"

namespace {

std::vector<std::string> CellsOf(const std::vector<Field>& fields) {
  std::vector<std::string> cells;
  for (const Field& field : fields) cells.push_back(ValueText(field.value));
  return cells;
}

std::string Number(std::size_t n) { return JsonNumber(static_cast<std::int64_t>(n)); }

}  // namespace

std::string EntriesView(const std::vector<Entry>& entries, const std::vector<EmptyEntry>& empty) {
  std::vector<Column> columns;
  if (!entries.empty())
    for (const Field& field : entries.front().fields)
      columns.push_back({field.name, field.value.form == ValueForm::kNumber});
  std::vector<TableEntry> rows;
  for (const Entry& entry : entries)
    rows.push_back({entry.number, entry.offset, CellsOf(entry.fields)});
  std::vector<EmptyForm> forms;
  for (const EmptyEntry& form : empty) forms.push_back({CellsOf(form.fields), form.what});
  return TableRows(columns, rows, forms);
}

// Written out member by member: a listing has a field object for every field of
// every entry, and this is most of its time.
std::string FieldJson(const Field& field) {
  std::string json = "{\"offset\":";
  json += Number(field.offset);
  json += ",\"name\":";
  json += field.name.empty() ? kJsonNull : JsonString(field.name);
  json += ",\"value\":";
  json += ValueJson(field.value);
  json += ",\"to\":";
  json += field.goes_to.empty() ? kJsonNull : JsonString(field.goes_to);
  json += '}';
  return json;
}

std::string SectionJson(const Section& section) {
  std::vector<std::pair<std::string_view, std::string>> members = {
      {"title", JsonString(section.title)},
      {"offset", Number(section.offset)},
      {"size", Number(section.size)}};
  if (section.is_table) {
    // The entries go into one string as they are made: a table is most of a file.
    std::string entries = "[";
    for (const Entry& entry : section.entries) {
      if (entries.size() > 1) entries += ',';
      entries += "{\"number\":" + Number(entry.number) + ",\"offset\":" + Number(entry.offset) +
                 ",\"fields\":[";
      for (std::size_t i = 0; i < entry.fields.size(); ++i) {
        if (i > 0) entries += ',';
        entries += FieldJson(entry.fields[i]);
      }
      entries += "]}";
    }
    entries += ']';
    members.push_back({"entries", std::move(entries)});
  } else {
    std::vector<std::string> fields;
    for (const Field& field : section.fields) fields.push_back(FieldJson(field));
    members.push_back({"fields", JsonArray(fields)});
  }
  return JsonObject(members);
}
