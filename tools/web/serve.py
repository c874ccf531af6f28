#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1 (or another address), over http or https.

A file with a ".gz" sibling is sent as that sibling with "Content-Encoding: gzip" to a browser that
accepts gzip, so the site is compressed once at build time, not per request. It is listening before
it writes --port-file or prints its address, so either means "ready".
"""
import argparse
import http.server
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from https_server import Server, make_certificate, stop_when_stdin_closes, wrap_tls, write_atomically  # noqa: E402

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webp": "image/webp",
    ".ico": "image/x-icon",
    ".svg": "image/svg+xml",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".txt": "text/plain; charset=utf-8",
    ".css": "text/css; charset=utf-8",
}


def accepts_gzip(header):
    for part in (header or "").split(","):
        name, *params = [p.strip() for p in part.split(";")]
        if name.lower() not in ("gzip", "*"):
            continue
        q = 1.0
        for p in params:
            if p.startswith("q="):
                try:
                    q = float(p[2:])
                except ValueError:
                    q = 0.0
        return q > 0
    return False


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "brindlewick-site"

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("serve: " + (fmt % args) + "\n")

    def send_plain(self, status, text):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path.endswith("/"):
            path += "index.html"
        parts = urllib.parse.unquote(path).lstrip("/").split("/")
        if any(p in ("", ".", "..") or "\\" in p for p in parts):
            return self.send_plain(404, "not found\n")
        full = os.path.join(self.server.root, *parts)
        if not os.path.isfile(full):
            return self.send_plain(404, "not found\n")
        ctype = TYPES.get(os.path.splitext(full)[1].lower(), "application/octet-stream")
        send, encoding = full, None
        if os.path.isfile(full + ".gz") and accepts_gzip(self.headers.get("Accept-Encoding")):
            send, encoding = full + ".gz", "gzip"
        st = os.stat(send)
        etag = '"%x-%x"' % (st.st_mtime_ns, st.st_size)
        if etag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            # The service worker's copy and the browser's cache revalidate without the body.
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        with open(send, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("ETag", etag)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # Revalidated on every load: the service worker holds the offline copy, not the HTTP cache,
        # and a new build must be seen at once.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True, help="the site folder")
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0, help="0: a free port")
    ap.add_argument("--https", metavar="CERT_DIR", help="serve https with a certificate made in CERT_DIR")
    ap.add_argument("--address", action="append", default=[],
                    help="another IP address the certificate names (a phone reaches the machine by it)")
    ap.add_argument("--port-file", help="write the port here once listening")
    ap.add_argument("--stdin-watch", action="store_true", help="stop when standard input closes")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()

    srv = Server((args.bind, args.port), Handler)
    scheme = "http"
    if args.https:
        cert, key = make_certificate(args.https, args.address)
        wrap_tls(srv, cert, key)
        scheme = "https"
    srv.root = os.path.abspath(args.root)
    srv.quiet = args.quiet
    if args.stdin_watch:
        stop_when_stdin_closes(srv.shutdown)
    if args.port_file:
        write_atomically(args.port_file, "%d\n" % srv.server_port)
    shown = ["127.0.0.1"] + args.address if args.bind == "0.0.0.0" else [args.bind]
    for address in shown:
        print("serve: open %s://%s:%d/" % (scheme, address, srv.server_port), flush=True)
    if args.https:
        print("serve: its certificate is %s (a browser asks once to accept it)" % cert, flush=True)
    try:
        srv.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    srv.server_close()


if __name__ == "__main__":
    main()
