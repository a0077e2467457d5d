#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the update check's tests.

    https_server.py ROOT CERTDIR [--name NAME] [--log FILE]

Makes a certificate for NAME (default 127.0.0.1) with `openssl req` in CERTDIR (cert.pem,
key.pem) unless one is there, listens on a free port of 127.0.0.1, prints "PORT <n>" on standard
output and serves until it is killed or the process that started it ends. Addresses:

    /close/...          the connection is closed without any answer
    /first-empty/REST   the first request for a path gets no answer, later ones get /REST
    /silent/...         the request is read and never answered (the connection stays open)
    /slow/RATE/REST     the file /REST, sent at RATE bytes per second
    /status/NNN/...     status NNN with a small HTML page
    /big/N              N bytes of "x" (no file needed)
    anything else       the file under ROOT

Every request is logged to FILE as "<path> <user agent>".
"""
import argparse
import http.server
import os
import ssl
import subprocess
import threading
import time


def make_certificate(folder, name):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    if os.path.exists(cert) and os.path.exists(key):
        return cert, key
    os.makedirs(folder, exist_ok=True)
    alt = "IP:" + name if name.replace(".", "").isdigit() else "DNS:" + name
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name,
         "-addext", "subjectAltName=" + alt],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("certdir")
    parser.add_argument("--name", default="127.0.0.1")
    parser.add_argument("--log")
    args = parser.parse_args()
    cert, key = make_certificate(args.certdir, args.name)
    seen = set()
    lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            if args.log:
                with lock, open(args.log, "a") as log:
                    log.write("%s %s\n" % (self.path, self.headers.get("User-Agent", "")))
            if self.path.startswith("/close/"):
                self.close_connection = True
                return
            if self.path.startswith("/silent/"):
                time.sleep(600)
                self.close_connection = True
                return
            if self.path.startswith("/slow/"):
                parts = self.path.split("/", 3)
                rate = int(parts[2])
                try:
                    with open(os.path.join(args.root, parts[3]), "rb") as source:
                        body = source.read()
                except OSError:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                for i in range(0, len(body), rate):
                    try:
                        self.wfile.write(body[i:i + rate])
                        self.wfile.flush()
                    except OSError:
                        return
                    time.sleep(1)
                return
            if self.path.startswith("/first-empty/"):
                with lock:
                    first = self.path not in seen
                    seen.add(self.path)
                if first:
                    self.close_connection = True
                    return
                self.path = self.path[len("/first-empty"):]
            if self.path.startswith("/status/"):
                code = int(self.path.split("/")[2])
                body = b"<html><body><h1>%d</h1><p>Something went wrong here.</p></body></html>" % code
                self.send_response(code)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            if self.path.startswith("/big/"):
                size = int(self.path.split("/")[2])
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(size))
                self.end_headers()
                chunk = b"x" * 65536
                while size > 0:
                    part = chunk[:min(size, len(chunk))]
                    try:
                        self.wfile.write(part)
                    except OSError:
                        return
                    size -= len(part)
                return
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)

    # A test that dies without stopping the server leaves no server behind.
    parent = os.getppid()

    def end_when_parent_goes():
        while os.getppid() == parent:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=end_when_parent_goes, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
