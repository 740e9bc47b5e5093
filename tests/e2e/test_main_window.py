"""The app opens its start page, forwards to the site, keeps the member on the
site, reopens the last page after a restart, hides on close and refuses
commands from a foreign frame."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402
import x11_windows  # noqa: E402


class MainWindow(unittest.TestCase):
    def test_site_round_trip(self):
        with Session() as s:
            app = s.start_app()
            on_site = lambda url: url.startswith(s.origin + "/")
            page = s.page(app, on_site)
            # No last page yet: the start page forwards to the site home.
            s.wait_until(lambda: page.url() == s.origin + "/?app=desktop", "site home")
            s.wait_until(lambda: page.eval("window.arDesktop && window.arDesktop.isDesktop"),
                         "bridge on the site")
            self.assertEqual(page.eval("window.__arDesktopVersion"), "0.5.5")

            # A site link stays inside and becomes the last page.
            page.click("classifiche")
            s.wait_until(lambda: page.url() == s.origin + "/classifiche/", "classifiche")
            s.wait_until(lambda: open(s.app_data("ultima-pagina.txt")).read() == "/classifiche/",
                         "last page written")

            # Other origins and plain http go to the default browser; the page stays.
            page.click("home")
            s.wait_until(lambda: page.url() == s.origin + "/", "back home")
            page.click("fuori")
            page.click("http")
            s.wait_until(lambda: len(s.opened_urls()) >= 2, "links handed to the browser")
            self.assertEqual(s.opened_urls()[:2], ["https://example.org/altro",
                                                   "http://localhost:8443/classifiche/"])
            self.assertEqual(page.url(), s.origin + "/")

            # Close hides the window into the tray; the process keeps running.
            window = s.wait_until(x11_windows.main_window, "main window")
            x11_windows.request_close(window)
            s.wait_until(lambda: not x11_windows.is_viewable(window), "window hidden")
            s.wait_until(lambda: page.eval("!!document.getElementById('ar-app-rest')"),
                         "rest mode on")
            self.assertTrue(app.running())
            s.stop_app(app)

            # The next start reopens the last page.
            with open(s.app_data("ultima-pagina.txt"), "w") as f:
                f.write("/classifiche/")
            app2 = s.start_app()
            page2 = s.page(app2, on_site)
            s.wait_until(lambda: page2.url() == s.origin + "/classifiche/", "reopened last page")

    def test_foreign_frame_gets_no_commands(self):
        with Session() as s:
            app = s.start_app()
            page = s.page(app, lambda url: url.startswith(s.origin + "/"))
            page.click("cornice")
            # The foreign frame reports what it found to the site page.
            result = s.wait_until(lambda: page.eval("window.__frameResult"), "frame script ran")
            self.assertEqual(result, "no-api")
            # The site page itself still reaches its commands.
            probe = page.eval("window.__arShell.invoke('crash_precedente', {})"
                              ".then(() => 'resolved', () => 'rejected')", await_promise=True)
            self.assertEqual(probe, "resolved")


if __name__ == "__main__":
    unittest.main(verbosity=2)
