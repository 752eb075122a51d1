// Serves the built web game: node serve.cjs SITE_DIR HOST PORT
// Only files under SITE_DIR, by GET or HEAD, with the MIME types a browser needs (application/wasm
// lets it compile the wasm while it downloads). A file the build compressed is sent as its
// brotli or gzip copy to a browser that takes it. Files named by their content's hash
// (furrow.1a2b3c4d5e6f.wasm) may be kept for good; the rest are asked again each time and
// answered "not modified" by their ETag, so that a rebuild is seen on reload.
// No request can stop it: an address it cannot read is a 400, a file it may not read a 403, a
// file that fails while it is sent ends that answer alone.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const [siteArg, host = "127.0.0.1", portArg = "8080"] = process.argv.slice(2);
if (!siteArg) {
  process.stderr.write("usage: node serve.cjs SITE_DIR [HOST] [PORT]\n");
  process.exit(2);
}
const site = path.resolve(siteArg);
const port = Number(portArg);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".cjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".ico": "image/x-icon",
};
// What the system's refusal to open a file means to the browser.
const refused = (error) => (error.code === "EACCES" || error.code === "EPERM" ? 403 : 404);

// A name with a content hash in it: its bytes never change under it.
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;
// The build's brotli or gzip copy of `file` that the browser takes, best first, or null.
const packedCopy = (file, accepted = "") => {
  const takes = new Set(accepted.split(",").map((e) => e.split(";")[0].trim().toLowerCase()));
  for (const [encoding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!takes.has(encoding)) continue;
    try {
      const stat = fs.statSync(file + ext);
      if (stat.isFile()) return { encoding, file: file + ext, stat };
    } catch {
      // No such copy.
    }
  }
  return null;
};

const answer = (request, response) => {
  const send = (status, text) => {
    response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
    response.end(request.method === "HEAD" ? undefined : text + "\n");
  };
  if (request.method !== "GET" && request.method !== "HEAD") return send(405, "GET or HEAD only");
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    return send(400, "bad address");
  }
  // The file system takes no NUL in a name (fs throws at once on one).
  if (name.includes("\0")) return send(400, "bad address");
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(site, path.normalize(name));
  // Nothing outside the site, whatever the address says.
  if (file !== site && !file.startsWith(site + path.sep)) return send(403, "outside the site");
  // Only plain files are opened: opening a pipe would wait for a writer.
  fs.stat(file, (statError, stat) => {
    if (statError) return send(refused(statError), "not found");
    if (!stat.isFile()) return send(404, "not found");
    const packed = packedCopy(file, request.headers["accept-encoding"]);
    const sent = packed ? packed.stat : stat;
    const tag = `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}${packed ? `-${packed.encoding}` : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: tag,
      Vary: "Accept-Encoding",
    };
    if (packed) headers["Content-Encoding"] = packed.encoding;
    const seen = request.headers["if-none-match"];
    if (seen && seen.split(/\s*,\s*/).some((t) => t === tag || t === `W/${tag}`)) {
      response.writeHead(304, headers);
      return response.end();
    }
    fs.open(packed ? packed.file : file, "r", (openError, fd) => {
      if (openError) return send(refused(openError), "cannot be read");
      headers["Content-Length"] = sent.size;
      response.writeHead(200, headers);
      if (request.method === "HEAD") {
        fs.close(fd, () => {});
        return response.end();
      }
      const stream = fs.createReadStream(null, { fd });
      // Too late for a status: the browser sees the answer cut short.
      stream.on("error", () => response.destroy());
      stream.pipe(response);
    });
  });
};

const server = http.createServer((request, response) => {
  try {
    answer(request, response);
  } catch (error) {
    process.stderr.write(`web: ${request.method} ${request.url}: ${error.message}\n`);
    if (!response.headersSent) response.writeHead(500);
    response.end();
  }
});

server.on("error", (error) => {
  process.stderr.write(`web: cannot serve on ${host}:${port}: ${error.message}\n`);
  process.exit(1);
});
server.listen(port, host, () => {
  const { port: bound } = server.address();
  process.stdout.write(`web: serving ${site} at http://${host}:${bound}/\n`);
});
