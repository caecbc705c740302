// SPDX-License-Identifier: MIT
// The page's controls: the board as chosen, the conversion with its screen and its
// downloads, and the inspector's three reports.
import {kConfig, kInputs, kProducts, outcomeInWords} from "./board_files.js";
import {kLeftOut, readUsed, sortedOut} from "./board.js";
import {$, make} from "./dom.js";
import {sameName, shownName} from "./names.js";
import {convert, diff, inspect, isRunning, losses, stop} from "./run.js";
import {blankScreen, drawScreen} from "./screen.js";
import {diffTable, listingTables, lossTable} from "./tables.js";
import {zipOf} from "./zip.js";

const kReading = "Reading the chosen files\u2026";
const kReadFailed = "The board cannot be converted: a file could not be read. Choose it again.";

// ---- The board ----

// The board as chosen: `bytes` ({name: Uint8Array}) once its files are read;
// `generation` counts the choices, so a choice still being read when a newer one
// is made is dropped whole.
const choice = {generation: 0, bytes: {}, reading: false, failed: false, converting: false};

function updateControls() {
  const usable = !choice.reading && !choice.failed;
  $("convert").disabled = !usable || isRunning();
  $("show-losses").disabled = !usable;
}

export function showBoard(sizes) {
  const items = kInputs.map((input) => {
    const name = Object.keys(sizes).find((n) => sameName(n, input));
    if (!name) return make("li", input + ": not chosen", "missing");
    return make("li", input + ": found (" + shownName(name) + ", " + sizes[name] + " bytes)");
  });
  $("inputs-found").replaceChildren(...items);
}

function showLeftOut(leftOut) {
  $("board-warnings").replaceChildren(...leftOut.map((text) => make("li", text)));
}

// What the last run and report of the board before showed: none of it is this
// board's.
function forgetResults() {
  withdrawDownloads();
  blankScreen();
  $("exit-status").textContent = "not run yet";
  $("status-lines").textContent = "";
  $("losses-summary").textContent = "";
  $("losses-summary").className = "";
  $("losses").replaceChildren();
}

// A new board: `listing` resolves to {candidates, leftOut, unreadable} (board.js).
// Only the board's own files are read.
export async function choose(listing) {
  const generation = ++choice.generation;
  // A conversion of the board before is of no use now.
  if (choice.converting) stop();
  forgetResults();
  Object.assign(choice, {bytes: {}, reading: true, failed: false});
  $("inputs-found").replaceChildren();
  $("board-warnings").replaceChildren();
  $("board-status").textContent = kReading;
  updateControls();
  const found = await listing();
  const leftOut = [...found.leftOut];
  const read = await readUsed(sortedOut(found.candidates, leftOut));
  if (generation !== choice.generation) return;
  const unreadable = [...(found.unreadable || []), ...read.unreadable];
  Object.assign(choice, {bytes: read.bytes, reading: false, failed: unreadable.length > 0});
  showBoard(read.sizes);
  showLeftOut([...leftOut, ...unreadable]);
  $("board-status").textContent = choice.failed ? kReadFailed : "";
  updateControls();
}

// ---- The conversion ----

// The status line for screen readers keeps the last text the run showed.
function showStatusLine(line) {
  if (line.trim() !== "") $("status-lines").textContent = line.trim();
}

function offer(link, name, bytes) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
  link.download = name;
  link.hidden = false;
}

function offerProducts(products, when) {
  const entries = [];
  for (const [path, bytes] of Object.entries(products)) {
    const name = kProducts.find((p) => sameName(path, p));
    if (!name) continue;
    offer($(name === kConfig ? "download-config" : "download-control"), name, bytes);
    entries.push({name, bytes});
  }
  if (entries.length > 0) offer($("download-zip"), "revertor-products.zip", zipOf(entries, when));
}

function withdrawDownloads() {
  for (const id of ["download-config", "download-control", "download-zip"]) {
    const link = $(id);
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute("href");
    link.hidden = true;
  }
}

export async function convertFromPage() {
  if (choice.reading || choice.failed || isRunning()) return;
  const generation = choice.generation;
  const current = () => generation === choice.generation;
  withdrawDownloads();
  // The button disables itself: focus goes on to Stop, and comes back at the end.
  const pressed = document.activeElement === $("convert");
  $("stop").disabled = false;
  if (pressed) $("stop").focus();
  $("convert").disabled = true;
  $("exit-status").textContent = "running";
  $("status-lines").textContent = "";
  choice.converting = true;
  try {
    const result = await convert(choice.bytes, {
      onScreen: (cells, column, row) => current() && drawScreen(cells, column, row),
      onLine: (line) => current() && showStatusLine(line),
    });
    if (!current()) return;
    drawScreen(result.cells, result.cursor.column, result.cursor.row);
    $("exit-status").textContent = result.status + ": " + outcomeInWords(result);
    offerProducts(result.products, new Date());
  } catch (e) {
    $("exit-status").textContent = "the page could not run the conversion: " + e.message;
  } finally {
    choice.converting = false;
    const stopFocused = document.activeElement === $("stop");
    updateControls();
    if (stopFocused) $("convert").focus();
    $("stop").disabled = true;
  }
}

// Ctrl-C and Escape stop a running conversion, as Ctrl-C stops the command line's.
export function stopKeys(e) {
  if (!isRunning()) return;
  const ctrlC = e.ctrlKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === "c";
  if (!ctrlC && e.key !== "Escape") return;
  e.preventDefault();
  stop();
}

// ---- The inspector's reports ----

// A summary line; `trouble` marks one that tells of an error.
function summarise(id, text, trouble = false) {
  $(id).textContent = text;
  $(id).className = trouble ? "error" : "";
}

// The inspector's error as it says it, with the exit status it ends with.
const troubleText = (error, status) => shownName(error) + " (exit status " + status + ")";

// The bytes of a chosen file; a file that cannot be read rejects with what the
// page shows for it.
async function readWhole(file) {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    throw new Error(kLeftOut.unreadable(shownName(file.name), e));
  }
}

export async function showLosses() {
  $("losses").replaceChildren();
  try {
    const document = await losses(choice.bytes);
    if (typeof document.error === "string")
      return summarise("losses-summary", troubleText(document.error, document.status), true);
    const count = (document.losses || []).length;
    const lost = count + (count === 1 ? " value is" : " values are") + " lost.";
    summarise("losses-summary", count === 0 ? "Nothing is lost." : lost);
    $("losses").replaceChildren(lossTable(document));
  } catch (e) {
    summarise("losses-summary", shownName(e.message), true);
  }
}

export async function showInspection(file) {
  $("inspection").replaceChildren();
  summarise("inspect-summary", "");
  try {
    const document = await inspect(file.name, await readWhole(file));
    const trouble = (document.files || []).find((f) => typeof f.error === "string");
    if (trouble) summarise("inspect-summary", troubleText(trouble.error, trouble.status), true);
    $("inspection").replaceChildren(...listingTables(document));
  } catch (e) {
    summarise("inspect-summary", shownName(e.message), true);
  }
}

export async function showDiff() {
  const a = $("diff-a").files[0];
  const b = $("diff-b").files[0];
  $("diff").replaceChildren();
  if (!a || !b) return summarise("diff-summary", "Choose two files first.");
  try {
    const document = await diff({name: a.name, bytes: await readWhole(a)},
                                {name: b.name, bytes: await readWhole(b)});
    if (typeof document.error === "string")
      return summarise("diff-summary", troubleText(document.error, document.status), true);
    const differ = (document.differences || []).length + " fields differ.";
    summarise("diff-summary", document.same ? "The two are the same." : differ);
    $("diff").replaceChildren(diffTable(document));
  } catch (e) {
    summarise("diff-summary", shownName(e.message), true);
  }
}
