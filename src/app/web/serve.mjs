// Serves the page (build-web/site/) on 127.0.0.1 only, each file compressed with gzip where the
// browser takes it (compressed once per change of the file, then kept), with no caching of its
// own: the page's service worker keeps what a start needs. Counts the bytes it sends, for the
// browser test's download figure.
//   node serve.mjs SITE [PORT [HOST]]   (PORT 0: any free one; HOST 127.0.0.1 unless given: a
//                                        LAN address or 0.0.0.0 exposes SITE to that network)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".svg": "image/svg+xml", ".png": "image/png",
};

// `isolated`: the page is served cross-origin isolated, where its clock ticks finest (a bench).
export function serve(site, port = 8080, host = "127.0.0.1", { isolated = false } = {}) {
  const root = normalize(site);
  const compressed = new Map();  // path -> { mtimeMs, body }
  let bytesSent = 0;
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      let file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const info = await stat(file);
      const type = kTypes[extname(file)] || "application/octet-stream";
      let body;
      const headers = { "Content-Type": type, "Cache-Control": "no-cache", "Vary": "Accept-Encoding" };
      if (isolated) {
        headers["Cross-Origin-Opener-Policy"] = "same-origin";
        headers["Cross-Origin-Embedder-Policy"] = "require-corp";
      }
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        let kept = compressed.get(file);
        if (!kept || kept.mtimeMs !== info.mtimeMs) {
          kept = { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          compressed.set(file, kept);
        }
        body = kept.body;
        headers["Content-Encoding"] = "gzip";
      } else {
        body = await readFile(file);
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      const missing = error.code === "ENOENT" || error.code === "EISDIR";
      response.writeHead(missing ? 404 : 500, { "Content-Type": "text/plain" });
      response.end(missing ? "not found\n" : "error\n");
    }
  });
  server.on("connection", (socket) => socket.on("close", () => { bytesSent += socket.bytesWritten; }));
  server.bytesSent = () => {
    let open = 0;
    for (const socket of server.openSockets || []) open += socket.bytesWritten;
    return bytesSent + open;
  };
  server.openSockets = new Set();
  server.on("connection", (socket) => {
    server.openSockets.add(socket);
    socket.on("close", () => server.openSockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port, host = "127.0.0.1"] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node serve.mjs SITE [PORT [HOST]]");
    process.exit(2);
  }
  const server = await serve(site, Number(port ?? 8080), host);
  const reach = host === "127.0.0.1" || host === "localhost" ? "this machine only" : `every device that reaches ${host}`;
  console.log(`serving ${site} on http://${host}:${server.address().port}/ (${reach}; Ctrl-C stops)`);
}
