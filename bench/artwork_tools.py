#!/usr/bin/env python3
"""Times the artwork tools on scattered overlapping shapes: for each count N a
drawing of N random closed Bezier blobs (fixed seed; radius 5-20 pt, five fill
colours in turn, a 0.5 pt black stroke) scattered on a 1000 pt sheet (with
--grow, on a sheet that grows with N to hold them as thinly as 100 shapes on
1000 pt, so that the overlaps of a shape stay as many at every N), and for
each command a whole plexhost run (host-15 plug-in) that opens it, selects all
and runs the command with its dialog's defaults: Outline, Filter Overlap,
Weed Tool and Filter Trapping. Each run is timed as a whole process (wall
time, and the peak resident memory that wait4 reports); the median of the
runs is printed, and for each count that has one ten times its size, the
ratio of their times. A run past the time-out is stopped and shown as such.

usage: bench/artwork_tools.py [--bin DIR] [--runs R] [--timeout S] [--grow] [--command NAME ...] [N ...]
       (default N: 100 200 1000 2000; R 1; S 300)
"""
import argparse
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = ["#ff0000", "#00a0ff", "#ffd000", "#20c040", "#000000"]
# Each command with the script lines that answer its dialog (its defaults, then OK).
COMMANDS = {
    "outline": ['menu "Plexant Outline"'],
    "overlap": ['menu "Plexant Filter Overlap"'],
    "weed": ['dialog "Plexant Weed Tool Dialog" click 3', 'menu "Plexant Weed Tool"'],
    "trapping": ['menu "Plexant Filter Trapping"'],
}


def drawing(n, path, grow=False):
    rng = random.Random(7)
    scale = math.sqrt(n / 100) if grow else 1
    side = 1000 * scale
    shapes = []
    for i in range(n):
        x, y = rng.uniform(0, side - 40), rng.uniform(0, side - 40)
        r = rng.uniform(5, 20)
        shapes.append('<path d="M %.2f %.2f c %.2f 0 %.2f %.2f %.2f %.2f s %.2f %.2f %.2f %.2f s %.2f %.2f %.2f %.2f '
                      's %.2f %.2f %.2f %.2f z" fill="%s" stroke="#000" stroke-width="0.5"/>'
                      % (x + r, y, .55 * r, r, .45 * r, r, r, -.45 * r, r, -r, r, -r, -r, -.55 * r, -r, -r, .45 * r,
                         -r, -r, COLOURS[i % len(COLOURS)]))
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%.0fpt" height="%.0fpt" viewBox="0 0 %.0f %.0f">\n' % (side, side, side, side))
        out.write("\n".join(shapes))
        out.write("\n</svg>\n")


def timed_run(command, env, timeout):
    """(wall s, peak MB), wall None when stopped by the time-out."""
    with tempfile.TemporaryFile() as log:
        start = time.perf_counter()
        child = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
        while True:
            pid, status, use = os.wait4(child.pid, os.WNOHANG)
            if pid != 0:
                break
            if time.perf_counter() - start > timeout:
                child.kill()
                _, status, use = os.wait4(child.pid, 0)
                return None, use.ru_maxrss / 1024, ""
            time.sleep(0.005)
        wall = time.perf_counter() - start
        child.returncode = status  # reaped by wait4 above
        log.seek(0)
        output = log.read().decode(errors="replace")
    if status != 0:
        # A command that ends with an error message (such as a result path
        # past the host's anchor limit) did its work: timed, and the error shown.
        errors = [line for line in output.splitlines() if line.startswith("error:")]
        if not errors:
            sys.exit("plexhost failed (%d):\n%s" % (status, output[-3000:]))
        return wall, use.ru_maxrss / 1024, errors[-1]
    return wall, use.ru_maxrss / 1024, ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(HERE, "..", "build-rel", "bin"))
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--grow", action="store_true", help="a sheet that grows with the count")
    parser.add_argument("--command", action="append", choices=sorted(COMMANDS))
    parser.add_argument("counts", type=int, nargs="*", default=[100, 200, 1000, 2000])
    args = parser.parse_args()
    plexhost = os.path.join(args.bin, "plexhost")
    plugin = os.path.join(args.bin, "OrventoPlexantAI15.so")
    for tool in (plexhost, plugin):
        if not os.path.exists(tool):
            sys.exit("no %s: build first (see README)" % tool)
    commands = args.command or list(COMMANDS)
    walls = {}
    print("%-9s %7s  %10s  %9s" % ("command", "shapes", "wall", "peak"))
    with tempfile.TemporaryDirectory(prefix="plexant-artwork-") as work:
        env = dict(os.environ, PLEXHOST_CONFIG_DIR=os.path.join(work, "config"),
                   PLEXANT_USER_DATA_DIR=os.path.join(work, "user"), HOME=work)
        for name in commands:
            for n in args.counts:
                doc = os.path.join(work, "shapes-%d.svg" % n)
                if not os.path.exists(doc):
                    drawing(n, doc, args.grow)
                script = os.path.join(work, name + ".script")
                with open(script, "w") as out:
                    out.write("\n".join(["select all"] + COMMANDS[name]) + "\n")
                command = [plexhost, "--plugin", plugin, "--open", doc, "--script", script]
                runs = [timed_run(command, env, args.timeout) for _ in range(args.runs)]
                peak = statistics.median(p for _, p, _ in runs)
                error = runs[-1][2]
                if any(w is None for w, _, _ in runs):
                    walls[name, n] = None
                    print("%-9s %7d  %10s  %6.1f MB" % (name, n, "> %.0f s" % args.timeout, peak), flush=True)
                    continue
                walls[name, n] = statistics.median(w for w, _, _ in runs)
                print("%-9s %7d  %8.3f s  %6.1f MB  %s" % (name, n, walls[name, n], peak, error), flush=True)
    for name in commands:
        for n in args.counts:
            small, large = walls.get((name, n)), walls.get((name, 10 * n), False)
            if large is False:
                continue
            ratio = "x %.1f" % (large / small) if small and large else "-"
            print("%s, %d over %d shapes: %s" % (name, 10 * n, n, ratio))


if __name__ == "__main__":
    main()
