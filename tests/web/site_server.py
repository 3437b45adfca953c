#!/usr/bin/python3
"""The site as a static host serves it, on 127.0.0.1 with Python's own server, with the headers
its _headers file asks for (its security policy among them), or as hosts and networks
misbehave:
  --redirect-index  /index.html answers with a redirect to /, as many hosts do;
  --max-age=<s>     every file may be kept <s> seconds without asking (Cache-Control);
  --silent          connections are accepted and never answered, as on a weak signal or
                    behind a captive portal.

    site_server.py <folder> <port> [--redirect-index | --max-age=<s> | --silent]

Port 0 picks a free port. Once listening, it prints "serving on port <port>".
"""
import functools
import http.server
import os
import socket
import sys


def read_headers(folder):
    """The headers _headers gives every file ("/*"), as (name, value) pairs."""
    headers, every_file = [], False
    with open(os.path.join(folder, "_headers"), encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            if not line.startswith(" "):
                every_file = line.strip() == "/*"
            elif every_file:
                name, value = line.strip().split(": ", 1)
                headers.append((name, value))
    return headers


class Handler(http.server.SimpleHTTPRequestHandler):
    redirect_index = False
    headers_sent = []

    def end_headers(self):
        for name, value in self.headers_sent:
            self.send_header(name, value)
        super().end_headers()

    def do_GET(self):
        if self.redirect_index and self.path.split("?")[0] == "/index.html":
            self.send_response(301)
            self.send_header("Location", "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def serving(port):
    print("serving on port %d" % port, flush=True)


def silent(port):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(64)
    serving(listener.getsockname()[1])
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)  # never read, never answered, never closed


def main():
    folder, port, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else ""
    if mode == "--silent":
        silent(port)
    Handler.redirect_index = mode == "--redirect-index"
    Handler.headers_sent = read_headers(folder)
    if mode.startswith("--max-age="):
        Handler.headers_sent.append(("Cache-Control", "max-age=" + mode.split("=", 1)[1]))
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    serving(server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
