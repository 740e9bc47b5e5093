"""End-to-end harness: the real app against the local test site.

Usage in a test (tests/e2e/test_*.py, run by ctest under xvfb-run and dbus-run-session):

    from harness import Session
    with Session() as s:                 # throw-away HOME, site on https://localhost:8443
        app = s.start_app()              # ardesia-demo, DevTools endpoint for inspection
        page = s.wait_page(lambda url: url.startswith(s.origin + "/"))
        s.wait_until(lambda: page.eval("document.title") == "Ardesia", "home title")
        page.click("classifiche")
        s.opened_urls()                  # what the app handed to the default browser

Every wait has a bound (WAIT seconds unless given) and fails the test with a
message when it runs out. The build folder comes from ARDESIA_BUILD_DIR.
"""
import contextlib
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

HERE = os.path.dirname(os.path.abspath(__file__))
SITE = os.path.join(HERE, "..", "site")
sys.path.insert(0, SITE)
from certs import make_certs, trust_test_ca  # noqa: E402  (tests/site/certs.py)

WAIT = 30.0


def free_port():
    with contextlib.closing(socket.socket()) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(check, what, timeout=WAIT, interval=0.1):
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = check()
            if value:
                return value
        except Exception as error:  # the thing waited for may not exist yet
            last_error = error
        time.sleep(interval)
    raise AssertionError(f"timed out after {timeout}s waiting for {what}"
                         + (f" (last error: {last_error})" if last_error else ""))


class Page:
    """One page target of the app, reached over the DevTools protocol."""

    def __init__(self, target):
        self.target = target
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=WAIT,
                                              suppress_origin=True)
        self.next_id = 0

    def close(self):
        with contextlib.suppress(Exception):
            self.ws.close()

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(message["error"])
                return message["result"]
        raise AssertionError(f"no answer to {method}")

    def eval(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            thrown = details.get("exception", {}).get("description", "")
            raise RuntimeError(f'{details.get("text", "exception")} {thrown}'.strip())
        return result["result"].get("value")

    def url(self):
        return self.eval("location.href")

    def invoke(self, command, args="{}", await_result=True, timeout=WAIT):
        """Calls the app's page API once the page has it; args is a JS object literal.
        Without await_result the call is only started (for commands that end the page)."""
        wait_until(lambda: self.eval("!!(window.__arShell && window.__arShell.invoke)"),
                   "the page API", timeout)
        call = f"window.__arShell.invoke({command!r}, {args})"
        if not await_result:
            # Started after this evaluation has answered, as the app may be gone after it.
            self.eval(f"setTimeout(() => {call}, 0); true")
            return None
        return self.eval(call, await_promise=True)

    def click(self, element_id, timeout=WAIT):
        """Clicks an element once the page (which may still be loading) has it."""
        found = f"!!document.getElementById({element_id!r})"
        wait_until(lambda: self.eval(found), f"#{element_id} on the page", timeout)
        self.eval(f"document.getElementById({element_id!r}).click()")


class App:
    def __init__(self, process, debug_port, log_path):
        self.process = process
        self.debug_port = debug_port
        self.log_path = log_path

    def targets(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.debug_port}/json/list",
                                    timeout=5) as response:
            return [t for t in json.load(response) if t.get("type") in ("page", "iframe")]

    def running(self):
        return self.process.poll() is None


class Session:
    """A throw-away user (HOME, XDG folders, trusted test CA) with the test site running."""

    def __init__(self, site_port=8443, downloads=None):
        self.build = os.environ.get("ARDESIA_BUILD_DIR", os.path.join(HERE, "..", "..", "build"))
        self.site_port = site_port
        self.origin = f"https://localhost:{site_port}"
        self.downloads = downloads
        self.apps = []
        self.pages = []

    # -- set-up -----------------------------------------------------------
    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="ardesia-e2e-")
        self.home = os.path.join(self.root, "home")
        self.config_home = os.path.join(self.home, ".config")
        self.data_home = os.path.join(self.home, ".local", "share")
        self.runtime_dir = os.path.join(self.root, "run")
        self.bin_dir = os.path.join(self.root, "bin")
        for d in (self.home, self.config_home, self.data_home, self.runtime_dir, self.bin_dir):
            os.makedirs(d, mode=0o700, exist_ok=True)
        self.opened_log = os.path.join(self.root, "opened.txt")
        self.site_log = os.path.join(self.root, "site-requests.jsonl")
        self._fake_opener()
        self.certs = os.path.join(self.build, "test-certs")
        make_certs(self.certs)
        self._trust_ca(self.home)
        self._start_site()
        return self

    def __exit__(self, *exc):
        for page in self.pages:
            page.close()
        for app in self.apps:
            self.stop_app(app)
        if self.site.poll() is None:
            self.site.terminate()
            self.site.wait(timeout=10)
        if os.environ.get("ARDESIA_E2E_KEEP"):
            print("kept", self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def _fake_opener(self):
        # Whatever the app hands to the default browser is recorded, not opened.
        script = os.path.join(self.bin_dir, "xdg-open")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_log}"\n')
        os.chmod(script, 0o755)

    def _trust_ca(self, home):
        trust_test_ca(os.path.join(home, ".pki", "nssdb"), self.certs, "ardesia-test")

    def _start_site(self):
        # The demo build trusts one fixed origin, so sessions take turns on its port.
        def port_free():
            with contextlib.closing(socket.socket()) as probe:
                probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                try:
                    probe.bind(("127.0.0.1", self.site_port))
                    return True
                except OSError:
                    return False
        wait_until(port_free, f"port {self.site_port} to be free", timeout=180, interval=0.5)
        command = ["/usr/bin/python3", os.path.join(SITE, "server.py"), "--port",
                   str(self.site_port), "--certs", self.certs, "--log", self.site_log]
        if self.downloads:
            command += ["--downloads", self.downloads]
        self.site = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        line = self.site.stdout.readline()
        assert line.startswith("ready"), f"test site did not start: {line!r}"

    # -- the app ----------------------------------------------------------
    def env(self, **extra):
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "TMPDIR": self.root,
            "PATH": self.bin_dir + os.pathsep + env.get("PATH", ""),
            "QTWEBENGINE_DISABLE_SANDBOX": "1",
            "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu --autoplay-policy=no-user-gesture-required "
                                          "--host-resolver-rules=\"MAP localhost 127.0.0.1\"",
        })
        env.update(extra)
        return env

    def other_member(self, name):
        """Another member of the same machine, with a home, XDG folders, runtime and
        temporary folder of their own, so their app runs beside the first one.
        Returns the environment to start it with: start_app(**env)."""
        root = os.path.join(self.root, name)
        home = os.path.join(root, "home")
        env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
               "XDG_RUNTIME_DIR": os.path.join(root, "run"), "TMPDIR": root}
        for d in env.values():
            os.makedirs(d, mode=0o700, exist_ok=True)
        self._trust_ca(home)
        return env

    def app_path(self):
        return os.path.join(self.build, "ardesia-demo")

    def start_app(self, *args, wait_for_page=True, **env):
        port = free_port()
        log_path = os.path.join(self.root, f"app-{len(self.apps)}.log")
        with open(log_path, "w") as log:  # the app writes to its own copy
            process = subprocess.Popen(
                [self.app_path(), *args],
                env=self.env(QTWEBENGINE_REMOTE_DEBUGGING=f"127.0.0.1:{port}", **env),
                stdout=log, stderr=subprocess.STDOUT)
        app = App(process, port, log_path)
        self.apps.append(app)
        if wait_for_page:
            wait_until(lambda: app.targets(), "the app's first page")
        return app

    def run_second(self, *args, timeout=20, **extra_env):
        """Runs a second launch to its end; returns (exit code, seconds taken)."""
        start = time.monotonic()
        result = subprocess.run([self.app_path(), *args], env=self.env(**extra_env),
                                timeout=timeout, capture_output=True)
        return result.returncode, time.monotonic() - start

    def stop_app(self, app):
        if app.running():
            app.process.terminate()
            try:
                app.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                app.process.kill()
                app.process.wait(timeout=10)

    def page(self, app, match, timeout=WAIT):
        """The first page target whose URL satisfies match(url)."""
        target = wait_until(lambda: next((t for t in app.targets() if match(t["url"])), None),
                            "a page matching the condition", timeout)
        page = Page(target)
        self.pages.append(page)
        return page

    # -- observations -------------------------------------------------------
    def opened_urls(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return [line.rstrip("\n") for line in f]

    def site_requests(self):
        if not os.path.exists(self.site_log):
            return []
        with open(self.site_log) as f:
            return [json.loads(line) for line in f]

    def app_data(self, name):
        return os.path.join(self.config_home, "it.ardesia.desktop", name)

    wait_until = staticmethod(wait_until)
