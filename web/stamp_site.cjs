// Makes the served site from the linked game and the page: node stamp_site.cjs SITE PAGE_DIR
//   - each file the page loads copied under a name with its content's hash (furrow.1a2b3c4d5e6f.wasm),
//     so that a browser may keep it for good and a new build is never mixed with an old one
//   - the home-screen icons and the web app manifest
//   - index.html naming those files, with each download's size for the progress bar
//   - the service worker, which keeps this build for offline play (sw.js, under its own name)
//   - a gzip and a brotli copy of each file beside it, which the server sends to a browser that
//     takes them
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { icon } = require("./icons.cjs");

const [siteArg, pageArg] = process.argv.slice(2);
if (!siteArg || !pageArg) {
  process.stderr.write("usage: node stamp_site.cjs SITE_DIR PAGE_DIR\n");
  process.exit(2);
}
const site = path.resolve(siteArg);
const page = path.resolve(pageArg);
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// A previous build's stamped files go first: the site holds one build.
for (const name of fs.readdirSync(site)) {
  if (hashed.test(name) || /\.(gz|br)$/.test(name)) fs.rmSync(path.join(site, name));
}

const digest = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
/// Writes `bytes` as NAME.HASH.EXT in the site; returns that name.
const stamp = (name, bytes) => {
  const ext = path.extname(name);
  const named = `${path.basename(name, ext)}.${digest(bytes).slice(0, 12)}${ext}`;
  fs.writeFileSync(path.join(site, named), bytes);
  return named;
};

const names = {};
const sizes = {};
for (const name of ["furrow.js", "furrow.wasm", "furrow.data"]) {
  const bytes = fs.readFileSync(path.join(site, name));
  names[name] = stamp(name, bytes);
  sizes[name] = bytes.length;
}
for (const name of fs.readdirSync(page).filter((n) => n.endsWith(".js") && n !== "sw.js")) {
  names[name] = stamp(name, fs.readFileSync(path.join(page, name)));
}
const icons = [
  { size: 192, purpose: "any" },
  { size: 512, purpose: "any" },
  { size: 512, purpose: "maskable" },
].map(({ size, purpose }) => ({
  src: stamp(`icon-${purpose}-${size}.png`, icon(size, purpose === "maskable")),
  sizes: `${size}x${size}`,
  type: "image/png",
  purpose,
}));
const manifest = {
  name: "Furrow",
  short_name: "Furrow",
  description: "Drive a tractor, haul trolleys, plough and harvest fields.",
  id: "./",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#1d2a14",
  theme_color: "#2f5d1e",
  icons,
};
names["manifest.webmanifest"] = stamp("manifest.webmanifest", JSON.stringify(manifest, null, 1));
names["icon.png"] = icons[0].src;

// The page names the stamped files; page.js reads the game's downloads and their sizes from its
// own script tag.
let html = fs.readFileSync(path.join(page, "index.html"), "utf8");
html = html.replace(/(src|href)="([^"]+)"/g, (whole, attr, file) =>
  names[file] ? `${attr}="${names[file]}"` : whole,
);
html = html.replace(
  /<script src="(page\.[0-9a-f]+\.js)"><\/script>/,
  (_, script) =>
    `<script src="${script}" data-wasm="${names["furrow.wasm"]}" data-wasm-size="${sizes["furrow.wasm"]}"` +
    ` data-data="${names["furrow.data"]}" data-data-size="${sizes["furrow.data"]}"></script>`,
);
for (const file of Object.keys(names)) {
  if (!html.includes(names[file]) && file !== "furrow.wasm" && file !== "furrow.data") {
    process.stderr.write(`stamp_site: index.html does not name ${file}\n`);
    process.exit(1);
  }
}
fs.writeFileSync(path.join(site, "index.html"), html);

// The service worker keeps exactly these files; its build number changes with any of them, so
// that a browser sees a new build as a new worker.
const files = [...new Set(["./", ...Object.values(names), ...icons.map((i) => i.src)])].sort();
const build = digest(html + files.join("\n")).slice(0, 12);
const worker = fs
  .readFileSync(path.join(page, "sw.js"), "utf8")
  .replace('"@BUILD@"', JSON.stringify(build))
  .replace('["@FILES@"]', JSON.stringify(files));
fs.writeFileSync(path.join(site, "sw.js"), worker);

// Compressed copies of everything the page fetches but the pictures, which are compressed. (The
// unstamped furrow.js and furrow.wasm stay for the scenario runs under Node.)
for (const name of fs.readdirSync(site)) {
  if (name.endsWith(".png") || !(hashed.test(name) || name === "index.html" || name === "sw.js"))
    continue;
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(bytes, { level: 9 }));
  if (!zlib.brotliCompressSync) continue;
  fs.writeFileSync(
    `${file}.br`,
    zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  );
}
process.stdout.write(`stamp_site: build ${build}\n`);
