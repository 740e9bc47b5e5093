#!/usr/bin/env python3
"""Start-up time and memory of the app against a bare web view showing the
same page (bare_engine), run in turn, each with a fresh user.

Start-up: from the process start to the test site's first page request.
Memory: PSS of the whole process tree (each process once) SETTLE seconds after
that request. Prints each pair, the medians and the ratios app / bare.

Run: python3 bench/startup_memory.py [--build build] [--runs 7] [--settle 10]
"""
import argparse
import os
import subprocess
import time

import bench_site as b

PAGE = b.ORIGIN + "/?app=desktop"  # what the app's start page forwards to


def one_run(site, command, settle, timeline=False):
    user = b.User(site)
    extra = {"ARDESIA_TIMELINE": os.path.join(user.root, "timeline.txt")} if timeline else {}
    try:
        wall_start = time.time()
        start = time.monotonic()
        process = subprocess.Popen(command, env=user.env(**extra), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            first = site.first_page_after(start, timeout=60)
            time.sleep(settle)
            processes = b.pss_by_process(process.pid)
        finally:
            b.stop(process)
        marks = read_timeline(extra["ARDESIA_TIMELINE"], wall_start) if timeline else []
        return first - start, processes, marks
    finally:
        user.remove()


def read_timeline(path, wall_start):
    """The marks as (milliseconds since the process start, step)."""
    marks = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                micros, step = line.rstrip("\n").split(" ", 1)
                marks.append(((int(micros) / 1e6 - wall_start) * 1000, step))
    return marks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(b.ROOT, "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=10.0)
    parser.add_argument("--timeline", action="store_true",
                        help="print the app's start-up timeline of its last run")
    args = parser.parse_args()
    b.in_display_and_bus()
    build = os.path.abspath(args.build)
    app = [os.path.join(build, "ardesia-demo")]
    bare = [os.path.join(build, "bench", "bare_engine", "bare_engine"), PAGE]
    print(f"# {b.load_note()} at the start")
    results = {"app": [], "bare": []}
    marks = []
    with b.Site(build) as site:
        one_run(site, bare, 1)  # warms the disk cache for both
        for run in range(args.runs):
            # Alternating the order spreads any drift of the machine's load over both.
            order = [("app", app), ("bare", bare)] if run % 2 == 0 else [("bare", bare), ("app", app)]
            for name, command in order:
                seconds, processes, run_marks = one_run(site, command, args.settle,
                                                        timeline=args.timeline and name == "app")
                if run_marks:
                    marks = sorted(run_marks + [(seconds * 1000, "(the site's first page request)")])
                pss = sum(kib for _, kib in processes)
                results[name].append((seconds, pss))
                parts = ", ".join(f"{kind} {kib / 1024:.0f}" for kind, kib in processes)
                print(f"run {run + 1} {name:4}: first request {seconds * 1000:7.0f} ms, "
                      f"PSS {pss / 1024:6.1f} MB ({parts})", flush=True)
    app_time = b.median([t for t, _ in results["app"]])
    bare_time = b.median([t for t, _ in results["bare"]])
    app_pss = b.median([p for _, p in results["app"]])
    bare_pss = b.median([p for _, p in results["bare"]])
    print(f"# {b.load_note()} at the end")
    print(f"median first request: app {app_time * 1000:.0f} ms, bare {bare_time * 1000:.0f} ms, "
          f"ratio {app_time / bare_time:.2f}")
    print(f"median PSS after {args.settle:g} s: app {app_pss / 1024:.1f} MB, "
          f"bare {bare_pss / 1024:.1f} MB, ratio {app_pss / bare_pss:.2f}")
    for at, step in marks:
        print(f"  {at:7.1f} ms  {step}")


if __name__ == "__main__":
    main()
