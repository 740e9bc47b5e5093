"""A local HTTP server for the Win32 shell's HTTP tests, started by the test
process under Wine (a Unix child of it).

    http_test_server.py PORT_FILE [--tls]

Listens on 127.0.0.1 on a free port and writes "PORT CONTROL_PORT" to
PORT_FILE; the control port answers /count (requests had, or with --tls the
connections made) and /quit over plain HTTP. With --tls the first port serves
HTTPS with a throwaway self-signed certificate, which nothing trusts; else
both are one. It stops by itself on GET /quit or
after 90 seconds, and keeps none of its starter's files open (ctest waits for
the test's output pipe to close).
"""
import os

# Before anything else is opened: let go of the descriptors the starter had.
_devnull = os.open(os.devnull, os.O_RDWR)
for _fd in (0, 1, 2):
    os.dup2(_devnull, _fd)
os.closerange(3, 1024)

import http.server  # noqa: E402
import shutil  # noqa: E402
import ssl  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402
import tempfile  # noqa: E402
import threading  # noqa: E402
import time  # noqa: E402

LIFETIME_S = 90
requests_seen = 0
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"  # a body without a length ends with the connection

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        global requests_seen
        parts = self.path.split("?", 1)[0].strip("/").split("/")
        if parts[0] == "count":
            with lock:
                return self.reply(200, str(requests_seen).encode())
        with lock:
            requests_seen += 1
        route = ROUTES.get(parts[0])
        if route is None:
            return self.reply(404, b"no")
        route(self, parts[1:])


def body(handler, args):  # /body/N: N bytes, length announced
    data = bytes(i % 251 for i in range(int(args[0])))
    handler.reply(200, data, [("Content-Length", str(len(data)))])


def stream(handler, args):  # /stream/N: N bytes, no length announced
    handler.reply(200, bytes(i % 251 for i in range(int(args[0]))))


def status(handler, args):  # /status/N
    handler.reply(int(args[0]), b"x", [("Content-Length", "1")])


def redirect(handler, args):  # /redirect/K: K redirects (relative), then "arrivato"
    left = int(args[0])
    if left == 0:
        return handler.reply(200, b"arrivato", [("Content-Length", "8")])
    handler.reply(302, b"", [("Location", "../redirect/%d" % (left - 1)), ("Content-Length", "0")])


def redirect_to(handler, args):  # /redirect-to?URL: one redirect to URL
    target = handler.path.split("?", 1)[1]
    handler.reply(302, b"", [("Location", target), ("Content-Length", "0")])


def stall(handler, args):  # /stall: a length of 10, two bytes, then nothing for a while
    handler.send_response(200)
    handler.send_header("Content-Length", "10")
    handler.end_headers()
    handler.wfile.write(b"ab")
    handler.wfile.flush()
    time.sleep(20)


def accept(handler, args):  # /accept: the Accept header sent
    data = (handler.headers.get("Accept") or "").encode()
    handler.reply(200, data, [("Content-Length", str(len(data)))])


def quit_server(handler, args):
    handler.reply(200, b"bye", [("Content-Length", "3")])
    os._exit(0)


ROUTES = {"body": body, "stream": stream, "status": status, "redirect": redirect,
          "redirect-to": redirect_to, "stall": stall, "accept": accept, "quit": quit_server}


def end_after_lifetime():
    time.sleep(LIFETIME_S)
    os._exit(0)


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


class CountingTlsServer(http.server.ThreadingHTTPServer):
    """Counts connections before their handshake, which fails for a client
    that does not trust the certificate."""

    context = None

    def get_request(self):
        global requests_seen
        connection, address = self.socket.accept()
        with lock:
            requests_seen += 1
        return self.context.wrap_socket(connection, server_side=True), address


def tls_context():
    folder = tempfile.mkdtemp(prefix="ardesia-http-test-")
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    shutil.rmtree(folder)
    return context


def main():
    port_file = sys.argv[1]
    tls = "--tls" in sys.argv[2:]
    server = (CountingTlsServer if tls else http.server.ThreadingHTTPServer)(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    control = server
    if tls:
        server.context = tls_context()
        control = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        control.daemon_threads = True
        serve(control)
    with open(port_file + ".part", "w") as out:
        out.write("%d %d" % (server.server_address[1], control.server_address[1]))
    os.replace(port_file + ".part", port_file)
    serve(server)
    end_after_lifetime()


if __name__ == "__main__":
    main()
