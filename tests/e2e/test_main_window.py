"""The app opens its start page, forwards to the site, keeps the member on the
site, reopens the last page after a restart (on the screen, whatever the saved
state says), hides on close and refuses commands from a foreign frame; the
site's new windows, downloads and full screen work as in a browser."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, wait_until  # noqa: E402
from test_notifications import Dunst  # noqa: E402
import x11_windows  # noqa: E402


def as_member(page, expression, await_promise=False):
    """Evaluates with a user gesture, as a click of the member would."""
    result = page.call("Runtime.evaluate", expression=expression, returnByValue=True,
                       awaitPromise=await_promise, userGesture=True)
    if "exceptionDetails" in result:
        raise RuntimeError(json.dumps(result["exceptionDetails"]))
    return result["result"].get("value")


def click(page, element_id, button="left", modifiers=0):
    """A real mouse click on the element: middle and Ctrl clicks included."""
    # The engine drops input sent to a page that has not painted yet, as a
    # member's click on a page still blank would go nowhere.
    wait_until(lambda: page.eval("document.readyState === 'complete'"
                                 " && performance.getEntriesByType('paint').length > 0"),
               f"the page painted before clicking #{element_id}")
    box = page.eval(f"(() => {{ const r = document.getElementById({element_id!r})"
                    ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button=button,
                  clickCount=1, modifiers=modifiers)


CTRL = 2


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
            # The site is told the system the member really uses.
            self.assertEqual(page.eval("window.__arDesktopOs"), "linux")

            # First run, no saved state: the quick menu is made hidden and stays so.
            menu = s.page(app, lambda url: url.endswith("/menu.html"))
            s.wait_until(lambda: menu.eval("!!window.__arMenu"), "quick menu page loaded")
            self.assertEqual(menu.eval("document.visibilityState"), "hidden")
            self.assertEqual([w for w in x11_windows.find_windows("Ardesia · menu")
                              if x11_windows.is_viewable(w)], [])
            self.assertEqual(menu.invoke("menu_stato")["avvioEtichetta"], "Avvia all'accesso")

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
            with x11_windows.XEmbedTray(s.env()):
                x11_windows.request_close(window)
                s.wait_until(lambda: not x11_windows.is_viewable(window), "window hidden")
            s.wait_until(lambda: page.eval("!!document.getElementById('ar-app-rest')"),
                         "rest mode on")
            self.assertTrue(app.running())
            s.stop_app(app)

            # The next start reopens the last page, on the screen even when the
            # saved state puts the window on a screen that is gone, at an absurd size.
            with open(s.app_data("ultima-pagina.txt"), "w") as f:
                f.write("/classifiche/")
            with open(s.app_data(".window-state.json"), "w") as f:
                json.dump({"main": {"x": 4000, "y": 3000, "width": 100000, "height": 90000,
                                    "maximized": False, "fullscreen": False,
                                    "visible": True}}, f)
            app2 = s.start_app()
            page2 = s.page(app2, on_site)
            s.wait_until(lambda: page2.url() == s.origin + "/classifiche/", "reopened last page")
            window2 = s.wait_until(x11_windows.main_window, "main window")
            self.assertEqual(x11_windows.geometry(window2), (0, 0, *x11_windows.screen_size()))

    def test_new_windows_downloads_and_full_screen(self):
        dunst = Dunst()
        self.addCleanup(dunst.close)
        with Session() as s:
            # The member's download folder, as their desktop names it.
            downloads = os.path.join(s.home, "Scaricati")
            with open(os.path.join(s.config_home, "user-dirs.dirs"), "w") as f:
                f.write('XDG_DOWNLOAD_DIR="$HOME/Scaricati"\n')
            app = s.start_app()
            page = s.page(app, lambda url: url.startswith(s.origin + "/"))
            home = s.origin + "/?app=desktop"
            s.wait_until(lambda: page.url() == home, "site home")
            s.wait_until(lambda: page.eval("!!window.arDesktop"), "bridge on the site")

            # window.open() with no address gives a real window; where it goes
            # next follows the policy: the site into the main window...
            self.assertTrue(as_member(page, "!!(window.__blank = window.open())"))
            blank = lambda: [t for t in app.targets() if t["url"] in ("", "about:blank")]
            s.wait_until(blank, "a blank window")
            page.eval(f"window.__blank.location = {s.origin + '/profilo/'!r}")
            s.wait_until(lambda: page.url() == s.origin + "/profilo/", "the site in the main window")
            s.wait_until(lambda: not blank(), "the blank window gone")
            # ...anything else to the desktop's browser.
            as_member(page, "window.__blank = window.open(); true")
            page.eval("window.__blank.location = 'https://example.org/vuota'")
            s.wait_until(lambda: "https://example.org/vuota" in s.opened_urls(), "to the browser")
            self.assertEqual(page.url(), s.origin + "/profilo/")

            # Middle and Ctrl clicks, target=_blank links and forms take the same roads.
            page.eval(f"location.href = {home!r}")
            s.wait_until(lambda: page.eval("!!document.getElementById('cerca-invia')"), "home")
            cases = [("classifiche", "middle", 0, s.origin + "/classifiche/"),
                     ("ticket", "left", CTRL, s.origin + "/tickets/12"),
                     ("cerca-invia", "left", 0, s.origin + "/cerca/?q=serata")]
            for element, button, modifiers, expected in cases:
                with self.subTest(element=element):
                    click(page, element, button, modifiers)
                    s.wait_until(lambda: page.url() == expected, f"{expected} in the main window")
                    page.eval(f"location.href = {home!r}")
                    s.wait_until(lambda: page.eval("!!document.getElementById('cerca-invia')"),
                                 "home again")
            click(page, "fuori", "middle")
            click(page, "fuori-scheda", "left", CTRL)
            s.wait_until(lambda: {"https://example.org/altro", "https://example.org/scheda"}
                         <= set(s.opened_urls()), "outside links to the browser")
            self.assertEqual(page.url(), home)

            # Downloads land in the download folder, never over another file,
            # and the notice opens their folder.
            expected_size = len("Classifica di prova (classifica.txt)\n".encode()) * 4000
            saved = [os.path.join(downloads, n) for n in ("classifica.txt", "classifica (1).txt")]
            for path in saved:
                click(page, "documento")
                s.wait_until(lambda: os.path.exists(path)
                             and os.path.getsize(path) == expected_size, f"{path} saved")
            s.wait_until(lambda: dunst.menu_lines("Download completato"), "the notice")
            dunst.choose("Download completato", "cartella")
            s.wait_until(lambda: "file://" + downloads in s.opened_urls(), "folder opened")

            # A download that breaks off says so.
            click(page, "documento-rotto")
            s.wait_until(lambda: "Download non riuscito" in dunst.history_titles(),
                         "the failure notice")
            # A download folder that cannot be made refuses the download and says so.
            with open(os.path.join(s.home, "un-file"), "w") as f:
                f.write("non una cartella")
            with open(os.path.join(s.config_home, "user-dirs.dirs"), "w") as f:
                f.write('XDG_DOWNLOAD_DIR="$HOME/un-file/Scaricati"\n')
            click(page, "documento-altro")
            s.wait_until(lambda: "Download non salvato" in dunst.history_titles(),
                         "the refusal notice")
            self.assertFalse(os.path.exists(os.path.join(downloads, "altro.txt")))

            # Full screen: the page's request is granted, the page hears each
            # change, and the window goes with it (as the window state written
            # at an orderly exit tells: with no window manager under Xvfb the
            # window keeps its size).
            page.eval("window.__changes = 0;"
                      "document.addEventListener('fullscreenchange', () => window.__changes++)")
            as_member(page, "document.documentElement.requestFullscreen()", await_promise=True)
            s.wait_until(lambda: page.eval("document.fullscreenElement === document.documentElement"),
                         "the page in full screen")
            page.eval("document.exitFullscreen()")
            s.wait_until(lambda: page.eval("document.fullscreenElement") is None,
                         "the page out of full screen")
            as_member(page, "document.documentElement.requestFullscreen()", await_promise=True)
            s.wait_until(lambda: page.eval("window.__changes") == 3, "three changes heard")
            menu = s.page(app, lambda url: url.endswith("/menu.html"))
            menu.invoke("menu_azione", "{id: 'esci'}", await_result=False)
            s.wait_until(lambda: not app.running(), "an orderly exit")
            with open(s.app_data(".window-state.json")) as f:
                self.assertTrue(json.load(f)["main"]["fullscreen"])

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

    def test_site_scripts_cannot_take_the_page_apis_channel(self):
        with Session() as s:
            app = s.start_app()
            page = s.page(app, lambda url: url.startswith(s.origin + "/"))
            page.invoke("crash_precedente")
            # Every way a site script could step between the page API and
            # the shell: the transport's two ends, and the transport itself.
            page.eval("""(() => {
                const steal = () => {};
                const t = window.qt.webChannelTransport;
                for (const attempt of [() => { t.onmessage = steal; }, () => { t.send = steal; },
                                       () => { Object.getPrototypeOf(t).send = steal; },
                                       () => { window.qt = { webChannelTransport: { onmessage: steal } }; },
                                       () => { window.qt.webChannelTransport = {}; }]) {
                    try { attempt(); } catch (_) { /* refused: as wanted */ }
                }
                return true;
            })()""")
            probe = page.eval("Promise.race([window.__arShell.invoke('crash_precedente', {})"
                              ".then(() => 'resolved', () => 'rejected'),"
                              " new Promise((done) => setTimeout(() => done('no answer'), 5000))])",
                              await_promise=True)
            self.assertEqual(probe, "resolved")


if __name__ == "__main__":
    unittest.main(verbosity=2)
