// SPDX-License-Identifier: MIT
// The page: runs the conversion and the inspector, each a WebAssembly module made
// afresh for every run, on files placed in the module's in-memory file system, and
// shows what they give. Everything taken from the user's files goes into the page as
// text (textContent), never as markup.
//
// For scripts and tests, `window.revertor` drives the page without clicking:
//   revertor.convert(files[, watch])
//                             files: {name: Uint8Array}; resolves to
//                             {status, screen, transcript, products}: the exit status,
//                             the final screen (25 strings of 80 characters), the
//                             plain transcript, and {name: Uint8Array} of the files
//                             the run wrote
//   revertor.inspect(name, bytes)  the inspector's JSON listing of one file, parsed
//   revertor.losses(files)         the JSON loss report of a board, parsed
//   revertor.diff(a, b)            the JSON comparison of two files, parsed; a and b
//                                  are {name, bytes}, or Uint8Array
// A run of the inspector that ends with trouble (a file it cannot list) rejects with
// the inspector's own message.
"use strict";

(() => {
  const kBoard = "/board";
  const kInputs = ["TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"];
  const kConfig = "Config.BBs";
  const kControl = "Varnolek.Ctl";
  const kOtherBoardFiles = [kConfig, kControl];
  const kColumns = 80;
  const kRows = 25;

  // The README's table of exit statuses, in words.
  const kStatusWords = [
    [[0], "finished, or stopped because TarvaCFG.Dat or MsgCFG.Dat is missing (nothing written)"],
    [[2], "a file operation failed: file not found"],
    [[3], "a file operation failed: path not found"],
    [[4], "a file operation failed: too many open files"],
    [[5], "a file operation failed: access denied"],
    [[6], "a file operation failed: invalid handle"],
    [[8], "the system had no memory for a file operation"],
    [[80], "a file appeared just as the run created it under that name"],
    [[101], "a write was cut short (full disk, file size limit)"],
    [[160], "device error: write fault"],
    [[161], "device error: read fault"],
    [[162], "device error: general failure"],
    [[203], "out of memory"],
    [[255], "interrupted with Ctrl-C"],
    [[64], "wrong argument; nothing read or written"],
  ];

  function statusInWords(status) {
    for (const [codes, words] of kStatusWords) if (codes.includes(status)) return words;
    if (status >= 150 && status <= 162) return "device error " + (status - 150);
    return "ended with an unknown status";
  }

  const sameName = (a, b) => a.toLowerCase() === b.toLowerCase();

  // A name the in-memory file system takes as one entry of the board's folder.
  function checkedName(name) {
    if (typeof name !== "string" || name === "" || name === "." || name === ".." ||
        name.includes("/") || name.includes("\0"))
      throw new Error("not a file name: " + JSON.stringify(name));
    return name;
  }

  function placeFiles(FS, folder, files) {
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    for (const [name, bytes] of Object.entries(files))
      FS.writeFile(folder + "/" + checkedName(name), bytes);
  }

  // Standard output and standard error as bytes, exactly as the program wrote them.
  function capturedStreams(module) {
    const out = [];
    const err = [];
    module.preRun = [() => module.FS.init(null, (c) => out.push(c), (c) => err.push(c))];
    return {
      out: () => new Uint8Array(out),
      err: () => new TextDecoder().decode(new Uint8Array(err)),
    };
  }

  function joined(chunks) {
    const length = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
    const all = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return all;
  }

  // The screen's cells as 25 strings of 80 characters. The run writes ASCII only;
  // any other byte is shown as a space.
  function screenRows(cells) {
    const rows = [];
    for (let row = 0; row < kRows; ++row) {
      let text = "";
      for (let column = 0; column < kColumns; ++column) {
        const byte = cells[(row * kColumns + column) * 2];
        text += byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : " ";
      }
      rows.push(text);
    }
    return rows;
  }

  let runningModule = null;

  // One run of the conversion. `watch.onScreen(cells, column, row)` and
  // `watch.onLine(text)` follow the run as it goes; `watch.onStart(module)` is given
  // the run's module, its board in place, just before the run starts.
  async function convert(files, watch = {}) {
    if (runningModule) throw new Error("a conversion is running already");
    const transcript = [];
    const written = [];
    let cells = new Uint8Array(kColumns * kRows * 2);
    let cursor = {column: 0, row: 0};
    let ended;
    const end = new Promise((resolve) => (ended = resolve));
    const options = {
      breakRequested: false,
      productsWritten: written,
      onScreen(view, column, row) {
        cells = view.slice();
        cursor = {column, row};
        if (watch.onScreen) watch.onScreen(cells, column, row);
      },
      onTranscript(bytes) {
        transcript.push(bytes);
        if (watch.onLine) watch.onLine(new TextDecoder().decode(bytes));
      },
      // Every end that is not a return from main tells the page its status here.
      onRunEnd: (status) => ended(status),
      print() {},
      printErr() {},
    };
    capturedStreams(options);
    const module = await RevertorRun(options);
    placeFiles(module.FS, kBoard, files);
    module.FS.chdir(kBoard);
    if (watch.onStart) watch.onStart(module);
    runningModule = options;
    try {
      // After a pause main is resumed by the browser, so its status comes back through
      // the promise of this call, not through the runtime's exit.
      const name = module._malloc(16);
      module.stringToUTF8("revertor", name, 16);
      const argv = module._malloc(8);
      module.setValue(argv, name, "i32");
      module.setValue(argv + 4, 0, "i32");
      // A run that ends before its first pause ends inside this call: the runtime's
      // exit is thrown out of it, and the status has come through onRunEnd.
      try {
        const returned = module.ccall("main", "number", ["number", "number"], [1, argv],
                                      {async: true});
        returned.then((status) => ended(status), () => {});
      } catch (e) {
        if (!e || e.name !== "ExitStatus") throw e;
      }
      const status = await end;
      const products = {};
      for (const path of written) products[path] = module.FS.readFile(kBoard + "/" + path);
      return {
        status,
        screen: screenRows(cells),
        cursor,
        cells,
        transcript: new TextDecoder().decode(joined(transcript)),
        products,
      };
    } finally {
      runningModule = null;
    }
  }

  // Stop: a keyboard break for the run, acted on after its next console write.
  function stop() {
    if (runningModule) runningModule.breakRequested = true;
  }

  // One run of the inspector with `args`, on `folders` ({folder: {name: bytes}}) in
  // its file system; resolves to {status, output, error}.
  async function runInspector(args, folders) {
    let status = null;
    const options = {
      onExit: (code) => (status = code),
      print() {},
      printErr() {},
    };
    const streams = capturedStreams(options);
    const module = await RevertorInspect(options);
    module.FS.mkdir(kBoard);
    for (const [folder, files] of Object.entries(folders))
      placeFiles(module.FS, folder === "" ? kBoard : kBoard + "/" + folder, files);
    module.FS.chdir(kBoard);
    try {
      const returned = module.callMain(args);
      if (status === null) status = returned;
    } catch (e) {
      if (status === null) throw e;
    }
    return {status, output: new TextDecoder().decode(streams.out()), error: streams.err()};
  }

  // The JSON document of a run, parsed; a run that wrote none rejects with its message.
  function documentOf(run) {
    if (run.output === "") throw new Error(run.error.trim() || "the inspector ended with " + run.status);
    const document = JSON.parse(run.output);
    Object.defineProperty(document, "status", {value: run.status, enumerable: false});
    return document;
  }

  async function inspect(name, bytes) {
    return documentOf(await runInspector(["--json", checkedName(name)], {"": {[name]: bytes}}));
  }

  async function losses(files) {
    return documentOf(await runInspector(["--json", "--losses"], {"": files}));
  }

  function namedFile(file, fallback) {
    return file instanceof Uint8Array ? {name: fallback, bytes: file} : file;
  }

  async function diff(a, b) {
    a = namedFile(a, "first");
    b = namedFile(b, "second");
    checkedName(a.name);
    checkedName(b.name);
    // Two files of one name go into folders of their own.
    const folders = sameName(a.name, b.name)
                        ? {a: {[a.name]: a.bytes}, b: {[b.name]: b.bytes}}
                        : {"": {[a.name]: a.bytes, [b.name]: b.bytes}};
    const paths = sameName(a.name, b.name) ? ["a/" + a.name, "b/" + b.name] : [a.name, b.name];
    return documentOf(await runInspector(["--json", "--diff", ...paths], folders));
  }

  // A ZIP archive of `entries` ({name, bytes}), stored without compression, with a
  // fixed time (1 January 1980), so the same products give the same archive.
  function zipOf(entries) {
    const crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
    const crc32 = (bytes) => {
      let c = 0xffffffff;
      for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
      return (c ^ 0xffffffff) >>> 0;
    };
    const kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    const parts = [];
    const central = [];
    let offset = 0;
    for (const {name, bytes} of entries) {
      const nameBytes = new TextEncoder().encode(name);
      const crc = crc32(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint16(10, 0, true);
      local.setUint16(12, kDosDate, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, nameBytes.length, true);
      parts.push(new Uint8Array(local.buffer), nameBytes, bytes);
      const record = new DataView(new ArrayBuffer(46));
      record.setUint32(0, 0x02014b50, true);
      record.setUint16(4, 10, true);
      record.setUint16(6, 10, true);
      record.setUint16(14, kDosDate, true);
      record.setUint32(16, crc, true);
      record.setUint32(20, bytes.length, true);
      record.setUint32(24, bytes.length, true);
      record.setUint16(28, nameBytes.length, true);
      record.setUint32(42, offset, true);
      central.push(new Uint8Array(record.buffer), nameBytes);
      offset += 30 + nameBytes.length + bytes.length;
    }
    const centralBytes = joined(central);
    const tail = new DataView(new ArrayBuffer(22));
    tail.setUint32(0, 0x06054b50, true);
    tail.setUint16(8, entries.length, true);
    tail.setUint16(10, entries.length, true);
    tail.setUint32(12, centralBytes.length, true);
    tail.setUint32(16, offset, true);
    return joined([...parts, centralBytes, new Uint8Array(tail.buffer)]);
  }

  window.revertor = {convert, stop, inspect, losses, diff, zipOf, statusInWords};

  // ---- The page's controls ----

  const $ = (id) => document.getElementById(id);
  const make = (tag, text, className) => {
    const element = document.createElement(tag);
    if (text !== undefined) element.textContent = text;
    if (className) element.className = className;
    return element;
  };

  let board = {};  // name: Uint8Array, as chosen

  function drawScreen(cells, column, row) {
    const screen = $("screen");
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
        const byte = cells[at];
        const attribute = cells[at + 1];
        const character = byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : " ";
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
    screen.replaceChildren(...rows);
  }

  function showBoard() {
    const found = $("inputs-found");
    const items = kInputs.map((input) => {
      const name = Object.keys(board).find((n) => sameName(n, input));
      return name ? make("li", input + ": found (" + name + ", " + board[name].length + " bytes)")
                  : make("li", input + ": not chosen", "missing");
    });
    found.replaceChildren(...items);
    const known = [...kInputs, ...kOtherBoardFiles];
    const warnings = Object.keys(board)
                         .filter((name) => !known.some((k) => sameName(k, name)))
                         .map((name) => make("li", "Not a file of the board, left out: " + name));
    $("board-warnings").replaceChildren(...warnings);
  }

  // Keeps the files of the board among those chosen; a file whose name is none of
  // the board's is reported and left out.
  async function chooseFiles(fileList) {
    board = {};
    const known = [...kInputs, ...kOtherBoardFiles];
    const ignored = {};
    for (const file of fileList) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (known.some((k) => sameName(k, file.name)))
        board[file.name] = bytes;
      else
        ignored[file.name] = bytes;
    }
    showBoard();
    const warnings = $("board-warnings");
    for (const name of Object.keys(ignored))
      warnings.append(make("li", "Not a file of the board, left out: " + name));
  }

  function offer(link, name, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    link.download = name;
    link.hidden = false;
  }

  function withdrawDownloads() {
    for (const id of ["download-config", "download-control", "download-zip"]) {
      const link = $(id);
      if (link.href) URL.revokeObjectURL(link.href);
      link.removeAttribute("href");
      link.hidden = true;
    }
  }

  async function convertFromPage() {
    withdrawDownloads();
    $("convert").disabled = true;
    $("stop").disabled = false;
    $("exit-status").textContent = "running";
    $("status-lines").textContent = "";
    try {
      const result = await convert(board, {
        onScreen: drawScreen,
        onLine: (line) => ($("status-lines").textContent = line),
      });
      drawScreen(result.cells, result.cursor.column, result.cursor.row);
      $("exit-status").textContent = result.status + ": " + statusInWords(result.status);
      const entries = [];
      for (const [path, bytes] of Object.entries(result.products)) {
        if (sameName(path, kConfig)) {
          offer($("download-config"), kConfig, bytes);
          entries.push({name: kConfig, bytes});
        } else if (sameName(path, kControl)) {
          offer($("download-control"), kControl, bytes);
          entries.push({name: kControl, bytes});
        }
      }
      if (entries.length > 0) offer($("download-zip"), "revertor-products.zip", zipOf(entries));
    } catch (e) {
      $("exit-status").textContent = "the page could not run the conversion: " + e.message;
    } finally {
      $("convert").disabled = false;
      $("stop").disabled = true;
    }
  }

  // ---- Tables of the inspector's documents ----

  function valueText(value) {
    if (value === null || value === undefined) return "";
    if (Array.isArray(value)) return value.map(valueText).join(", ");
    if (typeof value === "object") {
      if ("text" in value && "length" in value) return value.text;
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

  function listingTables(document) {
    const out = [];
    for (const file of document.files || []) {
      out.push(make("h3", file.file + ": " + (file.what || file.kind || "")));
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

  function lossTable(document) {
    const rows = (document.losses || []).map((loss) => ({
      ...loss,
      kept: loss.kept && typeof loss.kept === "object" && "value" in loss.kept
                ? loss.kept.value
                : loss.kept,
    }));
    return tableOf("Losses", columnsOf(rows, kLossColumns), rows);
  }

  const kDiffColumns = [["entry", "Entry"], ["offset", "Offset"], ["name", "Name"],
                        ["a", "First"], ["b", "Second"]];

  async function showLosses() {
    $("losses").replaceChildren();
    try {
      const document = await losses(board);
      const count = (document.losses || []).length;
      $("losses-summary").textContent =
          count === 0 ? "Nothing is lost." : count + (count === 1 ? " value is" : " values are") + " lost.";
      $("losses").replaceChildren(lossTable(document));
    } catch (e) {
      $("losses-summary").textContent = e.message;
    }
  }

  async function showInspection(file) {
    $("inspection").replaceChildren();
    try {
      const document = await inspect(file.name, new Uint8Array(await file.arrayBuffer()));
      $("inspect-summary").textContent = "";
      $("inspection").replaceChildren(...listingTables(document));
    } catch (e) {
      $("inspect-summary").textContent = e.message;
    }
  }

  async function showDiff() {
    const a = $("diff-a").files[0];
    const b = $("diff-b").files[0];
    $("diff").replaceChildren();
    if (!a || !b) {
      $("diff-summary").textContent = "Choose two files first.";
      return;
    }
    try {
      const document = await diff({name: a.name, bytes: new Uint8Array(await a.arrayBuffer())},
                                  {name: b.name, bytes: new Uint8Array(await b.arrayBuffer())});
      const rows = document.differences || [];
      $("diff-summary").textContent =
          rows.length === 0 ? "The two are the same." : rows.length + " fields differ.";
      $("diff").replaceChildren(tableOf("Differences", columnsOf(rows, kDiffColumns), rows));
    } catch (e) {
      $("diff-summary").textContent = e.message;
    }
  }

  // Files dropped onto the page: plain files, or the files of a dropped folder.
  async function droppedFiles(items) {
    const files = [];
    const readEntry = (entry) =>
        new Promise((resolve) => {
          if (entry.isFile) {
            entry.file((file) => {
              files.push(file);
              resolve();
            }, () => resolve());
          } else if (entry.isDirectory) {
            const reader = entry.createReader();
            const all = [];
            const more = () => reader.readEntries(async (batch) => {
              if (batch.length === 0) {
                for (const child of all) await readEntry(child);
                resolve();
              } else {
                all.push(...batch);
                more();
              }
            }, () => resolve());
            more();
          } else {
            resolve();
          }
        });
    const entries = [...items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
                        .filter(Boolean);
    for (const entry of entries) await readEntry(entry);
    return files;
  }

  // The files of a drop: through its entries, which reach into a dropped folder, or,
  // where the browser gives none, the plain list of files.
  async function filesOfDrop(transfer) {
    const files = transfer.items ? await droppedFiles(transfer.items) : [];
    return files.length > 0 ? files : [...transfer.files];
  }

  function wire() {
    drawScreen(new Uint8Array(kColumns * kRows * 2).map((_, i) => (i % 2 ? 7 : 32)), 0, 0);
    showBoard();
    $("board-files").addEventListener("change", (e) => chooseFiles(e.target.files));
    $("board-folder").addEventListener("change", (e) => chooseFiles(e.target.files));
    $("convert").addEventListener("click", convertFromPage);
    $("stop").addEventListener("click", stop);
    $("show-losses").addEventListener("click", showLosses);
    $("inspect-file").addEventListener("change", (e) => {
      if (e.target.files[0]) showInspection(e.target.files[0]);
    });
    $("compare").addEventListener("click", showDiff);
    const zone = document.body;
    zone.addEventListener("dragover", (e) => {
      e.preventDefault();
      $("drop-zone").classList.add("dragging");
    });
    zone.addEventListener("dragleave", () => $("drop-zone").classList.remove("dragging"));
    zone.addEventListener("drop", async (e) => {
      e.preventDefault();
      $("drop-zone").classList.remove("dragging");
      chooseFiles(await filesOfDrop(e.dataTransfer));
    });
    document.documentElement.dataset.readyAfter = String(performance.now());
    document.documentElement.dataset.ready = "true";
  }

  if (document.readyState === "loading")
    document.addEventListener("DOMContentLoaded", wire);
  else
    wire();
})();
