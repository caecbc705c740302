// SPDX-License-Identifier: MIT
// Names of files: matched as the run matches them, checked before they go into a
// program's file system, and shown so that no name can act on the page.

// Names match as the run matches them: ASCII letters without regard to case, every
// other character as it is (the Kelvin sign is no "k").
const asciiLower = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());
export const sameName = (a, b) => asciiLower(a) === asciiLower(b);

// A name the in-memory file system takes as one entry of the board's folder.
export function checkedName(name) {
  if (typeof name !== "string" || name === "" || name === "." || name === ".." ||
      name.includes("/") || name.includes("\0"))
    throw new Error("not a file name: " + JSON.stringify(name));
  return name;
}

// Characters that could act on the page or pass one name off as another: the
// control characters (C0, DEL, C1), the zero-width and direction marks, the
// bidirectional embeddings, overrides and isolates, the line and paragraph
// separators and the byte order mark. Each is shown as the \xNN escapes of its
// UTF-8 bytes, as the command line shows names.
const kHiddenCharacters =
    /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2066-\u2069\u2028\u2029\ufeff]/gu;

export function shownName(name) {
  const escaped = (character) =>
      [...new TextEncoder().encode(character)]
          .map((byte) => "\\x" + byte.toString(16).toUpperCase().padStart(2, "0"))
          .join("");
  return String(name).replace(kHiddenCharacters, escaped);
}
