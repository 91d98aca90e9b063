#!/usr/bin/env python3
"""Times the host-19 plug-in's plot dialogs with the user's roll-cutter list
(CurrentRovaCondition.xml) of N media, as bench/condition_startup.py writes
it ("Media 0000n", the tool cycling through CT1, PIN, HLF, CT4): the whole
plexhost run (wall time, the median of the runs) of three scripts on a
virtual display:

  plot     the plot dialog opened and ended alone (the base every road pays);
  param    the plot dialog, its parameter dialog (the media popup), both ended;
  setup    ... and from the parameter dialog, its media chosen as the source
           (item 6), the tool set-up (the media list box) and back by its OK.

Each road's own part is its time less the plot dialog's; a growth column is
that part's ratio to the one of the previous N, next to the ratio of the Ns
(linear or better: the first at most about the second).

usage: bench/media_dialogs.py [--bin DIR] [--runs R] [--display N] [N ...]
       (default N: 100 300 1000 3000; without --display an Xvfb of its own)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import command_line  # noqa: E402
from condition_startup import condition_file  # noqa: E402

SCRIPTS = {
    "plot": ['dialog "Plexant Plot Dialog" end 11'],
    "param": ['dialog "Plexant Plot Dialog" click 9',
              'dialog "Plexant Plot Param Dialog" end 2',
              'dialog "Plexant Plot Dialog" end 11'],
    "setup": ['dialog "Plexant Plot Dialog" click 9',
              'dialog "Plexant Plot Param Dialog" click 6',
              'dialog "Plexant Plot Param Dialog" click 9',
              'dialog "Plexant Tool Setup Dialog" click 166',
              'dialog "Plexant Plot Param Dialog" end 2',
              'dialog "Plexant Plot Dialog" end 11'],
}


def display_number(text):
    """An argparse type: an X display number, with or without its colon."""
    if not text.lstrip(":").isdigit():
        raise argparse.ArgumentTypeError("not a display number: %r" % text)
    return text.lstrip(":")


def start_xvfb():
    """An Xvfb on a free display number; (process, number)."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return server, number


def prepare(base, n):
    """The per-user list of n media and the host's preferences; the environment of the runs."""
    folder = os.path.join(base, "user", "Orvento", "Plexant", "AI19", "ENGLISH")
    os.makedirs(folder)
    with open(os.path.join(folder, "CurrentRovaCondition.xml"), "w") as out:
        out.write(condition_file(n))
    config = os.path.join(base, "config")
    os.makedirs(config)
    with open(os.path.join(config, "preferences.txt"), "w") as out:
        out.write("plexhost preferences 1\n")
        for key, kind, value in [("Plotter", "string", "<kRovaSeries>"), ("Command", "string", "<Korvel-2>"),
                                 ("PortType", "int", "0"), ("Port", "string", "COM1"), ("Setup", "bool", "1")]:
            out.write("Plexant51\t%s\t%s\t%s\n" % (key, kind, value))
    os.makedirs(os.path.join(base, "com"))
    os.makedirs(os.path.join(base, "home"))
    with open(os.path.join(base, "square.svg"), "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">'
                  '<path d="M 10 10 l 50 0 l 0 50 l -50 0 z" stroke="#000" fill="none"/></svg>')
    return {"PLEXANT_USER_DATA_DIR": os.path.join(base, "user"), "PLEXHOST_CONFIG_DIR": config,
            "PLEXANT_COM_DIR": os.path.join(base, "com"), "HOME": os.path.join(base, "home")}


def timed_run(plexhost, plugin, env, base, script):
    begin = time.monotonic()
    run = subprocess.run([plexhost, "--plugin", plugin, "--open", os.path.join(base, "square.svg"), "--script", script],
                         env=env, capture_output=True, text=True)
    elapsed = time.monotonic() - begin
    if run.returncode != 0:
        sys.exit("plexhost failed (%d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
    return elapsed


def main():
    parser = command_line.parser(__doc__, __file__)
    parser.add_argument("--runs", type=command_line.positive, default=3)
    parser.add_argument("--display", type=display_number,
                        help="an X display number to use instead of an Xvfb of its own")
    parser.add_argument("counts", type=command_line.positive, nargs="*", default=[100, 300, 1000, 3000])
    args = parser.parse_args()
    bin_dir = command_line.need_build(args.bin, "plexhost", "OrventoPlexantAI19.so")
    plexhost = os.path.join(bin_dir, "plexhost")
    plugin = os.path.join(bin_dir, "OrventoPlexantAI19.so")
    server = None
    if args.display is None:
        server, args.display = start_xvfb()
    display = {"DISPLAY": ":" + args.display, "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1",
               "GSETTINGS_BACKEND": "memory"}
    try:
        print("%6s  %9s  %9s  %9s  %12s  %12s  %9s  %9s" % ("media", "plot (s)", "param (s)", "setup (s)",
                                                           "param own", "setup own", "param x", "setup x"))
        last = None
        for n in args.counts:
            with tempfile.TemporaryDirectory(prefix="plexant-media-") as base:
                env = dict(os.environ, **prepare(base, n), **display)
                env.pop("WAYLAND_DISPLAY", None)
                times = {}
                for road, lines in SCRIPTS.items():
                    script = os.path.join(base, road + ".script")
                    with open(script, "w") as out:
                        out.write("\n".join(lines + ['menu "Plexant Plot"']) + "\n")
                    times[road] = statistics.median(timed_run(plexhost, plugin, env, base, script) for _ in range(args.runs))
            own = (times["param"] - times["plot"], times["setup"] - times["plot"])
            growth = ["%9s" % "-"] * 2
            if last is not None:
                growth = ["%9s" % ("%.1f/%.1f" % (own[i] / last[1][i], n / last[0])) if last[1][i] > 0 else "-"
                          for i in range(2)]
            print("%6d  %9.3f  %9.3f  %9.3f  %12.3f  %12.3f  %s  %s" % (n, times["plot"], times["param"],
                                                                      times["setup"], own[0], own[1], *growth))
            sys.stdout.flush()
            last = (n, own)
    finally:
        if server is not None:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
