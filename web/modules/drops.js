// SPDX-License-Identifier: MIT
// Files dropped on the page: on the board's area they are the board; on the
// paragraph of one of the other file inputs, the first file goes to that input;
// anywhere else a drop does nothing (and does not open the file in place of the
// page).
import {dropListing, holdsFiles} from "./board.js";
import {$} from "./dom.js";
import {choose} from "./view.js";

function dropTarget(e) {
  if (!(e.target instanceof Element)) return null;
  if (e.target.closest("#drop-zone")) return "board";
  const paragraph = e.target.closest("p");
  return paragraph && paragraph.querySelector("input[type=file]");
}

export function dragOver(e) {
  e.preventDefault();
  const accepted = dropTarget(e) !== null && holdsFiles(e.dataTransfer);
  e.dataTransfer.dropEffect = accepted ? "copy" : "none";
  $("drop-zone").classList.toggle("dragging", accepted && dropTarget(e) === "board");
}

export const dragLeave = () => $("drop-zone").classList.remove("dragging");

// The first plain file of a drop onto `input`, which fires its change as a choice
// would.
function dropOnInput(input, transfer) {
  const items = transfer.items ? [...transfer.items] : [];
  const item = items.find((i) => i.kind === "file" && !i.webkitGetAsEntry?.()?.isDirectory);
  const file = item ? item.getAsFile() : transfer.files[0];
  if (!file) return;
  const chosen = new DataTransfer();
  chosen.items.add(file);
  input.files = chosen.files;
  input.dispatchEvent(new Event("change", {bubbles: true}));
}

export function drop(e) {
  e.preventDefault();
  $("drop-zone").classList.remove("dragging");
  const target = dropTarget(e);
  if (target === null || !holdsFiles(e.dataTransfer)) return;
  if (target !== "board") return dropOnInput(target, e.dataTransfer);
  const listing = dropListing(e.dataTransfer);
  if (!listing) return;
  $("board-files").value = "";
  $("board-folder").value = "";
  choose(listing);
}
