"""The direct-download updater against the local test site, pressed from the
quick menu's "Aggiorna": an equal version says the app is current; a tampered
download is refused and nothing runs; an unreachable site says the check
failed; a newer build signed with the demo key by the release script is
installed with --passive and the app restarts. Toasts are read from a real
notification server (dunst).
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402
from test_notifications import Dunst  # noqa: E402

INSTALLER = "ardesia-installer"
SIGN_RELEASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                            "sign-release.sh")


class UpdateSite:
    """The files the site serves under /download/, signed with the demo build's key."""

    def __init__(self, secret_key, marker):
        self.dir = tempfile.mkdtemp(prefix="ardesia-downloads-")
        self.secret_key = secret_key
        self.marker = marker

    def publish(self, version, tamper=False):
        installer = os.path.join(self.dir, INSTALLER)
        with open(installer, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s' \"$*\" > '{self.marker}'\n")
        manifest_path = os.path.join(self.dir, "latest.json")
        subprocess.run(["bash", SIGN_RELEASE, "-k", self.secret_key, "-v", version,
                        "-u", f"https://localhost:8443/download/{INSTALLER}",
                        "-t", "linux-x86_64", "-m", manifest_path, installer],
                       check=True, stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        if tamper:
            with open(installer, "a") as f:
                f.write("echo tampered\n")
        with open(manifest_path) as f:
            manifest = json.load(f)
        manifest.update({"notes": "prova", "pub_date": "2026-12-14T10:00:00Z"})
        with open(manifest_path, "w") as f:
            json.dump(manifest, f)


def pids_of_app(s):
    """Processes of the demo app that belong to this session's throw-away HOME.
    A child the app has forked but not yet replaced by another program (a
    helper it is starting) still looks like the app, so children are left out."""
    pids = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                program = f.read().split(b"\0")[0].decode()
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        if (os.path.realpath(program) == os.path.realpath(s.app_path())
                and f"HOME={s.home}".encode() in environ):
            pids[int(entry)] = parent
    return [pid for pid, parent in pids.items() if parent not in pids]


class Updater(unittest.TestCase):
    def setUp(self):
        self.dunst = Dunst()
        self.addCleanup(self.dunst.close)
        self.marker = os.path.join(self.temp_dir("ardesia-marker-"), "ran")

    def temp_dir(self, prefix):
        path = tempfile.mkdtemp(prefix=prefix)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def session(self):
        """A session whose site serves the update files, and those files."""
        s = Session()
        site = UpdateSite(os.path.join(s.build, "demo-keys", "updater.key"), self.marker)
        self.addCleanup(shutil.rmtree, site.dir, True)
        s.downloads = site.dir
        return s, site

    def start(self, s):
        # Qt Network trusts the test CA the way OpenSSL clients do.
        # The updater needs no site page: only the quick menu, which is local.
        app = s.start_app(SSL_CERT_FILE=os.path.join(s.certs, "ca.pem"))
        menu = s.page(app, lambda url: url.endswith("/menu.html"))  # pre-created 2 s after start
        s.wait_until(lambda: menu.eval("!!document.querySelector('[data-a=aggiorna]')"),
                     "quick menu ready")
        return app, menu

    def press_aggiorna(self, menu):
        menu.eval("document.querySelector('[data-a=aggiorna]').click()")

    def wait_toast(self, s, title):
        s.wait_until(lambda: title in self.dunst.history_titles(), f"toast {title!r}")

    def test_current_tampered_and_unreachable(self):
        s, site = self.session()
        with s:
            site.publish("0.5.5")
            app, menu = self.start(s)

            self.press_aggiorna(menu)
            self.wait_toast(s, "Ardesia è aggiornata")
            self.assertFalse(any(r["path"] == f"/download/{INSTALLER}" for r in s.site_requests()))

            site.publish("0.5.6", tamper=True)
            self.press_aggiorna(menu)
            self.wait_toast(s, "Aggiornamento non riuscito")
            self.assertIn("Ardesia si sta aggiornando", self.dunst.history_titles())
            downloads = [r for r in s.site_requests() if r["path"] == f"/download/{INSTALLER}"]
            self.assertTrue(downloads)
            self.assertEqual(downloads[-1]["accept"], "application/octet-stream")
            self.assertFalse(os.path.exists(self.marker), "a tampered download must never run")
            self.assertTrue(app.running())
            leftovers = [n for n in os.listdir(s.root) if n.startswith("ardesia-update-")]
            self.assertEqual(leftovers, [], "the refused download is removed")

            s.site.terminate()
            s.site.wait(timeout=10)
            self.press_aggiorna(menu)
            self.wait_toast(s, "Controllo non riuscito")
            self.assertTrue(app.running())

    def test_newer_signed_build_is_installed_and_the_app_restarts(self):
        s, site = self.session()
        with s:
            site.publish("0.5.6")
            app, menu = self.start(s)
            first_pid = app.process.pid
            self.press_aggiorna(menu)
            self.wait_toast(s, "Ardesia si sta aggiornando")
            s.wait_until(lambda: os.path.exists(self.marker), "the installer ran")
            with open(self.marker) as f:
                self.assertEqual(f.read(), "--passive")
            self.assertEqual(app.process.wait(timeout=30), 0, "the old process ends in order")
            try:
                restarted = s.wait_until(
                    lambda: [p for p in pids_of_app(s) if p != first_pid], "the restarted app")
                # It is the one instance now: a second launch hands over to it and ends.
                s.wait_until(lambda: os.path.exists(
                    os.path.join(s.runtime_dir, "it.ardesia.desktop-0.sock")),
                    "the restarted app listening for second launches")
                code, _ = s.run_second()
                self.assertEqual(code, 0)
            finally:
                # The restarted app is not the harness's child: end it here, by pid.
                others = [p for p in pids_of_app(s) if p != first_pid]
                for pid in others:
                    os.kill(pid, signal.SIGTERM)
                s.wait_until(lambda: not [p for p in pids_of_app(s) if p in others],
                             "the restarted app to end")
            self.assertEqual(len(restarted), 1)


if __name__ == "__main__":
    unittest.main()
