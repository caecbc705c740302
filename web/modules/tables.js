// SPDX-License-Identifier: MIT
// The inspector's JSON documents as tables: a listing, the losses and the
// differences, one row per field.
import {make} from "./dom.js";
import {shownName} from "./names.js";

function valueText(value) {
  if (value === null || value === undefined) return "";
  if (Array.isArray(value)) return value.map(valueText).join(", ");
  if (typeof value === "object") {
    if ("text" in value && "length" in value) return value.text;
    // Times and dates as the inspector's text listing gives them.
    if ("seconds" in value) return value.seconds + " (" + (value.reading ?? "no time") + ")";
    if ("day_number" in value) return value.day_number + " (" + (value.reading ?? "no date") + ")";
    return Object.entries(value).map(([k, v]) => k + " " + valueText(v)).join("; ");
  }
  return String(value);
}

// Offsets and numbers of records and entries line up on the right; values read as
// text, from the left.
const kCountColumns = ["offset", "record", "entry", "number", "size"];

function cellOf(value, key) {
  const cell = make("td");
  if (typeof value === "number" && kCountColumns.includes(key)) cell.className = "number";
  if (value && typeof value === "object" && "text" in value && "length" in value) {
    cell.append(make("span", value.text, "text"));
    cell.append(" (length " + value.length + ")");
  } else {
    cell.textContent = valueText(value);
  }
  return cell;
}

function tableOf(caption, columns, rows) {
  const table = make("table");
  if (caption) table.append(make("caption", caption));
  const head = make("tr");
  for (const [, heading] of columns) {
    const th = make("th", heading);
    th.scope = "col";
    head.append(th);
  }
  const thead = make("thead");
  thead.append(head);
  const tbody = make("tbody");
  for (const row of rows) {
    const tr = make("tr");
    for (const [key] of columns) tr.append(cellOf(row[key], key));
    tbody.append(tr);
  }
  table.append(thead, tbody);
  return table;
}

// The columns of `rows`: the known ones first, in order, then any others.
function columnsOf(rows, known) {
  const keys = new Set();
  for (const row of rows) for (const key of Object.keys(row)) keys.add(key);
  const columns = known.filter(([key]) => keys.has(key));
  for (const key of keys)
    if (!known.some(([k]) => k === key) && !key.endsWith("_hex")) columns.push([key, key]);
  return columns;
}

const kFieldColumns = [["entry", "Entry"], ["offset", "Offset"], ["name", "Name"],
                       ["value", "Value"], ["to", "In Config.Bbs"]];

export function listingTables(document) {
  const out = [];
  for (const file of document.files || []) {
    const what = file.what || file.kind;
    out.push(make("h3", shownName(file.file) + (what ? ": " + what : "")));
    if (file.note) out.push(make("p", file.note));
    for (const section of file.sections || []) {
      let rows = [];
      if (section.fields) rows = section.fields;
      if (section.entries)
        for (const entry of section.entries) {
          const number = entry.number !== undefined ? entry.number : entry.numbers;
          if (entry.fields)
            for (const field of entry.fields) rows.push({entry: number, ...field});
          else
            rows.push({entry: number, ...entry});
        }
      out.push(tableOf(section.title + " (offset " + section.offset + ", " + section.size + " bytes)",
                       columnsOf(rows, kFieldColumns), rows));
    }
  }
  return out;
}

const kLossColumns = [["file", "File"], ["record", "Record"], ["offset", "Offset"],
                      ["field", "Field"], ["what", "What is lost"], ["input", "Value read"],
                      ["kept", "Value kept"]];

export function lossTable(document) {
  const rows = (document.losses || []).map((loss) => ({
    ...loss,
    file: shownName(loss.file),
    kept: loss.kept && typeof loss.kept === "object" && "value" in loss.kept
              ? loss.kept.value
              : loss.kept,
  }));
  return tableOf("Losses", columnsOf(rows, kLossColumns), rows);
}

const kDiffColumns = [["entry", "Entry"], ["offset", "Offset"], ["name", "Name"],
                      ["a", "First"], ["b", "Second"]];

export function diffTable(document) {
  const rows = document.differences || [];
  return tableOf("Differences", columnsOf(rows, kDiffColumns), rows);
}
