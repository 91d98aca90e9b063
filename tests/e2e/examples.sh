#!/usr/bin/env bash
# Runs every examples/*.plexhost as its comment says: the indented command
# lines under "Run from the repository root", from the source folder, with
# build/bin/ (or build-demo/bin/) as the built programs and a work folder
# of each example's own in place of its `mktemp -d`. Fails, naming the
# example, when one of its commands fails.
# usage: tests/e2e/examples.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
source_dir=$1
bin=$2
work_root=$3
rm -rf "$work_root"
# The plug-in waits about 1.5 s for each byte of the plotter's answer: the
# examples' plotsim runs at a higher priority than the other tests where the
# system allows it (it inherits this script's).
renice -n -10 -p $$ >/dev/null 2>&1 || true
status=0
for example in "$source_dir"/examples/*.plexhost; do
    name=$(basename "$example" .plexhost)
    work="$work_root/$name"
    mkdir -p "$work"
    commands=$(awk '/^# Run from the repository root/ { on = 1; next }
                    on && /^#   / { print substr($0, 5); found = 1; next }
                    on && found { exit }' "$example")
    if [ -z "$commands" ]; then
        echo "FAIL [$name]: no command lines under \"Run from the repository root\"" >&2
        status=1
        continue
    fi
    commands=${commands//build\/bin\//$bin/}
    commands=${commands//build-demo\/bin\//$bin/}
    commands=${commands//\$(mktemp -d)/$work}
    printf '%s\n' "$commands" >"$work/run.sh"
    if (cd "$source_dir" && bash -euo pipefail "$work/run.sh") >"$work/out.txt" 2>&1; then
        echo "ok [$name]: $(tail -n 1 "$work/out.txt")"
    else
        echo "FAIL [$name]: $(cat "$work/run.sh")" >&2
        cat "$work/out.txt" >&2
        status=1
    fi
done
exit $status
