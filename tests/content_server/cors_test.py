#!/usr/bin/env python3
"""The content server lets a page of any origin read every answer, errors and redirects included, and
hands out the key hash that a browser can be told to trust."""
import base64
import hashlib
import http.client
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
SERVER = os.path.join(ROOT, "tools", "content", "https_server.py")


class CorsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        tree = os.path.join(cls.dir, "tree")
        os.makedirs(os.path.join(tree, "policy_ver_check"))
        with open(os.path.join(tree, "policy_ver_check", "policy.json"), "w") as f:
            f.write('{"version":3,"url":"{BASE}/terms"}')
        with open(os.path.join(tree, "terms"), "w") as f:
            f.write("<p>terms</p>")
        cls.port_file = os.path.join(cls.dir, "port")
        cls.spki_file = os.path.join(cls.dir, "spki")
        cls.proc = subprocess.Popen(
            [sys.executable, SERVER, "--root", tree, "--cert-dir", os.path.join(cls.dir, "cert"),
             "--port-file", cls.port_file, "--spki-file", cls.spki_file, "--hostile", "--quiet",
             "--max-seconds", "120", "--stdin-watch"], stdin=subprocess.PIPE)
        for _ in range(400):
            if os.path.exists(cls.port_file):
                break
            time.sleep(0.05)
        with open(cls.port_file) as f:
            cls.port = int(f.read())
        cls.ctx = ssl.create_default_context(cafile=os.path.join(cls.dir, "cert", "cert.pem"))

    @classmethod
    def tearDownClass(cls):
        cls.proc.stdin.close()
        cls.proc.wait(timeout=30)
        shutil.rmtree(cls.dir)

    def ask(self, method, path, headers=None):
        conn = http.client.HTTPSConnection("127.0.0.1", self.port, context=self.ctx, timeout=10)
        conn.request(method, path, headers=headers or {"Origin": "http://127.0.0.1:8000"})
        resp = conn.getresponse()
        # Only the head: some hostile routes never end their body.
        head = resp.status, {k.lower(): v for k, v in resp.getheaders()}
        resp.close()
        conn.close()
        return head

    def test_every_kind_of_answer_allows_any_origin(self):
        cases = [
            ("a document", "/policy_ver_check/policy.json", 200),
            ("a page", "/terms", 200),
            ("a missing file", "/nothing/here.json", 404),
            ("a refused path", "/../etc/passwd", 404),
            ("a server error", "/hostile/status500", 500),
            ("a redirect", "/hostile/chain?n=1&to=/terms", 302),
            ("a redirect to http", "/hostile/to-http", 302),
            ("an endless body", "/hostile/endless", 200),
            ("a lying length", "/hostile/big-length", 200),
        ]
        for name, path, status in cases:
            with self.subTest(name):
                got, headers = self.ask("GET", path)
                self.assertEqual(got, status)
                self.assertEqual(headers.get("access-control-allow-origin"), "*")

    def test_a_preflight_is_answered(self):
        status, headers = self.ask("OPTIONS", "/policy_ver_check/policy.json", {
            "Origin": "http://127.0.0.1:8000",
            "Access-Control-Request-Method": "GET",
            "Access-Control-Request-Headers": "cache-control"})
        self.assertEqual(status, 204)
        self.assertEqual(headers.get("access-control-allow-origin"), "*")
        self.assertIn("GET", headers.get("access-control-allow-methods", ""))
        self.assertEqual(headers.get("access-control-allow-headers"), "cache-control")

    def test_the_key_hash_is_that_of_the_served_certificate(self):
        conn = ssl.create_connection(("127.0.0.1", self.port), timeout=10)
        with self.ctx.wrap_socket(conn, server_hostname="127.0.0.1") as tls:
            der_cert = tls.getpeercert(binary_form=True)
        pem = ssl.DER_cert_to_PEM_cert(der_cert).encode()
        pub = subprocess.run(["openssl", "x509", "-noout", "-pubkey"], input=pem, capture_output=True,
                             check=True).stdout
        der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=pub, capture_output=True,
                             check=True).stdout
        with open(self.spki_file) as f:
            written = f.read().strip()
        self.assertEqual(written, base64.b64encode(hashlib.sha256(der).digest()).decode())


if __name__ == "__main__":
    unittest.main()
