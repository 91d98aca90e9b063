#!/usr/bin/env bash
# What the shell benchmarks share, sourced after `set -euo pipefail`: their
# opening comment as the --help, its "usage:" line as the usage of an error,
# whole numbers checked, and the build they time found (by command_line.py,
# as the Python benchmarks find it).
#   help: the opening comment of the benchmark ($0), on stdout.
#   refuse MESSAGE: "bench/NAME: MESSAGE" and the usage on stderr; exit 2.
#   whole WHAT VALUE: refuses VALUE unless it is a whole number from 1.
#   need_build BIN NAME...: exit 2, naming the first NAME missing from BIN
#     (empty: build-rel/bin); else prints the folder.
#
# usage: source bench/command_line.sh
help() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; }
refuse() {
    echo "bench/$(basename "$0"): $1" >&2
    grep -m 1 '^# usage:' "$0" | sed 's/^# //' >&2
    exit 2
}
whole() { [[ $2 =~ ^[1-9][0-9]*$ ]] || refuse "$1 needs a whole number from 1, not \"$2\""; }
need_build() { python3 "$(dirname "${BASH_SOURCE[0]}")/command_line.py" need-build "$@" || exit 2; }

# Run rather than sourced, it only says what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case "$#:${1:-}" in
        1:-h | 1:--help) help; exit 0 ;;
        *) refuse "is sourced by the shell benchmarks, not run" ;;
    esac
fi
