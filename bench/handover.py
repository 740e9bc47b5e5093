#!/usr/bin/env python3
"""Second launch: the real program (its launcher) carrying a link to the
running app, from its process start to its exit, with its peak resident
memory; beside it a process that only starts and exits (/bin/true), both
started through GNU time. Each link must reach the running app (the site sees
the page it opens) before the next launch.

Run: python3 bench/handover.py [--build build] [--runs 30]
"""
import argparse
import os
import subprocess
import time

import bench_site as b


def link(run):
    """A link to a page of its own per run (a page seen before may come from the
    engine's cache, with no request the benchmark could wait for)."""
    return f"ardesia://classifiche/{run}", f"/classifiche/{run}"


def timed_run(command, env, scratch):
    """(seconds from start to exit, peak RSS in KiB, exit status). GNU time
    starts the program: a process inherits its starter's peak, and time's is
    about 1 MB where this script's is tens."""
    report = os.path.join(scratch, "peak")
    start = time.monotonic()
    pid = os.posix_spawn("/usr/bin/time", ["/usr/bin/time", "-f", "%M", "-o", report, *command],
                         env)
    code = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
    seconds = time.monotonic() - start
    with open(report) as f:
        peak = int(f.read().split()[-1])
    return seconds, peak, code


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(b.ROOT, "build"))
    parser.add_argument("--runs", type=int, default=30)
    args = parser.parse_args()
    if not os.path.exists("/usr/bin/time"):
        raise SystemExit("GNU time is needed: apt-get install time")
    b.in_display_and_bus()
    program = os.path.join(os.path.abspath(args.build), "ardesia-demo")
    print(f"# {b.load_note()} at the start")
    with b.Site(os.path.abspath(args.build)) as site:
        user = b.User(site)
        running = subprocess.Popen([program], env=user.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            site.first_page_after(0, timeout=60)
            time.sleep(5)  # the app whole and listening, the quick menu made
            launches, baseline = [], []
            for run in range(args.runs):
                carried, path = link(run)
                asked = time.monotonic()
                seconds, peak, code = timed_run([program, carried], user.env(), user.root)
                if code != 0:
                    raise SystemExit(f"the second launch ended with status {code}")
                site.first_page_after(asked, timeout=20, path=path)
                launches.append((seconds, peak))
                baseline.append(timed_run(["/bin/true"], user.env(), user.root)[:2])
                print(f"run {run + 1}: handover {seconds * 1000:6.1f} ms, peak RSS "
                      f"{peak / 1024:5.1f} MB", flush=True)
            # Where a handover's time goes: its own marks against its start.
            timeline = os.path.join(user.root, "handover-timeline.txt")
            wall_start = time.time()
            timed_run([program, link("timeline")[0]], user.env(ARDESIA_TIMELINE=timeline),
                      user.root)
            with open(timeline) as f:
                marks = [(int(m) / 1e6 - wall_start) * 1000 for m, _ in
                         (line.split(" ", 1) for line in f)]
        finally:
            b.stop(running)
            user.remove()
    print(f"# {b.load_note()} at the end")
    print(f"median handover: {b.median([t for t, _ in launches]) * 1000:.1f} ms, peak RSS "
          f"{b.median([p for _, p in launches]) / 1024:.1f} MB")
    print(f"median start-and-exit (/bin/true): {b.median([t for t, _ in baseline]) * 1000:.1f} ms, "
          f"peak RSS {b.median([p for _, p in baseline]) / 1024:.1f} MB")
    if len(marks) >= 2:
        print(f"one handover: the launcher's main() reached after {marks[0]:.1f} ms, "
              f"hand-over done {marks[1] - marks[0]:.1f} ms later")


if __name__ == "__main__":
    main()
