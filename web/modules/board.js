// SPDX-License-Identifier: MIT
// The board as the user gives it: files or a folder, chosen or dropped. Of what is
// given, only the board's own files are read (of two spellings of one, the one the
// run opens); every other entry is named as left out.
import {kBoardFileNames} from "./board_files.js";
import {sameName, shownName} from "./names.js";

// What the page says about the files it was given, by the file's name (and the
// browser's error for one it could not read).
export const kLeftOut = {
  stranger: (name) => "Not a file of the board, left out: " + name,
  innerFolder: (name) => "A folder inside the board's folder, left out: " + name,
  folder: (name) => "A folder, left out: " + name,
  unreadable: (name, e) => "Could not be read: " + name + " (" + e.name + ": " + e.message + ")",
};
const kSpelling = (input, name, used) =>
    "Another spelling of " + input + ", left out: " + name + " (the run reads " + used + ")";

// The spelling of `input` among `names` that the run opens: the exact one when it
// is there, otherwise the first in byte order.
function spellingRead(input, names) {
  if (names.includes(input)) return input;
  return [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))[0];
}

// Of `candidates` ({name, file}), the ones the run uses, one for each of the
// board's files; every other one is named in `leftOut`.
export function sortedOut(candidates, leftOut) {
  const used = [];
  for (const input of kBoardFileNames) {
    const spellings = candidates.filter((c) => sameName(c.name, input)).map((c) => c.name);
    if (spellings.length === 0) continue;
    const read = spellingRead(input, spellings);
    used.push(candidates.find((c) => c.name === read));
    for (const other of spellings.filter((n) => n !== read))
      leftOut.push(kSpelling(input, shownName(other), shownName(read)));
  }
  for (const c of candidates)
    if (!kBoardFileNames.some((input) => sameName(input, c.name)))
      leftOut.push(kLeftOut.stranger(shownName(c.name)));
  return used;
}

// The bytes of each of `used` ({name, file}), read side by side: {bytes, sizes}
// by name, and what the page says of each that could not be read.
export async function readUsed(used) {
  const read = {bytes: {}, sizes: {}, unreadable: []};
  await Promise.all(used.map(async (c) => {
    try {
      const file = await c.file();
      read.bytes[c.name] = new Uint8Array(await file.arrayBuffer());
      read.sizes[c.name] = file.size;
    } catch (e) {
      read.unreadable.push(kLeftOut.unreadable(shownName(c.name), e));
    }
  }));
  return read;
}

// A listing resolves to {candidates, leftOut, unreadable}, each candidate a
// {name, file} whose `file()` resolves to its File.
const candidateOf = (file) => ({name: file.name, file: async () => file});

// The files of a file input: each chosen file, or of a chosen folder only those at
// its top level.
export function inputListing(fileList) {
  const candidates = [];
  const folders = new Set();
  for (const file of fileList) {
    const path = (file.webkitRelativePath || file.name).split("/");
    if (path.length <= 2) candidates.push(candidateOf(file));
    else folders.add(path[1]);
  }
  const leftOut = [...folders].map((name) => kLeftOut.innerFolder(shownName(name)));
  return async () => ({candidates, leftOut});
}

function entriesOf(folder) {
  return new Promise((resolve, reject) => {
    const reader = folder.createReader();
    const all = [];
    const more = () => reader.readEntries((batch) => {
      if (batch.length === 0) return resolve(all);
      all.push(...batch);
      more();
    }, reject);
    more();
  });
}

// The files at the top level of a dropped folder.
async function folderListing(folder) {
  const candidates = [];
  const leftOut = [];
  let entries;
  try {
    entries = await entriesOf(folder);
  } catch (e) {
    return {candidates, leftOut, unreadable: [kLeftOut.unreadable(shownName(folder.name), e)]};
  }
  for (const entry of entries) {
    if (entry.isDirectory) leftOut.push(kLeftOut.innerFolder(shownName(entry.name)));
    else if (entry.isFile)
      candidates.push({name: entry.name, file: () => new Promise((ok, no) => entry.file(ok, no))});
  }
  return {candidates, leftOut};
}

export const holdsFiles = (transfer) => Boolean(transfer) && [...transfer.types].includes("Files");

// What a drop holds, taken during the event, since the browser withholds it once
// the event is over: one folder is the board's folder; otherwise the dropped files
// are the board, and any folder among them is left out. Null when it holds no
// file.
export function dropListing(transfer) {
  if (!holdsFiles(transfer)) return null;
  const files = [];
  const folders = [];
  if (transfer.items) {
    for (const item of transfer.items) {
      if (item.kind !== "file") continue;
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry && entry.isDirectory) folders.push(entry);
      else if (item.getAsFile()) files.push(item.getAsFile());
    }
  } else {
    files.push(...transfer.files);
  }
  if (files.length === 0 && folders.length === 0) return null;
  if (files.length === 0 && folders.length === 1) return () => folderListing(folders[0]);
  const leftOut = folders.map((folder) => kLeftOut.folder(shownName(folder.name)));
  return async () => ({candidates: files.map(candidateOf), leftOut});
}
