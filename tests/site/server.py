#!/usr/bin/env python3
"""The local demo and test site: plays the site's side of the desktop contract.

Serves www/ over HTTPS on localhost. Every request is appended to a log file
(one JSON object per line) so tests can see what the app fetched.
Extra routes:
  /download/latest.json and /download/<file>  from --downloads DIR when given
  /slow                                        never answers within the test's bounds
  /scarica/<name>                              a file to save, named <name>; one whose
                                               name starts with "rotto" breaks off halfway
"""
import argparse
import http.server
import json
import os
import ssl
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "ArdesiaTestSite/1"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=os.path.join(HERE, "www"), **kwargs)

    def log_message(self, fmt, *args):
        pass

    def record(self):
        if self.server.request_log:
            with open(self.server.request_log, "a", encoding="utf-8") as log:
                log.write(json.dumps({"path": self.path, "accept": self.headers.get("Accept", ""),
                                      "host": self.headers.get("Host", "")}) + "\n")

    def do_GET(self):
        self.record()
        path = self.path.split("?", 1)[0]
        if path == "/slow":
            time.sleep(30)
            return self.send_error(504)
        if path.startswith("/scarica/"):
            name = os.path.basename(path)
            body = f"Classifica di prova ({name})\n".encode() * 4000
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", f'attachment; filename="{name}"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            # A name starting with "rotto" breaks off halfway, as a lost connection does.
            self.wfile.write(body[:len(body) // 2] if name.startswith("rotto") else body)
            return
        if path.startswith("/download/") and self.server.downloads:
            name = os.path.basename(path)
            file = os.path.join(self.server.downloads, name)
            if not os.path.isfile(file):
                return self.send_error(404)
            with open(file, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/json" if name.endswith(".json")
                             else "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        # Site paths without a file of their own get the generic page.
        if not os.path.exists(os.path.join(HERE, "www", path.lstrip("/"))):
            self.path = "/pagina.html"
        return super().do_GET()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8443)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--log", default="")
    parser.add_argument("--downloads", default="")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.request_log = args.log
    server.downloads = args.downloads
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.certs, "server.pem"),
                            os.path.join(args.certs, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"ready https://localhost:{args.port}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
