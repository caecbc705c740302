// SPDX-License-Identifier: MIT
// What the programs and the page give each other, as run.js writes it down in its
// header, held to both sides: the EM_JS calls of the page's host layer
// (src/host/web/*.cc) and the exports of each module (src/CMakeLists.txt) on the
// C++ side; the options run.js makes a module with and the members it uses of the
// module on the page's.
//
//   node host_contract_test.mjs SOURCE_DIR
//
// Exit status 0 when every side agrees, 1 with the differences otherwise. Acorn,
// the parser emscripten uses, is Debian's (NODE_PATH=/usr/share/nodejs).
import assert from "node:assert/strict";
import fs from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";

const acorn = createRequire(import.meta.url)("acorn");
const source = process.argv[2];
const read = (file) => fs.readFileSync(path.join(source, file), "utf8");
const sorted = (items) => [...items].sort();

// The contract as run.js's header states it: {program: {calls, reads, pushes, exports}}.
function statedContract(text) {
  const contract = {};
  let program = null;
  for (const line of text.split("\n")) {
    if (!line.startsWith("//")) break;
    const heading = /^\/\/   ([\w-]+):$/.exec(line);
    if (heading) {
      program = contract[heading[1]] = {calls: [], reads: [], pushes: [], exports: []};
      continue;
    }
    const entry = /^\/\/     (calls|reads|pushes|exports) +(.*?)(?: {2,}.*)?$/.exec(line);
    if (!entry || !program) continue;
    if (entry[1] === "exports") program.exports.push(...entry[2].split(/ +/));
    else program[entry[1]].push(entry[2].replace(/\(.*$/, ""));
  }
  return contract;
}

// What the host layer's EM_JS functions do with the module: {calls, reads, pushes}.
function hostUse() {
  const use = {calls: new Set(), reads: new Set(), pushes: new Set()};
  const folder = "src/host/web";
  for (const file of fs.readdirSync(path.join(source, folder)).filter((f) => f.endsWith(".cc"))) {
    const text = read(path.join(folder, file));
    for (const [, body] of text.matchAll(/EM_JS\([^{]*\{([\s\S]*?)\}\);/g))
      for (const [, member, after] of body.matchAll(/Module\["(\w+)"\](\s*\(|\.push\(|)/g))
        use[after.startsWith(".push") ? "pushes" : after.trim() === "(" ? "calls" : "reads"].add(member);
  }
  return use;
}

// The functions and runtime methods each program's module exports, by its link
// options.
function linkedExports() {
  const text = read("src/CMakeLists.txt");
  const exports = {};
  for (const [, program, options] of text.matchAll(/target_link_options\(([\w-]+) PRIVATE([^)]*)\)/g)) {
    const listed = [...options.matchAll(/-sEXPORTED_(?:FUNCTIONS|RUNTIME_METHODS)=([\w,]+)/g)];
    if (listed.length > 0) exports[program] = listed.flatMap(([, names]) => names.split(","));
  }
  return exports;
}

// What run.js gives the conversion's module (the keys of the options made in
// convert(), with whether each is a function) and the members it uses of each
// module (`conversion.X`, `inspector.X`).
function pageUse(text) {
  const tree = acorn.parse(text, {ecmaVersion: "latest", sourceType: "module"});
  const given = new Map();
  const used = {conversion: new Set(), inspector: new Set()};
  const walk = (node, inConvert) => {
    if (!node || typeof node.type !== "string") return;
    if (node.type === "FunctionDeclaration" && node.id?.name === "convert") inConvert = true;
    if (inConvert && node.type === "VariableDeclarator" && node.id.name === "options" &&
        node.init?.type === "ObjectExpression")
      for (const p of node.init.properties)
        given.set(p.key.name, p.method || /Function/.test(p.value.type));
    if (node.type === "MemberExpression" && node.object.type === "Identifier" &&
        node.object.name in used && !node.computed)
      used[node.object.name].add(node.property.name);
    for (const value of Object.values(node))
      for (const child of Array.isArray(value) ? value : [value]) walk(child, inConvert);
  };
  walk(tree, false);
  return {given, used};
}

const runJs = read("web/modules/run.js");
const stated = statedContract(runJs);
const problems = [];
const agree = (what, actual, expected) => {
  try {
    assert.deepEqual(sorted(actual), sorted(expected));
  } catch {
    problems.push(`${what}: ${JSON.stringify(sorted(actual))}, stated ${JSON.stringify(sorted(expected))}`);
  }
};

assert.deepEqual(Object.keys(stated).sort(), ["revertor", "revertor-inspect"], "the programs stated");
const host = hostUse();
for (const kind of ["calls", "reads", "pushes"]) {
  agree(`the host layer's EM_JS ${kind}`, host[kind], stated.revertor[kind]);
  agree(`the inspector ${kind}`, stated["revertor-inspect"][kind], []);
}
const linked = linkedExports();
for (const program of Object.keys(stated))
  agree(`${program}'s exports in its link options`, linked[program] ?? [], stated[program].exports);

const {given, used} = pageUse(runJs);
for (const member of [...stated.revertor.calls, ...stated.revertor.reads, ...stated.revertor.pushes])
  if (!given.has(member)) problems.push(`convert() does not give the module ${member}`);
for (const member of stated.revertor.calls)
  if (given.get(member) === false) problems.push(`convert() gives ${member}, which the host calls, as no function`);
for (const member of [...stated.revertor.reads, ...stated.revertor.pushes])
  if (given.get(member) === true) problems.push(`convert() gives ${member} as a function`);
// The members a module has of its own, as every emscripten module does: its file
// system, which both export, comes under exports.
const exportedMember = (name, exports) => exports.includes(name) || exports.includes("_" + name);
for (const [variable, program] of [["conversion", "revertor"], ["inspector", "revertor-inspect"]]) {
  if (used[variable].size === 0) problems.push(`run.js uses no member of ${variable}`);
  for (const member of used[variable])
    if (!exportedMember(member, stated[program].exports))
      problems.push(`run.js uses ${variable}.${member}, which ${program} does not export`);
}

if (problems.length > 0) {
  console.error(problems.join("\n"));
  process.exit(1);
}
console.log("the page and its host layer agree");
