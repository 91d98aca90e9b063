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
#   own_work: $work, a folder of the run's own removed at its exit, holding
#     the settings (config) and the user data (user) plexhost is given.
#   timed TIMES ARGS...: one whole run of $BIN/plexhost with the host-15
#     plug-in and ARGS (behind the command in the array `pin`, if set, such
#     as taskset), its output in $work/plexhost.out; appends "wall_s peak_mb
#     cpu_s" to TIMES, as wait4 reports them; a failed run shows the end of
#     its output and exits 1.
#   runs TIMES ARGS...: TIMES emptied, one untimed run (it saves the
#     settings), then $REPEAT timed ones.
#   median FILE COLUMN [DIGITS]: the median of a column of FILE (3 digits).
#   file_plot_settings FILE: the preference store of a first run that plots
#     to a file: a Rova on a serial port, which the File button needs not.
#   scattered_shapes N FILE: N shapes "M x,y c s/2,-s/3 s,s/3 s,s l-s,0 z" at
#     random places (fixed seed) on a 1 m square sheet, in points.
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
own_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/config" "$work/user"
    export PLEXHOST_CONFIG_DIR=$work/config
    export PLEXANT_USER_DATA_DIR=$work/user
}
timed() {
    local times=$1; shift
    python3 - "$times" "$work/plexhost.out" ${pin[@]+"${pin[@]}"} \
        "$BIN/plexhost" --plugin "$BIN/OrventoPlexantAI15.so" "$@" <<'EOF' ||
import os, subprocess, sys, time
times, log, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(log, "wb") as out:
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
    _, status, use = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = status  # reaped by wait4 above
if status != 0:
    sys.exit(1)
with open(times, "a") as out:
    out.write(f"{wall:.4f} {use.ru_maxrss / 1024:.1f} {use.ru_utime + use.ru_stime:.3f}\n")
EOF
        { grep -v "^progress:" "$work/plexhost.out" | tail -n 15 >&2; echo "plexhost failed" >&2; exit 1; }
}
runs() {
    local times=$1; shift
    rm -f "$times"
    timed /dev/null "$@"
    for _ in $(seq "$REPEAT"); do timed "$times" "$@"; done
}
median() {
    awk -v c="$2" '{ print $c }' "$1" | sort -g |
        awk -v d="${3:-3}" '{ v[NR] = $1 } END { printf "%.*f\n", d, v[int((NR + 1) / 2)] }'
}
file_plot_settings() {
    printf 'plexhost preferences 1\n' >"$1"
    printf 'Plexant51\t%s\t%s\t%s\n' Plotter string "<kRovaSeries>" Command string "<Korvel-2>" PortType int 0 \
        Port string COM1 SheetRead bool 0 Setup bool 1 >>"$1"
}

scattered_shapes() {
    python3 - "$1" "$2" <<'EOF'
import random, sys
n, path = int(sys.argv[1]), sys.argv[2]
side = 1000 * 72 / 25.4
rng = random.Random(17)
with open(path, "w") as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{side:.4f}pt" height="{side:.4f}pt" '
              f'viewBox="0 0 {side:.4f} {side:.4f}">\n<g>\n')
    for _ in range(n):
        s = rng.uniform(5, 30)
        x = rng.uniform(0, side - s)
        y = rng.uniform(s, side - s)
        out.write(f'<path d="M {x:.3f},{y:.3f} c {s/2:.3f},{-s/3:.3f} {s:.3f},{s/3:.3f} {s:.3f},{s:.3f} '
                  f'l {-s:.3f},0 z" fill="#d62728" stroke="none"/>\n')
    out.write('</g>\n</svg>\n')
EOF
}

# Run rather than sourced, it only says what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case "$#:${1:-}" in
        1:-h | 1:--help) help; exit 0 ;;
        *) refuse "is sourced by the shell benchmarks, not run" ;;
    esac
fi
