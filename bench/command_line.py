#!/usr/bin/env python3
"""What the benchmark scripts share: a command line read from the script's
docstring (its "usage:" line and what follows it), counts that are whole
numbers from 1, and the check that the build they time is there, named in
one line rather than a traceback.

The shell benchmarks run the check as a program (BIN empty for the default,
build-rel/bin): it prints the folder, or exits 2 when a NAME is missing from it.

usage: bench/command_line.py need-build BIN NAME...
"""
import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BIN = "build-rel/bin"


def parser(doc, script):
    """An ArgumentParser whose --help is the docstring doc of script (its
    __file__): the text before "usage:" as the description, the usage block
    (up to a blank line) as the usage, the rest after the options; it takes
    --bin DIR."""
    before, _, after = doc.partition("usage:")
    usage, _, rest = after.strip("\n").partition("\n\n")
    parsed = argparse.ArgumentParser(prog="bench/" + os.path.basename(script), usage=usage.strip(),
                                     description=before.strip(), epilog=rest.strip() or None,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parsed.add_argument("--bin", metavar="DIR", help="a build's bin folder (default %s)" % DEFAULT_BIN)
    return parsed


def positive(text):
    """An argparse type: a whole number from 1."""
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError("not a whole number from 1: %r" % text)
    return int(text)


def need_build(given, *names):
    """The bin folder to time (given, or the default), once every name is in
    it; otherwise one line naming the first missing one and exit 2."""
    bin_dir = given or os.path.join(ROOT, DEFAULT_BIN)
    for name in names:
        if not os.path.exists(os.path.join(bin_dir, name)):
            print("no %s in %s: build it as bench/README.md says, or name a build with --bin DIR"
                  % (name, given or DEFAULT_BIN), file=sys.stderr)
            sys.exit(2)
    return os.path.abspath(bin_dir)


def main():
    if sys.argv[1:2] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    if len(sys.argv) < 4 or sys.argv[1] != "need-build":
        problem = "unknown command %s" % sys.argv[1] if len(sys.argv) > 1 and sys.argv[1] != "need-build" \
            else "need-build takes BIN and the names to find in it"
        print("bench/command_line.py: %s\nusage: bench/command_line.py need-build BIN NAME..." % problem,
              file=sys.stderr)
        sys.exit(2)
    print(need_build(sys.argv[2], *sys.argv[3:]))


if __name__ == "__main__":
    main()
