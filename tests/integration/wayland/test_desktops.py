"""The app on desktops members have, with no site behind it (its pages load
whatever answers, which these tests do not read):

- Wayland (a headless weston, the app on Qt's wayland platform) with a
  stand-in desktop portal: both shortcuts are bound through the portal with
  their ids, descriptions and preferred triggers; the portal's Activated
  signal plays the music (the page hears the toggle) and shows or hides the
  window; there is no tray, so the window is minimised, never withdrawn, and
  a second launch shows it again.
- X11 (the ring's Xvfb) with a StatusNotifier host: a close hides the window
  into the tray; once the host has gone, a close minimises it, the notice says
  why once, the window stays, and a second launch shows it.

Run under dbus-run-session and xvfb-run: each file has a bus of its own.
"""
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from harness import Page, free_port, wait_until  # noqa: E402
import x11_windows  # noqa: E402

BUILD = os.environ.get("ARDESIA_BUILD_DIR", os.path.join(HERE, "..", "..", "..", "build"))
APP = os.path.join(BUILD, "ardesia-demo")
APP_ID = "it.ardesia.desktop"
WAIT = 30.0
MEDIA_LISTENER = ("window.__toggles = window.__toggles || 0; window.__counting ||"
                  " (window.__counting = true, window.addEventListener('ar-desktop-media',"
                  " () => window.__toggles++)); true")


class FakeDesktop:
    """fake_desktop.py as a process: its calls are read as they come."""

    def __init__(self, *args, env=None):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "fake_desktop.py"), *args], env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.calls = []
        threading.Thread(target=self._read, daemon=True).start()
        first = self.lines.get(timeout=WAIT)
        assert first.get("ready"), first

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(json.loads(line))

    def drain(self):
        while True:
            try:
                item = self.lines.get_nowait()
            except queue.Empty:
                return self.calls
            if "call" in item:
                self.calls.append(item)

    def called(self, name):
        return [c for c in self.drain() if c["call"] == name]

    def act(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


class Member:
    """A throw-away home with the app's folders, and the app started in it."""

    def __init__(self, root, **display_env):
        self.root = root
        self.home = os.path.join(root, "home")
        self.runtime = os.path.join(root, "run")
        for folder in (self.home, self.runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        self.env.update({
            "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": self.runtime, "TMPDIR": root,
            "QTWEBENGINE_DISABLE_SANDBOX": "1", "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
        })
        self.env.update(display_env)
        self.process = None

    def start(self):
        self.debug_port = free_port()
        self.log = open(os.path.join(self.root, "app.log"), "w")
        self.process = subprocess.Popen(
            [APP], env=dict(self.env, QTWEBENGINE_REMOTE_DEBUGGING=f"127.0.0.1:{self.debug_port}"),
            stdout=self.log, stderr=subprocess.STDOUT)

    def second_launch(self):
        return subprocess.run([APP], env=self.env, timeout=WAIT, capture_output=True).returncode

    def diagnostics(self):
        return subprocess.run([APP, "--diagnostica"], env=self.env, timeout=WAIT,
                              capture_output=True, text=True, check=True).stdout

    def page(self, match, what):
        def found():
            with urllib.request.urlopen(f"http://127.0.0.1:{self.debug_port}/json/list",
                                        timeout=5) as response:
                for target in json.load(response):
                    if target.get("type") == "page" and match(target.get("url", "")):
                        return target
            return None
        page = Page(wait_until(found, what, WAIT))
        self.pages = getattr(self, "pages", []) + [page]
        return page

    def main_page(self):
        """The main window's page once it has left the start page."""
        return self.page(lambda url: not url.startswith("ardesia-app://"), "the main page")

    def menu_page(self):
        """The quick menu's page (made 2 s after start)."""
        return self.page(lambda url: url == "ardesia-app://avvio/menu.html", "the menu page")

    def stop(self):
        for page in getattr(self, "pages", []):
            page.close()
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        if self.process:
            self.log.close()


class Weston:
    """A headless weston of this test's own, with its debug scope open."""

    def __init__(self, runtime):
        self.runtime = runtime
        self.socket = f"ardesia-{os.getpid()}"
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        self.env.pop("DISPLAY", None)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={self.socket}",
             "--idle-time=0", "--no-config", "--debug"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(os.path.join(runtime, self.socket)), "weston's socket",
                   WAIT)

    def toplevels(self, app_id):
        """Titles of the app's windows the compositor shows now."""
        graph = subprocess.run(["weston-debug", "scene-graph"],
                               env=dict(self.env, WAYLAND_DISPLAY=self.socket),
                               capture_output=True, text=True, timeout=10).stdout
        return re.findall(rf"top-level window '([^']*)' of {re.escape(app_id)},", graph)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Desktops(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ardesia-desktops-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def wayland_member(self):
        member = Member(self.root)
        weston = Weston(member.runtime)
        self.addCleanup(weston.stop)
        member.env.update({"WAYLAND_DISPLAY": weston.socket, "XDG_SESSION_TYPE": "wayland",
                           "QT_QPA_PLATFORM": "wayland"})
        return member, weston

    def test_wayland_shortcuts_through_the_portal_and_no_tray(self):
        member, weston = self.wayland_member()
        report = member.diagnostics()
        self.assertIn("  ✗ Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: sessione Wayland senza il "
                      "portale GlobalShortcuts; qui non funzionano.\n", report)
        self.assertIn("  ? Finestre: su Wayland le colloca il desktop;", report)
        self.assertIn("nessuna; chiudendo la finestra Ardesia la riduce a icona", report)
        self.assertNotIn("Scorciatoia Ctrl+Alt+M:", report)  # no X11 grab tried
        desktop = FakeDesktop("--portal", "0", "--notifications")
        self.addCleanup(desktop.stop)
        self.assertIn("  ✓ Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: tramite il portale del desktop "
                      "(GlobalShortcuts, versione 1);", member.diagnostics())
        member.start()
        self.addCleanup(member.stop)

        binds = wait_until(lambda: desktop.called("BindShortcuts"), "BindShortcuts", WAIT)
        self.assertEqual(len(binds), 1)
        self.assertTrue(binds[0]["session_ok"])
        self.assertEqual(binds[0]["shortcuts"], [
            ["musica", {"description": "Riproduci o metti in pausa la musica di Ardesia",
                        "preferred_trigger": "CTRL+ALT+m"}],
            ["finestra", {"description": "Mostra o nascondi la finestra di Ardesia",
                          "preferred_trigger": "CTRL+ALT+v"}],
        ])
        shown = lambda: weston.toplevels(APP_ID) == ["Ardesia"]
        wait_until(shown, "the main window on the compositor", WAIT)
        # The quick menu shows the triggers the desktop reports.
        menu = member.menu_page()
        line = lambda: menu.invoke("menu_stato")["scorciatoie"]
        wait_until(lambda: line() == "Ctrl+Alt+M: musica · Logo+F9: finestra",
                   "the triggers in the quick menu", WAIT)

        # Ctrl+Alt+M as the portal reports it: the page gets the media toggle.
        page = member.main_page()
        wait_until(lambda: page.eval(MEDIA_LISTENER), "the listener on the page", WAIT)
        desktop.act("activate musica")
        wait_until(lambda: page.eval("window.__toggles") == 1, "the toggle in the page", WAIT)
        desktop.act("deactivate musica")
        desktop.act("activate musica")
        wait_until(lambda: page.eval("window.__toggles") == 2, "one toggle per press", WAIT)
        self.assertEqual(page.eval("window.__toggles"), 2)

        # Ctrl+Alt+V with no tray: minimised (off the compositor's desktop;
        # the compositor says nothing of it to the app), back on the next press.
        desktop.act("activate finestra")
        wait_until(lambda: weston.toplevels(APP_ID) == [], "the window minimised", WAIT)
        desktop.act("activate finestra")
        wait_until(shown, "the window back on the second press", WAIT)

        # A second launch shows a minimised window too.
        desktop.act("activate finestra")
        wait_until(lambda: weston.toplevels(APP_ID) == [], "the window minimised again", WAIT)
        self.assertEqual(member.second_launch(), 0)
        wait_until(shown, "the window shown by the second launch", WAIT)
        self.assertEqual(member.process.poll(), None)

        # The desktop ends the session: the quick menu says so.
        desktop.act("close-session")
        wait_until(lambda: line().startswith("Scorciatoie chiuse dal desktop"),
                   "the closed session in the quick menu", WAIT)

    def test_wayland_portal_refusal_is_told(self):
        member, _ = self.wayland_member()
        desktop = FakeDesktop("--portal", "1")
        self.addCleanup(desktop.stop)
        member.start()
        self.addCleanup(member.stop)
        wait_until(lambda: desktop.called("BindShortcuts"), "BindShortcuts", WAIT)
        menu = member.menu_page()
        wait_until(lambda: menu.invoke("menu_stato")["scorciatoie"] ==
                   "Scorciatoie rifiutate dal desktop: si attivano dalle sue impostazioni",
                   "the refusal in the quick menu", WAIT)

    def test_x11_close_after_the_tray_host_went_away(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs the ring's X server (xvfb-run)")
        member = Member(self.root, DISPLAY=os.environ["DISPLAY"])
        notices = FakeDesktop("--notifications")
        self.addCleanup(notices.stop)
        tray = FakeDesktop("--watcher")
        self.addCleanup(tray.stop)
        member.start()
        self.addCleanup(member.stop)
        wait_until(lambda: tray.called("RegisterStatusNotifierItem"), "the icon on the tray", WAIT)
        window = wait_until(x11_windows.main_window, "the main window", WAIT)
        wait_until(lambda: x11_windows.is_viewable(window), "the main window shown", WAIT)

        # With the host there, a close hides the window into the tray.
        x11_windows.request_close(window)
        wait_until(lambda: not x11_windows.is_viewable(window), "the window hidden", WAIT)
        tray_notice = wait_until(lambda: notices.called("Notify"), "the tray's notice", WAIT)
        self.assertIn("orologio", tray_notice[0]["body"])
        self.assertEqual(member.second_launch(), 0)
        wait_until(lambda: x11_windows.is_viewable(window), "the window back", WAIT)

        tray.stop()
        wait_until(lambda: not name_has_owner("org.kde.StatusNotifierWatcher"),
                   "the tray host gone", WAIT)
        # A call the app answers on its UI thread: by then it has read that the host went.
        mpris_identity(member.env)
        for _ in range(2):
            x11_windows.request_close(window)
        wait_until(lambda: len(notices.called("Notify")) > 1, "the notice", WAIT)
        mpris_identity(member.env)  # both closes handled
        notes = notices.called("Notify")[1:]
        self.assertEqual(len(notes), 1, notes)
        self.assertEqual(notes[0]["summary"], "Ardesia è ancora aperta")
        self.assertIn("ridotta a icona", notes[0]["body"])
        # No window manager here: a minimised window stays mapped; hidden, it would not.
        self.assertTrue(x11_windows.is_viewable(window))
        self.assertEqual(member.second_launch(), 0)
        wait_until(lambda: x11_windows.is_viewable(window), "the window after a second launch",
                   WAIT)


def name_has_owner(name):
    reply = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name],
        capture_output=True, text=True, timeout=10).stdout
    return "true" in reply


def mpris_identity(env):
    return subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.mpris.MediaPlayer2.ardesia",
         "--object-path", "/org/mpris/MediaPlayer2", "--method",
         "org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2", "Identity"],
        check=True, capture_output=True, text=True, timeout=10, env=env).stdout


if __name__ == "__main__":
    unittest.main(verbosity=2)
