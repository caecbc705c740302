// SPDX-License-Identifier: MIT
// Puts the page's ES modules into one classic script. A page opened from the disk
// (file://) may run no module script: the browser takes such a page for an origin
// of its own, and loads module scripts under CORS rules that a file never meets.
//
//   node bundle.mjs ENTRY OUTPUT
//
// Each module becomes a function that runs its body once and gives back its
// exports; its imports are taken from the modules before it, which come first in
// the script. The modules keep to a plain subset, and the bundle refuses anything
// else: named imports from "./name.js", exports of declarations (no `let` or `var`,
// whose later values an importer would not see) and `export {names}`; no cycles.
// Acorn, the parser emscripten uses, is Debian's (NODE_PATH=/usr/share/nodejs).
import fs from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";

const acorn = createRequire(import.meta.url)("acorn");

function fail(file, node, message) {
  const where = node ? ":" + acorn.getLineInfo(fs.readFileSync(file, "utf8"), node.start).line : "";
  throw new Error(file + where + ": " + message);
}

// The module at `file`: its imports, its exports and its body with the import
// statements and the `export` keywords taken out.
function parsed(file) {
  const text = fs.readFileSync(file, "utf8");
  const tree = acorn.parse(text, {ecmaVersion: "latest", sourceType: "module"});
  const imports = [];
  const exports = [];
  const cuts = [];  // [start, end, replacement]
  for (const node of tree.body) {
    if (node.type === "ImportDeclaration") {
      if (!/^\.\/[\w-]+\.js$/.test(node.source.value)) fail(file, node, "import from " + node.source.value);
      const names = node.specifiers.map((s) => {
        if (s.type !== "ImportSpecifier") fail(file, node, "only named imports are bundled");
        return {imported: s.imported.name, local: s.local.name};
      });
      imports.push({from: path.join(path.dirname(file), node.source.value), names, node});
      cuts.push([node.start, node.end, null]);
    } else if (node.type === "ExportNamedDeclaration") {
      if (node.source) fail(file, node, "exports from another module are not bundled");
      const declaration = node.declaration;
      if (!declaration) {
        for (const s of node.specifiers) exports.push({local: s.local.name, exported: s.exported.name});
        cuts.push([node.start, node.end, ""]);
        continue;
      }
      if (declaration.type === "VariableDeclaration") {
        if (declaration.kind !== "const") fail(file, node, "an exported binding must be const");
        for (const d of declaration.declarations) {
          if (d.id.type !== "Identifier") fail(file, node, "exported patterns are not bundled");
          exports.push({local: d.id.name, exported: d.id.name});
        }
      } else {
        exports.push({local: declaration.id.name, exported: declaration.id.name});
      }
      cuts.push([node.start, declaration.start, ""]);
    } else if (/^Export/.test(node.type)) {
      fail(file, node, node.type + " is not bundled");
    }
  }
  return {file, text, imports, exports, cuts};
}

const bindingOf = (file) => "module_" + path.basename(file, ".js").replace(/\W/g, "_");

// The modules from `entry` on, each after the modules it imports.
function ordered(entry) {
  const done = new Map();
  const visiting = new Set();
  const visit = (file) => {
    if (done.has(file)) return;
    if (visiting.has(file)) throw new Error("modules import each other round a loop: " + file);
    visiting.add(file);
    const module = parsed(file);
    for (const i of module.imports) visit(i.from);
    visiting.delete(file);
    done.set(file, module);
  };
  visit(path.resolve(entry));
  return [...done.values()];
}

function bodyOf(module, modules) {
  let body = "";
  let at = 0;
  for (const [start, end, replacement] of module.cuts) {
    body += module.text.slice(at, start);
    if (replacement === null) {
      const i = module.imports.find((i) => i.node.start === start);
      const from = modules.get(i.from);
      for (const {imported} of i.names)
        if (!from.exports.some((e) => e.exported === imported))
          fail(module.file, i.node, path.basename(i.from) + " exports no " + imported);
      const names = i.names.map((n) => (n.imported === n.local ? n.local : n.imported + ": " + n.local));
      body += "const {" + names.join(", ") + "} = " + bindingOf(i.from) + ";";
    } else {
      body += replacement;
    }
    at = end;
  }
  body += module.text.slice(at);
  // The module's own licence line stands once, at the top of the script.
  body = body.replace(/^\/\/ SPDX-License-Identifier: MIT\n/, "");
  const exported = module.exports.map((e) => (e.local === e.exported ? e.local : e.exported + ": " + e.local));
  return body.trimEnd() + "\nreturn {" + exported.join(", ") + "};\n";
}

const [entry, output] = process.argv.slice(2);
if (!entry || !output) {
  console.error("usage: node bundle.mjs ENTRY OUTPUT");
  process.exit(64);
}
try {
  const modules = new Map(ordered(entry).map((m) => [m.file, m]));
  let script =
      "// SPDX-License-Identifier: MIT\n" +
      "// The page's script: its modules (web/modules/) one after the other in one classic\n" +
      "// script, so that the page also runs when opened from the disk. Written by the\n" +
      "// build (web/bundle.mjs); change the modules, not this.\n" +
      "\"use strict\";\n\n(() => {\n";
  for (const module of modules.values())
    script += "// ---- " + path.basename(module.file) + " ----\nconst " + bindingOf(module.file) +
              " = (() => {\n" + bodyOf(module, modules) + "})();\n\n";
  script = script.trimEnd() + "\n})();\n";
  fs.writeFileSync(output, script);
} catch (e) {
  console.error("bundle.mjs: " + e.message);
  process.exit(1);
}
