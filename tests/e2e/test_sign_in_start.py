"""Start at sign-in: the quick menu's "avvio" switch creates and removes the
autostart entry, and a start with "--nascosta" keeps the main window hidden
when it was hidden at the last orderly exit (and shows it on a first run)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402
import x11_windows  # noqa: E402


def main_window_visible():
    window = x11_windows.main_window()
    return window is not None and x11_windows.is_viewable(window)


class SignInStart(unittest.TestCase):
    def test_avvio_switch_creates_and_removes_the_entry(self):
        with Session() as s:
            app = s.start_app()
            menu = s.page(app, lambda url: url.endswith("/menu.html"))
            entry = os.path.join(s.config_home, "autostart", "ardesia.desktop")
            self.assertFalse(menu.invoke("menu_stato")["avvio"])

            menu.invoke("menu_azione", "{id: 'avvio'}")
            s.wait_until(lambda: os.path.exists(entry), "autostart entry")
            with open(entry) as f:
                self.assertIn(f'Exec="{os.path.realpath(s.app_path())}" --nascosta\n', f.read())
            self.assertTrue(menu.invoke("menu_stato")["avvio"])

            menu.invoke("menu_azione", "{id: 'avvio'}")
            s.wait_until(lambda: not os.path.exists(entry), "autostart entry removed")
            self.assertFalse(menu.invoke("menu_stato")["avvio"])

    def test_hidden_start_follows_the_state_at_the_last_orderly_exit(self):
        with Session() as s:
            on_site = lambda url: url.startswith(s.origin + "/")
            # First run: no saved state, so the window shows despite "--nascosta".
            app = s.start_app("--nascosta")
            s.page(app, on_site)
            window = s.wait_until(x11_windows.main_window, "main window")
            s.wait_until(lambda: x11_windows.is_viewable(window), "shown on first run")

            # Hidden, then "Esci" from the quick menu: an orderly exit.
            with x11_windows.XEmbedTray(s.env()):
                x11_windows.request_close(window)
                s.wait_until(lambda: not x11_windows.is_viewable(window), "window hidden")
            menu = s.page(app, lambda url: url.endswith("/menu.html"))
            menu.invoke("menu_azione", "{id: 'esci'}", await_result=False)
            s.wait_until(lambda: not app.running(), "orderly exit")
            self.assertEqual(app.process.returncode, 0)
            self.assertTrue(os.path.exists(s.app_data(".window-state.json")))

            # The hidden start stays hidden, with the site loaded behind it.
            app2 = s.start_app("--nascosta")
            page = s.page(app2, on_site)
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
            self.assertFalse(main_window_visible())
            self.assertEqual(page.eval("document.visibilityState"), "hidden")
            self.assertTrue(app2.running())


if __name__ == "__main__":
    unittest.main(verbosity=2)
