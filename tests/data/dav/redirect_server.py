#!/usr/bin/env python3
"""A plain-HTTP server on a free port of 127.0.0.1 for the DAV redirect tests: prints
"PORT <n>", then answers
  /to/<address>  301 to <address> (the rest of the path, as it is)
  /loop          301 to /loop, without end
  anything else  207 with an empty multistatus, after noting in the log file whether the
                 request carried an Authorization header ("AUTH <path>" or "NOAUTH <path>").
Every method is answered alike. Stops on SIGTERM."""
import http.server
import sys

log_path = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        if self.path.startswith("/to/"):
            self.send_response(301)
            self.send_header("Location", self.path[len("/to/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path == "/loop":
            self.send_response(301)
            self.send_header("Location", "/loop")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(log_path, "a") as log:
            seen = "AUTH" if self.headers.get("Authorization") else "NOAUTH"
            log.write("%s %s\n" % (seen, self.path))
        body = b'<?xml version="1.0"?><multistatus xmlns="DAV:"/>'
        self.send_response(207)
        self.send_header("Content-Type", "application/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_GET = do_PROPFIND = do_REPORT = do_PUT = answer


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
