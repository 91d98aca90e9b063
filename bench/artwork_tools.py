#!/usr/bin/env python3
"""Times the artwork tools on scattered overlapping shapes: for each count N a
drawing of N random closed Bezier blobs (fixed seed; radius 5-20 pt, five fill
colours in turn, a 0.5 pt black stroke) scattered on a 1000 pt sheet (with
--grow, on a sheet that grows with N to hold them as thinly as 100 shapes on
1000 pt, so that the overlaps of a shape stay as many at every N), and for
each command a whole plexhost run (host-15 plug-in, or --plugin) that opens it,
selects all and runs the command with its dialog's defaults: Outline, Filter
Overlap, Weed Tool, Filter Trapping and each of the five shadow kinds. Beside
counts, named drawings: gridN (an N x N grid of rounded squares with round
holes) and pictograms (the symbol sheet Inkscape installs, 130 pictograms). Each run is timed as a whole process (wall
time, and the peak resident memory that wait4 reports); the median of the
runs is printed, and for each count that has one ten times its size, the
ratio of their times. A run past the time-out is stopped and shown as such.

usage: bench/artwork_tools.py [--bin DIR] [--plugin NAME] [--runs R] [--timeout S] [--grow] [--command NAME ...]
                              [--save DIR] [N | gridN | pictograms ...]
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
sys.path.insert(0, HERE)
import command_line  # noqa: E402

COLOURS = ["#ff0000", "#00a0ff", "#ffd000", "#20c040", "#000000"]
# Each command with the script lines that answer its dialog (its defaults, then OK).
COMMANDS = {
    "outline": ['menu "Plexant Outline"'],
    "overlap": ['menu "Plexant Filter Overlap"'],
    "weed": ['dialog "Plexant Weed Tool Dialog" click 3', 'menu "Plexant Weed Tool"'],
    "trapping": ['menu "Plexant Filter Trapping"'],
}
# Every shadow kind by its function button (items 8-12), then OK.
SHADOW = 'dialog "Plexant Shadow Dialog"'
for item, kind in enumerate(("drop", "box", "perspective", "cast", "edge"), 8):
    COMMANDS["shadow-" + kind] = [f"{SHADOW} click {item}", f"{SHADOW} click 3", 'menu "Plexant Shadow"']
# Drawings a sign maker cuts, by name, beside the scattered shapes of a count.
PICTOGRAMS = "/usr/share/inkscape/symbols/AigaSymbols.svg"


def drawing_name(text):
    """An argparse type: a count of shapes, gridN or pictograms."""
    count = text[4:] if text.startswith("grid") else text
    if text != "pictograms" and not (count.isdigit() and int(count) >= 1):
        raise argparse.ArgumentTypeError("neither a count from 1, gridN nor pictograms: %r" % text)
    return text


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
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%.0fpt" height="%.0fpt" viewBox="0 0 %.0f %.0f">\n'
                  % (side, side, side, side))
        out.write("\n".join(shapes))
        out.write("\n</svg>\n")


def grid(n, path):
    """An n x n grid of rounded 30 pt squares, each with a round hole (even-odd)."""
    shapes = []
    for i in range(n):
        for j in range(n):
            x, y = 10 + 40 * i, 10 + 40 * j
            shapes.append(
                f'<path fill-rule="evenodd" d="M{x+6} {y}H{x+24}C{x+27} {y} {x+30} {y+3} {x+30} {y+6}V{y+24}'
                f'C{x+30} {y+27} {x+27} {y+30} {x+24} {y+30}H{x+6}C{x+3} {y+30} {x} {y+27} {x} {y+24}V{y+6}'
                f'C{x} {y+3} {x+3} {y} {x+6} {y}Z'
                f'M{x+15} {y+7}C{x+19.4} {y+7} {x+23} {y+10.6} {x+23} {y+15}C{x+23} {y+19.4} {x+19.4} {y+23} '
                f'{x+15} {y+23}C{x+10.6} {y+23} {x+7} {y+19.4} {x+7} {y+15}C{x+7} {y+10.6} {x+10.6} {y+7} {x+15} '
                f'{y+7}Z"/>')
    side = 20 + 40 * n
    with open(path, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}pt" height="{side}pt" '
                  f'viewBox="0 0 {side} {side}">\n' + "\n".join(shapes) + "\n</svg>\n")


def pictograms(path):
    """The 130 pictograms of the symbol sheet Inkscape installs (50 signs, most
    also inverted: white on a black rounded square, so with holes), its size in
    points; None when it is not installed."""
    if not os.path.exists(PICTOGRAMS):
        return None
    text = open(PICTOGRAMS).read()
    text = text.replace('width="720"', 'width="720pt"', 1).replace('height="1008"', 'height="1008pt"', 1)
    with open(path, "w") as out:
        out.write(text)
    return path


def document(work, name, grow):
    """The drawing of a count (scattered shapes) or of a name (grid11, pictograms)."""
    path = os.path.join(work, "%s.svg" % name)
    if os.path.exists(path):
        return path
    if name == "pictograms":
        return pictograms(path)
    if name.startswith("grid"):
        grid(int(name[4:]), path)
    else:
        drawing(int(name), path, grow)
    return path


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
    parser = command_line.parser(__doc__, __file__)
    parser.add_argument("--plugin", default="OrventoPlexantAI15.so")
    parser.add_argument("--save", metavar="DIR", help="keep each run's saved drawing in DIR, to compare builds")
    parser.add_argument("--runs", type=command_line.positive, default=1)
    parser.add_argument("--timeout", type=command_line.positive, default=300)
    parser.add_argument("--grow", action="store_true", help="a sheet that grows with the count")
    parser.add_argument("--command", action="append", choices=sorted(COMMANDS))
    parser.add_argument("counts", nargs="*", type=drawing_name, default=["100", "200", "1000", "2000"],
                        help="shape counts, or the drawings grid8, grid11 (n x n grid) and pictograms")
    args = parser.parse_args()
    bin_dir = command_line.need_build(args.bin, "plexhost", args.plugin)
    plexhost = os.path.join(bin_dir, "plexhost")
    plugin = os.path.join(bin_dir, args.plugin)
    commands = args.command or list(COMMANDS)
    walls = {}
    print("%-18s %10s  %10s  %9s" % ("command", "drawing", "wall", "peak"))
    with tempfile.TemporaryDirectory(prefix="plexant-artwork-") as work:
        env = dict(os.environ, PLEXHOST_CONFIG_DIR=os.path.join(work, "config"),
                   PLEXANT_USER_DATA_DIR=os.path.join(work, "user"), HOME=work)
        for name in commands:
            for n in args.counts:
                doc = document(work, n, args.grow)
                if doc is None:
                    print("%-18s %10s  not installed: %s" % (name, n, PICTOGRAMS), flush=True)
                    continue
                script = os.path.join(work, name + ".script")
                with open(script, "w") as out:
                    out.write("\n".join(["select all"] + COMMANDS[name]) + "\n")
                command = [plexhost, "--plugin", plugin, "--open", doc, "--script", script]
                if args.save:
                    os.makedirs(args.save, exist_ok=True)
                    command += ["--save", os.path.join(args.save, "%s-%s.svg" % (name, n))]
                runs = [timed_run(command, env, args.timeout) for _ in range(args.runs)]
                peak = statistics.median(p for _, p, _ in runs)
                error = runs[-1][2]
                if any(w is None for w, _, _ in runs):
                    walls[name, n] = None
                    print("%-18s %10s  %10s  %6.1f MB" % (name, n, "> %.0f s" % args.timeout, peak), flush=True)
                    continue
                walls[name, n] = statistics.median(w for w, _, _ in runs)
                print("%-18s %10s  %8.3f s  %6.1f MB  %s" % (name, n, walls[name, n], peak, error), flush=True)
    for name in commands:
        for n in args.counts:
            if not n.isdigit():
                continue
            small, large = walls.get((name, n)), walls.get((name, str(10 * int(n))), False)
            if large is False:
                continue
            ratio = "x %.1f" % (large / small) if small and large else "-"
            print("%s, %d over %s shapes: %s" % (name, 10 * int(n), n, ratio))


if __name__ == "__main__":
    main()
