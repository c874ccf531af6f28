#!/usr/bin/env python3
"""HTTPS server on 127.0.0.1 for the content tree (documents and pictures), with hostile routes for tests.

Files ending in .json have "{BASE}" replaced by the server's own https://127.0.0.1:PORT address.
Every answer (errors and redirects too) carries CORS headers, so a page from another origin can read it.
--spki-file gets the certificate key's SHA-256 hash (base64), which a browser can be told to trust.
The server stops by itself after --max-seconds, or when its standard input closes (--stdin-watch).
It is listening before it writes --port-file or prints --announce, so either means "ready".
"""
import argparse
import base64
import hashlib
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse


def make_certificate(cert_dir, addresses=()):
    """cert.pem (for 127.0.0.1 and the given IP addresses, also its own authority) and key.pem."""
    cert = os.path.join(cert_dir, "cert.pem")
    key = os.path.join(cert_dir, "key.pem")
    if os.path.exists(cert) and os.path.exists(key):
        return cert, key
    os.makedirs(cert_dir, exist_ok=True)
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "2",
         "-keyout", key, "-out", cert, "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=" + ",".join("IP:" + a for a in ("127.0.0.1",) + tuple(addresses)),
         "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def spki_hash(cert):
    """Base64 of the SHA-256 of the certificate's public key (SubjectPublicKeyInfo, DER)."""
    pub = subprocess.run(["openssl", "x509", "-in", cert, "-noout", "-pubkey"],
                         check=True, capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"],
                         input=pub, check=True, capture_output=True).stdout
    return base64.b64encode(hashlib.sha256(der).digest()).decode()


def wrap_tls(srv, cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)


def stop_when_stdin_closes(stop):
    def watch():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except OSError:
            pass
        stop()
    threading.Thread(target=watch, daemon=True).start()


def write_atomically(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "content-server"

    def log_message(self, fmt, *args):
        if self.server.quiet:
            return
        sys.stderr.write("content-server: " + (fmt % args) + "\n")

    def end_headers(self):
        # No credentials are ever sent, so any origin may read any answer.
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Expose-Headers", "Content-Length, Content-Type, Location")
        super().end_headers()

    def do_OPTIONS(self):
        self.record()
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS")
        asked = self.headers.get("Access-Control-Request-Headers")
        if asked:
            self.send_header("Access-Control-Allow-Headers", asked)
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def record(self):
        if self.server.request_log:
            with self.server.log_lock, open(self.server.request_log, "a") as f:
                f.write(self.path + "\n")

    def send_body(self, status, body, ctype="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if self.server.hostile and path.startswith("/hostile/"):
            # Only the first segment names the route, so a server base such as ".../hostile/endless"
            # makes every document under it hostile.
            what = path[len("/hostile/"):].split("/")[0]
            return self.hostile(what, urllib.parse.parse_qs(url.query))
        # The raw path, undecoded, so "%2F" and ".." never reach the file system as separators.
        if self.server.any_picture and path.startswith("/anypic/"):
            return self.send_body(200, self.server.any_picture, "image/png")
        rel = path.lstrip("/")
        parts = rel.split("/")
        if not rel or any(p in ("", ".", "..") or "%" in p for p in parts):
            return self.send_body(404, b"not found\n", "text/plain")
        full = os.path.join(self.server.root, *parts)
        if not os.path.isfile(full):
            return self.send_body(404, b"not found\n", "text/plain")
        with open(full, "rb") as f:
            body = f.read()
        if full.endswith(".json"):
            body = body.replace(b"{BASE}", self.server.base.encode())
            return self.send_body(200, body, "application/json")
        if "." not in parts[-1]:
            return self.send_body(200, body, "text/html; charset=utf-8")
        return self.send_body(200, body)

    def hostile(self, what, query):
        base = self.server.base
        if what == "status500":
            return self.send_body(500, b'{"version":1}', "application/json")
        if what == "endless":
            # No length and no end: only the client's byte cap stops it.
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            chunk = b"[" * 65536
            try:
                while not self.server.stopping.is_set():
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return None
        if what == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                while not self.server.stopping.is_set():
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    self.server.stopping.wait(20)
            except OSError:
                pass
            self.close_connection = True
            return None
        if what == "loop":
            n = int(query.get("n", ["0"])[0]) + 1
            return self.redirect(base + "/hostile/loop?n=%d" % n)
        if what == "chain":
            # n redirects, then the document named by "to".
            n = int(query.get("n", ["0"])[0])
            to = query.get("to", ["/"])[0]
            if n <= 0:
                return self.redirect(base + to)
            return self.redirect(base + "/hostile/chain?n=%d&to=%s" % (n - 1, urllib.parse.quote(to)))
        if what == "to-http":
            return self.redirect("http://127.0.0.1:%d/policy_ver_check/policy.json" % self.server.server_port)
        if what == "to-file":
            return self.redirect("file:///etc/passwd")
        if what == "big-length":
            self.send_response(200)
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            self.close_connection = True
            return None
        return self.send_body(404, b"no such hostile route\n", "text/plain")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True, help="the content tree")
    ap.add_argument("--cert-dir", required=True, help="where cert.pem (trust this) and key.pem are made")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--port-file", help="write the port here once listening")
    ap.add_argument("--spki-file", help="write the certificate key's SHA-256 hash (base64) here before listening")
    ap.add_argument("--request-log", help="append every request path to this file")
    ap.add_argument("--hostile", action="store_true", help="serve the /hostile/ routes")
    ap.add_argument("--any-picture", help="serve this file for every /anypic/ path")
    ap.add_argument("--max-seconds", type=float, default=0, help="stop after this long (0: never)")
    ap.add_argument("--stdin-watch", action="store_true", help="stop when standard input closes")
    ap.add_argument("--announce", help="print this once listening, with {BASE} replaced by the address")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()

    cert, key = make_certificate(args.cert_dir)
    srv = Server(("127.0.0.1", args.port), Handler)
    wrap_tls(srv, cert, key)
    srv.root = os.path.abspath(args.root)
    srv.base = "https://127.0.0.1:%d" % srv.server_port
    srv.request_log = args.request_log
    srv.log_lock = threading.Lock()
    srv.hostile = args.hostile
    srv.quiet = args.quiet
    srv.stopping = threading.Event()
    srv.any_picture = None
    if args.any_picture:
        with open(args.any_picture, "rb") as f:
            srv.any_picture = f.read()

    def stop():
        srv.stopping.set()
        srv.shutdown()

    if args.max_seconds > 0:
        # A daemon, so an earlier stop (closed input) ends the process at once.
        timer = threading.Timer(args.max_seconds, stop)
        timer.daemon = True
        timer.start()
    if args.stdin_watch:
        stop_when_stdin_closes(stop)

    spki = spki_hash(cert) if args.spki_file or (args.announce and "{SPKI}" in args.announce) else ""
    if args.spki_file:
        write_atomically(args.spki_file, spki + "\n")
    if args.port_file:
        write_atomically(args.port_file, "%d\n" % srv.server_port)
    if args.announce:
        print(args.announce.replace("{BASE}", srv.base).replace("{SPKI}", spki), flush=True)
    elif not args.quiet:
        print("content-server: serving %s at %s" % (srv.root, srv.base), flush=True)
    try:
        srv.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    srv.stopping.set()
    srv.server_close()


if __name__ == "__main__":
    main()
