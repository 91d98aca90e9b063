#!/usr/bin/env python3
"""Start-up and shut-down of plexhost with the host-15 plug-in whose English
language file is the shipped one followed by short entries up to M megabytes
(each "<kBenchNNNNNNN>=" and a text of 40 to 100 bytes, as translations run):
the wall time and the peak resident memory (the largest of the runs, as
wait4 reports it; /usr/bin/time prints the same), next to the file's size.

usage: bench/language_startup.py [--bin DIR] [--runs R] [M ...]   (default M: 1 10 100)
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


def write_language_file(path, shipped, megabytes):
    with open(shipped, "rb") as source:
        head = source.read()
    target = megabytes * 1000 * 1000
    with open(path, "wb") as out:
        out.write(head)
        written = len(head)
        n = 0
        while written < target:
            line = b"<kBench%07d>=%s\n" % (n, b"Translated text " * (2 + n % 5) + b"end")
            out.write(line)
            written += len(line)
            n += 1
    return written, n


def plugin_folder(bin_dir, base):
    """A folder with the plug-in and its resources linked in, and a Language folder of its own."""
    folder = os.path.join(base, "plugin")
    os.makedirs(os.path.join(folder, "Language"))
    for name in os.listdir(bin_dir):
        if name != "Language":
            os.symlink(os.path.join(bin_dir, name), os.path.join(folder, name))
    return folder


def timed_start(plexhost, plugin, env, config, log):
    """The wall time and the peak resident memory (kB) of one start-up and shut-down."""
    with open(log, "wb") as out:
        begin = time.monotonic()
        pid = os.posix_spawn(plexhost, [plexhost, "--plugin", plugin, "--config", config], env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                                           (os.POSIX_SPAWN_DUP2, out.fileno(), 2)])
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.monotonic() - begin
    if os.waitstatus_to_exitcode(status) != 0:
        with open(log) as text:
            sys.exit("plexhost failed:\n" + text.read())
    return elapsed, usage.ru_maxrss


def main():
    parser = command_line.parser(__doc__, __file__)
    parser.add_argument("--runs", type=command_line.positive, default=3)
    parser.add_argument("megabytes", type=command_line.positive, nargs="*", default=[1, 10, 100])
    args = parser.parse_args()
    bin_dir = command_line.need_build(args.bin, "plexhost", "OrventoPlexantAI15.so", "Language/English.tfd")
    plexhost = os.path.join(bin_dir, "plexhost")
    print("%10s  %12s  %10s  %14s" % ("file (MB)", "entries", "wall (s)", "peak RSS (MB)"))
    for megabytes in args.megabytes:
        with tempfile.TemporaryDirectory(prefix="plexant-language-") as base:
            folder = plugin_folder(bin_dir, base)
            size, entries = write_language_file(os.path.join(folder, "Language", "English.tfd"),
                                                os.path.join(bin_dir, "Language", "English.tfd"), megabytes)
            env = dict(os.environ, PLEXANT_USER_DATA_DIR=os.path.join(base, "user"))
            config = os.path.join(base, "host")
            plugin = os.path.join(folder, "OrventoPlexantAI15.so")
            walls, peaks = [], []
            for _ in range(args.runs):
                wall, peak = timed_start(plexhost, plugin, env, config, os.path.join(base, "plexhost.log"))
                walls.append(wall)
                peaks.append(peak)
            print("%10.1f  %12d  %10.3f  %14.1f" % (size / 1e6, entries, statistics.median(walls), max(peaks) / 1024))


if __name__ == "__main__":
    main()
