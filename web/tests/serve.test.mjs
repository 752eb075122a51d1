// The web server against requests that once stopped it: an address with a NUL or a broken escape,
// a file it may not read, a folder. Each gets its answer, and the server serves on. Needs Node
// alone, not the web build: it serves a small site of its own.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

const here = path.dirname(new URL(import.meta.url).pathname);
// Modes bind only a plain user: run as root, the server runs as nobody.
const asPlainUser = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};

let site;
let server;
let port;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), "furrow-serve-"));
  fs.chmodSync(site, 0o755);
  fs.writeFileSync(path.join(site, "index.html"), "<p>furrow</p>");
  fs.writeFileSync(path.join(site, "locked.js"), "secret");
  fs.chmodSync(path.join(site, "locked.js"), 0o000);
  fs.mkdirSync(path.join(site, "folder"));
  fs.mkdirSync(path.join(site, "shut"), 0o000);
  fs.chmodSync(path.join(site, "shut"), 0o000);
  server = spawn(process.execPath, [path.join(here, "../serve.cjs"), site, "127.0.0.1", "0"], {
    stdio: ["ignore", "pipe", "pipe"],
    ...asPlainUser,
  });
  port = await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.once("exit", (code) => reject(new Error(`the server ended at once (${code})`)));
    server.stdout.once("data", (chunk) => {
      const found = /:(\d+)\/\s*$/.exec(String(chunk));
      if (found) resolve(Number(found[1]));
      else reject(new Error(`the server said: ${chunk}`));
    });
  });
});

after(() => {
  server.kill();
  fs.chmodSync(path.join(site, "shut"), 0o755);
  fs.rmSync(site, { recursive: true, force: true });
});

// The status of one request sent as the bytes given, or the socket's error code.
const statusOf = (method, target) =>
  new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`);
    });
    let reply = "";
    socket.on("data", (chunk) => (reply += chunk));
    socket.on("end", () => resolve(Number(/^HTTP\/1\.1 (\d{3})/.exec(reply)?.[1] ?? 0)));
    socket.on("error", (error) => resolve(error.code));
  });

test("bad requests get their answer and the server serves on", async () => {
  const cases = [
    ["GET", "/%00", 400],
    ["GET", "/index.html%00.js", 400],
    ["HEAD", "/%00", 400],
    ["GET", "/%", 400],
    ["GET", "/%zz", 400],
    ["GET", "/%E0%A4%A", 400],
    ["GET", "/%C0%AF", 400],
    ["GET", "/locked.js", 403],
    ["HEAD", "/locked.js", 403],
    ["GET", "/shut/index.html", 403],
    ["GET", "/folder", 404],
    ["GET", "/missing.wasm", 404],
    ["GET", "/..%2f..%2fetc%2fpasswd", 404],
    ["POST", "/index.html", 405],
    ["GET", "/", 200],
    ["HEAD", "/index.html", 200],
  ];
  for (const [method, target, expected] of cases) {
    assert.equal(await statusOf(method, target), expected, `${method} ${target}`);
    // Still there after each: one that stopped it would leave every later one refused.
    assert.equal(await statusOf("GET", "/index.html"), 200, `serving after ${method} ${target}`);
  }
  assert.equal(server.exitCode, null);
});
