"""The real app tells a local stand-in for the Discord client what the member is
doing on the test site: the page (never a private one) and the playing track."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_discord import FakeDiscord  # noqa: E402
from harness import Session  # noqa: E402


class Presence(unittest.TestCase):
    def test_pages_and_music_reach_discord(self):
        with Session() as s:
            # The app looks in $XDG_RUNTIME_DIR first; the harness gives it its own.
            discord = FakeDiscord(s.runtime_dir)
            try:
                self.browse(s, discord)
            finally:
                discord.close()

    def browse(self, s, discord):
        app = s.start_app()
        page = s.page(app, lambda url: url.startswith(s.origin + "/"))
        s.wait_until(lambda: page.eval("window.arDesktop && window.arDesktop.isDesktop"),
                     "bridge on the site")

        def shows(what, check):
            return s.wait_until(lambda: (a := discord.last_activity()) and check(a) and a, what)

        home = shows("the home page", lambda a: a["state"] == "Home")
        self.assertEqual(home["details"], "Su Ardesia")
        self.assertEqual(home["assets"]["large_image"], s.origin + "/pwa-icon-512.png")
        [handshake] = discord.handshakes()
        self.assertEqual(handshake["v"], 1)
        self.assertRegex(handshake["client_id"], r"^[0-9]{19}$")
        first = discord.set_activity_messages()[0]
        self.assertEqual(first["args"]["pid"], app.process.pid)
        self.assertRegex(first["nonce"], r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab]")

        page.eval(f"location.href = '{s.origin}/classifiche/'")
        classifiche = shows("the Classifiche page", lambda a: a["state"] == "Classifiche")
        self.assertEqual(classifiche["buttons"][0],
                         {"label": "Apri la pagina", "url": s.origin + "/classifiche/"})
        self.assertEqual(classifiche["buttons"][1]["label"], "Entra nel server")

        # A private page is never named.
        page.eval(f"location.href = '{s.origin}/tickets/12'")
        private = shows("the private page", lambda a: a["state"] == "Sul sito")
        self.assertEqual(private["buttons"][0], {"label": "Apri il sito", "url": s.origin})
        self.assertNotIn("icket", json.dumps(private))

        page.eval(f"location.href = '{s.origin}/musica.html'")
        # With the length known, the listening activity carries start and end.
        s.wait_until(lambda: page.eval("document.getElementById('player').duration > 0"),
                     "the track's length")
        page.eval("document.getElementById('player').play().then(() => true)", await_promise=True)
        track = shows("the playing track", lambda a: a.get("type") == 2)
        self.assertEqual(track["details"], "Notturno di prova")
        self.assertEqual(track["state"], "Orchestra Ardesia")
        self.assertEqual(track["assets"]["large_image"], s.origin + "/pwa-icon-512.png")
        self.assertEqual(track["assets"]["small_text"], "Ardesia \u00b7 Musica.html")
        self.assertLess(track["timestamps"]["start"], track["timestamps"]["end"])

        page.eval("document.getElementById('player').pause()")
        paused = shows("the page again after pausing", lambda a: "type" not in a)
        self.assertEqual(paused["details"], "Su Ardesia")
        self.assertEqual(paused["state"], "Musica.html")
        self.assertEqual(len(discord.handshakes()), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
