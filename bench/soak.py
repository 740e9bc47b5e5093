#!/usr/bin/env python3
"""Soak: the app running for hours with music playing on the test site, one
notification a minute (shown by dunst when it is installed), the main window
hidden half the time (the member's show/hide shortcut, ctrl+alt+V). Prints the
PSS of the whole process tree every minute, with its private memory (which
other programs mapping the same libraries do not lower), and their growth
after the first ten minutes; then, with the music paused (ctrl+alt+M) and the window hidden, the
average CPU use.

Run: python3 bench/soak.py [--build build] [--minutes 120] [--toggle-minutes 5]
     [--idle-minutes 5]
"""
import argparse
import os
import shutil
import subprocess
import time

import bench_site as b

# The site's home as the app opens it, with music that loops and a notification
# a minute through the site's side of the desktop contract.
SOAK_PAGE = """<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>Ardesia</title></head><body>
<audio id="player" src="/musica.wav" loop preload="auto" autoplay></audio>
<script src="/site.js"></script>
<script>
  // The benchmark hears of the music starting and stopping.
  var player = document.getElementById("player");
  player.addEventListener("play", function () { fetch("/soak-playing"); });
  player.addEventListener("pause", function () { fetch("/soak-paused"); });
  var sent = 0;
  setInterval(function () {
    sent += 1;
    if (window.arDesktop) {
      window.arDesktop.notify({title: "Prova " + sent, body: "Una menzione di prova",
                               path: "/", kind: "mention", id: "soak-" + sent});
    }
  }, 60000);
</script>
</body></html>
"""


def main_window_visible():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ardesia$"],
                           capture_output=True, text=True, timeout=10)
    return bool(found.stdout.split())


def press(keys):
    subprocess.run(["xdotool", "key", keys], check=True, timeout=10)


def set_visible(visible):
    if main_window_visible() != visible:
        press("ctrl+alt+v")
        b.wait_until(lambda: main_window_visible() == visible,
                     "the main window " + ("shown" if visible else "hidden"), timeout=20,
                     interval=0.2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(b.ROOT, "build"))
    parser.add_argument("--minutes", type=int, default=120)
    parser.add_argument("--toggle-minutes", type=int, default=5)
    parser.add_argument("--idle-minutes", type=float, default=5)
    args = parser.parse_args()
    b.in_display_and_bus()
    build = os.path.abspath(args.build)
    print(f"# {b.load_note()} at the start")
    dunst = (subprocess.Popen(["dunst"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             if shutil.which("dunst") else None)
    with b.Site(build, replaced={"/?app=desktop": SOAK_PAGE}) as site:
        user = b.User(site)
        app = subprocess.Popen([os.path.join(build, "ardesia-demo")], env=user.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            site.first_page_after(0, timeout=60, path="/?app=desktop")
            site.first_request_after(0, timeout=60, path="/soak-playing")
            b.wait_until(main_window_visible, "the main window", timeout=30, interval=0.2)
            samples = []
            for minute in range(args.minutes + 1):
                if minute:
                    time.sleep(60)
                visible = (minute // args.toggle_minutes) % 2 == 0
                set_visible(visible)
                samples.append((b.pss_kib(app.pid), b.private_kib(app.pid)))
                print(f"minute {minute:3}: PSS {samples[-1][0] / 1024:7.1f} MB, private "
                      f"{samples[-1][1] / 1024:7.1f} MB ({'shown' if visible else 'hidden'})",
                      flush=True)
                if app.poll() is not None:
                    raise SystemExit("the app ended during the soak")
            after = min(10, len(samples) - 1)
            for index, name in ((0, "PSS"), (1, "private")):
                base, last = samples[after][index], samples[-1][index]
                print(f"{name} growth from minute {after} to {len(samples) - 1}: "
                      f"{(last - base) / 1024:+.1f} MB ({(last - base) / base * 100:+.1f} %); "
                      f"highest {max(s[index] for s in samples) / 1024:.1f} MB")
            asked = time.monotonic()
            press("ctrl+alt+m")  # the music pauses
            site.first_request_after(asked, timeout=20, path="/soak-paused")
            set_visible(False)
            time.sleep(10)  # the pause and the hiding take effect
            cpu_before, wall_before = b.cpu_seconds(app.pid), time.monotonic()
            time.sleep(args.idle_minutes * 60)
            cpu = b.cpu_seconds(app.pid) - cpu_before
            wall = time.monotonic() - wall_before
            print(f"hidden, music paused, {wall / 60:.1f} min: CPU {cpu:.2f} s, "
                  f"{cpu / wall * 100:.2f} % of one core on average")
        finally:
            b.stop(app)
            user.remove()
            if dunst:
                b.stop(dunst)
    print(f"# {b.load_note()} at the end")


if __name__ == "__main__":
    main()
