// SPDX-License-Identifier: MIT
// Tests of the page in a real browser: Debian's chromium, headless, driven with
// puppeteer-core. Each check compares what the page does with what the native
// Linux programs do on the same files, in scratch directories of its own.
//
//   node page_test.mjs CHECK --page DIR --revertor PROGRAM --inspect PROGRAM
//                      --sample DIR --scratch DIR [--artefacts DIR]
//                      [--modules DIR] [--page-tables PROGRAM]
//
// --modules is the folder of the script's modules beside the page's tables (the
// web build's page-modules/), --page-tables the native build of the program that
// writes those tables; the checks "modules" and "shared-tables" need them.
//
// CHECK is one of the names in `checks` below. Exit status 0 when the check holds,
// 1 with the differences on standard error otherwise.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {pathToFileURL} from "node:url";

import puppeteer from "puppeteer-core";

const kInputs = ["TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"];
const kSizes = {"TarvaCFG.Dat": 2084, "MsgCFG.Dat": 29600, "EventCFG.Dat": 570, "FileCFG.Dat": 46800};
const kRecordSizes = {"TarvaCFG.Dat": 2084, "MsgCFG.Dat": 148, "EventCFG.Dat": 19, "FileCFG.Dat": 234};
const kProducts = ["Config.BBs", "Varnolek.Ctl"];
// The six files the page ships.
const kPageFiles = ["index.html", "style.css", "page.js", "revertor.js", "revertor-inspect.js", "favicon.svg"];
const kBanner = "Revertor; Zuvovazu Backwards Conversion program, Version 0.1 beta";
const kCredit = "(C) 2026 the Revertor developers";

function options() {
  const [check, ...rest] = process.argv.slice(2);
  const given = {check};
  for (let i = 0; i < rest.length; i += 2) given[rest[i].replace(/^--/, "")] = rest[i + 1];
  for (const needed of ["page", "revertor", "inspect", "sample", "scratch"])
    if (!given[needed]) throw new Error("missing --" + needed);
  given.artefacts ??= given.scratch;
  return given;
}

const given = options();
fs.rmSync(given.scratch, {recursive: true, force: true});
fs.mkdirSync(given.scratch, {recursive: true});
const pageUrl = pathToFileURL(path.join(path.resolve(given.page), "index.html")).href;

// ---- The browser ----

async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "revertor-page-profile-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: "/usr/bin/chromium", headless: true, args});
  return {browser, profile};
}

// Watches every request a page makes, into `requests`.
const watchRequests = (requests) => async (page) => {
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    requests.push(request.url());
    request.continue();
  });
};

// A plain static web server of `folder` on this machine; resolves to {origin, close}.
async function staticServer(folder) {
  const kTypes = {".html": "text/html", ".css": "text/css", ".js": "text/javascript"};
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://localhost").pathname) || "index.html";
    const file = path.join(folder, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {"Content-Type": kTypes[path.extname(name)] || "application/octet-stream"});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {origin: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

// The sample board converted on the page that a static web server serves from
// `folder`, against the native run; the page asks for each of `files` (the icon
// aside, which the browser may or may not ask for) and for nothing else.
async function servedConversion(browser, folder, label, files) {
  const server = await staticServer(folder);
  try {
    const requests = [];
    const {page, problems} = await openPage(browser, watchRequests(requests), server.origin + "index.html");
    const web = await pageConversion(page, sampleBoard());
    const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "native"));
    problems.push(...sameConversion(label, web, native));
    const own = files.map((f) => server.origin + f);
    assert.deepEqual(requests.filter((url) => !own.includes(url)), [], "requests of other files");
    for (const url of own.filter((u) => !u.endsWith(".svg")))
      if (!requests.includes(url)) problems.push(label + ": " + url + " was not loaded");
    await page.close();
    return problems;
  } finally {
    server.close();
  }
}

async function openPage(browser, watchRequests, url = pageUrl) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("dialog", async (d) => {
    problems.push("dialog: " + d.message());
    await d.dismiss();
  });
  page.on("console", (m) => {
    if (m.type() === "error") problems.push("console: " + m.text());
  });
  if (watchRequests) await watchRequests(page);
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  return {page, problems};
}

// The board once the files chosen are read: the page says so no more, and lists the
// four inputs again.
async function boardRead(page) {
  await page.waitForFunction(() =>
      !/^Reading/.test(document.getElementById("board-status")?.textContent ?? "") &&
      document.querySelectorAll("#inputs-found li").length === 4);
}

// ---- Boards ----

// A small generator of numbers from a seed (mulberry32), so every board is the same
// from run to run.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const kTexts = ["Main Board", "General Discussion Area Of The Board", "C:\\BBS\\FILES\\",
                "Caf\x82 \xb0\xb1\xdb", "", "X", "Uploads", "Sysop's Corner of the Harbour"];

// The bytes of one input file: records of random numbers with texts at random
// places, or all random bytes; the size as the board writes it, or cut short, empty,
// or longer than the records.
function inputFile(random, name) {
  const size = kSizes[name];
  const shape = random();
  let length = size;
  if (shape < 0.1) length = 0;
  else if (shape < 0.25) length = Math.floor(random() * size);
  else if (shape < 0.4) length = size + 1 + Math.floor(random() * kRecordSizes[name] * 3);
  const bytes = new Uint8Array(length);
  const noise = random() < 0.3;
  for (let i = 0; i < length; ++i)
    bytes[i] = noise ? Math.floor(random() * 256) : random() < 0.2 ? Math.floor(random() * 256) : 0;
  // Texts with their length byte, some longer than any field holds.
  for (let t = 0; t < length / 40; ++t) {
    const at = Math.floor(random() * length);
    const text = kTexts[Math.floor(random() * kTexts.length)];
    const stated = random() < 0.2 ? 255 : text.length;
    if (at + 1 + text.length > length) continue;
    bytes[at] = stated;
    for (let i = 0; i < text.length; ++i) bytes[at + 1 + i] = text.charCodeAt(i);
  }
  return bytes;
}

function spelledAs(random, name) {
  const form = random();
  if (form < 0.6) return name;
  if (form < 0.75) return name.toUpperCase();
  if (form < 0.9) return name.toLowerCase();
  return [...name].map((c) => (random() < 0.5 ? c.toUpperCase() : c.toLowerCase())).join("");
}

// Board `n` of the generated set: each input present or missing, in any spelling,
// sometimes with old products beside it.
function generatedBoard(n) {
  const random = generator(0x5eed0000 + n);
  const board = {};
  for (const name of kInputs) {
    const missing = random() < (name === "TarvaCFG.Dat" || name === "MsgCFG.Dat" ? 0.08 : 0.2);
    if (!missing) board[spelledAs(random, name)] = inputFile(random, name);
  }
  if (random() < 0.25) board[spelledAs(random, "Config.BBs")] = new Uint8Array([1, 2, 3]);
  if (random() < 0.15) board[spelledAs(random, "Varnolek.Ctl")] = new TextEncoder().encode("old\r\n");
  return board;
}

function sampleBoard() {
  const board = {};
  for (const name of kInputs) board[name] = new Uint8Array(fs.readFileSync(path.join(given.sample, name)));
  return board;
}

// ---- The native programs ----

function runNative(program, args, directory, environment = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, {cwd: directory, stdio: ["ignore", "pipe", "pipe"],
                                         env: {...process.env, LC_ALL: "C.UTF-8", TERM: "dumb",
                                               ...environment}});
    const out = [];
    const err = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stderr.on("data", (d) => err.push(d));
    child.on("error", reject);
    child.on("close", (status) => resolve({status, output: Buffer.concat(out), error: Buffer.concat(err).toString()}));
  });
}

function writeBoard(directory, board) {
  fs.mkdirSync(directory, {recursive: true});
  for (const [name, bytes] of Object.entries(board)) fs.writeFileSync(path.join(directory, name), bytes);
}

// The native run on `board`: status, transcript and the products it wrote (a product
// name whose entry is new or another file than before).
async function nativeConversion(board, directory, environment = {}) {
  writeBoard(directory, board);
  const before = new Map(fs.readdirSync(directory).map((n) => [n, fs.statSync(path.join(directory, n)).ino]));
  const run = await runNative(path.resolve(given.revertor), [], directory, environment);
  const products = {};
  for (const name of fs.readdirSync(directory)) {
    if (!kProducts.some((p) => p.toLowerCase() === name.toLowerCase())) continue;
    if (before.get(name) === fs.statSync(path.join(directory, name)).ino) continue;
    products[name] = new Uint8Array(fs.readFileSync(path.join(directory, name)));
  }
  return {status: run.status, transcript: run.output.toString("latin1"), products};
}

// ---- Through the page's interface ----

const toArrays = (board) => Object.fromEntries(Object.entries(board).map(([n, b]) => [n, [...b]]));

async function pageConversion(page, board) {
  const result = await page.evaluate(async (given) => {
    const files = Object.fromEntries(Object.entries(given).map(([n, b]) => [n, new Uint8Array(b)]));
    const statusRows = [];
    const started = performance.now();
    let firstScreen = null;
    const r = await revertor.convert(files, {
      onScreen(cells) {
        if (firstScreen === null) firstScreen = performance.now() - started;
        let row = "";
        for (let x = 0; x < 80; ++x) row += String.fromCharCode(cells[(23 * 80 + x) * 2]);
        row = row.trimEnd();
        if (row !== "" && statusRows[statusRows.length - 1] !== row) statusRows.push(row);
      },
    });
    return {status: r.status, screen: r.screen, cursor: r.cursor, cells: [...r.cells],
            transcript: r.transcript, statusRows, firstScreen, took: performance.now() - started,
            products: Object.fromEntries(Object.entries(r.products).map(([n, b]) => [n, [...b]]))};
  }, toArrays(board));
  for (const name of Object.keys(result.products)) result.products[name] = new Uint8Array(result.products[name]);
  return result;
}

function sameConversion(label, web, native) {
  const problems = [];
  if (web.status !== native.status) problems.push(`status ${web.status}, native ${native.status}`);
  if (web.transcript !== native.transcript)
    problems.push(`transcript ${JSON.stringify(web.transcript)}, native ${JSON.stringify(native.transcript)}`);
  const names = new Set([...Object.keys(web.products), ...Object.keys(native.products)]);
  for (const name of names) {
    const a = web.products[name];
    const b = native.products[name];
    if (!a || !b) problems.push(`${name} written ${a ? "only by the page" : "only by the native run"}`);
    else if (Buffer.compare(Buffer.from(a), Buffer.from(b)) !== 0) problems.push(`${name} differs`);
  }
  return problems.map((p) => label + ": " + p);
}

// At most `width` promises of `tasks` at a time.
async function inParallel(tasks, width) {
  const results = new Array(tasks.length);
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const i = next++;
      results[i] = await tasks[i]();
    }
  };
  await Promise.all(Array.from({length: width}, worker));
  return results;
}

// ---- The page's controls, as a user works them ----

// Chooses `paths` with the file input `id` and waits until the page has read them.
async function chooseWith(page, id, paths) {
  await (await page.$("#" + id)).uploadFile(...paths);
  await boardRead(page);
}

const textOf = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const listOf = (page, id) => page.evaluate((i) => [...document.querySelectorAll(`#${i} li`)].map((li) => li.textContent), id);

// Presses Convert and waits for the exit status in words.
async function convertOnPage(page) {
  await page.click("#convert");
  await page.waitForFunction(() => /^\d+:/.test(document.getElementById("exit-status").textContent),
                             {timeout: 60000});
  return textOf(page, "exit-status");
}

// Keeps a record of the blobs the page offers and of those it withdraws, so a test
// can read a download without a request.
function spyOnBlobs(page) {
  return page.evaluateOnNewDocument(() => {
    window.blobsMade = {};
    window.blobsRevoked = [];
    const create = URL.createObjectURL;
    const revoke = URL.revokeObjectURL;
    URL.createObjectURL = (blob) => {
      const url = create.call(URL, blob);
      window.blobsMade[url] = blob;
      return url;
    };
    URL.revokeObjectURL = (url) => {
      window.blobsRevoked.push(url);
      revoke.call(URL, url);
    };
  });
}

// The bytes behind the download link `id`, or null when none is offered.
async function downloadOf(page, id) {
  const bytes = await page.evaluate(async (i) => {
    const link = document.getElementById(i);
    if (link.hidden || !link.href) return null;
    return [...new Uint8Array(await window.blobsMade[link.href].arrayBuffer())];
  }, id);
  return bytes && new Uint8Array(bytes);
}

// A drop of files from the disk, as the browser delivers one dragged from a file
// manager, onto the middle of the element `selector`.
async function dropFromDisk(page, selector, paths) {
  const element = await page.$(selector);
  await element.evaluate((e) => e.scrollIntoView({block: "center"}));
  const box = await element.boundingBox();
  const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  const data = {items: [], files: paths, dragOperationsMask: 1};
  await page.mouse.dragEnter(point, data);
  await page.mouse.dragOver(point, data);
  await page.mouse.drop(point, data);
}

// Runs one case of a table; a case that fails is named in `problems` and the next
// one still runs.
async function eachCase(problems, cases, run) {
  for (const c of cases) {
    try {
      await run(c);
    } catch (e) {
      problems.push(c.name + ": " + (e.message || String(e)).slice(0, 1500));
    }
  }
}

async function keepScreenshot(page, name) {
  fs.mkdirSync(given.artefacts, {recursive: true});
  const picture = path.join(given.artefacts, name);
  await page.screenshot({path: picture, fullPage: true});
  console.log("screenshot: " + picture);
}

// A file of `size` bytes that holds no disk space.
function sparseFile(file, size) {
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.closeSync(fs.openSync(file, "w"));
  fs.truncateSync(file, size);
}

// The native inspector's own message (standard error without the program's name).
const nativeMessage = (run) => run.error.trim().replace(/^revertor-inspect: /, "");

const inspectorIn = (directory, args) => runNative(path.resolve(given.inspect), args, directory);

// ---- The checks ----

const checks = {
  // The sample board: the same products, transcript and status as the native run and
  // as the sample's expected files; the screen as the run draws it on a terminal.
  async "sample-board"(browser) {
    const {page, problems} = await openPage(browser);
    const web = await pageConversion(page, sampleBoard());
    const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "sample"));
    problems.push(...sameConversion("sample board", web, native));
    for (const name of kProducts) {
      const expected = fs.readFileSync(path.join(given.sample, "expected", name));
      assert.ok(web.products[name], name + " written");
      assert.equal(Buffer.compare(Buffer.from(web.products[name]), expected), 0, name + " as expected/");
    }
    assert.equal(web.status, 0);
    assert.equal(web.screen.length, 25);
    for (const row of web.screen) assert.equal(row.length, 80);
    assert.equal(web.screen[19].slice(1, 1 + kBanner.length), kBanner, "banner on row 20 from column 2");
    assert.equal(web.screen[19][0], " ");
    assert.equal(web.screen[20].slice(11, 11 + kCredit.length), kCredit, "credit on row 21");
    assert.equal(web.screen[23].trim(), "", "status row cleared at the end");
    assert.deepEqual(web.cursor, {column: 0, row: 24}, "cursor parked at column 1, row 25");
    // Bright white on black wherever the run wrote.
    const banner = (19 * 80 + 1) * 2;
    assert.equal(web.cells[banner + 1], 0x0f, "banner in bright white on black");
    // One screen: every cell of the 80 x 25 has the text's black background.
    const backgrounds = new Set();
    for (let at = 1; at < web.cells.length; at += 2) backgrounds.add(web.cells[at] >> 4);
    assert.deepEqual([...backgrounds], [0], "every cell on black");
    const statusLines = native.transcript.split("\n").slice(2).filter((l) => l !== "");
    assert.deepEqual(web.statusRows, statusLines.map((l) => " " + l), "each status text on row 24, in order");
    console.log(`first screen after ${web.firstScreen.toFixed(0)} ms, conversion ${web.took.toFixed(0)} ms`);
    // The ZIP the page offers holds both products under their names, as unzip reads it.
    const zip = await page.evaluate((products) => [...revertor.zipOf(
        ["Config.BBs", "Varnolek.Ctl"].map((name) => ({name, bytes: new Uint8Array(products[name])})))],
        Object.fromEntries(Object.entries(web.products).map(([n, b]) => [n, [...b]])));
    const zipPath = path.join(given.scratch, "products.zip");
    fs.writeFileSync(zipPath, Buffer.from(zip));
    for (const name of kProducts) {
      const unzipped = await runNative("unzip", ["-p", zipPath, name], given.scratch);
      assert.equal(unzipped.status, 0, unzipped.error);
      assert.equal(Buffer.compare(unzipped.output, Buffer.from(web.products[name])), 0, name + " in the ZIP");
    }
    const test = await runNative("unzip", ["-t", zipPath], given.scratch);
    assert.equal(test.status, 0, test.output.toString());
    return problems;
  },

  // The page served by a plain static web server on this machine, as from the disk:
  // the sample board converted as the native run converts it, and no request but
  // the page's own files.
  async served(browser) {
    return servedConversion(browser, given.page, "served page", kPageFiles);
  },

  // The script's own modules, loaded as module scripts in place of the one classic
  // script the build makes of them: served, they convert the sample board as the
  // native run does, under the page's own Content-Security-Policy, and fetch no file
  // but their own. Opened from the disk they do not run at all (the browser takes a
  // page from a file for an origin of its own, and loads no module script there),
  // which is why the page ships them as one classic script.
  async modules(browser) {
    const folder = path.join(given.scratch, "modules");
    fs.mkdirSync(folder);
    for (const file of kPageFiles.filter((f) => f !== "page.js"))
      fs.copyFileSync(path.join(given.page, file), path.join(folder, file));
    const modules = fs.readdirSync(given.modules).filter((f) => f.endsWith(".js"));
    for (const file of modules) fs.copyFileSync(path.join(given.modules, file), path.join(folder, file));
    const classic = '<script src="page.js" defer></script>';
    const html = fs.readFileSync(path.join(given.page, "index.html"), "utf8");
    assert.ok(html.includes(classic), "the page loads its script as " + classic);
    assert.ok(!html.includes('type="module"'), "the shipped page loads no module script");
    fs.writeFileSync(path.join(folder, "index.html"),
                     html.replace(classic, '<script type="module" src="page.js"></script>'));
    const problems = await servedConversion(browser, folder, "the page of modules", [...kPageFiles, ...modules]);
    // From the disk: whichever comes first, the page ready or the browser's refusal.
    const fromDisk = await browser.newPage();
    const refused = new Promise((resolve) => fromDisk.on("console", (m) => {
      if (m.type() === "error" && /CORS/.test(m.text())) resolve("refused: " + m.text());
    }));
    await fromDisk.goto(pathToFileURL(path.join(folder, "index.html")).href);
    const ready = fromDisk.waitForSelector("html[data-ready=true]", {timeout: 60000})
                      .then(() => "ready", (e) => "neither: " + e.message);
    const outcome = await Promise.race([refused, ready]);
    assert.match(outcome, /^refused/, "modules ran from the disk: the page need not be one script");
    console.log("from the disk: " + outcome);
    return problems;
  },

  // The exit statuses in words and the board's six files, as the page has them,
  // against the programs' own tables: page_tables, built natively from the same C++
  // headers, writes them as the page's build writes them.
  async "shared-tables"(browser) {
    const written = path.join(given.scratch, "page_tables.mjs");
    const made = await runNative(path.resolve(given["page-tables"]), [written], given.scratch);
    assert.equal(made.status, 0, made.error);
    const {kBoardFiles, kExitStatusWords, kDeviceErrors} = await import(pathToFileURL(written).href);
    const {page, problems} = await openPage(browser);
    // Each status of the table in its words, every other device error by its number.
    const expected = [];
    for (let status = 0; status <= 255; ++status) {
      const known = kExitStatusWords.find(([code]) => code === status);
      if (known) expected.push([status, known[1]]);
      else if (status >= kDeviceErrors.first && status <= kDeviceErrors.last)
        expected.push([status, kDeviceErrors.words + " " + (status - kDeviceErrors.first)]);
    }
    const said = await page.evaluate((codes) => codes.map((c) => [c, revertor.statusInWords(c)]),
                                     expected.map(([status]) => status));
    try {
      assert.deepEqual(said, expected);
    } catch (e) {
      problems.push("the statuses in words: " + e.message);
    }
    // The four inputs in the run's order; of the six files in capitals and one
    // other, only the other is left out.
    const inputs = kBoardFiles.filter((f) => f.use !== "written").map((f) => f.name);
    assert.deepEqual(await listOf(page, "inputs-found"), inputs.map((n) => n + ": not chosen"));
    const folder = path.join(given.scratch, "six");
    const names = [...kBoardFiles.map((f) => f.name.toUpperCase()), "Board.Txt"];
    writeBoard(folder, Object.fromEntries(names.map((n) => [n, new Uint8Array(3)])));
    await chooseWith(page, "board-files", names.map((n) => path.join(folder, n)));
    assert.deepEqual(await listOf(page, "board-warnings"), ["Not a file of the board, left out: Board.Txt"]);
    assert.deepEqual(await listOf(page, "inputs-found"),
                     inputs.map((n) => n + ": found (" + n.toUpperCase() + ", 3 bytes)"));
    return problems;
  },

  // Generated boards against the native build, several pages at a time.
  async "generated-boards"(browser) {
    const count = 48;
    const tasks = Array.from({length: count}, (_, n) => async () => {
      const board = generatedBoard(n);
      const {page, problems} = await openPage(browser);
      const [web, native] = await Promise.all(
          [pageConversion(page, board), nativeConversion(board, path.join(given.scratch, "board" + n))]);
      await page.close();
      const names = Object.keys(board).join(" ");
      return {status: web.status, transcript: native.transcript, problems: [...problems, ...sameConversion(`board ${n} (${names})`, web, native)]};
    });
    const results = await inParallel(tasks, 8);
    const aborted = results.filter((r) => r.transcript.includes("Program Aborting")).length;
    const skipped = results.filter((r) => /Missing (EventCFG|FileCFG)/.test(r.transcript)).length;
    console.log(`${aborted} boards aborted for a missing required file, ${skipped} with an optional one missing`);
    const statuses = {};
    for (const r of results) statuses[r.status] = (statuses[r.status] || 0) + 1;
    console.log(`${count} generated boards compared with the native build; statuses ${JSON.stringify(statuses)}`);
    // The set is to reach both ends of the run, a finished one and an abort.
    assert.ok(Object.keys(statuses).length > 0);
    return results.flatMap((r) => r.problems);
  },

  // The inspector's documents: the same as the native inspector's JSON on the same
  // files, for listings, the loss report and the comparison, and the same refusal.
  async inspector(browser) {
    const {page, problems} = await openPage(browser);
    const boards = [sampleBoard(), ...[0, 3, 5, 8, 13, 21].map(generatedBoard)];
    const sampleProducts = {};
    for (const name of kProducts)
      sampleProducts[name] = new Uint8Array(fs.readFileSync(path.join(given.sample, "expected", name)));
    boards.push(sampleProducts);
    boards.push({"Junk.Bin": new Uint8Array([1, 2, 3]), "config.bbs": new Uint8Array(100)});
    let documents = 0;
    for (const [b, board] of boards.entries()) {
      const directory = path.join(given.scratch, "inspect" + b);
      writeBoard(directory, board);
      const compare = async (label, args, call) => {
        const native = await runNative(path.resolve(given.inspect), args, directory);
        const web = await page.evaluate(call.script, ...call.args).catch((e) => ({rejected: e.message}));
        const nativeDocument = native.output.length ? JSON.parse(native.output.toString()) : null;
        if (nativeDocument === null) {
          if (!web.rejected) problems.push(`${label}: native wrote nothing (${native.status}), the page gave a document`);
          else if (!web.rejected.includes(native.error.trim().replace(/^revertor-inspect: /, "")))
            problems.push(`${label}: refused with "${web.rejected}", native "${native.error.trim()}"`);
        } else {
          try {
            assert.deepEqual(web.document, nativeDocument);
            assert.equal(web.status, native.status);
          } catch (e) {
            problems.push(`${label}: ${e.message.slice(0, 2000)}`);
          }
        }
        ++documents;
      };
      for (const [name, bytes] of Object.entries(board))
        await compare(`board ${b} listing ${name}`, ["--json", name], {
          script: async (n, b) => {
            const d = await revertor.inspect(n, new Uint8Array(b));
            return {document: d, status: d.status};
          },
          args: [name, [...bytes]],
        });
      await compare(`board ${b} losses`, ["--json", "--losses"], {
        script: async (files) => {
          const d = await revertor.losses(
              Object.fromEntries(Object.entries(files).map(([n, b]) => [n, new Uint8Array(b)])));
          return {document: d, status: d.status};
        },
        args: [toArrays(board)],
      });
    }
    // Two Config.Bbs files: the sample's and one written for a generated board.
    const generated = await nativeConversion(generatedBoard(1), path.join(given.scratch, "diff-board"));
    const other = Object.entries(generated.products).find(([n]) => n.toLowerCase() === "config.bbs");
    assert.ok(other, "the generated board's run wrote Config.Bbs");
    const changed = path.join(given.scratch, "diff");
    writeBoard(changed, {"Config.old": sampleProducts["Config.BBs"], "Config.new": other[1]});
    // Two files of one name: the page keeps them apart in folders a/ and b/.
    writeBoard(path.join(changed, "a"), {"Config.Bbs": sampleProducts["Config.BBs"]});
    writeBoard(path.join(changed, "b"), {"Config.Bbs": other[1]});
    const same = path.join(given.scratch, "diff-same");
    writeBoard(path.join(same, "a"), {"Config.Bbs": sampleProducts["Config.BBs"]});
    writeBoard(path.join(same, "b"), {"Config.Bbs": sampleProducts["Config.BBs"]});
    for (const [directory, a, b] of [[changed, "Config.old", "Config.new"],
                                     [changed, "a/Config.Bbs", "b/Config.Bbs"],
                                     [same, "a/Config.Bbs", "b/Config.Bbs"]]) {
      const native = await runNative(path.resolve(given.inspect), ["--json", "--diff", a, b], directory);
      const typed = await page.evaluate(async (a, b) => {
        const d = await revertor.diff({name: a.name, bytes: new Uint8Array(a.bytes)},
                                      {name: b.name, bytes: new Uint8Array(b.bytes)});
        return {document: d, status: d.status};
      }, {name: path.basename(a), bytes: [...fs.readFileSync(path.join(directory, a))]},
         {name: path.basename(b), bytes: [...fs.readFileSync(path.join(directory, b))]});
      try {
        assert.deepEqual(typed.document, JSON.parse(native.output.toString()));
        assert.equal(typed.status, native.status);
      } catch (e) {
        problems.push(`diff ${a} ${b}: ${e.message.slice(0, 2000)}`);
      }
      ++documents;
    }
    console.log(`${documents} inspector documents compared with the native inspector`);
    return problems;
  },

  // From file://, the page asks for its own five files and nothing else, through a
  // conversion, a listing, a loss report and a comparison.
  async "no-network"(browser) {
    const requests = [];
    const {page, problems} = await openPage(browser, watchRequests(requests));
    await pageConversion(page, sampleBoard());
    await page.evaluate(async (b) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      await revertor.losses(files);
      await revertor.inspect("TarvaCFG.Dat", files["TarvaCFG.Dat"]);
      await revertor.diff({name: "a", bytes: files["TarvaCFG.Dat"]}, {name: "b", bytes: files["TarvaCFG.Dat"]});
    }, toArrays(sampleBoard()));
    const own = kPageFiles.map((f) => new URL(f, pageUrl).href);
    const policy = await page.evaluate(
        () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.match(policy, /connect-src 'none'/);
    assert.match(policy, /default-src 'none'/);
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
    const total = kPageFiles.reduce((sum, f) => sum + fs.statSync(path.join(given.page, f)).size, 0);
    assert.ok(total <= 1024 * 1024, `the page's files are ${total} bytes in all`);
    const ready = await page.evaluate(() => Number(document.documentElement.dataset.readyAfter));
    console.log(`the page's files: ${total} bytes in all; ready ${ready.toFixed(0)} ms after navigation`);
    const others = requests.filter((url) => !own.includes(url));
    assert.deepEqual(others, [], "requests other than the page's own files");
    // Every file but the icon, which the browser may or may not ask for.
    for (const file of own.filter((url) => !url.endsWith("favicon.svg")))
      assert.ok(requests.includes(file), "not loaded: " + file);
    console.log(`${requests.length} requests, all for the page's own files`);
    return problems;
  },

  // Markup in the board's texts and in file names, chosen through the page's own
  // file chooser, converted with its button and shown in its loss table: all shown
  // as characters, nothing injected and nothing run.
  async "untrusted-markup"(browser) {
    const markup = ["<script>window.injected=1</script>", "<img src=x onerror=window.injected=2>",
                    "javascript:window.injected=3"];
    const board = sampleBoard();
    const general = board["TarvaCFG.Dat"];
    const text = markup[0] + markup[1];
    general[13] = text.length;  // the board's name, cut to 40 in Config.Bbs
    for (let i = 0; i < text.length; ++i) general[14 + i] = text.charCodeAt(i);
    const msg = board["MsgCFG.Dat"];
    msg[0] = markup[2].length;
    for (let i = 0; i < markup[2].length; ++i) msg[1 + i] = markup[2].charCodeAt(i);
    const directory = path.join(given.scratch, "markup");
    writeBoard(directory, board);
    const strangeNames = ["<img src=x onerror=window.injected=4>.dat", "<script>window.injected=5<\\script>",
                          "javascript:window.injected=6"];
    for (const name of strangeNames) fs.writeFileSync(path.join(directory, name), "x");
    const {page, problems} = await openPage(browser);
    const chooser = await page.$("#board-files");
    await chooser.uploadFile(...fs.readdirSync(directory).map((n) => path.join(directory, n)));
    await page.waitForFunction(() => document.querySelectorAll("#board-warnings li").length === 3);
    await page.click("#convert");
    await page.waitForFunction(() => /^0:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    await page.click("#show-losses");
    await page.waitForFunction(() => document.querySelectorAll("#losses tr").length > 1);
    const seen = await page.evaluate(() => ({
      injected: window.injected,
      scripts: document.scripts.length,
      images: document.images.length,
      handlers: [...document.querySelectorAll("*")].filter(
          (e) => [...e.attributes].some((a) => a.name.startsWith("on"))).length,
      javascriptLinks: [...document.querySelectorAll("a[href]")].filter(
          (a) => a.getAttribute("href").startsWith("javascript:")).length,
      warnings: document.getElementById("board-warnings").textContent,
      losses: document.getElementById("losses").textContent,
      downloads: [...document.querySelectorAll("a[download]:not([hidden])")].map((a) => a.download),
    }));
    assert.equal(seen.injected, undefined, "nothing ran");
    assert.equal(seen.scripts, 3, "only the page's own scripts");
    assert.equal(seen.images, 0);
    assert.equal(seen.handlers, 0, "no element with an event handler attribute");
    assert.equal(seen.javascriptLinks, 0);
    for (const name of strangeNames) assert.ok(seen.warnings.includes(name), "file name shown as text: " + name);
    assert.ok(seen.losses.includes(markup[0] + markup[1].slice(0, 40 - markup[0].length)) ||
              seen.losses.includes(text), "board name shown as characters in the loss table");
    assert.ok(seen.losses.includes(markup[2].slice(0, 16)), "area name shown as characters");
    assert.deepEqual(seen.downloads.sort(), ["Config.BBs", "Varnolek.Ctl", "revertor-products.zip"].sort());
    return problems;
  },

  // By keyboard alone: Tab reaches every control in order, Enter on Convert runs the
  // conversion. Every control has a label.
  async keyboard(browser) {
    const {page, problems} = await openPage(browser);
    const unlabelled = await page.evaluate(() =>
        [...document.querySelectorAll("input, button")].filter((c) =>
            c.tagName === "BUTTON" ? c.textContent.trim() === "" : !document.querySelector(`label[for="${c.id}"]`))
            .map((c) => c.id));
    assert.deepEqual(unlabelled, [], "controls without a label");
    const chooser = await page.$("#board-files");
    await chooser.uploadFile(...kInputs.map((n) => path.join(given.sample, n)));
    await boardRead(page);
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing"));
    const reached = [];
    for (let i = 0; i < 12 && !reached.includes("convert"); ++i) {
      await page.keyboard.press("Tab");
      reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(reached.filter((id) => ["board-files", "board-folder", "convert"].includes(id)),
                     ["board-files", "board-folder", "convert"], "Tab order: " + reached.join(", "));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => /^0:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    const live = await page.evaluate(() => document.getElementById("status-lines").getAttribute("aria-live"));
    assert.equal(live, "polite");
    const offered = await page.evaluate(() => !document.getElementById("download-config").hidden);
    assert.ok(offered, "Config.BBs offered after a run started with Enter");
    return problems;
  },

  // The board chosen as a folder, and dropped onto the page: the four inputs found
  // whatever their spelling, a stranger named, and the conversion the native one.
  async choosing(browser) {
    const {page, problems} = await openPage(browser);
    const board = generatedBoard(2);
    board["README.TXT"] = new TextEncoder().encode("not the board's");
    const directory = path.join(given.scratch, "folder");
    writeBoard(directory, board);
    await (await page.$("#board-folder")).uploadFile(directory);
    await page.waitForFunction(() => document.querySelectorAll("#board-warnings li").length === 1);
    const listed = await page.evaluate(() => ({
      found: [...document.querySelectorAll("#inputs-found li")].map((li) => li.textContent),
      warnings: document.getElementById("board-warnings").textContent,
    }));
    const present = kInputs.filter((input) => Object.keys(board).some((n) => n.toLowerCase() === input.toLowerCase()));
    assert.equal(listed.found.filter((t) => t.includes(": found (")).length, present.length, listed.found.join("; "));
    assert.ok(listed.warnings.includes("README.TXT"));
    // A drop of the sample's four files onto the board's area replaces the choice.
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, bytes] of Object.entries(files)) transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.getElementById("drop-zone").dispatchEvent(
          new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, toArrays(sampleBoard()));
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing") &&
                                     document.querySelectorAll("#board-warnings li").length === 0);
    await boardRead(page);
    await page.click("#convert");
    await page.waitForFunction(() => /^0:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    const offered = await page.evaluate(() => [...document.querySelectorAll("a[download]:not([hidden])")].map((a) => a.download));
    assert.deepEqual(offered.sort(), ["Config.BBs", "Varnolek.Ctl", "revertor-products.zip"].sort());
    return problems;
  },

  // Stop during the first pause: the run ends with "^C" and 255, as Ctrl-C ends it,
  // and offers no Config.BBs.
  async stop(browser) {
    const {page, problems} = await openPage(browser);
    const chooser = await page.$("#board-files");
    await chooser.uploadFile(...kInputs.map((n) => path.join(given.sample, n)));
    await boardRead(page);
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing"));
    await page.click("#convert");
    await page.waitForFunction(() => document.getElementById("screen").textContent.includes("Reading : TarvaCFG.Dat"));
    await page.click("#stop");
    await page.waitForFunction(() => /^\d+:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    const seen = await page.evaluate(() => ({
      status: document.getElementById("exit-status").textContent,
      screen: document.getElementById("screen").textContent,
      downloads: [...document.querySelectorAll("a[download]:not([hidden])")].map((a) => a.download),
    }));
    assert.match(seen.status, /^255: interrupted with Ctrl-C/);
    assert.ok(seen.screen.includes("^C"), "^C on the screen");
    assert.deepEqual(seen.downloads, [], "nothing offered");
    // Through the interface as well: the transcript ends as the native one does.
    const result = await page.evaluate(async (b) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      const running = revertor.convert(files);
      await new Promise((r) => setTimeout(r, 400));
      revertor.stop();
      const r = await running;
      return {status: r.status, transcript: r.transcript, products: Object.keys(r.products)};
    }, toArrays(sampleBoard()));
    assert.equal(result.status, 255);
    assert.ok(result.transcript.endsWith("^C\r\n"), JSON.stringify(result.transcript));
    assert.ok(!result.products.some((n) => n.toLowerCase() === "config.bbs"), "no Config.BBs");
    return problems;
  },

  // The run's memory cannot grow: a buffer it cannot have ends the run with 203 and
  // the run-time error line after the credit, and nothing is written, exactly as the
  // native run whose first buffer (the general record's 2084 bytes) the refusing
  // malloc refuses. The heap is filled before the run, all but a hole too small for
  // that buffer.
  async "refused-buffer"(browser) {
    const {page, problems} = await openPage(browser);
    const result = await page.evaluate(async (b) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      const r = await revertor.convert(files, {
        onStart(module) {
          let hole = 0;
          for (let size = 1 << 24; size >= 16; size >>= 1)
            for (;;) {
              const block = module._malloc(size);
              if (block === 0) break;
              if (size === 1024 && hole === 0) hole = block;
            }
          module._free(hole);
        },
      });
      return {status: r.status, screen: r.screen, transcript: r.transcript, products: Object.keys(r.products)};
    }, toArrays(sampleBoard()));
    assert.equal(result.status, 203);
    assert.match(result.screen[20], /^ {11}\(C\) 2026 the Revertor developers {0,10}Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\. *$/);
    assert.match(result.transcript, /\nRuntime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$/);
    assert.deepEqual(result.products, []);
    if (!given["refuse-malloc"]) throw new Error("missing --refuse-malloc");
    const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "refused"), {
      LD_PRELOAD: path.resolve(given["refuse-malloc"]),
      ASAN_OPTIONS: "verify_asan_link_order=0",
      REVERTOR_TEST_FAIL_MALLOC_SIZE: "2084",
    });
    problems.push(...sameConversion("refused buffer", {...result, products: {}}, native));
    return problems;
  },

  // The finished run as the page shows it, kept as a picture, and the page at 360
  // pixels wide: nothing wider than the window, the screen at a readable size in a
  // frame that scrolls sideways and takes the keyboard's focus to do so.
  async screenshot(browser) {
    const {page, problems} = await openPage(browser);
    await page.setViewport({width: 1000, height: 900});
    const chooser = await page.$("#board-files");
    await chooser.uploadFile(...kInputs.map((n) => path.join(given.sample, n)));
    await boardRead(page);
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing"));
    await page.click("#convert");
    await page.waitForFunction(() => /^0:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    fs.mkdirSync(given.artefacts, {recursive: true});
    const picture = path.join(given.artefacts, "finished-run.png");
    await page.screenshot({path: picture, fullPage: true});
    assert.ok(fs.statSync(picture).size > 1000);
    await page.setViewport({width: 360, height: 800});
    const widths = await page.evaluate(() => {
      const frame = document.getElementById("screen").parentElement;
      return {
        page: document.documentElement.scrollWidth,
        frame: frame.getBoundingClientRect().right,
        scrolls: frame.scrollWidth > frame.clientWidth && getComputedStyle(frame).overflowX === "auto",
        focusable: frame.tabIndex === 0,
        font: parseFloat(getComputedStyle(document.getElementById("screen")).fontSize),
      };
    });
    assert.ok(widths.page <= 360, "page width at 360 px: " + widths.page);
    assert.ok(widths.frame <= 360, "screen frame's right edge at 360 px: " + widths.frame);
    assert.ok(widths.font >= 12, "the screen's text at 360 px: " + widths.font + " px");
    assert.ok(widths.scrolls, "the screen scrolls sideways in its frame");
    assert.ok(widths.focusable, "the screen's frame takes the focus, to scroll by keyboard");
    await page.screenshot({path: path.join(given.artefacts, "narrow-window.png"), fullPage: true});
    // The page's own colours follow the system's dark setting; the screen keeps black.
    const colours = async () => page.evaluate(() => ({
      page: getComputedStyle(document.body).backgroundColor,
      screen: getComputedStyle(document.getElementById("screen")).backgroundColor,
    }));
    await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: "light"}]);
    const light = await colours();
    await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: "dark"}]);
    const dark = await colours();
    assert.notEqual(light.page, dark.page, "the page's background follows prefers-color-scheme");
    assert.equal(light.screen, "rgb(0, 0, 0)");
    assert.equal(dark.screen, "rgb(0, 0, 0)");
    console.log("screenshot: " + picture);
    return problems;
  },

  // A board folder's own files only: a folder inside it (a backup with its own
  // TarvaCFG.Dat) is named and left out, chosen as a folder and dropped as one; the
  // run then misses TarvaCFG.Dat, as the native run in that folder does.
  async "top-level-folder"(browser) {
    const {page, problems} = await openPage(browser);
    const sample = sampleBoard();
    const top = {"MsgCFG.Dat": sample["MsgCFG.Dat"], "EventCFG.Dat": sample["EventCFG.Dat"],
                 "FileCFG.Dat": sample["FileCFG.Dat"]};
    const backup = {"TarvaCFG.Dat": sample["TarvaCFG.Dat"], "MsgCFG.Dat": sample["MsgCFG.Dat"]};
    const directory = path.join(given.scratch, "board");
    writeBoard(directory, top);
    writeBoard(path.join(directory, "backup"), backup);
    const native = await nativeConversion({}, directory);
    const expectLeftOut = async (how) => {
      const found = await listOf(page, "inputs-found");
      assert.equal(found[0], "TarvaCFG.Dat: not chosen", how + ": " + found.join("; "));
      assert.equal(found.filter((t) => t.includes(": found (")).length, 3, how + ": " + found.join("; "));
      assert.deepEqual(await listOf(page, "board-warnings"),
                       ["A folder inside the board's folder, left out: backup"], how);
    };
    const choices = [
      {name: "chosen as a folder", async act() {
        await chooseWith(page, "board-folder", [directory]);
        await expectLeftOut("chosen as a folder");
        assert.equal(await convertOnPage(page), "0: stopped because TarvaCFG.Dat is missing (nothing written)");
        assert.ok(native.transcript.includes("Missing TarvaCFG.Dat"), native.transcript);
        assert.ok((await textOf(page, "screen")).includes("Missing TarvaCFG.Dat"));
      }},
      // Chromium gives a test's drop no folder entries, so the drop's items answer
      // with entries made here, as the browser's own for a dropped folder.
      {name: "dropped as a folder", async act() {
        await page.evaluate((top, backup) => {
          const file = (name, bytes) => new File([new Uint8Array(bytes)], name);
          const fileEntry = (f) => ({isFile: true, isDirectory: false, name: f.name, file: (ok) => ok(f)});
          const folderEntry = (name, children) => ({
            isFile: false, isDirectory: true, name,
            createReader() {
              let given = false;
              return {readEntries: (ok) => ok(given ? [] : ((given = true), children))};
            },
          });
          const entriesOf = (files) => Object.entries(files).map(([n, b]) => fileEntry(file(n, b)));
          const board = folderEntry("board", [...entriesOf(top), folderEntry("backup", entriesOf(backup))]);
          DataTransferItem.prototype.webkitGetAsEntry = () => board;
          const transfer = new DataTransfer();
          transfer.items.add(file("board", []));
          document.getElementById("drop-zone").dispatchEvent(
              new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }, toArrays(top), toArrays(backup));
        await page.waitForFunction(() => document.getElementById("exit-status").textContent === "not run yet");
        await boardRead(page);
        await expectLeftOut("dropped as a folder");
      }},
    ];
    await eachCase(problems, choices, (c) => c.act());
    await keepScreenshot(page, "folder-left-out.png");
    return problems;
  },

  // The inspector's errors as it says them, with its exit status: a loss report
  // without MsgCFG.Dat, two files of different kinds compared, a file of no kind
  // listed. Each on the page as the native inspector words it.
  async "inspector-errors"(browser) {
    const {page, problems} = await openPage(browser);
    const directory = path.join(given.scratch, "files");
    writeBoard(directory, {"TarvaCFG.Dat": sampleBoard()["TarvaCFG.Dat"],
                           "MsgCFG.Dat": sampleBoard()["MsgCFG.Dat"],
                           "notes.txt": new TextEncoder().encode("not a board file\n")});
    const board = path.join(given.scratch, "board");
    writeBoard(board, {"TarvaCFG.Dat": sampleBoard()["TarvaCFG.Dat"]});
    const cases = [
      {name: "losses-error", args: ["--losses"], in: board, summary: "losses-summary", async act() {
        await chooseWith(page, "board-files", [path.join(board, "TarvaCFG.Dat")]);
        await page.click("#show-losses");
      }},
      {name: "diff-error", args: ["--diff", "TarvaCFG.Dat", "MsgCFG.Dat"], in: directory, summary: "diff-summary",
       async act() {
         await (await page.$("#diff-a")).uploadFile(path.join(directory, "TarvaCFG.Dat"));
         await (await page.$("#diff-b")).uploadFile(path.join(directory, "MsgCFG.Dat"));
         await page.click("#compare");
       }},
      {name: "inspect-error", args: ["notes.txt"], in: directory, summary: "inspect-summary", async act() {
        await (await page.$("#inspect-file")).uploadFile(path.join(directory, "notes.txt"));
      }},
    ];
    await eachCase(problems, cases, async (c) => {
      const native = await inspectorIn(c.in, c.args);
      assert.notEqual(native.status, 0, c.name);
      await c.act();
      await page.waitForFunction((id) => document.getElementById(id).textContent !== "", {}, c.summary);
      const expected = nativeMessage(native) + " (exit status " + native.status + ")";
      assert.equal(await textOf(page, c.summary), expected, c.name);
      await keepScreenshot(page, c.name + ".png");
    });
    if (await page.evaluate(() => document.querySelectorAll("#losses tr, #diff tr").length) !== 0)
      problems.push("a table under an error");
    return problems;
  },

  // Files still being read: Convert waits (disabled, and the page says why), and a
  // choice made meanwhile replaces the one being read whole.
  async reading(browser) {
    const problems = [];
    const sample = sampleBoard();
    const big = path.join(given.scratch, "big");
    writeBoard(big, {"TarvaCFG.Dat": sample["TarvaCFG.Dat"], "MsgCFG.Dat": sample["MsgCFG.Dat"],
                     "EventCFG.Dat": sample["EventCFG.Dat"]});
    sparseFile(path.join(big, "FileCFG.Dat"), 256 * 1024 * 1024);
    const bigFiles = fs.readdirSync(big).map((n) => path.join(big, n));
    const small = {"TarvaCFG.Dat": sample["TarvaCFG.Dat"], "MsgCFG.Dat": sample["MsgCFG.Dat"]};
    const smallDirectory = path.join(given.scratch, "small");
    writeBoard(smallDirectory, small);
    await eachCase(problems, [
      {name: "Convert waits while the files are read", async act(page) {
        await (await page.$("#board-files")).uploadFile(...bigFiles);
        const during = await page.evaluate(() => ({
          convert: document.getElementById("convert").disabled,
          status: document.getElementById("board-status")?.textContent,
        }));
        await page.click("#convert");
        assert.deepEqual(during, {convert: true, status: "Reading the chosen files\u2026"});
        await boardRead(page);
        assert.equal(await textOf(page, "exit-status"), "not run yet", "Convert pressed while reading ran nothing");
      }},
      {name: "a newer choice replaces the one being read", async act(page) {
        // How long the big file takes to read, chosen where the board does not see it.
        await (await page.$("#diff-a")).uploadFile(path.join(big, "FileCFG.Dat"));
        const readTime = await page.evaluate(async () => {
          const started = performance.now();
          await document.getElementById("diff-a").files[0].arrayBuffer();
          return performance.now() - started;
        });
        console.log(`256 MB read in ${readTime.toFixed(0)} ms`);
        const started = Date.now();
        await (await page.$("#board-files")).uploadFile(...bigFiles);
        await (await page.$("#board-folder")).uploadFile(smallDirectory);
        await boardRead(page);
        await new Promise((resolve) => setTimeout(resolve, Math.max(0, 2 * readTime + 500 - (Date.now() - started))));
        const found = await listOf(page, "inputs-found");
        assert.deepEqual(found.map((t) => t.replace(/ \(.*/, "")),
                         ["TarvaCFG.Dat: found", "MsgCFG.Dat: found", "EventCFG.Dat: not chosen",
                          "FileCFG.Dat: not chosen"], found.join("; "));
        assert.equal(await convertOnPage(page), "0: finished; wrote Config.BBs");
        const native = await nativeConversion(small, path.join(given.scratch, "small-native"));
        const written = await downloadOf(page, "download-config");
        assert.equal(Buffer.compare(Buffer.from(written), Buffer.from(native.products["Config.BBs"])), 0,
                     "Config.BBs as the native run writes it for the second choice");
      }},
    ], async (c) => {
      // Each on a page of its own: a file input fires no change for the files it holds.
      const opened = await openPage(browser, spyOnBlobs);
      await c.act(opened.page);
      problems.push(...opened.problems);
      await opened.page.close();
    });
    return problems;
  },

  // Only the board's own files are read: a 3 GB file beside the board is left out
  // unread; a board file that cannot be read is named with the browser's reason, and
  // the board is not converted.
  async "unread-files"(browser) {
    const {page, problems} = await openPage(browser, spyOnBlobs);
    await eachCase(problems, [
      {name: "a 3 GB file beside the board", async act() {
        const beside = path.join(given.scratch, "beside");
        writeBoard(beside, sampleBoard());
        sparseFile(path.join(beside, "Backup.Zip"), 3 * 1024 * 1024 * 1024);
        await chooseWith(page, "board-files", fs.readdirSync(beside).map((n) => path.join(beside, n)));
        const found = await listOf(page, "inputs-found");
        assert.equal(found.filter((t) => t.includes(": found (")).length, 4, found.join("; "));
        assert.deepEqual(await listOf(page, "board-warnings"), ["Not a file of the board, left out: Backup.Zip"]);
        assert.equal(await convertOnPage(page), "0: finished; wrote Config.BBs and Varnolek.Ctl");
        const expected = fs.readFileSync(path.join(given.sample, "expected", "Config.BBs"));
        assert.equal(Buffer.compare(Buffer.from(await downloadOf(page, "download-config")), expected), 0);
      }},
      {name: "a board file too large to read", async act() {
        const unreadable = path.join(given.scratch, "unreadable");
        const sample = sampleBoard();
        delete sample["TarvaCFG.Dat"];
        writeBoard(unreadable, sample);
        sparseFile(path.join(unreadable, "TarvaCFG.Dat"), 3 * 1024 * 1024 * 1024);
        await chooseWith(page, "board-files", fs.readdirSync(unreadable).map((n) => path.join(unreadable, n)));
        const warnings = await listOf(page, "board-warnings");
        assert.equal(warnings.length, 1, warnings.join("; "));
        assert.match(warnings[0], /^Could not be read: TarvaCFG\.Dat \(\w+: .+\)$/);
        assert.equal(await textOf(page, "board-status"),
                     "The board cannot be converted: a file could not be read. Choose it again.");
        assert.equal(await page.evaluate(() => document.getElementById("convert").disabled), true);
        assert.equal(await textOf(page, "exit-status"), "not run yet");
        await keepScreenshot(page, "read-failure.png");
      }},
      {name: "a file to inspect too large to read", async act() {
        const huge = path.join(given.scratch, "huge", "Huge.Bin");
        sparseFile(huge, 3 * 1024 * 1024 * 1024);
        await (await page.$("#inspect-file")).uploadFile(huge);
        await page.waitForFunction(() => document.getElementById("inspect-summary").textContent !== "");
        assert.match(await textOf(page, "inspect-summary"), /^Could not be read: Huge\.Bin \(\w+: .+\)$/);
      }},
    ], (c) => c.act());
    return problems;
  },

  // Another board withdraws the last run's downloads, their blobs with them, and its
  // exit status.
  async "new-board"(browser) {
    const problems = [];
    const other = path.join(given.scratch, "other");
    writeBoard(other, generatedBoard(3));
    await eachCase(problems, [
      {name: "after a run", async act(page) {
        await chooseWith(page, "board-files", kInputs.map((n) => path.join(given.sample, n)));
        assert.match(await convertOnPage(page), /^0: finished/);
        const offered = await page.evaluate(() =>
            ["download-config", "download-control", "download-zip"].map((id) => document.getElementById(id).href));
        assert.equal(offered.filter(Boolean).length, 3);
        await (await page.$("#board-files")).uploadFile(...fs.readdirSync(other).map((n) => path.join(other, n)));
        const seen = await page.evaluate(() => ({
          shown: [...document.querySelectorAll(".downloads a")].filter((a) => !a.hidden || a.href).map((a) => a.id),
          revoked: window.blobsRevoked,
          status: document.getElementById("exit-status").textContent,
        }));
        assert.deepEqual(seen.shown, [], "downloads of the board before");
        for (const url of offered) assert.ok(seen.revoked.includes(url), "not revoked: " + url);
        assert.equal(seen.status, "not run yet");
        await boardRead(page);
      }},
      // A board chosen while the last one is converted stops that run, which then
      // offers nothing.
      {name: "during a run", async act(page) {
        await chooseWith(page, "board-files", kInputs.map((n) => path.join(given.sample, n)));
        await page.click("#convert");
        await page.waitForFunction(() => document.getElementById("screen").textContent.includes("Reading : TarvaCFG.Dat"));
        await (await page.$("#board-folder")).uploadFile(other);
        await page.waitForFunction(() => !document.getElementById("convert").disabled, {timeout: 20000});
        await new Promise((resolve) => setTimeout(resolve, 500));
        const after = await page.evaluate(() => ({
          shown: [...document.querySelectorAll(".downloads a")].filter((a) => !a.hidden || a.href).map((a) => a.id),
          status: document.getElementById("exit-status").textContent,
        }));
        assert.deepEqual(after, {shown: [], status: "not run yet"}, "the run of the board before");
      }},
    ], async (c) => {
      const opened = await openPage(browser, spyOnBlobs);
      await c.act(opened.page);
      problems.push(...opened.problems);
      await opened.page.close();
    });
    return problems;
  },

  // Drops: a drop changes the board only when it holds files and lands on the
  // board's area; the other file inputs take the files dropped on them.
  async drops(browser) {
    const problems = [];
    let page;
    const other = path.join(given.scratch, "other");
    const board = generatedBoard(5);
    writeBoard(other, board);
    const otherFiles = fs.readdirSync(other).map((n) => path.join(other, n));
    const sampleFound = async () => (await listOf(page, "inputs-found"))
                                        .every((t) => t.includes("found (") && !t.includes("not chosen"));
    const syntheticDrop = (selector, text) => page.evaluate((s, t) => {
      const transfer = new DataTransfer();
      transfer.setData("text/plain", t);
      document.querySelector(s).dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, selector, text);
    const settle = () => new Promise((resolve) => setTimeout(resolve, 500));
    const cases = [
      {name: "plain text onto the board's area", board: "kept", async act() {
        await syntheticDrop("#drop-zone .hint", "TarvaCFG.Dat");
      }},
      {name: "files onto the page's heading", board: "kept", async act() {
        await dropFromDisk(page, "h1", otherFiles);
      }},
      {name: "a file onto Inspect a file", board: "kept", async act() {
        await dropFromDisk(page, "label[for=inspect-file]", [path.join(given.sample, "MsgCFG.Dat")]);
        await page.waitForFunction(() => document.querySelector("#inspection h3"));
        assert.equal(await page.evaluate(() => document.querySelector("#inspection h3").textContent),
                     "MsgCFG.Dat: message areas");
      }},
      {name: "a file onto the second file to compare", board: "kept", async act() {
        await dropFromDisk(page, "label[for=diff-b]", [path.join(given.sample, "EventCFG.Dat")]);
        assert.equal(await page.evaluate(() => document.getElementById("diff-b").files[0]?.name), "EventCFG.Dat");
      }},
      {name: "files onto the board's area", board: "replaced", async act() {
        await dropFromDisk(page, "#drop-zone .hint", otherFiles);
      }},
    ];
    await eachCase(problems, cases, async (c) => {
      const opened = await openPage(browser);
      page = opened.page;
      await chooseWith(page, "board-files", kInputs.map((n) => path.join(given.sample, n)));
      assert.ok(await sampleFound(), c.name + ": the sample chosen");
      await c.act();
      await settle();
      await boardRead(page);
      const found = await listOf(page, "inputs-found");
      if (c.board === "kept") {
        assert.ok(await sampleFound(), c.name + ": the board changed to " + found.join("; "));
      } else {
        const present = kInputs.filter((input) => Object.keys(board).some((n) => n.toLowerCase() === input.toLowerCase()));
        assert.equal(found.filter((t) => t.includes(": found (")).length, present.length, c.name + ": " + found.join("; "));
        assert.ok(!(await sampleFound()), c.name + ": the sample still chosen");
      }
      problems.push(...opened.problems);
      await page.close();
    });
    return problems;
  },

  // Names that start with "-" are names, not options: listed and compared as the
  // native inspector does after "--".
  async "option-names"(browser) {
    const {page, problems} = await openPage(browser);
    const directory = path.join(given.scratch, "names");
    const other = sampleBoard()["TarvaCFG.Dat"].slice();
    other[14] = "X".charCodeAt(0);
    writeBoard(directory, {"-old.Dat": sampleBoard()["TarvaCFG.Dat"], "-new.Dat": other,
                           "--version": fs.readFileSync(path.join(given.sample, "expected", "Config.BBs"))});
    for (const name of ["-old.Dat", "--version"]) {
      const native = JSON.parse((await inspectorIn(directory, ["--json", "--", name])).output.toString());
      const file = native.files[0];
      assert.equal(file.error, null, name + ": " + file.error);
      await (await page.$("#inspect-file")).uploadFile(path.join(directory, name));
      await page.waitForFunction((n) => document.querySelector("#inspection h3")?.textContent.startsWith(n) ||
                                        document.getElementById("inspect-summary").textContent !== "", {}, name);
      assert.equal(await textOf(page, "inspect-summary"), "", name);
      assert.equal(await page.evaluate(() => document.querySelector("#inspection h3").textContent),
                   name + ": " + file.what);
    }
    const native = JSON.parse((await inspectorIn(directory, ["--json", "--diff", "--", "-old.Dat", "-new.Dat"])).output);
    await (await page.$("#diff-a")).uploadFile(path.join(directory, "-old.Dat"));
    await (await page.$("#diff-b")).uploadFile(path.join(directory, "-new.Dat"));
    await page.click("#compare");
    await page.waitForFunction(() => document.getElementById("diff-summary").textContent !== "");
    assert.equal(await textOf(page, "diff-summary"), native.differences.length + " fields differ.");
    return problems;
  },

  // Two spellings of one input: the page shows the one the run reads (the exact
  // spelling, or else the first in byte order), warns about the other, and writes
  // what the native run writes in a folder holding both.
  async "two-spellings"(browser) {
    const {page, problems} = await openPage(browser, spyOnBlobs);
    const renamed = sampleBoard()["TarvaCFG.Dat"].slice();
    renamed[14] = "X".charCodeAt(0);
    const cases = [
      {name: "exact", read: "TarvaCFG.Dat", other: "TARVACFG.DAT"},
      {name: "first-in-byte-order", read: "TARVACFG.DAT", other: "tarvacfg.dat"},
    ];
    await eachCase(problems, cases, async (c) => {
      const board = sampleBoard();
      board[c.read] = board["TarvaCFG.Dat"];
      if (c.read !== "TarvaCFG.Dat") delete board["TarvaCFG.Dat"];
      board[c.other] = renamed;
      const directory = path.join(given.scratch, c.name);
      writeBoard(directory, board);
      // The other spelling first, so the order of the choice does not decide.
      const names = [c.other, ...Object.keys(board).filter((n) => n !== c.other)];
      await chooseWith(page, "board-files", names.map((n) => path.join(directory, n)));
      const found = await listOf(page, "inputs-found");
      assert.ok(found[0].startsWith("TarvaCFG.Dat: found (" + c.read + ", "), c.name + ": " + found[0]);
      assert.deepEqual(await listOf(page, "board-warnings"),
                       [`Another spelling of TarvaCFG.Dat, left out: ${c.other} (the run reads ${c.read})`], c.name);
      await convertOnPage(page);
      const native = await nativeConversion(board, path.join(given.scratch, c.name + "-native"));
      assert.equal(Buffer.compare(Buffer.from(await downloadOf(page, "download-config")),
                                  Buffer.from(native.products["Config.BBs"])), 0, c.name + ": Config.BBs as native");
      if (c.name === "exact") await keepScreenshot(page, "two-spellings.png");
    });
    // Through the interface every spelling given is placed beside the others, and the
    // run itself chooses: the exact spelling, else the first in byte order, as the
    // native run in a folder holding the same files.
    const other = sampleBoard()["TarvaCFG.Dat"].slice();
    other[14] = "Y".charCodeAt(0);
    const placed = [
      {name: "exact-among-three", files: {"TARVACFG.DAT": renamed, "TarvaCFG.Dat": null, "tarvacfg.dat": other}},
      {name: "first-of-two", files: {"tarvacfg.dat": other, "TARVACFG.DAT": renamed}},
    ];
    await eachCase(problems, placed, async (c) => {
      const board = sampleBoard();
      const sample = board["TarvaCFG.Dat"];
      delete board["TarvaCFG.Dat"];
      for (const [name, bytes] of Object.entries(c.files)) board[name] = bytes ?? sample;
      const web = await pageConversion(page, board);
      const native = await nativeConversion(board, path.join(given.scratch, c.name + "-placed"));
      problems.push(...sameConversion(c.name + " through the interface", web, native));
    });

    // sign as "k") is none of the board's, as for the run.
    const kelvin = path.join(given.scratch, "kelvin");
    writeBoard(kelvin, {...sampleBoard(), "Varnole\u212A.Ctl": new TextEncoder().encode("old\r\n")});
    await chooseWith(page, "board-files", fs.readdirSync(kelvin).map((n) => path.join(kelvin, n)));
    const warnings = await listOf(page, "board-warnings");
    if (warnings.join() !== "Not a file of the board, left out: Varnole\u212A.Ctl")
      problems.push("the Kelvin sign: " + JSON.stringify(warnings));
    return problems;
  },

  // A file of the user's under a name the run writes aside before a product takes
  // its name (".Config.BBs.1") is passed over and stays as it was; the products are
  // the native run's.
  async "taken-names"(browser) {
    const {page, problems} = await openPage(browser);
    const mine = Array.from(new TextEncoder().encode("a file of my own\r\n"));
    const seen = await page.evaluate(async (b, mine) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      files[".Config.BBs.1"] = new Uint8Array(mine);
      files[".Varnolek.Ctl.1"] = new Uint8Array(mine);
      let module = null;
      const r = await revertor.convert(files, {onStart: (m) => (module = m)});
      const entries = module.FS.readdir("/board").filter((n) => n !== "." && n !== "..").sort();
      const kept = Object.fromEntries([".Config.BBs.1", ".Varnolek.Ctl.1"].map(
          (n) => [n, entries.includes(n) ? [...module.FS.readFile("/board/" + n)] : null]));
      return {status: r.status, entries, kept,
              products: Object.fromEntries(Object.entries(r.products).map(([n, x]) => [n, [...x]]))};
    }, toArrays(sampleBoard()), mine);
    assert.equal(seen.status, 0);
    assert.deepEqual(seen.entries, [".Config.BBs.1", ".Varnolek.Ctl.1", "Config.BBs", ...kInputs, "Varnolek.Ctl"].sort());
    for (const [name, bytes] of Object.entries(seen.kept)) assert.deepEqual(bytes, mine, name + " was changed");
    const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "native"));
    for (const name of kProducts)
      assert.equal(Buffer.compare(Buffer.from(seen.products[name] ?? []), Buffer.from(native.products[name])), 0,
                   name + " as native");
    return problems;
  },

  // The end of a run in words: finished with what it wrote, or stopped for the
  // input that is missing; the native run ends each with 0.
  async "outcome-words"(browser) {
    const {page, problems} = await openPage(browser);
    const cases = [
      {name: "whole", inputs: kInputs, words: "0: finished; wrote Config.BBs and Varnolek.Ctl"},
      {name: "no-file-areas", inputs: ["TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat"],
       words: "0: finished; wrote Config.BBs"},
      {name: "no-general-settings", inputs: ["MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"],
       words: "0: stopped because TarvaCFG.Dat is missing (nothing written)"},
      {name: "no-message-areas", inputs: ["TarvaCFG.Dat", "FileCFG.Dat"],
       words: "0: stopped because MsgCFG.Dat is missing (nothing written)"},
    ];
    await eachCase(problems, cases, async (c) => {
      const board = Object.fromEntries(c.inputs.map((n) => [n, sampleBoard()[n]]));
      const native = await nativeConversion(board, path.join(given.scratch, c.name));
      assert.equal(native.status, 0, c.name);
      assert.equal(Object.keys(native.products).length > 0, c.words.includes("wrote"), c.name);
      await chooseWith(page, "board-files", c.inputs.map((n) => path.join(given.sample, n)));
      assert.equal(await convertOnPage(page), c.words, c.name);
      if (c.name === "no-general-settings") await keepScreenshot(page, "missing-input.png");
    });
    return problems;
  },

  // Names with characters that reorder or hide text are shown with those
  // characters as \xNN escapes of their UTF-8 bytes, in the board's warnings and in
  // the inspector's headings; the escaping itself over a table of characters.
  async "hidden-names"(browser) {
    const {page, problems} = await openPage(browser);
    const table = [
      ["\u202Etxt.exe", "\\xE2\\x80\\xAEtxt.exe"],
      ["a\u202Ab\u202Bc\u202Cd\u202De", "a\\xE2\\x80\\xAAb\\xE2\\x80\\xABc\\xE2\\x80\\xACd\\xE2\\x80\\xADe"],
      ["\u2066\u2067\u2068\u2069", "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9"],
      ["\u200B\u200C\u200D\u200E\u200F", "\\xE2\\x80\\x8B\\xE2\\x80\\x8C\\xE2\\x80\\x8D\\xE2\\x80\\x8E\\xE2\\x80\\x8F"],
      ["\uFEFFname", "\\xEF\\xBB\\xBFname"],
      ["line\u2028para\u2029", "line\\xE2\\x80\\xA8para\\xE2\\x80\\xA9"],
      ["\x1b[31mred\x7f", "\\x1B[31mred\\x7F"],
      ["\u0085\u009f", "\\xC2\\x85\\xC2\\x9F"],
      ["Caf\u00e9 \u2591<b>\\x41", "Caf\u00e9 \u2591<b>\\x41"],
    ];
    const directory = path.join(given.scratch, "board");
    writeBoard(directory, sampleBoard());
    const strangers = ["\u202Egnp.exe", "\u2066evil\u2069.txt", "\x1b[31mred"];
    for (const name of strangers) fs.writeFileSync(path.join(directory, name), "x");
    const listed = path.join(given.scratch, "listed");
    writeBoard(listed, {"Tarva\u202ECFG.Dat": sampleBoard()["TarvaCFG.Dat"]});
    await eachCase(problems, [
      {name: "the board's warnings", async act() {
        await chooseWith(page, "board-files", fs.readdirSync(directory).map((n) => path.join(directory, n)));
        const warnings = await listOf(page, "board-warnings");
        assert.deepEqual(warnings.sort(), ["Not a file of the board, left out: \\x1B[31mred",
                                           "Not a file of the board, left out: \\xE2\\x80\\xAEgnp.exe",
                                           "Not a file of the board, left out: \\xE2\\x81\\xA6evil\\xE2\\x81\\xA9.txt"]);
      }},
      {name: "the inspector's heading", async act() {
        await (await page.$("#inspect-file")).uploadFile(path.join(listed, "Tarva\u202ECFG.Dat"));
        await page.waitForFunction(() => document.querySelector("#inspection h3"));
        assert.equal(await page.evaluate(() => document.querySelector("#inspection h3").textContent),
                     "Tarva\\xE2\\x80\\xAECFG.Dat: general settings");
      }},
    ], (c) => c.act());
    const raw = await page.evaluate(() => /[\u202a-\u202e\u2066-\u2069\u200b-\u200f\ufeff\u2028\u2029\x00-\x1f]/u
                                             .test(document.querySelector("main").innerText.replace(/[\n\t]/g, "")));
    if (raw) problems.push("a hidden character left on the page");
    await keepScreenshot(page, "hidden-characters.png");
    const shown = await page.evaluate((t) => t.map(([name]) => revertor.shownName?.(name)), table);
    table.forEach(([name, escaped], i) => {
      if (shown[i] !== escaped) problems.push(`${JSON.stringify(name)} shown as ${JSON.stringify(shown[i])}`);
    });
    return problems;
  },

  // By keyboard: Convert pressed with Enter hands focus to Stop and takes it back at
  // the end; Ctrl-C and Escape stop the run as Stop does; the status line for
  // screen readers keeps the run's last status text.
  async "keyboard-run"(browser) {
    const {page, problems} = await openPage(browser);
    const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "native"));
    const lastLine = native.transcript.trim().split("\n").pop().trim();
    const cases = [
      {name: "finished", keys: [], status: /^0: finished/, line: lastLine},
      {name: "Ctrl-C", keys: ["Control", "c"], status: /^255: interrupted with Ctrl-C$/, line: "^C"},
      {name: "Escape", keys: ["Escape"], status: /^255: interrupted with Ctrl-C$/, line: "^C"},
    ];
    await eachCase(problems, cases, async (c) => {
      await chooseWith(page, "board-files", kInputs.map((n) => path.join(given.sample, n)));
      await page.focus("#convert");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.getElementById("screen").textContent.includes("Reading : TarvaCFG.Dat"));
      const focusWhileRunning = await page.evaluate(() => document.activeElement.id);
      if (c.keys.length > 0) {
        for (const key of c.keys) await page.keyboard.down(key);
        for (const key of [...c.keys].reverse()) await page.keyboard.up(key);
      }
      await page.waitForFunction(() => /^\d+:/.test(document.getElementById("exit-status").textContent),
                                 {timeout: 20000});
      const seen = {
        status: await textOf(page, "exit-status"),
        focusWhileRunning,
        focusAtTheEnd: await page.evaluate(() => document.activeElement.id),
        statusLine: await textOf(page, "status-lines"),
      };
      const wrong = [];
      if (!c.status.test(seen.status)) wrong.push("exit status " + JSON.stringify(seen.status));
      if (seen.focusWhileRunning !== "stop") wrong.push("focus while running on " + JSON.stringify(seen.focusWhileRunning));
      if (seen.focusAtTheEnd !== "convert") wrong.push("focus at the end on " + JSON.stringify(seen.focusAtTheEnd));
      if (seen.statusLine !== c.line) wrong.push("status line " + JSON.stringify(seen.statusLine));
      assert.deepEqual(wrong, []);
    });
    return problems;
  },

  // A time of day or a date of -1 in a listing reads as the native inspector's text
  // says it.
  async "no-time"(browser) {
    const {page, problems} = await openPage(browser);
    const general = sampleBoard()["TarvaCFG.Dat"];
    general.fill(0xff, 1299, 1303);
    const directory = path.join(given.scratch, "time");
    writeBoard(directory, {"TarvaCFG.Dat": general});
    const native = (await inspectorIn(directory, ["TarvaCFG.Dat"])).output.toString().split("\n");
    await (await page.$("#inspect-file")).uploadFile(path.join(directory, "TarvaCFG.Dat"));
    await page.waitForFunction(() => document.querySelector("#inspection td"));
    for (const [field, value] of [["Time1299", "-1 (no time)"], ["Time1303", "21600 (06:00:00)"]]) {
      const line = native.find((l) => l.includes(" " + field + " "));
      assert.ok(line && line.includes(value), `native ${field}: ${line}`);
      const cell = await page.evaluate((f) => {
        const row = [...document.querySelectorAll("#inspection tr")].find((r) => r.cells[1]?.textContent === f);
        return row && row.cells[2].textContent;
      }, field);
      assert.equal(cell, value, field);
    }
    // The sample's events: times and dates of -1 in the event table.
    const events = (await inspectorIn(given.sample, ["EventCFG.Dat"])).output.toString().split("\n");
    await (await page.$("#inspect-file")).uploadFile(path.join(given.sample, "EventCFG.Dat"));
    await page.waitForFunction(() => document.querySelector("#inspection h3")?.textContent === "EventCFG.Dat: events");
    for (const [entry, field, value] of [[1, "StartTime", "9000 (02:30:00)"], [1, "EventDate", "-1 (no date)"],
                                         [3, "StartTime", "-1 (no time)"], [2, "EventDate", "144132 (08/15/1994)"]]) {
      const line = events.find((l) => l.trim().startsWith(entry + " "));
      assert.ok(line && line.includes(value), `native entry ${entry}: ${line}`);
      // One row a field: entry, offset, name, value.
      const cell = await page.evaluate((entry, field) => {
        const row = [...document.querySelectorAll("#inspection tbody tr")].find((r) =>
            r.cells[0].textContent === String(entry) && r.cells[2].textContent === field);
        return row && row.cells[3].textContent;
      }, entry, field);
      assert.equal(cell, value, `entry ${entry} ${field}`);
    }
    return problems;
  },

  // A second convert() while one runs is refused, and stop() reaches the first.
  async "second-convert"(browser) {
    const {page, problems} = await openPage(browser);
    const seen = await page.evaluate(async (b) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      const first = revertor.convert(files);
      const second = revertor.convert(files).then((r) => "ran with " + r.status, (e) => "refused: " + e.message);
      const answer = await second;
      revertor.stop();
      const status = (await first).status;
      const again = (await revertor.convert(files)).status;
      return {answer, status, again};
    }, toArrays(sampleBoard()));
    assert.deepEqual(seen, {answer: "refused: a conversion is running already: wait for it to end, or stop it",
                            status: 255, again: 0});
    return problems;
  },

  // The ZIP the page offers dates its entries at the time of the conversion, as
  // unzip reads it.
  async "zip-date"(browser) {
    const {page, problems} = await openPage(browser, spyOnBlobs);
    await chooseWith(page, "board-files", kInputs.map((n) => path.join(given.sample, n)));
    const before = Date.now();
    assert.match(await convertOnPage(page), /^0: finished/);
    const after = Date.now();
    const zip = Buffer.from(await downloadOf(page, "download-zip"));
    const zipPath = path.join(given.scratch, "products.zip");
    fs.writeFileSync(zipPath, zip);
    const test = await runNative("unzip", ["-t", zipPath], given.scratch);
    assert.equal(test.status, 0, test.output.toString());
    // Each entry's date and time, local and central, in local time.
    const dated = (time, date) => new Date(1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31,
                                           time >> 11, (time >> 5) & 63, (time & 31) * 2).getTime();
    const stamps = [];
    for (let at = 0; at + 4 <= zip.length; ++at) {
      const signature = zip.readUInt32LE(at);
      if (signature === 0x04034b50) stamps.push(dated(zip.readUInt16LE(at + 10), zip.readUInt16LE(at + 12)));
      if (signature === 0x02014b50) stamps.push(dated(zip.readUInt16LE(at + 12), zip.readUInt16LE(at + 14)));
    }
    assert.equal(stamps.length, 4, "two entries, each in both headers");
    for (const stamp of stamps)
      assert.ok(stamp >= before - 2000 && stamp <= after, `${new Date(stamp)} not within the conversion`);
    return problems;
  },
};

const check = checks[given.check];
if (!check) {
  console.error("no check named " + given.check + "; the checks: " + Object.keys(checks).join(", "));
  process.exit(64);
}
const {browser, profile} = await startBrowser();
let problems;
try {
  problems = await check(browser);
} catch (e) {
  problems = [e.stack || String(e)];
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
if (problems.length > 0) {
  console.error(problems.join("\n"));
  process.exit(1);
}
console.log(given.check + ": passed");
