// A small static server of the tests' own for the built site (loopback only):
// the right types for .wasm and the manifest, nothing cached, and a switch to
// go "offline" (every request fails) for the service-worker test.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8", ".php": "text/html; charset=utf-8",
};

// pages: { "/path": (query) => ({ status, body }) } for the maker's pages.
function serve(root, pages = {}) {
  const state = { offline: false, requests: [] };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    state.requests.push(url.pathname + url.search);
    if (state.offline) { req.socket.destroy(); return; }
    if (pages[url.pathname]) {
      const answer = pages[url.pathname](url.searchParams);
      res.writeHead(answer.status || 200, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" });
      res.end(answer.body);
      return;
    }
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.normalize(root))) { res.writeHead(403); res.end(); return; }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404, { "Content-Type": "text/html" }); res.end("<title>404 Not Found</title>"); return; }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    state.url = `http://127.0.0.1:${server.address().port}/`;
    state.close = () => new Promise((r) => server.close(r));
    resolve(state);
  }));
}

module.exports = { serve };
