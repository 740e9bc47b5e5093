"""Site notifications reach a real notification server (dunst) with their
buttons; each button has its effect in the app; a switched-off group shows
nothing; the preferences file the app writes reloads identically."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dunst import Dunst  # noqa: E402
from harness import Session  # noqa: E402

PREFERENCES = ("{\n  \"ticket\": true,\n  \"menzioni\": true,\n  \"voti\": false,\n"
               "  \"eventi\": true,\n  \"altro\": true,\n  \"suoni\": true,\n"
               "  \"discord\": true,\n  \"silenzio\": 0\n}")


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
