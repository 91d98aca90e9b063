#!/usr/bin/env python3
"""The plot dialog's layout preview with N x N copies of one 2.83 pt square
(spacing 0), each run a whole plexhost process that opens the drawing, sets
the copies in the plot dialog and cancels it:

  open   the copies set (the preview painted at the view the dialog opens with)
  fit    the same, then the zoom that fits the whole plot (item 185)
  fit+5  the same, then five more fits, each with its paint of every copy

Columns: the median over the runs of each run's wall time and processor time
(user + system, as wait4 reports it); then "fit" less "open", the fit and
the paint after it, and ("fit+5" less "fit") / 5, one more paint of the fitted
plot. On a shared machine the processor time is steadier than the wall time.

usage: bench/preview_copies.py [--bin DIR] [--host 15|19] [--runs R] [N ...]   (default N: 100 1000 5100)

DIR is a build's bin folder (default build-rel/bin); the host-19 plug-in
needs an X display (DISPLAY, e.g. tests/harness/with_display.sh).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import command_line  # noqa: E402
SQUARE = ('<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">'
          '<path d="M 10 10 l 2.83 0 l 0 2.83 l -2.83 0 z" fill="#000" stroke="#000"/></svg>\n')
PREFERENCES = ("plexhost preferences 1\n"
               "Plexant51\tPlotter\tstring\t<kRovaSeries>\n"
               "Plexant51\tCommand\tstring\t<Korvel-2>\n"
               "Plexant51\tPortType\tint\t0\n"
               "Plexant51\tPort\tstring\tCOM1\n"
               "Plexant51\tSetup\tbool\t1\n")
MODES = {"open": 0, "fit": 1, "fit+5": 6}


def script(copies, fits):
    dialog = 'dialog "Plexant Plot Dialog" '
    lines = [dialog + 'set 44 "0 mm"', dialog + 'set 46 "0 mm"',
             dialog + 'set 39 "%d"' % copies, dialog + 'set 41 "%d"' % copies]
    lines += [dialog + "click 185"] * fits
    lines += [dialog + "end 11", 'menu "Plexant Plot"']
    return "\n".join(lines) + "\n"


def run_once(bin_dir, host, base, copies, fits):
    """Wall and processor time (s) of one plexhost run from fresh settings."""
    work = tempfile.mkdtemp(dir=base)
    for sub in ("com", "cfg", "ud", "home"):
        os.makedirs(os.path.join(work, sub))
    with open(os.path.join(work, "cfg", "preferences.txt"), "w") as f:
        f.write(PREFERENCES)
    drawing = os.path.join(work, "square.svg")
    with open(drawing, "w") as f:
        f.write(SQUARE)
    actions = os.path.join(work, "actions.script")
    with open(actions, "w") as f:
        f.write(script(copies, fits))
    env = dict(os.environ, PLEXANT_COM_DIR=os.path.join(work, "com"), PLEXHOST_CONFIG_DIR=os.path.join(work, "cfg"),
               PLEXANT_USER_DATA_DIR=os.path.join(work, "ud"), HOME=os.path.join(work, "home"))
    command = [os.path.join(bin_dir, "plexhost"), "--plugin", os.path.join(bin_dir, "OrventoPlexantAI%s.so" % host),
               "--open", drawing, "--script", actions]
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    shutil.rmtree(work, ignore_errors=True)
    if process.returncode != 0:
        sys.exit("plexhost failed (%d) on %d copies:\n%s" % (process.returncode, copies, output.decode(errors="replace")))
    return wall, usage.ru_utime + usage.ru_stime


def main():
    parser = command_line.parser(__doc__, __file__)
    parser.add_argument("--host", default="15", choices=["15", "19"])
    parser.add_argument("--runs", type=command_line.positive, default=3)
    parser.add_argument("counts", nargs="*", type=command_line.positive)
    args = parser.parse_args()
    bin_dir = command_line.need_build(args.bin, "plexhost", "OrventoPlexantAI%s.so" % args.host)
    counts = args.counts or [100, 1000, 5100]
    print("host %s, %d runs, medians; wall / processor (s)" % (args.host, args.runs))
    print("| copies | open | fit | fit+5 | fit and its paint | one more paint |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="preview-copies-") as base:
        for n in counts:
            times = {mode: [] for mode in MODES}
            # In rounds, so that a change in the machine's speed meets every mode alike.
            for _ in range(args.runs):
                for mode, fits in MODES.items():
                    times[mode].append(run_once(bin_dir, args.host, base, n, fits))
            median = {mode: tuple(statistics.median(t[k] for t in runs) for k in (0, 1))
                      for mode, runs in times.items()}
            cell = lambda w, c: "%.2f / %.2f" % (w, c)
            fit = tuple(median["fit"][k] - median["open"][k] for k in (0, 1))
            more = tuple((median["fit+5"][k] - median["fit"][k]) / 5 for k in (0, 1))
            print("| %d x %d | %s | %s | %s | %s | %s |" % (n, n, cell(*median["open"]), cell(*median["fit"]),
                                                          cell(*median["fit+5"]), cell(*fit), cell(*more)))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
