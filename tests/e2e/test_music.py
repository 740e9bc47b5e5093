"""Music on the desktop: the site's player shows in the mini player, the mini
player's play button, Ctrl+Alt+M and the desktop's media controls (MPRIS)
drive the site's player, Ctrl+Alt+V hides and shows the main window."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402
import x11_windows  # noqa: E402

LETTORE = "ardesia-app://avvio/lettore.html"


def press(keys):
    subprocess.run(["xdotool", "key", keys], check=True, timeout=10)


def mpris(method, *arguments):
    """Calls the app's MPRIS player as a panel or the media keys' daemon would."""
    return subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.mpris.MediaPlayer2.ardesia",
         "--object-path", "/org/mpris/MediaPlayer2", "--method", method, *arguments],
        check=True, timeout=10, capture_output=True, text=True).stdout


def mpris_player(name):
    return mpris("org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player", name)


class Music(unittest.TestCase):
    def test_player_follows_and_drives_the_site(self):
        with Session() as s:
            app = s.start_app()
            site = s.page(app, lambda url: url.startswith(s.origin + "/"))
            s.wait_until(lambda: site.eval("!!(window.arDesktop && window.arDesktop.isDesktop)"),
                         "bridge on the site")
            site.eval(f"location.href = {s.origin + '/musica.html'!r}")
            s.wait_until(lambda: site.eval("!!document.getElementById('player')"), "music page")
            site.eval("document.getElementById('player').play()", await_promise=True)
            paused = lambda: site.eval("document.getElementById('player').paused")
            s.wait_until(lambda: paused() is False, "site playing")

            site.eval("window.arDesktop.openMiniPlayer()")
            lettore = s.page(app, lambda url: url == LETTORE)
            title = lambda: lettore.eval("document.getElementById('titolo').textContent")
            playing_shown = lambda: lettore.eval("document.body.classList.contains('suona')")
            s.wait_until(lambda: title() == "Notturno di prova", "track title in the mini player")
            self.assertEqual(lettore.eval("document.getElementById('artista').textContent"),
                             "Orchestra Ardesia")
            s.wait_until(lambda: playing_shown() is True, "playing state in the mini player")
            windows = s.wait_until(lambda: x11_windows.find_windows("Ardesia · lettore"),
                                   "mini player window")
            s.wait_until(lambda: x11_windows.is_viewable(windows[0]), "mini player shown")

            # The mini player's button pauses the site's player; the next report comes back.
            lettore.click("play")
            s.wait_until(lambda: paused() is True, "site paused from the mini player")
            s.wait_until(lambda: playing_shown() is False, "paused state in the mini player")

            # Ctrl+Alt+M plays again, whatever window has the focus.
            press("ctrl+alt+m")
            s.wait_until(lambda: paused() is False, "site playing after Ctrl+Alt+M")
            s.wait_until(lambda: playing_shown() is True, "playing state back in the mini player")

            # The panel's player: PlayPause pauses the site, and the desktop
            # reads the track and the state the site reported.
            mpris("org.mpris.MediaPlayer2.Player.PlayPause")
            s.wait_until(lambda: paused() is True, "site paused through MPRIS")
            s.wait_until(lambda: "'Paused'" in mpris_player("PlaybackStatus"), "MPRIS paused")
            self.assertIn("'xesam:title': <'Notturno di prova'>", mpris_player("Metadata"))
            mpris("org.mpris.MediaPlayer2.Player.Play")
            s.wait_until(lambda: paused() is False, "site playing through MPRIS")

            # Ctrl+Alt+V hides the visible main window, then brings it back.
            main = s.wait_until(x11_windows.main_window, "main window")
            s.wait_until(lambda: x11_windows.is_viewable(main), "main window shown")
            with x11_windows.XEmbedTray(s.env()):
                press("ctrl+alt+v")
                s.wait_until(lambda: not x11_windows.is_viewable(main), "main window hidden")
                press("ctrl+alt+v")
                s.wait_until(lambda: x11_windows.is_viewable(main), "main window shown again")
            # The mini player does not follow the main window.
            self.assertTrue(x11_windows.is_viewable(windows[0]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
