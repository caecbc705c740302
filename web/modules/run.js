// SPDX-License-Identifier: MIT
// The two programs, each a WebAssembly module made afresh for every run, on files
// placed in the module's in-memory file system: the conversion (revertor.js, whose
// factory is RevertorRun) and the inspector (revertor-inspect.js, RevertorInspect).
//
// What the programs and the page give each other. The host layer of the page
// (src/host/web/) calls into the page through EM_JS functions, which reach the
// options the module was made with; the link options (src/CMakeLists.txt) say what
// each module exports. A test (tests/web/host_contract_test.mjs) holds these lines
// to both, and to the options made below.
//
//   revertor:
//     calls     onScreen(cells, column, row)  console.cc: the screen changed; cells
//                                             is a view of its 80 x 25 x 2 bytes
//     calls     onTranscript(bytes)           console.cc: a piece of the transcript
//     calls     onRunEnd(status)              process_end_steps.cc: the run ends so
//     reads     breakRequested                signals.cc: a break for the run
//     pushes    productsWritten               dos_file.cc: the path of a product
//                                             once it has taken its name
//     exports   _main _malloc _free FS ccall setValue stringToUTF8
//   revertor-inspect:
//     exports   FS callMain
//
// Both are also given the runtime's own print, printErr and preRun (the streams are
// taken byte by byte), and the inspector onExit for its status.
import {joined} from "./bytes.js";
import {checkedName, sameName} from "./names.js";
import {kColumns, kRows, screenRows} from "./screen.js";

const kBoard = "/board";

function placeFiles(FS, folder, files) {
  if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  for (const [name, bytes] of Object.entries(files))
    FS.writeFile(folder + "/" + checkedName(name), bytes);
}

// Standard output and standard error as bytes, exactly as the program wrote them.
function capturedStreams(options) {
  const out = [];
  const err = [];
  options.preRun = [() => options.FS.init(null, (c) => out.push(c), (c) => err.push(c))];
  return {
    out: () => new Uint8Array(out),
    err: () => new TextDecoder().decode(new Uint8Array(err)),
  };
}

// The options of the conversion that runs, set before its first await, so a second
// call is refused and Stop reaches the run even before its module has started.
let running = null;

// One run of the conversion. `watch.onScreen(cells, column, row)` and
// `watch.onLine(text)` follow the run as it goes; `watch.onStart(module)` is given
// the run's module, its board in place, just before the run starts. A call made
// while another conversion runs is refused.
export async function convert(files, watch = {}) {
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
    const conversion = await RevertorRun(options);
    placeFiles(conversion.FS, kBoard, files);
    conversion.FS.chdir(kBoard);
    if (watch.onStart) watch.onStart(conversion);
    // After a pause main is resumed by the browser, so its status comes back through
    // the promise of this call, not through the runtime's exit.
    const name = conversion._malloc(16);
    conversion.stringToUTF8("revertor", name, 16);
    const argv = conversion._malloc(8);
    conversion.setValue(argv, name, "i32");
    conversion.setValue(argv + 4, 0, "i32");
    // A run that ends before its first pause ends inside this call: the runtime's
    // exit is thrown out of it, and the status has come through onRunEnd.
    try {
      const returned = conversion.ccall("main", "number", ["number", "number"], [1, argv],
                                        {async: true});
      returned.then((status) => ended(status), () => {});
    } catch (e) {
      if (!e || e.name !== "ExitStatus") throw e;
    }
    const status = await end;
    const products = {};
    for (const path of written) products[path] = conversion.FS.readFile(kBoard + "/" + path);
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
export function stop() {
  if (running) running.breakRequested = true;
}

export const isRunning = () => running !== null;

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
  const inspector = await RevertorInspect(options);
  inspector.FS.mkdir(kBoard);
  for (const [folder, files] of Object.entries(folders))
    placeFiles(inspector.FS, folder === "" ? kBoard : kBoard + "/" + folder, files);
  inspector.FS.chdir(kBoard);
  try {
    const returned = inspector.callMain(args);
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

export async function inspect(name, bytes) {
  return documentOf(await runInspector(["--json", "--", checkedName(name)], {"": {[name]: bytes}}));
}

export async function losses(files) {
  return documentOf(await runInspector(["--json", "--losses"], {"": files}));
}

function namedFile(file, fallback) {
  return file instanceof Uint8Array ? {name: fallback, bytes: file} : file;
}

export async function diff(a, b) {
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
