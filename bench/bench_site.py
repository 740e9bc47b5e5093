"""What the whole-program benchmarks share: the local test site served from
this process (each page request timed), a throw-away user per run that trusts
the site's certificate authority, and the memory of a process tree.

The app's demo build trusts one fixed origin, https://localhost:8443. The
end-to-end ring serves it on 127.0.0.1; a benchmark serves it on the first
free address from 127.0.0.2 on and points the engine's "localhost" there, so
the ring and several benchmarks can run at once.
"""
import contextlib
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "site"))
import server as test_site  # noqa: E402  (tests/site/server.py)
from certs import make_certs, trust_test_ca  # noqa: E402

PORT = 8443
ORIGIN = f"https://localhost:{PORT}"
ADDRESSES = [f"127.0.0.{last}" for last in range(2, 33)]


def in_display_and_bus():
    """Runs this script again under xvfb-run and dbus-run-session when it has
    no display or no session bus (a user's desktop has both)."""
    wrap = []
    if not os.environ.get("DISPLAY"):
        wrap += ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        wrap += ["dbus-run-session", "--"]
    if wrap:
        os.execvp(wrap[0], wrap + [sys.executable] + sys.argv)


def wait_until(check, what, timeout, interval=0.01):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(interval)
    raise SystemExit(f"timed out after {timeout}s waiting for {what}")


class Site:
    """The test site on ORIGIN; `pages` holds (monotonic time, path) of each
    request for an HTML document, in arrival order. `replaced` maps request
    paths (with their query) to HTML served instead of the site's own."""

    def __init__(self, build, replaced=None):
        self.replaced = replaced or {}
        self.certs = os.path.join(build, "test-certs")
        make_certs(self.certs)
        self.pages = []
        self.requests = []
        self.lock = threading.Lock()

    def __enter__(self):
        site = self

        class Timed(test_site.Handler):
            def record(self):
                with site.lock:
                    site.requests.append((time.monotonic(), self.path))
                    if "text/html" in self.headers.get("Accept", ""):
                        site.pages.append((time.monotonic(), self.path))

            def do_GET(self):
                if self.path not in site.replaced:
                    return super().do_GET()
                self.record()
                body = site.replaced[self.path].encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return None

        self.server = None
        for address in ADDRESSES:
            with contextlib.suppress(OSError):
                self.server = test_site.http.server.ThreadingHTTPServer((address, PORT), Timed)
                break
        if self.server is None:
            raise SystemExit(f"no free loopback address for port {PORT}")
        self.chromium_flags = ("--disable-gpu --autoplay-policy=no-user-gesture-required "
                               f"--host-resolver-rules=\"MAP localhost {address}\"")
        self.server.request_log = "timed"  # any true value: record() is ours
        self.server.downloads = ""
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(self.certs, "server.pem"),
                                os.path.join(self.certs, "server.key"))
        self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.trusted = tempfile.mkdtemp(prefix="ardesia-bench-nss-")
        trust_test_ca(self.trusted, self.certs, "ardesia-bench")
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.trusted, ignore_errors=True)

    def first_page_after(self, start, timeout, path=None):
        """The time of the first page request at or after start (for path, if given)."""
        return self._first(self.pages, start, timeout, path)

    def first_request_after(self, start, timeout, path):
        """The time of the first request of any kind for path at or after start."""
        return self._first(self.requests, start, timeout, path)

    def _first(self, requests, start, timeout, path):
        def first():
            with self.lock:
                return next((t for t, p in requests if t >= start and path in (None, p)), None)
        return wait_until(first, f"a request for {path or 'any page'}", timeout)


class User:
    """A fresh HOME, XDG folders and runtime folder, trusting the test site."""

    def __init__(self, site):
        self.chromium_flags = site.chromium_flags
        self.root = tempfile.mkdtemp(prefix="ardesia-bench-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        os.makedirs(os.path.join(self.home, ".pki"), mode=0o700)
        os.makedirs(self.runtime, mode=0o700)
        shutil.copytree(site.trusted, os.path.join(self.home, ".pki", "nssdb"))

    def env(self, **extra):
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "QTWEBENGINE_CHROMIUM_FLAGS": self.chromium_flags,
        })
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.update(extra)
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def tree(pid):
    """The process and all its descendants (each process once, not its threads)."""
    found, pending = [], [pid]
    while pending:
        current = pending.pop()
        found.append(current)
        with contextlib.suppress(OSError):
            for task in os.listdir(f"/proc/{current}/task"):
                with open(f"/proc/{current}/task/{task}/children") as f:
                    pending += [int(child) for child in f.read().split()]
    return found


def pss_kib(pid):
    """PSS of the whole process tree in KiB, from smaps_rollup."""
    return sum(pss for _, pss in pss_by_process(pid))


def private_kib(pid):
    """Memory of the whole process tree that no other process shares, in KiB.
    Unlike PSS it does not fall when another program maps the same libraries
    (an end-to-end test running the engine beside the benchmark)."""
    total = 0
    for member in tree(pid):
        with contextlib.suppress(OSError):
            with open(f"/proc/{member}/smaps_rollup") as f:
                total += sum(int(line.split()[1]) for line in f
                             if line.startswith(("Private_Clean:", "Private_Dirty:")))
    return total


def pss_by_process(pid):
    """(kind, PSS in KiB) of each process of the tree: the program itself, or
    the engine helper's --type (renderer, zygote, gpu-process, utility)."""
    found = []
    for member in tree(pid):
        with contextlib.suppress(OSError):
            with open(f"/proc/{member}/cmdline", "rb") as f:
                # The engine's helpers rewrite their command line as one string.
                arguments = f.read().decode(errors="replace").replace("\0", " ").split()
            kind = next((a.split("=", 1)[1] for a in arguments if a.startswith("--type=")),
                        os.path.basename(arguments[0]))
            with open(f"/proc/{member}/smaps_rollup") as f:
                pss = sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
            found.append((kind, pss))
    return found


def cpu_seconds(pid):
    """User and system CPU time of the whole process tree so far."""
    ticks = 0
    for member in tree(pid):
        with contextlib.suppress(OSError):
            with open(f"/proc/{member}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def stop(process):
    """Ends a started program and any helper process it left behind."""
    members = tree(process.pid)[1:]
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=10)
    for member in members:
        with contextlib.suppress(OSError):
            os.kill(member, 9)


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def load_note():
    with open("/proc/loadavg") as f:
        load = f.read().split()[:3]
    return f"{os.cpu_count()} cores, load average {' '.join(load)}"
