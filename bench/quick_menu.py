#!/usr/bin/env python3
"""The quick menu's openings: a right click on the app's icon in a real tray
(trayer) until the menu window is on the screen, first opening and later ones,
each closed again by a press on the bare desktop.

Run: python3 bench/quick_menu.py [--build build] [--openings 10]
"""
import argparse
import os
import subprocess
import time

import bench_site as b

MENU_TITLE = "^Ardesia · menu$"


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                          timeout=10, check=False).stdout


def menu_visible():
    return bool(xdotool("search", "--onlyvisible", "--name", MENU_TITLE).split())


def icon_centre():
    """With one icon, trayer's window is that icon's size: its centre is the icon's."""
    found = xdotool("search", "--onlyvisible", "--class", "trayer").split()
    if not found:
        return None
    shape = dict(line.strip().split(": ", 1) for line in
                 xdotool("getwindowgeometry", found[0]).splitlines()[1:])
    x, y = map(int, shape["Position"].split(" ")[0].split(","))
    width, height = map(int, shape["Geometry"].split("x"))
    return (x + width // 2, y + height // 2) if width > 4 and height > 4 else None


def press(button, x, y, hold):
    """A press held long enough for the tray's 50 ms watcher to see it."""
    xdotool("mousemove", "--sync", x, y)
    xdotool("mousedown", button)
    time.sleep(hold)
    xdotool("mouseup", button)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(b.ROOT, "build"))
    parser.add_argument("--openings", type=int, default=10)
    args = parser.parse_args()
    b.in_display_and_bus()
    build = os.path.abspath(args.build)
    print(f"# {b.load_note()} at the start")
    with b.Site(build) as site:
        user = b.User(site)
        trayer = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
             "--height", "32", "--SetDockType", "true", "--expand", "false"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = subprocess.Popen([os.path.join(build, "ardesia-demo")], env=user.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            site.first_page_after(0, timeout=60)
            icon = b.wait_until(icon_centre, "the icon in the tray", timeout=30, interval=0.2)
            time.sleep(5)  # the menu is made 2 s after the start
            # On a first run the window-state facility shows the new menu once.
            if menu_visible():
                press(1, 40, 1000, hold=0.2)
                b.wait_until(lambda: not menu_visible(), "the first-run menu closed", 20)
            times = []
            for opening in range(args.openings):
                time.sleep(1)
                start = time.monotonic()
                press(3, *icon, hold=0.05)
                b.wait_until(menu_visible, "the menu open", timeout=20, interval=0.002)
                times.append(time.monotonic() - start)
                print(f"opening {opening + 1}: {times[-1] * 1000:6.1f} ms", flush=True)
                time.sleep(0.3)
                press(1, 40, 1000, hold=0.2)
                b.wait_until(lambda: not menu_visible(), "the menu closed", timeout=20)
        finally:
            b.stop(app)
            b.stop(trayer)
            user.remove()
    print(f"# {b.load_note()} at the end")
    print(f"first opening {times[0] * 1000:.1f} ms; median of all {b.median(times) * 1000:.1f} ms "
          f"(from the right press to the window on the screen, polled every few ms)")


if __name__ == "__main__":
    main()
