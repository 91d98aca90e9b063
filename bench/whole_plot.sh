#!/usr/bin/env bash
# The whole-process plot benchmark: for each path count it draws N small
# closed Bezier shapes scattered on a 1 m sheet, then has `plexhost` start,
# open the drawing, run the plot dialog and plot it, once into a plot file
# (the parameter dialog's File button) and once to `plotsim` on loopback TCP
# through the LAN port library, and exit. Each run is timed as a whole
# process (wall time, and the user + system time and peak resident memory
# that wait4 reports, the figures /usr/bin/time prints); each mode's first
# run, which saves the full settings, is not timed, and the median of the
# repeats is printed. On a shared machine the processor time is steadier
# than the wall time.
#
#   bench/whole_plot.sh [--bin DIR] [--repeat R] [--dialect korvel2|hpgl|korvel1] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin, else build/bin); the
# counts default to 1 1000 10000 100000. Columns: wall time (s), processor
# time (s), peak resident memory (MB), bytes of the plot file or sent to
# the plotter; last, the bytes' transfer time: the plot file's bytes sent
# to a fresh plotsim by a bare socket, until plotsim has taken them all.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=3
DIALECT=korvel2
COUNTS=()
while [ $# -gt 0 ]; do
    case "$1" in
        --bin) BIN=$2; shift 2 ;;
        --repeat) REPEAT=$2; shift 2 ;;
        --dialect) DIALECT=$2; shift 2 ;;
        -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) COUNTS+=("$1"); shift ;;
    esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(1 1000 10000 100000)
if [ -z "$BIN" ]; then
    BIN=$ROOT/build-rel/bin
    [ -x "$BIN/plexhost" ] || BIN=$ROOT/build/bin
fi
for tool in plexhost plotsim OrventoPlexantAI15.so Lanline.so; do
    [ -e "$BIN/$tool" ] || { echo "no $BIN/$tool: build first (see README)" >&2; exit 2; }
done
case "$DIALECT" in
    hpgl) command="<HP-GL>" ;;
    korvel2) command="<Korvel-2>" ;;
    korvel1) command="<Korvel-1>" ;;
    *) echo "unknown dialect $DIALECT" >&2; exit 2 ;;
esac
model="<kRovaSeries>"

work=$(mktemp -d)
sim_pid=
cleanup() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then kill "$sim_pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/user"
export PLEXHOST_CONFIG_DIR=$work/config
export PLEXANT_USER_DATA_DIR=$work/user
export PLEXANT_LANLINE_CONFIG=$work/lan.conf

# drawing N FILE: N shapes "M x,y c s/2,-s/3 s,s/3 s,s l-s,0 z" at random
# places (fixed seed) on a 1 m square sheet, in points.
drawing() {
    python3 - "$1" "$2" <<'EOF'
import random, sys
n, path = int(sys.argv[1]), sys.argv[2]
side = 1000 * 72 / 25.4
rng = random.Random(17)
with open(path, "w") as out:
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{side:.4f}" height="{side:.4f}" '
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

# preferences PORTTYPE ADDRESS: the set-up's plotter and port, the first
# time; after a run, the settings that run left with only the address
# changed. A timed run so starts from the settings the last one saved, as a
# user's next plot does, and saves nothing (the store syncs its file to disk
# when it changes, which on a shared disk can take longer than the plot).
preferences() {
    if [ -s "$work/config/preferences.txt" ] && [ "${fresh_settings:-0}" = 0 ]; then
        sed -i -E "s/^(Plexant51\t(IPAddress|LANPort)\tstring\t).*/\1$2/" "$work/config/preferences.txt"
        return
    fi
    printf 'plexhost preferences 1\n' >"$work/config/preferences.txt"
    printf 'Plexant51\t%s\t%s\t%s\n' \
        Plotter string "$model" \
        Command string "$command" \
        PortType int "$1" \
        Port string COM1 \
        IPAddressCheck bool 1 \
        IPAddress string "$2" \
        LANPort string "$2" \
        SheetRead bool 0 \
        Setup bool 1 >>"$work/config/preferences.txt"
}

# script BUTTON: Plot, the parameter dialog's Plot (1) or File (4), Close.
script() {
    cat >"$work/plot.script" <<EOF
file "$work/out.dat"
dialog "Plexant Plot Dialog" click 9
dialog "Plexant Plot Param Dialog" click $1
dialog "Plexant Plot Dialog" click 11
menu "Plexant Plot"
EOF
}

# timed_plexhost DOC: one whole run; appends "wall_s peak_mb cpu_s" to $work/times
# (in milliseconds: /usr/bin/time prints hundredths).
timed_plexhost() {
    python3 - "$work/times" "$work/plexhost.out" \
        "$BIN/plexhost" --plugin "$BIN/OrventoPlexantAI15.so" --open "$1" --script "$work/plot.script" <<'EOF' ||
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
    out.write(f"{wall:.3f} {use.ru_maxrss / 1024:.1f} {use.ru_utime + use.ru_stime:.3f}\n")
EOF
        { grep -v "^progress:" "$work/plexhost.out" | tail -n 15 >&2; echo "plexhost failed" >&2; exit 1; }
}

# median COLUMN: the median of a column of $work/times.
median() { awk -v c="$1" '{ print $c }' "$work/times" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# start_sim [CONNECTIONS]: a plotsim on loopback TCP for that many connections
# (default 3: a port plot's two identity checks and its job).
start_sim() {
    "$BIN/plotsim" --model "$model" --dialect "$DIALECT" --tcp 0 --connections "${1:-3}" --timeout 900 --linger 900000 \
        --json "$work/sim.json" >"$work/addr" 2>"$work/sim.err" &
    sim_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/addr" ] && break
        kill -0 "$sim_pid" 2>/dev/null || { cat "$work/sim.err" >&2; exit 1; }
        sleep 0.01
    done
    address=$(head -n1 "$work/addr")
    printf 'LAN1 = %s\n' "$address" >"$PLEXANT_LANLINE_CONFIG"
}

# timed_transfer FILE: the bytes' transfer time to plotsim by themselves: one
# connection that sends FILE and waits, as the port does, until plotsim has
# taken every byte and closes; appends the seconds to $work/transfers.
timed_transfer() {
    start_sim 1
    python3 - "$address" "$1" "$work/transfers" <<'EOF'
import socket, sys, time
host, port = sys.argv[1].rsplit(":", 1)
data = open(sys.argv[2], "rb").read()
start = time.perf_counter()
with socket.create_connection((host, int(port))) as line:
    line.sendall(data)
    line.shutdown(socket.SHUT_WR)
    while line.recv(65536):
        pass
with open(sys.argv[3], "a") as out:
    out.write(f"{time.perf_counter() - start:.3f}\n")
EOF
    wait "$sim_pid" || { cat "$work/sim.err" >&2; echo "plotsim failed" >&2; exit 1; }
    sim_pid=
}

declare -A file_wall file_cpu
printf '%-8s | %-38s | %-38s | %s\n' "paths" "plot file: wall  cpu  peak  bytes" "loopback TCP: wall  cpu  peak  bytes" \
    "transfer"
for n in "${COUNTS[@]}"; do
    doc=$work/drawing-$n.svg
    drawing "$n" "$doc"

    # Each mode's first run saves the full settings and is not timed.
    fresh_settings=1 preferences 0 ""
    script 4
    timed_plexhost "$doc"
    : >"$work/times"
    for _ in $(seq "$REPEAT"); do
        rm -f "$work/out.dat"
        timed_plexhost "$doc"
    done
    [ -s "$work/out.dat" ] || { echo "no plot file for $n paths" >&2; exit 1; }
    fwall=$(median 1) fcpu=$(median 3) fpeak=$(median 2) fbytes=$(stat -c %s "$work/out.dat")
    file_wall[$n]=$fwall
    file_cpu[$n]=$fcpu

    if [ "$DIALECT" = hpgl ]; then
        # The HP-GL plotter does not answer the second identity query, which a port plot asks.
        printf '%-8s | %7s s %6s s %6s MB %9s | %s\n' "$n" "$fwall" "$fcpu" "$fpeak" "$fbytes" "-"
        continue
    fi
    script 1
    for run in $(seq 0 "$REPEAT"); do
        start_sim
        fresh_settings=$((run == 0)) preferences 2 "$address"
        if [ "$run" -le 1 ]; then : >"$work/times"; fi
        timed_plexhost "$doc"
        wait "$sim_pid" || { cat "$work/sim.err" >&2; echo "plotsim failed" >&2; exit 1; }
        sim_pid=
    done
    tbytes=$(grep -o '"bytes": [0-9]*' "$work/sim.json" | head -n1 | grep -o '[0-9]*$' || true)
    twall=$(median 1) tcpu=$(median 3) tpeak=$(median 2)
    : >"$work/transfers"
    for _ in $(seq "$REPEAT"); do timed_transfer "$work/out.dat"; done
    transfer=$(sort -g "$work/transfers" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    printf '%-8s | %7s s %6s s %6s MB %9s | %7s s %6s s %6s MB %9s | %6s s\n' "$n" "$fwall" "$fcpu" "$fpeak" "$fbytes" \
        "$twall" "$tcpu" "$tpeak" "${tbytes:-?}" "$transfer"
done
if [ -n "${file_wall[10000]:-}" ] && [ -n "${file_wall[100000]:-}" ]; then
    awk -v a="${file_wall[10000]}" -v b="${file_wall[100000]}" -v c="${file_cpu[10000]}" -v d="${file_cpu[100000]}" \
        'BEGIN { printf "plot file, 100000 over 10000 paths: wall x %.1f, processor x %.1f\n", b / a, d / c }'
fi
