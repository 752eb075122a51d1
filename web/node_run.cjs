// Runs the web build of furrow under Node: node node_run.cjs site/furrow.js ARGS...
// The folders of the files named on the command line are mounted at their own paths, so the
// game reads them and names them in its messages as the desktop build does. The exit status is
// the game's.
"use strict";
const fs = require("fs");
const path = require("path");

const [script, ...args] = process.argv.slice(2);
const createFurrow = require(path.resolve(script));
const fileOptions = new Set(["--scenario", "--screenshot", "--data-dir", "--record", "--replay"]);
const folders = new Set();
args.forEach((arg, i) => {
  const [option, value] = arg.includes("=") ? arg.split(/=(.*)/s) : [args[i - 1], arg];
  if (fileOptions.has(option)) folders.add(path.dirname(path.resolve(value)));
});

// Handed over as the page hands them, rather than fetched by URL.
const site = path.dirname(path.resolve(script));
createFurrow({
  arguments: args,
  wasmBinary: fs.readFileSync(path.join(site, "furrow.wasm")),
  getPreloadedPackage: () => {
    const data = fs.readFileSync(path.join(site, "furrow.data"));
    return data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength);
  },
  print: (line) => process.stdout.write(line + "\n"),
  printErr: (line) => process.stderr.write(line + "\n"),
  preRun: [
    (module) => {
      const FS = module.FS;
      for (const folder of folders) {
        FS.mkdirTree(folder);
        FS.mount(FS.filesystems.NODEFS, { root: folder }, folder);
      }
      // Relative names mean what they mean to the shell.
      FS.mkdirTree(process.cwd());
      FS.chdir(process.cwd());
    },
  ],
  onExit: (status) => {
    process.exitCode = status;
  },
}).catch((error) => {
  // An ExitStatus is how the runtime ends; anything else is a crash.
  if (error && error.name === "ExitStatus") return;
  process.stderr.write(`furrow: ${error && error.stack ? error.stack : error}\n`);
  process.exitCode = 1;
});
