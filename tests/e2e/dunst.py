"""dunst, the real notification server, on the session bus and display of the
test run, driven the way a person would drive it."""
import json
import os
import shutil
import signal
import subprocess
import tempfile

from harness import wait_until


class Dunst:
    """dunst on the session bus and display of the test run. Its context menu
    runs a chooser that picks the wanted action, as a person would."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="ardesia-dunst-")
        self.want = os.path.join(self.dir, "want")
        self.menu = os.path.join(self.dir, "menu")
        self.runs = os.path.join(self.dir, "runs")  # one line per finished chooser run
        chooser = os.path.join(self.dir, "choose.sh")
        with open(chooser, "w") as f:
            f.write("#!/bin/sh\nmenu=$(cat)\n"
                    f"printf '%s\\n' \"$menu\" > '{self.menu}'\n"
                    f"[ -n \"$(sed -n 1p '{self.want}')\" ] || {{ echo >> '{self.runs}'; exit 0; }}\n"
                    f"printf '%s\\n' \"$menu\" | grep -F -- \"$(sed -n 1p '{self.want}')\""
                    f" | grep -F -- \"$(sed -n 2p '{self.want}')\" | head -n 1\n"
                    f"echo >> '{self.runs}'\n")
        os.chmod(chooser, 0o755)
        config = os.path.join(self.dir, "dunstrc")
        with open(config, "w") as f:
            f.write(f"[global]\ndmenu = {chooser}\n"
                    "[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n"
                    "[urgency_critical]\ntimeout = 0\n")
        self.process = subprocess.Popen(["dunst", "-config", config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(self.owns_the_name, "dunst on the bus")
        except AssertionError:
            self.close()
            raise

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)  # a frozen server could not end
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.dir, ignore_errors=True)

    def kill(self):
        """Ends the server at once, as a crash would: its name leaves the bus."""
        self.process.kill()
        self.process.wait(timeout=10)

    def freeze(self):
        """Stops the server without ending it: it keeps its name and answers nothing."""
        self.process.send_signal(signal.SIGSTOP)

    @staticmethod
    def owns_the_name():
        # Asking dunst itself could make the bus start another server.
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], capture_output=True, text=True, timeout=20)
        return result.stdout.split() == ["boolean", "true"]

    def ctl(self, *args):
        return subprocess.run(["dunstctl", *args], capture_output=True, text=True, timeout=20)

    def context_menu(self, want):
        """Opens dunst's context menu and waits until the chooser has answered with
        the first entry containing both lines of `want` (or nothing if it is empty).
        dunst runs one menu at a time and ignores a request until it has reaped the
        previous chooser, which may be a moment after that one has answered, so an
        unanswered request is made again."""
        with open(self.want, "w") as f:
            f.write(want)
        done = self._finished_runs() + 1

        def answered():
            self.ctl("context")
            try:
                wait_until(lambda: self._finished_runs() >= done, "", timeout=1.5)
                return True
            except AssertionError:
                return False

        wait_until(answered, "dunst's context menu", timeout=10, interval=0)

    def _finished_runs(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.readlines())

    def history_titles(self):
        """Titles of every notification shown so far, displayed or closed."""
        self.ctl("close-all")
        history = json.loads(self.ctl("history").stdout)
        return [n["summary"]["data"] for n in history["data"][0]]

    def menu_lines(self, title):
        """The context menu's entries of the notification `title` ("#label (title) [id,key]")."""
        self.context_menu("\n\n")  # pick nothing
        with open(self.menu) as f:
            return [line for line in f.read().splitlines() if f"({title}) [" in line]

    def choose(self, title, key):
        self.context_menu(f"({title}) [\n,{key}]\n")


class BusWithoutActivation:
    """A session bus of the test's own that starts no service on demand, so a
    notification server that was killed stays gone until the test starts one.
    While it is open, this process and what it starts (dunst, the app) use it."""

    CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="ardesia-bus-")
        config = os.path.join(self.dir, "bus.conf")
        with open(config, "w") as f:
            f.write(self.CONFIG.format(folder=self.dir))
        self.process = subprocess.Popen(
            ["dbus-daemon", "--nofork", "--config-file", config, "--print-address=1"],
            stdout=subprocess.PIPE, text=True)
        address = self.process.stdout.readline().strip()
        if not address:
            self.process.kill()
            raise AssertionError("the test's own session bus did not start")
        self.previous = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def close(self):
        if self.previous is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.previous
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)
