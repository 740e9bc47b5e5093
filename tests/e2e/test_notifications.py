"""Site notifications reach a real notification server (dunst) with their
buttons; each button has its effect in the app; a switched-off group shows
nothing; the preferences file the app writes reloads identically."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402

PREFERENCES = ("{\n  \"ticket\": true,\n  \"menzioni\": true,\n  \"voti\": false,\n"
               "  \"eventi\": true,\n  \"altro\": true,\n  \"suoni\": true,\n"
               "  \"discord\": true,\n  \"silenzio\": 0\n}")


class Dunst:
    """dunst on the session bus and display of the test run. Its context menu
    runs a chooser that picks the wanted action, as a person would."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="ardesia-dunst-")
        self.want = os.path.join(self.dir, "want")
        self.menu = os.path.join(self.dir, "menu")
        self.runs = os.path.join(self.dir, "runs")  # one line per finished chooser run
        chooser = os.path.join(self.dir, "choose.sh")
        with open(chooser, "w") as f:
            f.write("#!/bin/sh\nmenu=$(cat)\n"
                    f"printf '%s\\n' \"$menu\" > '{self.menu}'\n"
                    f"[ -n \"$(sed -n 1p '{self.want}')\" ] || {{ echo >> '{self.runs}'; exit 0; }}\n"
                    f"printf '%s\\n' \"$menu\" | grep -F -- \"$(sed -n 1p '{self.want}')\""
                    f" | grep -F -- \"$(sed -n 2p '{self.want}')\" | head -n 1\n"
                    f"echo >> '{self.runs}'\n")
        os.chmod(chooser, 0o755)
        config = os.path.join(self.dir, "dunstrc")
        with open(config, "w") as f:
            f.write(f"[global]\ndmenu = {chooser}\n"
                    "[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n"
                    "[urgency_critical]\ntimeout = 0\n")
        self.process = subprocess.Popen(["dunst", "-config", config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            Session.wait_until(self.owns_the_name, "dunst on the bus")
        except AssertionError:
            self.close()
            raise

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.dir, ignore_errors=True)

    @staticmethod
    def owns_the_name():
        # Asking dunst itself could make the bus start another server.
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], capture_output=True, text=True, timeout=20)
        return result.stdout.split() == ["boolean", "true"]

    def ctl(self, *args):
        return subprocess.run(["dunstctl", *args], capture_output=True, text=True, timeout=20)

    def context_menu(self, want):
        """Opens dunst's context menu and waits until the chooser has answered with
        the first entry containing both lines of `want` (or nothing if it is empty).
        dunst runs one menu at a time and ignores a request until it has reaped the
        previous chooser, which may be a moment after that one has answered, so an
        unanswered request is made again."""
        with open(self.want, "w") as f:
            f.write(want)
        done = self._finished_runs() + 1

        def answered():
            self.ctl("context")
            try:
                Session.wait_until(lambda: self._finished_runs() >= done, "", timeout=1.5)
                return True
            except AssertionError:
                return False

        Session.wait_until(answered, "dunst's context menu", timeout=10, interval=0)

    def _finished_runs(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.readlines())

    def history_titles(self):
        """Titles of every notification shown so far, displayed or closed."""
        self.ctl("close-all")
        history = json.loads(self.ctl("history").stdout)
        return [n["summary"]["data"] for n in history["data"][0]]

    def menu_lines(self, title):
        """The context menu's entries of the notification `title` ("#label (title) [id,key]")."""
        self.context_menu("\n\n")  # pick nothing
        with open(self.menu) as f:
            return [line for line in f.read().splitlines() if f"({title}) [" in line]

    def choose(self, title, key):
        self.context_menu(f"({title}) [\n,{key}]\n")


def notify(page, **note):
    page.eval(f"window.arDesktop.notify({json.dumps(note)})")


class Notifications(unittest.TestCase):
    def setUp(self):
        self.dunst = Dunst()
        self.addCleanup(self.dunst.close)

    def start(self, s):
        app = s.start_app()
        page = s.page(app, lambda url: url.startswith(s.origin + "/"))
        s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
        s.wait_until(lambda: page.eval("!!(window.arDesktop && window.__marked)"), "site ready")
        return app, page

    def wait_shown(self, s, title):
        return s.wait_until(lambda: self.dunst.menu_lines(title), f"notification {title!r}")

    def test_buttons_and_their_effects(self):
        with Session() as s:
            app, page = self.start(s)
            page.click("notifica")
            lines = self.wait_shown(s, "Nuova menzione")
            keys = sorted(line.rsplit(",", 1)[1].rstrip("]") for line in lines)
            self.assertEqual(keys, ["apri", "default", "dopo", "letta:n-42"])
            self.assertTrue(any(line.startswith("#Segna come letta (") for line in lines))
            self.assertTrue(any(line.startswith("#Tra un'ora (") for line in lines))

            # "Segna come letta": the site's function gets the clean id; the page stays.
            self.dunst.choose("Nuova menzione", "letta:n-42")
            s.wait_until(lambda: page.eval("window.__marked") == ["n-42"], "marked read")
            self.assertEqual(page.url(), s.origin + "/?app=desktop")

            # "Tra un'ora" does nothing now; "Apri" opens the notification's page.
            notify(page, title="Dopo", body="b", path="/forum/x", kind="reply", id="7")
            self.wait_shown(s, "Dopo")
            self.dunst.choose("Dopo", "dopo")
            notify(page, title="Apri", body="b", path="/classifiche/", kind="vote", id="")
            self.assertEqual(sorted(line.rsplit(",", 1)[1] for line in self.wait_shown(s, "Apri")),
                             ["apri]", "default]", "dopo]"])
            self.assertEqual(page.url(), s.origin + "/?app=desktop")
            self.assertEqual(page.eval("window.__marked"), ["n-42"])
            self.dunst.choose("Apri", "apri")
            s.wait_until(lambda: page.url() == s.origin + "/classifiche/", "opened by Apri")

            # A click on the body opens the notification's page (here: no leading "/").
            notify(page, title="Corpo", body="b", path="notifications", kind="evento")
            self.wait_shown(s, "Corpo")
            self.dunst.choose("Corpo", "default")
            s.wait_until(lambda: page.url() == s.origin + "/notifications/", "opened by a click")

    def test_switched_off_group_shows_nothing_and_the_file_reloads_identically(self):
        with Session() as s:
            os.makedirs(os.path.dirname(s.app_data("preferenze.json")), exist_ok=True)
            with open(s.app_data("preferenze.json"), "w") as f:
                f.write(PREFERENCES)
            app, page = self.start(s)
            notify(page, title="Voto spento", body="b", path="/", kind="vote")
            notify(page, title="Menzione accesa", body="b", path="/", kind="mention")
            self.wait_shown(s, "Menzione accesa")
            self.assertEqual(self.dunst.history_titles(), ["Menzione accesa"])

            # A change from the quick menu writes the whole file; the next start
            # reads back exactly what was written.
            menu = s.page(app, lambda url: url.endswith("/menu.html"))
            menu.invoke("menu_azione", "{id: 'silenzio:2'}")
            expected = PREFERENCES.replace('"silenzio": 0', '"silenzio": 2')
            s.wait_until(lambda: open(s.app_data("preferenze.json")).read() == expected,
                         "preferences written")
            s.stop_app(app)
            app2, _ = self.start(s)
            menu2 = s.page(app2, lambda url: url.endswith("/menu.html"))
            state = menu2.invoke("menu_stato")
            self.assertEqual({g["id"]: g["on"] for g in state["gruppi"]},
                             {"ticket": True, "menzioni": True, "voti": False, "eventi": True,
                              "altro": True})
            self.assertEqual(state["silenzio"], 2)
            with open(s.app_data("preferenze.json")) as f:
                self.assertEqual(f.read(), expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
