"""The tray icon and its quick menu on real tray hosts.

With an XEmbed host (trayer): the icon appears in the tray; a right click opens
the quick menu next to it; a press outside closes it; a switch inside changes
"preferenze.json" and leaves it open; a left click brings the hidden main
window back. With a StatusNotifierItem host (a small watcher on the session
bus, below): the tooltip follows the site's setUnread and Activate brings the
hidden main window back.
"""
import json
import os
import subprocess
import sys
import threading
import unittest

from jeepney import DBusAddress, MessageType, new_method_call, new_method_return
from jeepney.bus_messages import message_bus
from jeepney.io.blocking import open_dbus_connection
from jeepney.low_level import HeaderFields
from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402
import x11_windows  # noqa: E402

MENU_TITLE = "Ardesia · menu"


# -- X11 ------------------------------------------------------------------------
def _windows_named(d, title):
    net_name = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    found = []

    def walk(window):
        try:
            prop = window.get_full_property(net_name, utf8)
            if prop is not None and prop.value.decode("utf-8", "replace") == title:
                found.append(window)
            for child in window.query_tree().children:
                walk(child)
        except Exception:
            pass

    walk(d.screen().root)
    return found


def viewable_rect(title):
    """(x, y, width, height) on screen of the viewable window with that title, or None."""
    d = display.Display()
    try:
        for window in _windows_named(d, title):
            if window.get_attributes().map_state != X.IsViewable:
                continue
            geometry = window.get_geometry()
            origin = window.translate_coords(d.screen().root, 0, 0)
            return (-origin.x, -origin.y, geometry.width, geometry.height)
        return None
    finally:
        d.close()


def tray_icon_centre():
    """Centre of the first icon embedded in trayer's window, or None."""
    d = display.Display()
    root = d.screen().root
    try:
        for top in root.query_tree().children:
            wm_class = top.get_wm_class() or ()
            if "trayer" not in [c.lower() for c in wm_class]:
                continue
            stack = list(top.query_tree().children)
            while stack:
                window = stack.pop()
                stack.extend(window.query_tree().children)
                if window.get_wm_class() is None or window.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = window.get_geometry()
                origin = window.translate_coords(root, 0, 0)
                if geometry.width > 4 and geometry.height > 4:
                    return (-origin.x + geometry.width // 2, -origin.y + geometry.height // 2)
        return None
    finally:
        d.close()


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10)


def press(button, x, y, hold=0.2):
    """A press held long enough for the 50 ms watcher to see it, as a hand would."""
    xdotool("mousemove", "--sync", x, y)
    xdotool("mousedown", button)
    xdotool("sleep", hold)
    xdotool("mouseup", button)


def click_element(s, page, element_id):
    """A real click in the middle of an element of the open menu page."""
    centre = ("(r => r.width && r.height && [r.left + r.width / 2, r.top + r.height / 2])"
              f"(document.getElementById('{element_id}').getBoundingClientRect())")
    box = s.wait_until(lambda: page.eval(centre), f"{element_id} laid out")
    x, y, _w, _h = viewable_rect(MENU_TITLE)
    press(1, x + int(box[0]), y + int(box[1]), hold=0.1)
    xdotool("sleep", 0.3)


def read_json(path):
    with open(path) as f:
        return json.load(f)


# -- a StatusNotifierItem host ------------------------------------------------------
class StatusNotifierWatcher(threading.Thread):
    """org.kde.StatusNotifierWatcher with a host registered: what KDE or GNOME's
    AppIndicator extension provide, reduced to what an item needs."""

    NAME = "org.kde.StatusNotifierWatcher"
    # Qt reads the host flag through a dynamic interface, which introspects first.
    INTROSPECTION = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
</interface></node>"""

    def __init__(self):
        super().__init__(daemon=True)
        self.conn = open_dbus_connection(bus="SESSION")
        # Calls to the item go over a second connection: the first is read by run().
        self.client = open_dbus_connection(bus="SESSION")
        reply = self.conn.send_and_get_reply(message_bus.RequestName(self.NAME), timeout=5)
        assert reply.body[0] == 1, "watcher name taken"
        self.items = []
        self.stopped = threading.Event()

    def stop(self):
        self.stopped.set()
        self.join(timeout=5)
        self.conn.close()
        self.client.close()

    def run(self):
        while not self.stopped.is_set():
            try:
                message = self.conn.receive(timeout=0.2)
            except TimeoutError:
                continue
            if message.header.message_type == MessageType.method_call:
                self._answer(message)

    def _answer(self, message):
        fields = message.header.fields
        member = fields.get(HeaderFields.member)
        if member == "RegisterStatusNotifierItem":
            service = message.body[0]
            sender = fields.get(HeaderFields.sender)
            self.items.append(service if service.startswith((":", "org.")) else sender)
            self.conn.send(new_method_return(message))
        elif member == "GetAll":
            self.conn.send(new_method_return(message, "a{sv}", ({
                "IsStatusNotifierHostRegistered": ("b", True), "ProtocolVersion": ("i", 0),
                "RegisteredStatusNotifierItems": ("as", list(self.items))},)))
        elif member == "Introspect":
            self.conn.send(new_method_return(message, "s", (self.INTROSPECTION,)))
        elif member == "Get":
            values = {"IsStatusNotifierHostRegistered": ("b", True), "ProtocolVersion": ("i", 0),
                      "RegisteredStatusNotifierItems": ("as", list(self.items))}
            self.conn.send(new_method_return(message, "v", (values.get(message.body[1],
                                                                     ("b", False)),)))
        else:
            self.conn.send(new_method_return(message))

    def item_call(self, method, signature="", body=()):
        item = DBusAddress("/StatusNotifierItem", bus_name=self.items[0],
                           interface="org.kde.StatusNotifierItem")
        return self.client.send_and_get_reply(new_method_call(item, method, signature, body),
                                              timeout=5)

    def tooltip_title(self):
        item = DBusAddress("/StatusNotifierItem", bus_name=self.items[0],
                           interface="org.freedesktop.DBus.Properties")
        reply = self.client.send_and_get_reply(
            new_method_call(item, "Get", "ss", ("org.kde.StatusNotifierItem", "ToolTip")),
            timeout=5)
        _signature, (_icon, _pixmaps, title, _description) = reply.body[0]
        return title


class Tray(unittest.TestCase):
    def test_xembed_host(self):
        with Session() as s:
            trayer = subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                 "--height", "32", "--SetDockType", "true", "--expand", "false"],
                env=s.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self._xembed_round(s)
            finally:
                trayer.terminate()
                trayer.wait(timeout=10)

    def _xembed_round(self, s):
        app = s.start_app()
        main = s.page(app, lambda url: url.startswith(s.origin + "/"))
        icon = s.wait_until(tray_icon_centre, "the icon in the tray")
        menu = s.page(app, lambda url: url.endswith("/menu.html"))  # pre-created 2 s after start
        # On a first run the window-state facility shows the new menu window; with no
        # window manager here no focus loss closes it, so its own Escape does.
        s.wait_until(lambda: menu.eval("!!window.__arMenu"), "the menu page ready")
        if viewable_rect(MENU_TITLE) is not None:
            menu.eval("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}))")
            s.wait_until(lambda: viewable_rect(MENU_TITLE) is None, "the first-run menu closed")
            xdotool("sleep", 0.4)

        # Right click: the menu opens with its right edge 24 px right of the click
        # and its bottom 10 px above it, kept 10 px inside the screen.
        press(3, *icon, hold=0.05)
        s.wait_until(lambda: viewable_rect(MENU_TITLE), "the menu open")
        screen_w, screen_h = x11_windows.screen_size()
        corner = (min(icon[0] + 24, screen_w - 10), min(icon[1] - 10, screen_h - 10))
        # The menu's height follows its page, which the state it reads as it
        # opens may lengthen: it is placed again then, its corner kept there.
        def bottom_right():
            x, y, w, h = viewable_rect(MENU_TITLE)
            return (x + w, y + h)
        try:
            s.wait_until(lambda: bottom_right() == corner, "the menu's corner at the click")
        except AssertionError:
            self.assertEqual(bottom_right(), corner)
        log = os.path.join(s.runtime_dir, "ardesia-menu.log")  # the member's runtime folder
        s.wait_until(lambda: " aperto in " in open(log).read(), "opening logged")

        # A press outside closes it. It comes a moment after the right click (a
        # press while the click's own button is still seen held is part of that
        # click) and lands on the bare desktop below the main window, which takes
        # no focus (a press on another window would also close it, by focus loss).
        xdotool("sleep", 0.3)
        press(1, 40, 1000)
        s.wait_until(lambda: viewable_rect(MENU_TITLE) is None, "the menu closed")
        self.assertTrue(open(log).read().rstrip("\n").endswith(" chiuso: clic fuori"))

        # A switch inside turns sounds off in the file and keeps the menu open.
        xdotool("sleep", 0.4)
        press(3, *icon, hold=0.05)
        s.wait_until(lambda: viewable_rect(MENU_TITLE), "the menu open again")
        xdotool("sleep", 0.3)
        click_element(s, menu, "apriImp")  # the settings unfold and the menu grows
        click_element(s, menu, "suoni")
        s.wait_until(lambda: read_json(s.app_data("preferenze.json"))["suoni"] is False,
                     "sounds off in preferenze.json")
        self.assertIsNotNone(viewable_rect(MENU_TITLE))

        # Left click with the main window hidden: the menu closes, the window returns.
        window = s.wait_until(x11_windows.main_window, "main window")
        x11_windows.request_close(window)
        s.wait_until(lambda: not x11_windows.is_viewable(window), "main window hidden")
        press(1, *icon, hold=0.05)
        s.wait_until(lambda: x11_windows.is_viewable(window), "main window back")
        s.wait_until(lambda: viewable_rect(MENU_TITLE) is None, "the menu closed by the click")
        self.assertEqual(main.eval("!!document.getElementById('ar-app-rest')"), False)

    def test_status_notifier_host(self):
        with Session() as s:
            watcher = StatusNotifierWatcher()
            watcher.start()
            try:
                self._status_notifier_round(s, watcher)
            finally:
                watcher.stop()

    def _status_notifier_round(self, s, watcher):
        app = s.start_app()
        page = s.page(app, lambda url: url.startswith(s.origin + "/"))
        s.wait_until(lambda: watcher.items, "the item registered")
        self.assertEqual(watcher.tooltip_title(), "Ardesia")

        s.wait_until(lambda: page.eval("!!(window.arDesktop && window.arDesktop.setUnread)"),
                     "bridge on the site")
        page.eval("window.arDesktop.setUnread(3)")
        s.wait_until(lambda: watcher.tooltip_title() == "Ardesia \u2014 3 notifiche",
                     "tooltip with the unread count")
        page.eval("window.arDesktop.setUnread(0)")
        s.wait_until(lambda: watcher.tooltip_title() == "Ardesia", "tooltip back to plain")

        window = s.wait_until(x11_windows.main_window, "main window")
        x11_windows.request_close(window)
        s.wait_until(lambda: not x11_windows.is_viewable(window), "main window hidden")
        watcher.item_call("Activate", "ii", (0, 0))
        s.wait_until(lambda: x11_windows.is_viewable(window), "main window back")


if __name__ == "__main__":
    unittest.main(verbosity=2)
