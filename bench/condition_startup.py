#!/usr/bin/env python3
"""Times plexhost's start-up and shut-down with the user's roll-cutter list
(CurrentRovaCondition.xml) of N cut conditions, the host-15 plug-in and no
other per-user file, so that start-up also makes list 5 from it; then a second
start that finds list 5 made. Each entry as users keep them: "Media 0000n",
one row, the tool cycling through CT1, PIN, HLF, CT4.

usage: bench/condition_startup.py [--bin DIR] [--runs R] [N ...]   (default N: 100 1000 10000)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import command_line  # noqa: E402


def condition_file(n):
    tools = ["CT1", "PIN", "HLF", "CT4"]
    entries = "".join(
        "<CutCondition><Name>Media %05d</Name><Condition><Tool>%s</Tool><Speed>30</Speed><Press>100</Press>"
        "<Offset>0.300000</Offset></Condition></CutCondition>" % (i + 1, tools[i % len(tools)])
        for i in range(n))
    return '<?xml version="1.0"?><RovaCutConditionList version="1.00">' + entries + "</RovaCutConditionList>"


def timed_start(plexhost, env, config):
    begin = time.monotonic()
    run = subprocess.run([plexhost, "--config", config], env=env, capture_output=True, text=True)
    elapsed = time.monotonic() - begin
    if run.returncode != 0:
        sys.exit("plexhost failed (%d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
    return elapsed


def main():
    parser = command_line.parser(__doc__, __file__)
    parser.add_argument("--runs", type=command_line.positive, default=5)
    parser.add_argument("counts", type=command_line.positive, nargs="*", default=[100, 1000, 10000])
    args = parser.parse_args()
    plexhost = os.path.join(command_line.need_build(args.bin, "plexhost", "OrventoPlexantAI15.so"), "plexhost")
    print("%8s  %18s  %18s" % ("entries", "first start (s)", "later start (s)"))
    for n in args.counts:
        with tempfile.TemporaryDirectory(prefix="plexant-startup-") as base:
            folder = os.path.join(base, "user", "Orvento", "Plexant", "AI15", "ENGLISH")
            os.makedirs(folder)
            config = os.path.join(base, "host")
            env = dict(os.environ, PLEXANT_USER_DATA_DIR=os.path.join(base, "user"))
            with open(os.path.join(folder, "CurrentRovaCondition.xml"), "w") as out:
                out.write(condition_file(n))
            list5 = os.path.join(folder, "CurrentRova2Condition.xml")
            first, later = [], []
            for _ in range(args.runs):
                if os.path.exists(list5):
                    os.remove(list5)
                first.append(timed_start(plexhost, env, config))
                later.append(timed_start(plexhost, env, config))
            print("%8d  %18.3f  %18.3f" % (n, statistics.median(first), statistics.median(later)))


if __name__ == "__main__":
    main()
