#!/usr/bin/env python3
"""Web server for download tests. Listens on 127.0.0.1 on a port the
system picks and, once it listens, writes that port as one line to its
standard output.

Usage: web_test_server.py                  the misbehaving server:
  /partial      announces 1000 bytes, sends 100, closes the connection
  /hop/N        redirects N times, then answers "arrived"
  /stream/N     N bytes with no length announced, ended by closing
  /silent       answers nothing for 30 seconds
  /to-file      redirects to a file: address
       web_test_server.py --files FOLDER   the files of FOLDER
"""
import functools
import http.server
import sys
import time


class Misbehaving(http.server.BaseHTTPRequestHandler):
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


class Files(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients the tests cut off mid-answer


if __name__ == "__main__":
    if sys.argv[1:2] == ["--files"]:
        handler = functools.partial(Files, directory=sys.argv[2])
    else:
        handler = Misbehaving
    server = Server(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()
