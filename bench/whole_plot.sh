#!/usr/bin/env bash
# The whole-process plot benchmark: for each path count it draws N small
# closed Bezier shapes scattered on a 1 m sheet, then has `plexhost` start,
# open the drawing, run the plot dialog and plot it, once into a plot file
# (the parameter dialog's File button) and once to `plotsim` on loopback TCP
# through the LAN port library, and exit. Each run is timed as a whole
# process (wall time, and the user + system time and peak resident memory
# that wait4 reports, the figures /usr/bin/time prints); each mode's first
# run, which saves the full settings, is not timed. The timed runs go in
# rounds of a file plot, a TCP plot and a transfer, so that a change in the
# machine's speed meets all three alike; the medians of the rounds are
# printed. On a shared machine the processor time is steadier than the wall
# time.
#
# usage: bench/whole_plot.sh [--bin DIR] [--repeat R] [--dialect korvel2|hpgl|korvel1] [--cpus H,S|none] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# rounds (default 5). plexhost and the transfer's socket run on processor H,
# plotsim on processor S (default: the first two this shell may use; on a
# virtual machine whose processors differ in speed, runs that land on
# different ones are not comparable); none leaves them to the scheduler. The
# counts default to 1 1000 10000 100000. Columns: wall time (s), processor
# time (s), peak resident memory (MB), bytes of the plot file or of the job
# sent to the plotter; the transfer time: the TCP plot's exchange with a
# fresh plotsim played by a bare socket (the identity and area queries on
# connections of their own, each answer awaited, then the job's bytes, each
# connection until plotsim has taken every byte and closes); last, the
# rounds' median of the TCP plot's wall time less the file plot's, which
# stays within the transfer time as long as the port road costs the plug-in
# no more than the file road.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=5
DIALECT=korvel2
CPUS=
COUNTS=()
source "$ROOT/bench/command_line.sh"
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat | --dialect | --cpus) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        --dialect) DIALECT=$2; shift 2 ;;
        --cpus) CPUS=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) whole "a count" "$1"; COUNTS+=("$1"); shift ;;
    esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(1 1000 10000 100000)
# HP-GL is the language of the other makers' plotters; the roll cutter speaks the Korvel languages.
model="<kRovaSeries>"
case "$DIALECT" in
    hpgl) command="<HP-GL>" model="<kOtherPlotterLeft>" ;;
    korvel2) command="<Korvel-2>" ;;
    korvel1) command="<Korvel-1>" ;;
    *) refuse "unknown dialect $DIALECT; the dialects are korvel2, hpgl, korvel1" ;;
esac
[ -z "$CPUS" ] || [ "$CPUS" = none ] || [[ "$CPUS" =~ ^[0-9]+,[0-9]+$ ]] ||
    refuse "--cpus takes two processor numbers, H,S, or none"
BIN=$(need_build "$BIN" plexhost plotsim OrventoPlexantAI15.so Lanline.so)
# The processors: pin (plexhost's, which timed uses) and sim_cpu (plotsim's), commands
# prefixed to pin a program to them.
if [ -z "$CPUS" ] && command -v taskset >/dev/null; then
    CPUS=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(f"{c[0]},{c[min(1, len(c) - 1)]}")')
fi
pin=()
sim_cpu=()
if [ -n "$CPUS" ] && [ "$CPUS" != none ]; then
    pin=(taskset -c "${CPUS%,*}")
    sim_cpu=(taskset -c "${CPUS#*,}")
fi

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

# preferences MODE ADDRESS: the store a run of MODE (file: the serial port,
# which the file plot's area query finds missing; tcp: the LAN port at
# ADDRESS) starts from. The first time, the set-up's plotter and port; after that
# mode's first run, the store that run saved, with only the address changed.
# A timed run so starts from the settings the last one of its mode saved, as
# a user's next plot does, and saves nothing (the store syncs its file to
# disk when it changes, which on a shared disk can take longer than the plot).
preferences() {
    local saved=$work/preferences.$1
    if [ -s "$saved" ]; then
        sed -E "s/^(Plexant51\t(IPAddress|LANPort)\tstring\t).*/\1$2/" "$saved" >"$work/config/preferences.txt"
        return
    fi
    printf 'plexhost preferences 1\n' >"$work/config/preferences.txt"
    printf 'Plexant51\t%s\t%s\t%s\n' \
        Plotter string "$model" \
        Command string "$command" \
        PortType int "$([ "$1" = tcp ] && echo 2 || echo 0)" \
        Port string COM1 \
        IPAddressCheck bool 1 \
        IPAddress string "$2" \
        LANPort string "$2" \
        SheetRead bool 0 \
        Setup bool 1 >>"$work/config/preferences.txt"
}
# keep_preferences MODE: what the mode's first run saved, for the runs after it.
keep_preferences() { cp "$work/config/preferences.txt" "$work/preferences.$1"; }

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

# plot MODE TIMES: one plot of $doc from MODE's store, into the plot file
# (file) or to the plotsim at $address (tcp), timed into TIMES.
plot() {
    if [ "$1" = file ]; then
        preferences file ""
        script 4
        rm -f "$work/out.dat"
    else
        preferences tcp "$address"
        script 1
    fi
    timed "$2" --open "$doc" --script "$work/plot.script"
}

# start_sim CONNECTIONS [OPTION...]: a plotsim on loopback TCP that ends
# after that many connections; its address in $address and the LAN port
# library's configuration. It writes no record: the JSON of a 100 000-path
# job is 160 MB, and writing it back to disk would slow the runs after it.
start_sim() {
    local connections=$1
    shift
    rm -f "$work/addr"
    "${sim_cpu[@]}" "$BIN/plotsim" --model "$model" --dialect "$DIALECT" --tcp 0 --connections "$connections" --timeout 900 \
        --linger 900000 "$@" >"$work/addr" 2>"$work/sim.err" &
    sim_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/addr" ] && break
        kill -0 "$sim_pid" 2>/dev/null || { cat "$work/sim.err" >&2; exit 1; }
        sleep 0.01
    done
    address=$(head -n1 "$work/addr")
    printf 'LAN1 = %s\n' "$address" >"$PLEXANT_LANLINE_CONFIG"
}
wait_sim() {
    wait "$sim_pid" || { cat "$work/sim.err" >&2; echo "plotsim failed" >&2; exit 1; }
    sim_pid=
}

# The queries a port plot asks before its job, a connection each (the
# identity's two share one), as timed_transfer plays them: the connections
# of a connection a space apart, the connections a bar apart. The first TCP
# plot's connections are checked against them.
case "$DIALECT" in
    korvel1) area_query=$'=\r\rU' ;;
    *) area_query='OH;' ;;
esac
QUERIES="OI; ZI;|$area_query"

# timed_transfer JOB TIMES: the TCP plot's exchange by a bare socket: each
# query sent once the answer to the one before it has come, each connection
# ended as the port ends it (the sending side shut, then what plotsim sends
# read until it closes), then the job's bytes on a connection of their own;
# appends the seconds from the first connection to the last close.
timed_transfer() {
    start_sim 3
    "${pin[@]}" python3 - "$address" "$QUERIES" "$1" "$2" <<'EOF'
import socket, sys, time
host, port = sys.argv[1].rsplit(":", 1)
queries = [connection.split(" ") for connection in sys.argv[2].split("|")]
job = open(sys.argv[3], "rb").read()

def finish(line):
    line.shutdown(socket.SHUT_WR)
    while line.recv(65536):
        pass

start = time.perf_counter()
for connection in queries:
    with socket.create_connection((host, int(port))) as line:
        for query in connection:
            line.sendall(query.encode())
            answer = b""
            while not answer.endswith(b"\r"):
                piece = line.recv(64)
                if not piece:
                    sys.exit(f"plotsim closed without answering {query!r}")
                answer += piece
        finish(line)
with socket.create_connection((host, int(port))) as line:
    line.sendall(job)
    finish(line)
with open(sys.argv[4], "a") as out:
    out.write(f"{time.perf_counter() - start:.4f}\n")
EOF
    wait_sim
}

# check_queries RAW: the first two connections of a TCP plot, as plotsim
# kept them in RAW.1 and RAW.2, are the queries timed_transfer plays.
check_queries() {
    python3 - "$1" "$QUERIES" <<'EOF'
import sys
raw, queries = sys.argv[1], sys.argv[2].split("|")
for n, connection in enumerate(queries, 1):
    sent = open(f"{raw}.{n}", "rb").read()
    if sent != "".join(connection.split(" ")).encode():
        sys.exit(f"the TCP plot's connection {n} sent {sent!r}, not the queries this benchmark plays ({connection!r})")
EOF
}

# The HP-GL plotter does not answer the second identity query, which a port plot asks.
tcp=1
[ "$DIALECT" != hpgl ] || tcp=0

declare -A file_wall file_cpu
printf '%-8s | %-38s | %-38s | %-9s | %s\n' "paths" "plot file: wall  cpu  peak  bytes" \
    "loopback TCP: wall  cpu  peak  bytes" "transfer" "TCP - file"
for n in "${COUNTS[@]}"; do
    doc=$work/drawing-$n.svg
    scattered_shapes "$n" "$doc"
    rm -f "$work"/preferences.file "$work"/preferences.tcp "$work"/times.* "$work/transfers"

    # Each mode's first run saves the full settings and is not timed. The
    # first TCP plot's connections are kept: its queries are checked, and
    # its job's bytes are what the transfer sends.
    plot file /dev/null
    keep_preferences file
    [ -s "$work/out.dat" ] || { echo "no plot file for $n paths" >&2; exit 1; }
    fbytes=$(stat -c %s "$work/out.dat")
    if [ "$tcp" = 1 ]; then
        start_sim 3 --raw "$work/raw.bin"
        plot tcp /dev/null
        wait_sim
        keep_preferences tcp
        check_queries "$work/raw.bin" || exit 1
        mv "$work/raw.bin.3" "$work/job.bin"
        rm -f "$work"/raw.bin*
        tbytes=$(stat -c %s "$work/job.bin")
    fi

    # The rounds: a file plot, a TCP plot, a transfer.
    for _ in $(seq "$REPEAT"); do
        plot file "$work/times.file"
        [ "$tcp" = 1 ] || continue
        start_sim 3
        plot tcp "$work/times.tcp"
        wait_sim
        timed_transfer "$work/job.bin" "$work/transfers"
    done
    fwall=$(median "$work/times.file" 1) fcpu=$(median "$work/times.file" 3) fpeak=$(median "$work/times.file" 2 1)
    file_wall[$n]=$fwall
    file_cpu[$n]=$fcpu
    if [ "$tcp" = 0 ]; then
        printf '%-8s | %7s s %6s s %6s MB %9s | -\n' "$n" "$fwall" "$fcpu" "$fpeak" "$fbytes"
        continue
    fi
    twall=$(median "$work/times.tcp" 1) tcpu=$(median "$work/times.tcp" 3) tpeak=$(median "$work/times.tcp" 2 1)
    transfer=$(median "$work/transfers" 1)
    paste -d ' ' "$work/times.tcp" "$work/times.file" | awk '{ print $1 - $4 }' >"$work/differences"
    difference=$(median "$work/differences" 1)
    printf '%-8s | %7s s %6s s %6s MB %9s | %7s s %6s s %6s MB %9s | %7s s | %7s s\n' "$n" "$fwall" "$fcpu" \
        "$fpeak" "$fbytes" "$twall" "$tcpu" "$tpeak" "$tbytes" "$transfer" "$difference"
done
if [ -n "${file_wall[10000]:-}" ] && [ -n "${file_wall[100000]:-}" ]; then
    awk -v a="${file_wall[10000]}" -v b="${file_wall[100000]}" -v c="${file_cpu[10000]}" -v d="${file_cpu[100000]}" \
        'BEGIN { printf "plot file, 100000 over 10000 paths: wall x %.1f, processor x %.1f\n", b / a, d / c }'
fi
