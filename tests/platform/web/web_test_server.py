#!/usr/bin/env python3
"""Misbehaving web server for download tests.

Usage: web_test_server.py PORT  (listens on 127.0.0.1 only)
  /partial      announces 1000 bytes, sends 100, closes the connection
  /hop/N        redirects N times, then answers "arrived"
  /stream/N     N bytes with no length announced, ended by closing
  /silent       answers nothing for 30 seconds
  /to-file      redirects to a file: address
"""
import http.server
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        if parts[0] == "partial":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif parts[0] == "hop" and len(parts) == 2:
            left = int(parts[1])
            if left > 0:
                self.redirect("/hop/%d" % (left - 1))
            else:
                body = b"arrived"
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
        elif parts[0] == "stream" and len(parts) == 2:
            self.send_response(200)
            self.end_headers()
            left = int(parts[1])
            while left > 0:
                n = min(left, 65536)
                self.wfile.write(b"y" * n)
                left -= n
        elif parts[0] == "silent":
            time.sleep(30)
        elif parts[0] == "to-file":
            self.redirect("file:///etc/hostname")
        else:
            self.send_error(404)


if __name__ == "__main__":
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
    server.daemon_threads = True
    server.serve_forever()
