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
//                             the run wrote; a call while another conversion
//                             runs rejects
//   revertor.stop()                stops the conversion that runs, as Ctrl-C
//   revertor.inspect(name, bytes)  the inspector's JSON listing of one file, parsed
//   revertor.losses(files)         the JSON loss report of a board, parsed
//   revertor.diff(a, b)            the JSON comparison of two files, parsed; a and b
//                                  are {name, bytes}, or Uint8Array
//   revertor.zipOf(entries[, when])  a ZIP of [{name, bytes}], its entries dated when
//   revertor.shownName(name)       a file name as the page shows it
// Each document carries the inspector's exit status as `status` (not enumerable);
// a document that could not be made has its `error`. A run of the inspector that
// writes no document at all rejects with the inspector's own message.
"use strict";

(() => {
  const kBoard = "/board";
  const kInputs = ["TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"];
  const kConfig = "Config.BBs";
  const kControl = "Varnolek.Ctl";
  const kOtherBoardFiles = [kConfig, kControl];
  const kColumns = 80;
  const kRows = 25;

  // The exit statuses in words. A status 0 run that stopped for a missing input is
  // told apart by the page (outcomeInWords).
  const kStatusWords = [
    [[0], "finished"],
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

  // Names match as the run matches them: ASCII letters without regard to case, every
  // other character as it is (the Kelvin sign is no "k").
  const asciiLower = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());
  const sameName = (a, b) => asciiLower(a) === asciiLower(b);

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

  // The options of the conversion that runs, set before its first await, so a second
  // call is refused and Stop reaches the run even before its module has started.
  let running = null;

  // One run of the conversion. `watch.onScreen(cells, column, row)` and
  // `watch.onLine(text)` follow the run as it goes; `watch.onStart(module)` is given
  // the run's module, its board in place, just before the run starts. A call made
  // while another conversion runs is refused.
  async function convert(files, watch = {}) {
    if (running) throw new Error("a conversion is running already: wait for it to end, or stop it");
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
    running = options;
    try {
      capturedStreams(options);
      const module = await RevertorRun(options);
      placeFiles(module.FS, kBoard, files);
      module.FS.chdir(kBoard);
      if (watch.onStart) watch.onStart(module);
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
      running = null;
    }
  }

  // Stop: a keyboard break for the run, acted on after its next console write.
  function stop() {
    if (running) running.breakRequested = true;
  }

  const isRunning = () => running !== null;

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
    return documentOf(await runInspector(["--json", "--", checkedName(name)], {"": {[name]: bytes}}));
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
    return documentOf(await runInspector(["--json", "--diff", "--", ...paths], folders));
  }

  // The DOS date and time of `when` in local time, as a ZIP entry carries them: the
  // date from 1980 (earlier clocks are taken as 1 January 1980), the time in
  // two-second steps.
  function dosDateTime(when) {
    if (when.getFullYear() < 1980) return {date: (0 << 9) | (1 << 5) | 1, time: 0};
    return {
      date: ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate(),
      time: (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1),
    };
  }

  // A ZIP archive of `entries` ({name, bytes}), stored without compression, each
  // entry dated `when` (the page gives the time of the conversion).
  function zipOf(entries, when = new Date()) {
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
    const {date, time} = dosDateTime(when);
    const parts = [];
    const central = [];
    let offset = 0;
    for (const {name, bytes} of entries) {
      const nameBytes = new TextEncoder().encode(name);
      const crc = crc32(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint16(10, time, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, nameBytes.length, true);
      parts.push(new Uint8Array(local.buffer), nameBytes, bytes);
      const record = new DataView(new ArrayBuffer(46));
      record.setUint32(0, 0x02014b50, true);
      record.setUint16(4, 10, true);
      record.setUint16(6, 10, true);
      record.setUint16(12, time, true);
      record.setUint16(14, date, true);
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

  // ---- Names taken from the files ----

  // Characters that could act on the page or pass one name off as another: the
  // control characters (C0, DEL, C1), the zero-width and direction marks, the
  // bidirectional embeddings, overrides and isolates, the line and paragraph
  // separators and the byte order mark. Each is shown as the \xNN escapes of its
  // UTF-8 bytes, as the command line shows names.
  const kHiddenCharacters =
      /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2066-\u2069\u2028\u2029\ufeff]/gu;

  function shownName(name) {
    const escaped = (character) =>
        [...new TextEncoder().encode(character)]
            .map((byte) => "\\x" + byte.toString(16).toUpperCase().padStart(2, "0"))
            .join("");
    return String(name).replace(kHiddenCharacters, escaped);
  }

  window.revertor = {convert, stop, inspect, losses, diff, zipOf, statusInWords, shownName};

  // ---- The page's controls ----

  const $ = (id) => document.getElementById(id);
  const make = (tag, text, className) => {
    const element = document.createElement(tag);
    if (text !== undefined) element.textContent = text;
    if (className) element.className = className;
    return element;
  };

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

  function blankScreen() {
    drawScreen(new Uint8Array(kColumns * kRows * 2).map((_, i) => (i % 2 ? 7 : 32)), 0, 0);
  }

  // ---- The board ----

  // What the page says about the files it was given, by the file's name (and the
  // browser's error for one it could not read).
  const kLeftOut = {
    stranger: (name) => "Not a file of the board, left out: " + name,
    innerFolder: (name) => "A folder inside the board's folder, left out: " + name,
    folder: (name) => "A folder, left out: " + name,
    unreadable: (name, e) => "Could not be read: " + name + " (" + e.name + ": " + e.message + ")",
  };
  const kSpelling = (input, name, used) =>
      "Another spelling of " + input + ", left out: " + name + " (the run reads " + used + ")";
  const kReading = "Reading the chosen files\u2026";
  const kReadFailed = "The board cannot be converted: a file could not be read. Choose it again.";
  const kBoardFiles = [...kInputs, ...kOtherBoardFiles];

  // The board as chosen: `bytes` ({name: Uint8Array}) once its files are read;
  // `generation` counts the choices, so a choice still being read when a newer one
  // is made is dropped whole.
  const choice = {generation: 0, bytes: {}, reading: false, failed: false, converting: false};

  function updateControls() {
    const usable = !choice.reading && !choice.failed;
    $("convert").disabled = !usable || isRunning();
    $("show-losses").disabled = !usable;
  }

  // The spelling of `input` among `names` that the run opens: the exact one when it
  // is there, otherwise the first in byte order.
  function spellingRead(input, names) {
    if (names.includes(input)) return input;
    return [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))[0];
  }

  // Of `candidates` ({name, file}), the ones the run uses, one for each of the
  // board's files; every other one is named in `leftOut`.
  function sortedOut(candidates, leftOut) {
    const used = [];
    for (const input of kBoardFiles) {
      const spellings = candidates.filter((c) => sameName(c.name, input)).map((c) => c.name);
      if (spellings.length === 0) continue;
      const read = spellingRead(input, spellings);
      used.push(candidates.find((c) => c.name === read));
      for (const other of spellings.filter((n) => n !== read))
        leftOut.push(kSpelling(input, shownName(other), shownName(read)));
    }
    for (const c of candidates)
      if (!kBoardFiles.some((input) => sameName(input, c.name)))
        leftOut.push(kLeftOut.stranger(shownName(c.name)));
    return used;
  }

  function showBoard(sizes) {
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

  // The bytes of each of `used` ({name, file}), read side by side: {bytes, sizes}
  // by name, and what the page says of each that could not be read.
  async function readUsed(used) {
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

  // A new board: `listing` resolves to {candidates, leftOut, unreadable}, each
  // candidate a {name, file} whose `file()` resolves to its File. Only the board's
  // own files are read.
  async function choose(listing) {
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

  const candidateOf = (file) => ({name: file.name, file: async () => file});

  // The files of a file input: each chosen file, or of a chosen folder only those at
  // its top level.
  function inputListing(fileList) {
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

  const holdsFiles = (transfer) => Boolean(transfer) && [...transfer.types].includes("Files");

  // What a drop holds, taken during the event, since the browser withholds it once
  // the event is over: one folder is the board's folder; otherwise the dropped files
  // are the board, and any folder among them is left out. Null when it holds no
  // file.
  function dropListing(transfer) {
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

  // ---- The conversion ----

  const kRequiredInputs = ["TarvaCFG.Dat", "MsgCFG.Dat"];

  // The end of a run in words: a finished run names what it wrote, a run stopped for
  // a missing input names it (the run says which on its status line).
  function outcomeInWords(result) {
    if (result.status !== 0) return statusInWords(result.status);
    const paths = Object.keys(result.products);
    const written = [kConfig, kControl].filter((p) => paths.some((path) => sameName(path, p)));
    if (written.length > 0) return statusInWords(0) + "; wrote " + written.join(" and ");
    const missing = kRequiredInputs.find((i) => result.transcript.includes("Missing " + i + " File"));
    if (!missing) return statusInWords(0);
    return "stopped because " + missing + " is missing (nothing written)";
  }

  // The status line for screen readers keeps the last text the run showed.
  function showStatusLine(line) {
    if (line.trim() !== "") $("status-lines").textContent = line.trim();
  }

  function offerProducts(products, when) {
    const entries = [];
    for (const [path, bytes] of Object.entries(products)) {
      const name = [kConfig, kControl].find((p) => sameName(path, p));
      if (!name) continue;
      offer($(name === kConfig ? "download-config" : "download-control"), name, bytes);
      entries.push({name, bytes});
    }
    if (entries.length > 0) offer($("download-zip"), "revertor-products.zip", zipOf(entries, when));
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
  function stopKeys(e) {
    if (!isRunning()) return;
    const ctrlC = e.ctrlKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === "c";
    if (!ctrlC && e.key !== "Escape") return;
    e.preventDefault();
    stop();
  }

  // ---- Tables of the inspector's documents ----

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

  function listingTables(document) {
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

  function lossTable(document) {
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

  async function showLosses() {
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

  async function showInspection(file) {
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

  async function showDiff() {
    const a = $("diff-a").files[0];
    const b = $("diff-b").files[0];
    $("diff").replaceChildren();
    if (!a || !b) return summarise("diff-summary", "Choose two files first.");
    try {
      const document = await diff({name: a.name, bytes: await readWhole(a)},
                                  {name: b.name, bytes: await readWhole(b)});
      if (typeof document.error === "string")
        return summarise("diff-summary", troubleText(document.error, document.status), true);
      const rows = document.differences || [];
      const differ = rows.length + " fields differ.";
      summarise("diff-summary", document.same ? "The two are the same." : differ);
      $("diff").replaceChildren(tableOf("Differences", columnsOf(rows, kDiffColumns), rows));
    } catch (e) {
      summarise("diff-summary", shownName(e.message), true);
    }
  }

  // ---- Drops ----

  // Where a drop lands: the board's area, or the paragraph of one of the other file
  // inputs, which takes the dropped file as if it had been chosen there; anywhere
  // else a drop does nothing (and does not open the file in place of the page).
  function dropTarget(e) {
    if (!(e.target instanceof Element)) return null;
    if (e.target.closest("#drop-zone")) return "board";
    const paragraph = e.target.closest("p");
    return paragraph && paragraph.querySelector("input[type=file]");
  }

  function dragOver(e) {
    e.preventDefault();
    const accepted = dropTarget(e) !== null && holdsFiles(e.dataTransfer);
    e.dataTransfer.dropEffect = accepted ? "copy" : "none";
    $("drop-zone").classList.toggle("dragging", accepted && dropTarget(e) === "board");
  }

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

  function drop(e) {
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
    document.addEventListener("dragleave", () => $("drop-zone").classList.remove("dragging"));
    document.addEventListener("drop", drop);
    document.documentElement.dataset.readyAfter = String(performance.now());
    document.documentElement.dataset.ready = "true";
  }

  if (document.readyState === "loading")
    document.addEventListener("DOMContentLoaded", wire);
  else
    wire();
})();
