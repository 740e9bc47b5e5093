"""One instance per user: a second launch hands its link to the running app
and ends, without loading the program; connections that are not a launch change nothing; a crashed
instance's leftovers do not block the next start; two starts at once leave one
app."""
import json
import os
import socket
import stat
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402


def socket_path(s):
    return os.path.join(s.runtime_dir, f"it.ardesia.desktop-{os.getuid()}.sock")


def frame(payload):
    return struct.pack(">I", len(payload)) + payload


def send_raw(s, data, hold=False):
    """Sends bytes on the instance socket; returns the one-byte answer, if any."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as peer:
        peer.settimeout(10)
        peer.connect(socket_path(s))
        try:
            peer.sendall(data)
            if hold:
                return None
            return peer.recv(1)
        except (BrokenPipeError, ConnectionResetError, socket.timeout):
            return b""


class SingleInstance(unittest.TestCase):
    def on_site(self, s):
        return lambda url: url.startswith(s.origin + "/")

    def test_second_launch_hands_over_links(self):
        with Session() as s:
            app = s.start_app()
            page = s.page(app, self.on_site(s))
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")

            # The launch ends before the program (and the web engine) is loaded.
            timeline = os.path.join(s.root, "second-launch-timeline.txt")
            code, _ = s.run_second("ardesia://classifiche/", ARDESIA_TIMELINE=timeline)
            self.assertEqual(code, 0)
            s.wait_until(lambda: page.url() == s.origin + "/classifiche", "link carried out")
            with open(timeline) as f:
                self.assertEqual([line.split(" ", 1)[1] for line in f.read().splitlines()],
                                 ["main", "handed over"])

            code, _ = s.run_second("ardesia://azione/lettore")
            self.assertEqual(code, 0)
            s.page(app, lambda url: url.endswith("/lettore.html"))

            # Two links: the first one is carried out.
            code, _ = s.run_second("--nascosta", "ardesia://quiz", "ardesia://forum")
            self.assertEqual(code, 0)
            s.wait_until(lambda: page.url() == s.origin + "/quiz", "first of two links")
            self.assertTrue(app.running())

    def test_scheme_is_registered_for_the_user(self):
        with Session() as s:
            s.start_app()
            entry = os.path.join(s.data_home, "applications", "it.ardesia.desktop.desktop")
            s.wait_until(lambda: os.path.exists(entry), "desktop entry")
            with open(entry) as f:
                text = f.read()
            self.assertIn("MimeType=x-scheme-handler/ardesia;\n", text)
            self.assertIn(f'Exec="{os.path.realpath(s.app_path())}" %u\n', text)
            query = subprocess.run(["xdg-mime", "query", "default", "x-scheme-handler/ardesia"],
                                   env=s.env(), capture_output=True, text=True, timeout=20)
            self.assertEqual(query.stdout.strip(), "it.ardesia.desktop.desktop")

    def test_connections_that_are_no_launch_change_nothing(self):
        with Session() as s:
            app = s.start_app()
            page = s.page(app, self.on_site(s))
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
            mode = os.stat(socket_path(s)).st_mode
            self.assertEqual(mode & (stat.S_IRWXG | stat.S_IRWXO), 0, oct(mode))

            link = json.dumps({"arguments": ["x", "ardesia://classifiche/"],
                               "working_dir": "/"}).encode()
            # Silent connections are dropped after a while; they block nobody.
            silent = [socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) for _ in range(3)]
            for peer in silent:
                peer.connect(socket_path(s))
            refused = [
                frame(b"not json"),
                frame(json.dumps({"arguments": "ardesia://classifiche/",
                                  "working_dir": "/"}).encode()),
                frame(json.dumps({"arguments": ["x", 1], "working_dir": "/"}).encode()),
                frame(json.dumps({"arguments": ["x", "ardesia://classifiche/"]}).encode()),
                frame(link) + b"trailing",
                struct.pack(">I", 0),
                struct.pack(">I", 0xFFFFFFFF) + link,
                frame(b" " * (64 * 1024 + 1)),
            ]
            for data in refused:
                self.assertIn(send_raw(s, data), (b"R", b""), data[:40])
            send_raw(s, struct.pack(">I", 100) + b"{", hold=True)  # cut short
            time.sleep(1)
            self.assertEqual(page.url(), s.origin + "/?app=desktop")
            self.assertTrue(app.running())

            # A well-formed launch still gets through, raw or from a real process.
            self.assertEqual(send_raw(s, frame(link)), b"A")
            s.wait_until(lambda: page.url() == s.origin + "/classifiche", "raw launch")
            code, _ = s.run_second("ardesia://quiz")
            self.assertEqual(code, 0)
            s.wait_until(lambda: page.url() == s.origin + "/quiz", "launch after the noise")
            for peer in silent:
                peer.close()

    def test_crashed_instance_does_not_block_the_next_start(self):
        with Session() as s:
            first = s.start_app()
            s.page(first, self.on_site(s))
            first.process.kill()
            first.process.wait(timeout=10)
            self.assertTrue(os.path.exists(socket_path(s)))

            second = s.start_app()
            page = s.page(second, self.on_site(s))
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
            code, _ = s.run_second("ardesia://classifiche/")
            self.assertEqual(code, 0)
            s.wait_until(lambda: page.url() == s.origin + "/classifiche", "handed over")

    def test_two_starts_at_once_leave_one_app(self):
        with Session() as s:
            apps = [s.start_app(wait_for_page=False) for _ in range(2)]
            s.wait_until(lambda: sum(a.running() for a in apps) == 1, "one app left", timeout=60)
            loser = next(a for a in apps if not a.running())
            self.assertEqual(loser.process.returncode, 0)
            winner = next(a for a in apps if a.running())
            page = s.page(winner, self.on_site(s))
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
            # Still one a little later: nobody started behind the winner's back.
            time.sleep(2)
            self.assertTrue(winner.running())
            self.assertFalse(loser.running())


if __name__ == "__main__":
    unittest.main(verbosity=2)
