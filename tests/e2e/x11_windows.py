"""Small X11 helpers for the end-to-end tests (python3-xlib)."""
import subprocess
import time

from Xlib import X, display, protocol


def find_windows(title):
    """Top-level windows whose WM_NAME is exactly `title`."""
    d = display.Display()
    found = []

    def walk(window):
        try:
            if window.get_wm_name() == title:
                found.append(window.id)
            for child in window.query_tree().children:
                walk(child)
        except Exception:
            pass

    walk(d.screen().root)
    d.close()
    return found


def main_window():
    """The main window: the largest window titled "Ardesia" (Qt also keeps a
    1x1 helper window by that name), or None."""
    d = display.Display()
    try:
        sizes = []
        for window_id in find_windows("Ardesia"):
            geometry = d.create_resource_object("window", window_id).get_geometry()
            sizes.append((geometry.width * geometry.height, window_id))
        return max(sizes)[1] if sizes else None
    finally:
        d.close()


def screen_size():
    d = display.Display()
    try:
        screen = d.screen()
        return screen.width_in_pixels, screen.height_in_pixels
    finally:
        d.close()


def geometry(window_id):
    """(x, y, width, height) of the window on the screen."""
    d = display.Display()
    try:
        window = d.create_resource_object("window", window_id)
        g = window.get_geometry()
        origin = window.translate_coords(d.screen().root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height
    finally:
        d.close()


def is_viewable(window_id):
    d = display.Display()
    try:
        return d.create_resource_object("window", window_id).get_attributes().map_state == X.IsViewable
    except Exception:
        return False
    finally:
        d.close()


def request_close(window_id):
    """Asks the window to close the way a window manager's close button does."""
    d = display.Display()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    # A round trip before closing: the server drops what it has not yet read from
    # a connection that is gone (it reads nothing from others while a client
    # holds a server grab).
    d.sync()
    d.close()



def tray_owned():
    """Whether an XEmbed tray holds the screen's tray selection."""
    d = display.Display()
    try:
        selection = d.intern_atom(f"_NET_SYSTEM_TRAY_S{d.get_default_screen()}")
        return d.get_selection_owner(selection) != X.NONE
    finally:
        d.close()


class XEmbedTray:
    """trayer as the tray host while the block runs: a closed window goes
    there (hidden) instead of being minimised, as on a desktop without one."""

    def __init__(self, env, timeout=30.0):
        self.env = env
        self.timeout = timeout

    def __enter__(self):
        self.process = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
             "--height", "32", "--SetDockType", "true", "--expand", "false"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + self.timeout
        while not tray_owned():
            if time.monotonic() > deadline:
                self.__exit__()
                raise AssertionError("trayer did not take the tray selection")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=10)
