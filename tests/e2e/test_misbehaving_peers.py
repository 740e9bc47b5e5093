"""Peers that misbehave while the real app runs: a Discord client that is
killed, sends garbage or stalls, and a notification server that is killed or
frozen and then started again. Page calls keep answering within a second,
Discord is tried again no sooner than 30 seconds after the last attempt, and
presence and notifications come back once a sound peer is there: the presence
on the worker's own 30-second rhythm, without a new page report."""
import concurrent.futures
import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dunst import BusWithoutActivation, Dunst  # noqa: E402
from fake_discord import FakeDiscord  # noqa: E402
from harness import Session  # noqa: E402

ANSWER_WITHIN = 1.0  # seconds a page call may take, whatever the peers do
RETRY = 30.0  # a new Discord connection attempt needs 30 whole seconds since the last
LATE = 10.0  # how far past its earliest moment a retry may come (the calls below are 0.5 s apart)
CALL_TIMEOUT = 3.0  # how long the app waits for the notification server's answer
GIVE_UP = 10.0  # how long a stalled Discord may hold the connection before the app drops it

# Each misbehaviour costs one 30-second retry, so three members' apps run side by
# side, each meeting its misbehaving peers in turn and then a sound Discord.
# A step names the peer's behaviour (fake_discord.BEHAVIOURS) and what the test
# does to it once the app is connected.
STEPS = {
    "killed": ("ready", "kill"),
    "garbage: bad opcode": ("bad_opcode", None),
    "garbage: huge length": ("huge_length", None),
    "garbage: not JSON": ("not_json", None),
    "stall: handshake never answered": ("silent", None),
    "stall: stops reading": ("deaf", "flood"),
}
CHAINS = [
    ("uno", "/classifiche/", ["killed", "stall: handshake never answered"]),
    ("due", "/forum/", ["garbage: bad opcode", "garbage: huge length"]),
    ("tre", "/eventi/", ["garbage: not JSON", "stall: stops reading"]),
]


def timed_call(page, command, args):
    """Makes one page call and fails unless its answer came within ANSWER_WITHIN."""
    start = time.monotonic()
    page.eval(f"window.__arShell.invoke({command!r}, {args})", await_promise=True)
    took = time.monotonic() - start
    if took >= ANSWER_WITHIN:
        raise AssertionError(f"the page call {command} took {took:.2f} s")


class Member:
    """One member's app on a site page, reporting that page as the bridge does."""

    def __init__(self, s, app, path):
        self.app = app
        self.page = s.page(app, lambda url: url.startswith(s.origin + "/"))
        s.wait_until(lambda: self.page.eval("!!(window.__arShell && window.arDesktop)"),
                     "the bridge on the site")
        self.page.eval(f"location.href = '{s.origin}{path}'")
        s.wait_until(lambda: self.page.url() == s.origin + path, f"the page {path}")
        s.wait_until(lambda: self.page.eval("!!(window.__arShell && window.arDesktop)"),
                     f"the bridge on {path}")

    def report_page(self):
        timed_call(self.page, "set_activity", "{title: document.title, path: location.pathname}")

    def ask_update_state(self):
        """A page call that leaves the presence alone."""
        timed_call(self.page, "stato_aggiornamento", "{}")

    def calling_until(self, check, what, timeout, call=None):
        """Makes a page call (by default: reports the page) every half second, each
        answering in time, until check() holds; returns its value."""
        call = call or self.report_page
        deadline = time.monotonic() + timeout
        while True:
            call()
            if not self.app.running():
                raise AssertionError(f"the app ended while waiting for {what}")
            value = check()
            if value:
                return value
            if time.monotonic() >= deadline:
                raise AssertionError(f"timed out after {timeout}s waiting for {what}")
            time.sleep(0.5)


def first_connection(peer):
    times = peer.connection_times()
    return times[0] if times else None


class MisbehavingDiscord(unittest.TestCase):
    def test_app_answers_and_presence_comes_back(self):
        with Session() as s:
            started = []
            for name, path, steps in CHAINS:
                env = s.other_member(name)
                peer = FakeDiscord(env["XDG_RUNTIME_DIR"], STEPS[steps[0]][0])
                self.addCleanup(peer.close)
                # Started together, so their 30-second rhythms overlap.
                started.append((s.start_app(wait_for_page=False, **env), path, env, peer, steps))
            members = [(Member(s, app, path), env, peer, steps)
                       for app, path, env, peer, steps in started]
            with concurrent.futures.ThreadPoolExecutor(len(members)) as pool:
                runs = [(member[-1], pool.submit(self.run_chain, *member)) for member in members]
                for steps, run in runs:
                    with self.subTest(" then ".join(steps)):
                        run.result()

    def run_chain(self, member, env, peer, steps):
        """The member's app meets each step's peer in turn, then a sound Discord."""
        folder = env["XDG_RUNTIME_DIR"]
        last_attempt = member.calling_until(lambda: first_connection(peer),
                                            f"{steps[0]}: the first connection", RETRY)
        for number, step in enumerate(steps):
            self.misbehave(member, peer, step)
            peer.close()
            last = number + 1 == len(steps)
            peer = FakeDiscord(folder, "ready" if last else STEPS[steps[number + 1]][0])
            self.addCleanup(peer.close)
            # The sound Discord is found on the worker's own 30-second rhythm, with
            # no page reported meanwhile.
            call = member.ask_update_state if last else member.report_page
            connected = member.calling_until(lambda: first_connection(peer),
                                             f"after {step}: the next connection",
                                             RETRY + LATE, call)
            self.assertGreaterEqual(connected - last_attempt, RETRY - 0.1, f"after {step}")
            last_attempt = connected
        title = member.page.eval("document.title")
        shown = member.calling_until(peer.last_activity, "presence back", GIVE_UP,
                                     member.ask_update_state)
        self.assertEqual(shown["details"], "Su Ardesia")
        self.assertEqual(shown["state"], title.split(" \u00b7 ")[0])
        self.assertEqual(len(peer.connection_times()), 1)

    def misbehave(self, member, peer, step):
        """Lets the peer misbehave until the app has lost the connection."""
        action = STEPS[step][1]
        if action == "kill":
            member.calling_until(peer.last_activity, f"{step}: the activity", GIVE_UP)
            peer.kill()
            return
        if action == "flood":
            # The app writes one activity per report; unread, they fill the socket
            # until a write can go no further.
            member.calling_until(peer.handshakes, f"{step}: the handshake", GIVE_UP)
            member.page.eval("Promise.all(Array.from({length: 1000}, () => window.__arShell.invoke("
                             "'set_activity', {title: document.title, path: location.pathname})"
                             ")).then(() => true)", await_promise=True)
        dropped = member.calling_until(peer.hang_up_times, f"{step}: the app hanging up",
                                       GIVE_UP)
        self.assertLess(dropped[0] - first_connection(peer), GIVE_UP + 1, step)
        self.assertTrue(member.app.running(), step)


def notify(page, title):
    note = {"title": title, "body": "b", "path": "/forum/", "kind": "mention", "id": title}
    timed_call(page, "notify", json.dumps(note))


def notify_for(page, title, seconds):
    """Sends a notification every half second for that long; each call must answer in time."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        notify(page, title)
        time.sleep(0.5)


class MisbehavingNotificationServer(unittest.TestCase):
    def test_app_answers_and_the_next_notification_reaches_the_restarted_server(self):
        bus = BusWithoutActivation()
        self.addCleanup(bus.close)
        dunst = Dunst()
        with Session() as s:
            try:
                app = s.start_app()
                page = s.page(app, lambda url: url.startswith(s.origin + "/"))
                s.wait_until(lambda: page.eval("!!(window.__arShell && window.arDesktop)"),
                             "the bridge on the site")
                notify(page, "Prima")
                s.wait_until(lambda: "Prima" in dunst.history_titles(), "the first notification")
                for how in ("killed", "frozen, then killed"):
                    with self.subTest(how):
                        if how.startswith("frozen"):
                            dunst.freeze()
                            notify_for(page, "Al server fermo", CALL_TIMEOUT + 1)
                        dunst.kill()
                        notify_for(page, "Senza server", 1)
                        dunst.close()
                        dunst = Dunst()
                        title = f"Dopo: {how}"
                        notify(page, title)
                        s.wait_until(lambda: title in dunst.history_titles(),
                                     f"{title!r} on the restarted server", timeout=10)
                        self.assertTrue(app.running())
            finally:
                dunst.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
