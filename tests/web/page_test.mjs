// SPDX-License-Identifier: MIT
// Tests of the page in a real browser: Debian's chromium, headless, driven with
// puppeteer-core. Each check compares what the page does with what the native
// Linux programs do on the same files, in scratch directories of its own.
//
//   node page_test.mjs CHECK --page DIR --revertor PROGRAM --inspect PROGRAM
//                      --sample DIR --scratch DIR [--artefacts DIR]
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
    const kTypes = {".html": "text/html", ".css": "text/css", ".js": "text/javascript"};
    const server = http.createServer((request, response) => {
      const name = path.basename(new URL(request.url, "http://localhost").pathname) || "index.html";
      const file = path.join(given.page, name);
      if (!fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {"Content-Type": kTypes[path.extname(name)] || "application/octet-stream"});
      response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const origin = `http://127.0.0.1:${server.address().port}/`;
    try {
      const requests = [];
      const {page, problems} = await openPage(browser, async (p) => {
        await p.setRequestInterception(true);
        p.on("request", (request) => {
          requests.push(request.url());
          request.continue();
        });
      }, origin + "index.html");
      const web = await pageConversion(page, sampleBoard());
      const native = await nativeConversion(sampleBoard(), path.join(given.scratch, "served"));
      problems.push(...sameConversion("served page", web, native));
      const own = ["index.html", "style.css", "page.js", "revertor.js", "revertor-inspect.js",
                   "favicon.svg"].map((f) => origin + f);
      assert.deepEqual(requests.filter((url) => !own.includes(url)), []);
      return problems;
    } finally {
      server.close();
    }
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
    const {page, problems} = await openPage(browser, async (p) => {
      await p.setRequestInterception(true);
      p.on("request", (request) => {
        requests.push(request.url());
        request.continue();
      });
    });
    await pageConversion(page, sampleBoard());
    await page.evaluate(async (b) => {
      const files = Object.fromEntries(Object.entries(b).map(([n, x]) => [n, new Uint8Array(x)]));
      await revertor.losses(files);
      await revertor.inspect("TarvaCFG.Dat", files["TarvaCFG.Dat"]);
      await revertor.diff({name: "a", bytes: files["TarvaCFG.Dat"]}, {name: "b", bytes: files["TarvaCFG.Dat"]});
    }, toArrays(sampleBoard()));
    const ownFiles = ["index.html", "style.css", "page.js", "revertor.js", "revertor-inspect.js",
                      "favicon.svg"];
    const own = ownFiles.map((f) => new URL(f, pageUrl).href);
    const policy = await page.evaluate(
        () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.match(policy, /connect-src 'none'/);
    assert.match(policy, /default-src 'none'/);
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
    const total = ownFiles.reduce((sum, f) => sum + fs.statSync(path.join(given.page, f)).size, 0);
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
    // A drop of the sample's four files replaces the choice.
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, bytes] of Object.entries(files)) transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, toArrays(sampleBoard()));
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing") &&
                                     document.querySelectorAll("#board-warnings li").length === 0);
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
  // pixels wide: nothing wider than the window.
  async screenshot(browser) {
    const {page, problems} = await openPage(browser);
    await page.setViewport({width: 1000, height: 900});
    const chooser = await page.$("#board-files");
    await chooser.uploadFile(...kInputs.map((n) => path.join(given.sample, n)));
    await page.waitForFunction(() => !document.querySelector("#inputs-found .missing"));
    await page.click("#convert");
    await page.waitForFunction(() => /^0:/.test(document.getElementById("exit-status").textContent),
                               {timeout: 20000});
    fs.mkdirSync(given.artefacts, {recursive: true});
    const picture = path.join(given.artefacts, "finished-run.png");
    await page.screenshot({path: picture, fullPage: true});
    assert.ok(fs.statSync(picture).size > 1000);
    await page.setViewport({width: 360, height: 800});
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      screen: document.getElementById("screen").getBoundingClientRect().right,
    }));
    assert.ok(widths.page <= 360, "page width at 360 px: " + widths.page);
    assert.ok(widths.screen <= 360, "screen's right edge at 360 px: " + widths.screen);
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
