// SPDX-License-Identifier: MIT
// The page: runs the conversion and the inspector (run.js) on the user's files and
// shows what they give (view.js). Everything taken from the user's files goes into
// the page as text (textContent), never as markup.
//
// For scripts and tests, `window.revertor` drives the page without clicking:
//   revertor.convert(files[, watch])
//                             files: {name: Uint8Array}; resolves to
//                             {status, screen, transcript, products}: the exit status,
//                             the final screen (25 strings of 80 characters), the
//                             plain transcript, and {name: Uint8Array} of the files
//                             the run wrote; a call while another conversion
//                             runs rejects
//   revertor.stop()                stops the conversion that runs, as Ctrl-C
//   revertor.inspect(name, bytes)  the inspector's JSON listing of one file, parsed
//   revertor.losses(files)         the JSON loss report of a board, parsed
//   revertor.diff(a, b)            the JSON comparison of two files, parsed; a and b
//                                  are {name, bytes}, or Uint8Array
//   revertor.zipOf(entries[, when])  a ZIP of [{name, bytes}], its entries dated when
//   revertor.statusInWords(status) an exit status as the page says it
//   revertor.shownName(name)       a file name as the page shows it
// Each document carries the inspector's exit status as `status` (not enumerable);
// a document that could not be made has its `error`. A run of the inspector that
// writes no document at all rejects with the inspector's own message.
import {inputListing} from "./board.js";
import {statusInWords} from "./board_files.js";
import {$} from "./dom.js";
import {dragLeave, dragOver, drop} from "./drops.js";
import {shownName} from "./names.js";
import {convert, diff, inspect, losses, stop} from "./run.js";
import {blankScreen} from "./screen.js";
import {choose, convertFromPage, showBoard, showDiff, showInspection, showLosses, stopKeys}
    from "./view.js";
import {zipOf} from "./zip.js";

window.revertor = {convert, stop, inspect, losses, diff, zipOf, statusInWords, shownName};

function wire() {
  blankScreen();
  showBoard({});
  $("board-files").addEventListener("change", (e) => {
    $("board-folder").value = "";
    choose(inputListing(e.target.files));
  });
  $("board-folder").addEventListener("change", (e) => {
    $("board-files").value = "";
    choose(inputListing(e.target.files));
  });
  $("convert").addEventListener("click", convertFromPage);
  $("stop").addEventListener("click", stop);
  document.addEventListener("keydown", stopKeys);
  $("show-losses").addEventListener("click", showLosses);
  $("inspect-file").addEventListener("change", (e) => {
    if (e.target.files[0]) showInspection(e.target.files[0]);
  });
  $("compare").addEventListener("click", showDiff);
  document.addEventListener("dragover", dragOver);
  document.addEventListener("dragleave", dragLeave);
  document.addEventListener("drop", drop);
  document.documentElement.dataset.readyAfter = String(performance.now());
  document.documentElement.dataset.ready = "true";
}

if (document.readyState === "loading")
  document.addEventListener("DOMContentLoaded", wire);
else
  wire();
