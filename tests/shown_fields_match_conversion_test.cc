// SPDX-License-Identifier: MIT
// What the inspector shows of an input file, and every loss it reports, held to the
// bytes the conversion itself reads, on random records. Each field the conversion
// reads ends up in one field of its product (a field of Config.Bbs, a piece of a
// line of Varnolek.Ctl); changing the bytes of a record one at a time tells which
// of them that product field comes from. Then, with the same changes made to the
// inspector's input:
// - each field of the listing changes with exactly the bytes of its own field that
//   the conversion reads for it, and stands at the first of them;
// - each loss reported for a field changes only with bytes the conversion reads for
//   that field (its input value also with the characters the field holds beyond
//   them, which a cut text shows), and stands at the field's first byte;
// - each loss's input value is what the listing shows of its field;
// - bytes reported as never read or dropped change nothing the conversion makes of
//   their record.
// A listing or a loss that reads a field one byte off fails here, naming the field
// and the bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "inspect/file_kind.h"
#include "inspect/losses.h"
#include "inspect/record_fields.h"
#include "rules/board_files.h"
#include "rules/counted_text.h"
#include "rules/events.h"
#include "rules/file_area_list.h"
#include "rules/general_settings.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"
#include "rules/message_areas.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = std::span<const std::uint8_t>;
using Offsets = std::set<std::size_t>;

// A field the conversion reads, named as the inspector names it, and where it ends
// up in what the conversion makes of its record.
struct Carried {
  std::string source;               // "Time1299", "StartTime"
  std::string to;                   // "TimeText562", "StartTimeText", "Varnolek.Ctl"
  std::size_t from, end;            // the bytes [from, end) the input field holds
  std::size_t made_from, made_end;  // its stretch of the product
  Offsets reads = {};               // found: the bytes whose change changes that stretch
};

struct InputCase {
  const char* name;
  BoardFile file;
  std::size_t record_size;
  std::size_t records;  // in a file
  std::size_t files;    // random files tried
  std::vector<Carried> (*carried)();
  // What the conversion makes of one record.
  Bytes (*product)(Record record);
  // Gives some records values the board uses: short texts, times of the day,
  // dates, an event's status 2.
  void (*shape)(Bytes& record, std::mt19937& random, int variant);
};

std::string Stretches(const Offsets& offsets) {
  if (offsets.empty()) return "none";
  std::string text;
  for (auto i = offsets.begin(); i != offsets.end();) {
    std::size_t first = *i;
    std::size_t last = first;
    while (++i != offsets.end() && *i == last + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last > first) text += " .. " + std::to_string(last);
  }
  return text;
}

// ---- The general record: the rule table of the conversion.

std::vector<Carried> GeneralCarried() {
  std::vector<Carried> fields;
  for (const GeneralRule& r : GeneralRules()) {
    if (SourceSize(r) == 0) continue;
    std::size_t end = SourceStart(r) + SourceSize(r);
    if (CharactersStored(r) > 0) end = std::max(end, r.source + 1 + SourceTextRoom(r));
    fields.push_back({SourceFieldName(r), LegacyFieldName(r), SourceStart(r), end, r.legacy,
                      r.legacy + FieldSize(r)});
  }
  return fields;
}

Bytes GeneralProduct(Record record) {
  Bytes block(kGeneralBlockSize, 0);
  StoreGeneralFields(record, block);
  return block;
}

// A time of the day, now and then none.
std::int32_t SomeTime(std::mt19937& random) {
  return random() % 8 == 0 ? -1 : static_cast<std::int32_t>(random() % 86400);
}

// One record holds both kinds of each: every other text short, every other time a
// time of the day. Another is mostly zeros, its flag 0 among them, so that a value
// read from a byte next to its own is seen to matter.
void GeneralShape(Bytes& record, std::mt19937& random, int variant) {
  if (variant % 2 == 1)
    for (std::uint8_t& b : record)
      if (random() % 8 != 0) b = 0;
  int other = variant;
  for (const GeneralRule& r : GeneralRules()) {
    if (CharactersStored(r) > 0 && ++other % 2 == 0)
      record[r.source] = static_cast<std::uint8_t>(random() % (CharactersStored(r) + 1));
    if (r.kind == GeneralRuleKind::kTimeAsText && ++other % 2 == 0)
      PutLong(record, r.source, SomeTime(random));
    if (r.kind == GeneralRuleKind::kFlag && variant % 2 == 1) record[r.source] = 0;
  }
}

// ---- The tables: each record's field table, and the entry fields it goes to.

template <const auto& kRecordFields, const auto& kEntryFields>
std::vector<Carried> EntryCarried() {
  std::vector<Carried> fields;
  for (const RecordField& field : kRecordFields) {
    if (!IsRead(field)) continue;
    const EntryField* to = FindField(std::span<const EntryField>(kEntryFields), field.to);
    EXPECT_NE(to, nullptr) << field.name;
    if (to == nullptr) continue;
    fields.push_back({std::string(field.name), std::string(field.to), field.offset,
                      field.offset + field.size, to->offset, to->offset + to->size});
  }
  return fields;
}

Bytes EventProduct(Record record) {
  Bytes entry(kEventEntrySize, 0);
  StoreEventEntry(record.first<EventRecord::Size>(), std::span(entry).first<kEventEntrySize>());
  return entry;
}

Bytes MessageAreaProduct(Record record) {
  Bytes entry(kMessageAreaEntrySize, 0);
  StoreMessageAreaEntry(record.first<MessageAreaRecord::Size>(),
                        std::span(entry).first<kMessageAreaEntrySize>());
  return entry;
}

template <const auto& kFields>
void TableShape(Bytes& record, std::mt19937& random, int variant) {
  for (const RecordField& field : kFields) {
    if (variant & 1 && field.kind == FieldKind::kText)
      record[field.offset] = static_cast<std::uint8_t>(random() % field.size);
    if (variant & 2 && field.kind == FieldKind::kTimeOfDay)
      PutLong(record, field.offset, SomeTime(random));
    if (variant & 2 && field.kind == FieldKind::kDayNumber)
      PutLong(record, field.offset, 100000 + static_cast<std::int32_t>(random() % 80000));
    if (variant & 2 && field.name == "Status")
      record[field.offset] = static_cast<std::uint8_t>(random() % 4);
  }
}

// ---- The file areas: what the list makes of a record, a piece for each field it
// reads. Each piece says whether the record is listed, since that decides whether
// the field is written at all; the path and the number are also measured for the
// widths of the columns, listed or not.

constexpr std::size_t kTextPiece = 1 + FileAreaRecord::TextCapacity;
constexpr std::size_t kNamePiece = 0;
constexpr std::size_t kPathPiece = kNamePiece + 1 + kTextPiece;
constexpr std::size_t kNumberPiece = kPathPiece + 1 + 2 * kTextPiece;
constexpr std::size_t kFileAreaProductSize = kNumberPiece + 1 + 2 * kTextPiece;

void PutText(Bytes& made, std::size_t at, const CountedText& text) {
  made[at] = text.length;
  std::copy(text.chars.begin(), text.chars.begin() + text.length, made.begin() + at + 1);
}

Bytes FileAreaProduct(Record record) {
  auto area = record.first<FileAreaRecord::Size>();
  FileAreaColumns measured = ColumnsOf(area);
  FileAreaLine line{};
  bool listed = LineOf(area, FileAreaWidths{}, line);
  Bytes made(kFileAreaProductSize, 0);
  for (std::size_t piece : {kNamePiece, kPathPiece, kNumberPiece}) made[piece] = listed;
  PutText(made, kPathPiece + 1, measured.path);
  PutText(made, kNumberPiece + 1, measured.number);
  if (listed) {
    PutText(made, kNamePiece + 1, line.name);
    PutText(made, kPathPiece + 1 + kTextPiece, line.path);
    PutText(made, kNumberPiece + 1 + kTextPiece, line.number);
  }
  return made;
}

std::vector<Carried> FileAreaCarried() {
  namespace R = FileAreaRecord;
  const std::size_t starts[] = {kNamePiece, kPathPiece, kNumberPiece};
  const std::size_t ends[] = {kPathPiece, kNumberPiece, kFileAreaProductSize};
  std::vector<Carried> fields;
  std::size_t piece = 0;
  for (const RecordField& field : R::kFields) {
    if (!IsRead(field)) continue;
    fields.push_back({std::string(field.name), std::string(field.to), field.offset,
                      field.offset + field.size, starts[piece], ends[piece]});
    ++piece;
  }
  EXPECT_EQ(piece, 3u);
  return fields;
}

const InputCase kInputs[] = {
    {"General", BoardFile::kGeneralSettings, kGeneralRecordSize, 1, 2, GeneralCarried,
     GeneralProduct, GeneralShape},
    {"Events", BoardFile::kEvents, EventRecord::Size, EventRecord::Count, 2,
     EntryCarried<EventRecord::kFields, LegacyEventEntry::kFields>, EventProduct,
     TableShape<EventRecord::kFields>},
    {"MessageAreas", BoardFile::kMessageAreas, MessageAreaRecord::Size, MessageAreaRecord::Count, 1,
     EntryCarried<MessageAreaRecord::kFields, LegacyMessageAreaEntry::kFields>, MessageAreaProduct,
     TableShape<MessageAreaRecord::kFields>},
    {"FileAreas", BoardFile::kFileAreas, FileAreaRecord::Size, FileAreaRecord::Count, 1,
     FileAreaCarried, FileAreaProduct, TableShape<FileAreaRecord::kFields>},
};

void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

// The changes made to a byte, one at a time: to find what the conversion reads,
// enough that a flag, a text's length byte and each byte of a time are seen to
// matter; to watch the inspector, one that changes every bit or one to 0, made to
// each byte in a few records.
std::vector<std::uint8_t> ReadChanges(std::uint8_t b) {
  std::vector<std::uint8_t> values;
  for (std::uint8_t v :
       {std::uint8_t(b + 1), std::uint8_t(b ^ 0x80), std::uint8_t(0), std::uint8_t(b ^ 0xFF)})
    if (v != b && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  return values;
}
// The inspector's change of kind 0 or 1.
std::uint8_t ShownChange(std::uint8_t b, std::size_t kind) {
  if (kind == 0 || b == 0) return static_cast<std::uint8_t>(b ^ 0xFF);
  return 0;
}
constexpr std::size_t kNear = 2;
constexpr std::size_t kRun = 32;
constexpr std::size_t kTimesEachGroup = 6;
// The records of each file read whole to find what the conversion reads.
constexpr std::size_t kSurveyed = 8;

// The losses a code names for a record as a whole: an area not listed is reported
// only when its record holds an area at all, a name, a path or a number.
bool ConcernsTheWholeRecord(const Loss& loss) { return loss.code == "area-not-listed"; }

// Whether two loss rows say the same of their field, all but its input value; and
// the same input value.
bool SaysTheSame(const Loss& a, const Loss& b) {
  return a.code == b.code && a.offset == b.offset && a.what == b.what &&
         a.kept_field == b.kept_field && a.kept == b.kept && a.number == b.number &&
         a.reads_as == b.reads_as;
}
bool SameInput(const Loss& a, const Loss& b) { return a.code == b.code && a.input == b.input; }

// The loss rows of one record that name each field.
using RowsByField = std::map<std::string, std::vector<const Loss*>>;
RowsByField ByField(std::span<const Loss> losses) {
  RowsByField rows;
  for (const Loss& loss : losses) rows[loss.field].push_back(&loss);
  return rows;
}

// Whether two lists of rows that name one field say the same of it by `same`: those
// about the field itself, or those about its whole record.
bool SameRows(const std::vector<const Loss*>& was, const std::vector<const Loss*>& is,
              bool whole_record, bool (*same)(const Loss&, const Loss&)) {
  auto a = was.begin();
  auto b = is.begin();
  auto about = [&](const Loss* loss) { return ConcernsTheWholeRecord(*loss) == whole_record; };
  while (true) {
    a = std::find_if(a, was.end(), about);
    b = std::find_if(b, is.end(), about);
    if (a == was.end() || b == is.end()) return a == was.end() && b == is.end();
    if (!same(**a++, **b++)) return false;
  }
}

// The listing's sections and the loss rows of one file, the rows by record.
struct Shown {
  std::vector<Section> sections;
  std::vector<Loss> losses;
  std::vector<std::size_t> first_row;  // of record n (from 1) at n - 1; the end at the last

  const std::vector<Field>& FieldsOf(std::size_t number) const {
    const Section& section = sections.front();
    if (const auto* record = std::get_if<RecordBody>(&section.body)) return record->fields;
    return std::get<TableBody>(section.body).entries[number - 1].fields;
  }
  std::span<const Loss> LossesOf(std::size_t number) const {
    return std::span(losses).subspan(first_row[number - 1],
                                     first_row[number] - first_row[number - 1]);
  }
};

Shown ShownOf(const InputCase& input, const Bytes& file) {
  Shown shown;
  shown.sections = InfoOf(input.file).sections(file);
  LossList losses;
  InfoOf(input.file).losses(file, losses);
  shown.losses = std::move(losses.losses);
  // The finders report record by record.
  auto number_of = [](const Loss& loss) { return std::max<std::size_t>(loss.record, 1); };
  EXPECT_TRUE(
      std::is_sorted(shown.losses.begin(), shown.losses.end(),
                     [&](const Loss& a, const Loss& b) { return number_of(a) < number_of(b); }));
  for (std::size_t number = 1, row = 0; number <= input.records + 1; ++number) {
    while (row < shown.losses.size() && number_of(shown.losses[row]) < number) ++row;
    shown.first_row.push_back(row);
  }
  return shown;
}

// The fields a column of the listing shows: one, or a run of bytes named alike,
// "EventByte1..3".
std::vector<const Carried*> CarriedShownAs(const std::vector<Carried>& carried,
                                           const Field& field) {
  std::vector<const Carried*> shown;
  for (const Carried& c : carried)
    if (field.goes_to.empty() ? c.source == field.name : c.to == field.goes_to) shown.push_back(&c);
  std::size_t dots = field.name.find("..");
  if (!shown.empty() || dots == std::string::npos || !field.goes_to.empty()) return shown;
  std::size_t digits = field.name.find_last_not_of("0123456789", dots - 1) + 1;
  std::string stem = field.name.substr(0, digits);
  int first = std::stoi(field.name.substr(digits, dots - digits));
  int last = std::stoi(field.name.substr(dots + 2));
  for (int n = first; n <= last; ++n)
    for (const Carried& c : carried)
      if (c.source == stem + std::to_string(n)) shown.push_back(&c);
  return shown;
}

// The bytes of `bytes` whose change, one at a time, changes what the conversion
// makes of `record`; each field whose product changes notes the byte as one it
// reads, when `carried` is given.
Offsets Carries(const InputCase& input, Record record, const Offsets& bytes,
                std::vector<Carried>* carried) {
  Bytes made = input.product(record);
  Offsets carries;
  Bytes changed(record.begin(), record.end());
  for (std::size_t i : bytes) {
    for (std::uint8_t v : ReadChanges(record[i])) {
      changed[i] = v;
      Bytes remade = input.product(changed);
      if (remade != made) carries.insert(i);
      if (carried != nullptr)
        for (Carried& c : *carried)
          if (!std::equal(made.begin() + c.made_from, made.begin() + c.made_end,
                          remade.begin() + c.made_from))
            c.reads.insert(i);
    }
    changed[i] = record[i];
  }
  return carries;
}

Offsets AllOf(std::size_t size) {
  Offsets all;
  for (std::size_t i = 0; i < size; ++i) all.insert(i);
  return all;
}

// Whether two values of one field agree as far as both show it: the same numbers,
// or the same length byte with the characters of one beginning those of the other.
bool Agree(const FieldValue& a, const FieldValue& b) {
  if (a.form == ValueForm::kText || b.form == ValueForm::kText) {
    if (a.form != b.form || a.length != b.length) return false;
    std::size_t shown = std::min(a.bytes.size(), b.bytes.size());
    return std::equal(a.bytes.begin(), a.bytes.begin() + static_cast<std::ptrdiff_t>(shown),
                      b.bytes.begin());
  }
  return a.numbers == b.numbers;
}

class ShownFieldsMatchConversion : public testing::TestWithParam<InputCase> {};

TEST_P(ShownFieldsMatchConversion, OnRandomRecords) {
  const InputCase& input = GetParam();
  const std::size_t size = input.record_size;
  std::mt19937 random(20261231);
  std::vector<Carried> carried = input.carried();

  // Files of random records.
  const std::size_t records = input.records;
  std::vector<Bytes> files;
  for (std::size_t f = 0; f < input.files; ++f) {
    Bytes file(size * records);
    for (std::uint8_t& b : file) b = static_cast<std::uint8_t>(random());
    for (std::size_t n = 0; n < records; ++n) {
      Bytes record(file.begin() + n * size, file.begin() + (n + 1) * size);
      input.shape(record, random, static_cast<int>((f + n) % 4));
      std::copy(record.begin(), record.end(), file.begin() + n * size);
    }
    files.push_back(std::move(file));
  }

  // What the conversion reads for each field, first from a few whole records; the
  // records changed in the passes below add theirs.
  for (const Bytes& file : files)
    for (std::size_t n = 0; n < std::min(records, kSurveyed); ++n)
      Carries(input, Record(file).subspan(n * size, size), AllOf(size), &carried);

  // With which bytes each shown field, and the loss rows of each field, change.
  std::map<std::string, Offsets> field_changes;
  std::map<std::string, Offsets> loss_changes;         // rows about the field itself
  std::map<std::string, Offsets> record_loss_changes;  // rows about its whole record
  std::map<std::string, Offsets> loss_input_changes;
  std::vector<Shown> before;
  for (const Bytes& file : files) before.push_back(ShownOf(input, file));

  // A byte near the edge of a field, of what the conversion reads of it or of a
  // stretch that no field holds, is changed alone; the bytes between edges in
  // runs, which still tells a field shown from bytes far from its own.
  auto holders = [&](std::size_t i) {
    std::vector<bool> of;
    for (const Carried& c : carried) {
      of.push_back(c.reads.count(i) > 0);
      of.push_back(i >= c.from && i < c.end);
    }
    return of;
  };
  std::vector<bool> near_an_edge(size, false);
  for (std::size_t e = 0; e <= size; ++e)
    if (e == 0 || e == size || holders(e - 1) != holders(e))
      for (std::size_t i = e >= kNear ? e - kNear : 0; i < std::min(size, e + kNear); ++i)
        near_an_edge[i] = true;
  std::vector<Offsets> groups;
  for (std::size_t i = 0; i < size; ++i) {
    if (near_an_edge[i] || (i > 0 && near_an_edge[i - 1]) || groups.back().size() >= kRun)
      groups.push_back({});
    groups.back().insert(i);
  }

  // Which group each random record has changed in each pass: every group in
  // kTimesEachGroup records (as many as there are), each record in one group a pass.
  constexpr std::size_t kUnchanged = SIZE_MAX;
  std::vector<std::vector<std::size_t>> passes;  // the group of each record, by pass
  const std::size_t times = std::min(kTimesEachGroup, records);
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t k = 0; k < times; ++k) {
      std::size_t n = (g + k * (records / times)) % records;
      auto pass = std::find_if(passes.begin(), passes.end(),
                               [&](const auto& groups_of) { return groups_of[n] == kUnchanged; });
      if (pass == passes.end())
        pass = passes.insert(passes.end(), std::vector(records, kUnchanged));
      (*pass)[n] = g;
    }

  // The bytes of each field whose change, as made in a pass, changes what the
  // conversion makes of it there: the listing must show every one of them.
  std::map<const Carried*, Offsets> changed_in_a_pass;
  for (std::size_t f = 0; f < files.size(); ++f)
    for (std::size_t p = 0; p < passes.size(); ++p) {
      const std::vector<std::size_t>& groups_of = passes[p];
      // The two kinds of change take turns, pass by pass and file by file.
      const std::size_t kind = (p + f) % 2;
      Bytes changed = files[f];
      for (std::size_t n = 0; n < records; ++n) {
        if (groups_of[n] == kUnchanged) continue;
        for (std::size_t i : groups[groups_of[n]])
          changed[n * size + i] = ShownChange(changed[n * size + i], kind);
        if (n >= kSurveyed)  // a surveyed record is read whole above
          Carries(input, Record(files[f]).subspan(n * size, size), groups[groups_of[n]], &carried);
        Bytes made = input.product(Record(files[f]).subspan(n * size, size));
        Bytes remade = input.product(Record(changed).subspan(n * size, size));
        for (const Carried& c : carried)
          if (!std::equal(made.begin() + c.made_from, made.begin() + c.made_end,
                          remade.begin() + c.made_from))
            for (std::size_t i : groups[groups_of[n]])
              if (i >= c.from && i < c.end) changed_in_a_pass[&c].insert(i);
      }
      Shown now = ShownOf(input, changed);
      for (std::size_t number = 1; number <= records; ++number) {
        if (groups_of[number - 1] == kUnchanged) continue;
        const Offsets& group = groups[groups_of[number - 1]];
        const std::vector<Field>& was_fields = before[f].FieldsOf(number);
        const std::vector<Field>& is_fields = now.FieldsOf(number);
        ASSERT_EQ(is_fields.size(), was_fields.size()) << "record " << number;
        for (std::size_t k = 0; k < was_fields.size(); ++k)
          if (!(was_fields[k].value == is_fields[k].value) ||
              was_fields[k].offset != is_fields[k].offset)
            field_changes[was_fields[k].name].insert(group.begin(), group.end());

        std::span<const Loss> was = before[f].LossesOf(number);
        std::span<const Loss> is = now.LossesOf(number);
        bool same = std::equal(was.begin(), was.end(), is.begin(), is.end(),
                               [](const Loss& a, const Loss& b) {
                                 return a.field == b.field && SaysTheSame(a, b) && SameInput(a, b);
                               });
        if (same) continue;
        RowsByField was_rows = ByField(was);
        RowsByField is_rows = ByField(is);
        for (const auto* rows : {&was_rows, &is_rows})
          for (const auto& [field, named] : *rows) {
            const auto& a = was_rows[field];
            const auto& b = is_rows[field];
            if (!SameRows(a, b, false, SaysTheSame))
              loss_changes[field].insert(group.begin(), group.end());
            if (!SameRows(a, b, true, SaysTheSame))
              record_loss_changes[field].insert(group.begin(), group.end());
            if (!SameRows(a, b, false, SameInput) || !SameRows(a, b, true, SameInput))
              loss_input_changes[field].insert(group.begin(), group.end());
          }
      }
    }

  Offsets read_at_all;
  for (const Carried& c : carried) read_at_all.insert(c.reads.begin(), c.reads.end());

  // The listing: every field the conversion reads is shown, from exactly its bytes.
  std::set<const Carried*> listed;
  const std::vector<Field>& first_fields = before.front().FieldsOf(1);
  for (const Field& field : first_fields) {
    std::vector<const Carried*> shown = CarriedShownAs(carried, field);
    if (shown.empty()) {
      ADD_FAILURE() << input.name << ": the listing shows " << field.name
                    << ", which the conversion reads for no field";
      continue;
    }
    Offsets reads, own, seen_read;
    std::string tos;
    for (const Carried* c : shown) {
      seen_read.insert(changed_in_a_pass[c].begin(), changed_in_a_pass[c].end());
      EXPECT_TRUE(field.goes_to.empty() || field.name.starts_with(c->source))
          << input.name << ": the listing names " << field.name
          << ", which the conversion reads as " << c->source << " for " << c->to;
      listed.insert(c);
      reads.insert(c->reads.begin(), c->reads.end());
      for (std::size_t i : c->reads)
        if (i >= c->from && i < c->end) own.insert(i);
      tos += (tos.empty() ? "" : ", ") + c->to;
    }
    const Offsets& changes = field_changes[field.name];
    Offsets strays, unshown;
    std::set_difference(changes.begin(), changes.end(), reads.begin(), reads.end(),
                        std::inserter(strays, strays.end()));
    std::set_difference(seen_read.begin(), seen_read.end(), changes.begin(), changes.end(),
                        std::inserter(unshown, unshown.end()));
    EXPECT_TRUE(strays.empty()) << input.name << ": the listing's " << field.name << " (to " << tos
                                << ") changes with bytes " << Stretches(strays)
                                << ", which the conversion does not read for it; it reads "
                                << Stretches(reads);
    EXPECT_TRUE(unshown.empty()) << input.name << ": the conversion reads bytes "
                                 << Stretches(unshown) << " for " << field.name << " (to " << tos
                                 << "), but the listing's " << field.name
                                 << " does not change with them; it changes with "
                                 << Stretches(changes);
    // Each record's field where the conversion reads it, in that record.
    for (std::size_t number = 1; number <= records && !own.empty(); ++number) {
      const std::vector<Field>& fields = before.front().FieldsOf(number);
      auto same_name = [&](const Field& other) { return other.name == field.name; };
      auto at = std::find_if(fields.begin(), fields.end(), same_name);
      ASSERT_NE(at, fields.end()) << input.name << ": record " << number << " lists no "
                                  << field.name;
      EXPECT_EQ(at->offset, (number - 1) * size + *own.begin())
          << input.name << ": the listing puts record " << number << "'s " << field.name
          << " at offset " << at->offset << ", but the conversion reads it from " << Stretches(own)
          << " of the record, which starts at " << (number - 1) * size;
    }
  }
  for (const Carried& c : carried)
    EXPECT_TRUE(listed.count(&c)) << input.name << ": the conversion reads " << c.source
                                  << " (bytes " << c.from << " .. " << c.end - 1 << ") for " << c.to
                                  << ", but the listing does not show it";

  // The losses of each field the conversion reads: from its bytes, at its first.
  std::set<std::string> reported;
  for (const Shown& shown : before)
    for (const Loss& loss : shown.losses) reported.insert(loss.field);
  for (const auto* changes : {&loss_changes, &record_loss_changes, &loss_input_changes})
    for (const auto& [name, offsets] : *changes) reported.insert(name);
  for (const std::string& name : reported) {
    Offsets reads, held;
    std::string to;
    for (const Carried& c : carried)
      if (c.source == name) {
        to = c.to;
        reads.insert(c.reads.begin(), c.reads.end());
        for (std::size_t i = c.from; i < c.end; ++i) held.insert(i);
      }
    if (to.empty()) continue;  // bytes no field holds, or a field not read: below
    Offsets own;
    std::set_intersection(reads.begin(), reads.end(), held.begin(), held.end(),
                          std::inserter(own, own.end()));
    held.insert(reads.begin(), reads.end());
    Offsets strays, record_strays, input_strays;
    std::set_difference(loss_changes[name].begin(), loss_changes[name].end(), reads.begin(),
                        reads.end(), std::inserter(strays, strays.end()));
    std::set_difference(record_loss_changes[name].begin(), record_loss_changes[name].end(),
                        read_at_all.begin(), read_at_all.end(),
                        std::inserter(record_strays, record_strays.end()));
    std::set_difference(loss_input_changes[name].begin(), loss_input_changes[name].end(),
                        held.begin(), held.end(), std::inserter(input_strays, input_strays.end()));
    EXPECT_TRUE(strays.empty()) << input.name << ": the losses reported for " << name << " (to "
                                << to << ") change with bytes " << Stretches(strays)
                                << ", which the conversion does not read for it; it reads "
                                << Stretches(reads);
    EXPECT_TRUE(record_strays.empty())
        << input.name << ": the losses reported for " << name
        << "'s whole record change with bytes " << Stretches(record_strays)
        << ", which the conversion reads for no field";
    EXPECT_TRUE(input_strays.empty())
        << input.name << ": the input value of a loss of " << name << " changes with bytes "
        << Stretches(input_strays) << ", outside " << name << " (" << Stretches(held) << ")";
    for (const Shown& shown : before)
      for (std::size_t number = 1; number <= records; ++number)
        for (const Loss& loss : shown.LossesOf(number)) {
          if (loss.field != name) continue;
          EXPECT_TRUE(loss.kept_field.empty() || loss.kept_field == to)
              << input.name << ": a " << loss.code << " loss of " << name << " says it is kept in "
              << loss.kept_field << ", but the conversion writes it to " << to;
          std::size_t at = (number - 1) * size;
          if (!own.empty() && loss.offset) {
            EXPECT_EQ(*loss.offset - at, *own.begin())
                << input.name << ": a " << loss.code << " loss of " << name << " stands at offset "
                << *loss.offset - at << " of its record, but the conversion reads " << name
                << " from " << Stretches(own);
          }
        }
  }

  // A loss's input value is what the listing shows of its field, as far as both go;
  // the first row of each field that does not agree is named.
  std::set<std::string> disagreeing;
  for (std::size_t f = 0; f < files.size(); ++f)
    for (std::size_t number = 1; number <= records; ++number)
      for (const Loss& loss : before[f].LossesOf(number)) {
        const std::vector<Field>& fields = before[f].FieldsOf(number);
        auto listed_as = std::find_if(fields.begin(), fields.end(),
                                      [&](const Field& field) { return field.name == loss.field; });
        if (!loss.input || listed_as == fields.end() || disagreeing.count(loss.field)) continue;
        if (!Agree(*loss.input, listed_as->value)) disagreeing.insert(loss.field);
        EXPECT_TRUE(Agree(*loss.input, listed_as->value))
            << input.name << ": record " << number << "'s " << loss.code << " loss of "
            << loss.field << " gives its input as " << ValueText(*loss.input)
            << ", but the listing shows " << ValueText(listed_as->value);
      }

  // Bytes reported as never read, or as a field that is dropped, change nothing the
  // conversion makes of their record.
  for (std::size_t f = 0; f < files.size(); ++f)
    for (std::size_t number = 1; number <= records; ++number)
      for (const Loss& loss : before[f].LossesOf(number)) {
        bool is_carried = std::any_of(carried.begin(), carried.end(),
                                      [&](const Carried& c) { return c.source == loss.field; });
        if (is_carried || !loss.offset || !loss.input) continue;
        std::size_t from = *loss.offset - (number - 1) * size;
        Offsets stretch;
        for (std::size_t i = from; i < from + loss.input->size; ++i) stretch.insert(i);
        Offsets carried_here =
            Carries(input, Record(files[f]).subspan((number - 1) * size, size), stretch, nullptr);
        EXPECT_TRUE(carried_here.empty())
            << input.name << ": record " << number << " reports " << loss.field << " as "
            << loss.what << ", but bytes " << Stretches(carried_here)
            << " change what the conversion makes of it";
      }
}

INSTANTIATE_TEST_SUITE_P(, ShownFieldsMatchConversion, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
