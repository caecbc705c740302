// SPDX-License-Identifier: MIT
// The run's 80 x 25 screen: cells of two bytes each, the character and its DOS
// attribute (foreground in the low four bits, background in the high four), as the
// page's console keeps them. The run writes ASCII only; any other byte is shown as
// a space.
import {$, make} from "./dom.js";

export const kColumns = 80;
export const kRows = 25;

const characterOf = (byte) => (byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : " ");

// The screen's cells as 25 strings of 80 characters.
export function screenRows(cells) {
  const rows = [];
  for (let row = 0; row < kRows; ++row) {
    let text = "";
    for (let column = 0; column < kColumns; ++column)
      text += characterOf(cells[(row * kColumns + column) * 2]);
    rows.push(text);
  }
  return rows;
}

// The cells in the screen's element, one span for each run of one attribute, and
// one for the cursor.
export function drawScreen(cells, column, row) {
  const rows = [];
  for (let y = 0; y < kRows; ++y) {
    const line = make("span", undefined, "row");
    let run = "";
    let runAttribute = -1;
    const flush = () => {
      if (run === "") return;
      line.append(make("span", run, "fg" + (runAttribute & 15) + " bg" + (runAttribute >> 4)));
      run = "";
    };
    for (let x = 0; x < kColumns; ++x) {
      const at = (y * kColumns + x) * 2;
      const character = characterOf(cells[at]);
      const attribute = cells[at + 1];
      if (x === column && y === row) {
        flush();
        line.append(make("span", character,
                         "cursor fg" + (attribute & 15) + " bg" + (attribute >> 4)));
        continue;
      }
      if (attribute !== runAttribute) flush();
      runAttribute = attribute;
      run += character;
    }
    flush();
    rows.push(line);
  }
  $("screen").replaceChildren(...rows);
}

export function blankScreen() {
  drawScreen(new Uint8Array(kColumns * kRows * 2).map((_, i) => (i % 2 ? 7 : 32)), 0, 0);
}
