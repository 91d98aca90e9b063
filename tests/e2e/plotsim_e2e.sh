#!/usr/bin/env bash
# plotsim end to end.
# Each scenario starts plotsim, talks to it over a pty or TCP loopback (a
# raw client, or a port library through portline_query), checks the replies
# and what plotsim recorded, and checks that plotsim ends by itself in time.
#
# usage: tests/e2e/plotsim_e2e.sh SCENARIO BIN_DIR QUERY_CLIENT
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
scenario=$1
bin=$2
client=$3
temp_work
fail_context() { echo "$scenario"; }
fail_log=$work/err

# start_plotsim ARGS...: plotsim as the scenario starts it (no time-out or
# linger of its own), in the background; its address in $address.
start_plotsim() {
    "$bin/plotsim" "$@" --json "$work/out.json" --svg "$work/out.svg" >"$work/addr" 2>"$work/err" &
    sim_pid=$!
    # However long a busy machine takes to start it.
    wait_for_file -s "$work/addr" "$sim_pid" || fail "plotsim did not start"
    address=$(head -n1 "$work/addr")
    [ -n "$address" ] || fail "plotsim printed no address"
}

# sim_ends_within SECONDS [STATUS]: plotsim ends by itself in time, with STATUS (default 0).
sim_ends_within() {
    local limit=$1 expected=${2:-0} waited=0 status=0
    while kill -0 "$sim_pid" 2>/dev/null; do
        [ "$waited" -ge $((limit * 20)) ] && fail "plotsim still running after ${limit}s"
        sleep 0.05
        waited=$((waited + 1))
    done
    wait "$sim_pid" || status=$?
    [ "$status" = "$expected" ] || fail "plotsim ended with status $status, not $expected"
    sim_pid=
}

expect_output() {  # expect_output EXPECTED ACTUAL
    [ "$2" == "$1" ] || fail "expected '$1', got '$2'"
}

json_has() {  # json_has TEXT: a line of the recorded JSON holds TEXT
    grep -qF -- "$1" "$work/out.json" || { cat "$work/out.json" >&2; fail "JSON lacks $1"; }
}

query() {  # query LIBRARY PORT QUERY...: the replies, one per line
    timeout 10 "$client" "$bin/$1" "${@:2}" || true
}

elapsed_ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

case "$scenario" in
pty_raw_client)
    # A serial port as the plug-in sees it: COM3 in the port folder.
    PLEXANT_COM_DIR=$work start_plotsim --pty COM3 --connections 1
    [ -L "$work/COM3" ] || fail "no COM3 link"
    exec 3<>"$work/COM3"
    printf 'OI;' >&3
    # head, not bash's read: read would change the terminal's modes.
    timeout 3 head -c 6 <&3 >"$work/reply" || fail "no reply on the pty"
    exec 3>&-
    printf '7580B\r' | cmp -s - "$work/reply" || fail "reply $(od -c "$work/reply")"
    sim_ends_within 5
    [ ! -e "$work/COM3" ] || fail "COM3 link left behind"
    json_has '"query": "OI", "reply": "7580B\u000d"'
    json_has '"connections": 1,'
    ;;
pty_usb_library)
    # A printer/cutter on the USB stand-in: the area query wrapped in job tokens.
    start_plotsim --pty "$work/plotter" --model "<kPella-ASeries>" --connections 1
    printf 'Rova-N-00 = %s\n' "$work/plotter" >"$work/usb.conf"
    out=$(PLEXANT_USBLINE_CONFIG=$work/usb.conf query Usbline.so Rova-N-00 'GT\x01\x80OH;GT\x01\x00' 'GT\x01\x80JO;GT\x01\x00')
    expect_output $'0\t0,0,40000,20000\\r\n0\t0,0\\r' "$out"
    sim_ends_within 5
    json_has '"job_begins": 2,'
    json_has '"job_ends": 2,'
    json_has '"flags": [
  ]'
    ;;
tcp_lan_library)
    # The LAN stand-in by address and by a configured name; a cut job recorded.
    # A long linger: the second client may start seconds after the first ends on a busy machine.
    start_plotsim --tcp 0 --model "<kRovaNSeries>" --connections 2 --linger 20000
    out=$(query Lanline.so "$address" 'OI;' 'ZI;')
    expect_output $'0\t7580B\\r\n0\tROVA-N V2.30\\r' "$out"
    printf 'LAN1 = %s\n' "$address" >"$work/lan.conf"
    out=$(PLEXANT_LANLINE_CONFIG=$work/lan.conf query Lanline.so LAN1 'IN;IP0,0,1,1;SP1;ZF80,1;PU0.00,0.00;PD400.00,0.00;PU;ZCAA1,0,0,0,0,0,0,0,0;OH;')
    expect_output $'0\t0,0,40000,24000\\r' "$out"
    sim_ends_within 5
    json_has '"connections": 2,'
    json_has '{"connection": 2, "tool": 1, "condition": {"ZF":[80,1]}, "points": [[0,0],[400,0]]}'
    json_has '"kind": "internal-arc"'
    if command -v xmllint >/dev/null; then xmllint --noout "$work/out.svg" || fail "SVG not well-formed"; fi
    ;;
no_reply)
    start_plotsim --tcp 0 --no-reply --linger 200
    start=$(date +%s%N)
    out=$(query Lanline.so "$address" 'OI;')
    expect_output $'0\t' "$out"
    # The read gives up after its 1.5 s time-out; well under the client's 10 s limit even on a busy machine.
    [ "$(elapsed_ms "$start")" -lt 8000 ] || fail "the silent read took too long"
    sim_ends_within 5
    json_has '"query": "OI", "reply": null'
    ;;
late_reply)
    # The reply comes after the reader has given up; the next query's clear drops it.
    start_plotsim --tcp 0 --late-reply 2000 --linger 200
    out=$(query Lanline.so "$address" 'OI;')
    expect_output $'0\t' "$out"
    sim_ends_within 6
    ;;
garbage_reply)
    start_plotsim --tcp 0 --garbage-reply --linger 200
    out=$(query Lanline.so "$address" 'OI;' 'OH;')
    expect_output $'0\t?E#!\\r\n0\t?E#!\\r' "$out"
    sim_ends_within 5
    ;;
no_media)
    start_plotsim --tcp 0 --model "<kVell>" --no-media --linger 200
    out=$(query Lanline.so "$address" 'GT\x01\x80OH;GT\x01\x00')
    expect_output $'0\t0,0,0,0\\r' "$out"
    sim_ends_within 5
    ;;
disconnect)
    start_plotsim --tcp 0 --disconnect-after 5
    out=$(query Lanline.so "$address" 'IN;PU0,0;' 'OI;')
    case "$out" in
        *1117*|*write*) ;;
        *) fail "no error after the disconnect: $out" ;;
    esac
    sim_ends_within 3
    json_has '"bytes": 5,'
    json_has '"kind": "missing-terminator"'
    ;;
raw_capture)
    # A firmware file goes out unchanged after an identity check: the capture
    # holds every byte as it came, commands or not, and each connection's
    # bytes by themselves; the head ends where the last move put it.
    start_plotsim --tcp 0 --connections 2 --raw "$work/raw.bin"
    printf 'OI;' >"$work/check.bin"
    printf 'IN;PU100,200;\000\377FW\001\002;\n' >"$work/sent.bin"
    for part in check sent; do
        exec 3<>"/dev/tcp/${address%:*}/${address#*:}"
        cat "$work/$part.bin" >&3
        exec 3>&-
    done
    sim_ends_within 5
    cat "$work/check.bin" "$work/sent.bin" | cmp -s - "$work/raw.bin" ||
        fail "the capture differs: $(od -c "$work/raw.bin")"
    cmp -s "$work/check.bin" "$work/raw.bin.1" || fail "connection 1 differs: $(od -c "$work/raw.bin.1")"
    cmp -s "$work/sent.bin" "$work/raw.bin.2" || fail "connection 2 differs: $(od -c "$work/raw.bin.2")"
    json_has '"head": [100,200],'
    ;;
stop_after_job)
    # A stop request that comes before plotsim read what the peer sent: the
    # bytes are still read and recorded. plotsim is held while the peer
    # writes its job and leaves, and gets the stop as it goes on.
    PLEXANT_COM_DIR=$work start_plotsim --pty COM3 --linger 60000 --timeout 60
    kill -STOP "$sim_pid"
    printf 'IN;PU100,200;PD300,200;PU;' >"$work/COM3"
    kill -TERM "$sim_pid"
    kill -CONT "$sim_pid"
    sim_ends_within 5
    json_has '"points": [[100,200],[300,200]]'
    json_has '"connections": 1,'
    ;;
record_while_waiting)
    # The record of an ended connection is written while plotsim waits for
    # the next one, not only when it ends.
    start_plotsim --tcp 0 --linger 20000 --timeout 30
    exec 3<>"/dev/tcp/${address%:*}/${address#*:}"
    printf 'IN;PU100,200;PD300,200;PU;' >&3
    exec 3>&-
    for _ in $(seq 200); do
        grep -qF '"connections": 1,' "$work/out.json" 2>/dev/null && break
        sleep 0.05
    done
    kill -0 "$sim_pid" 2>/dev/null || fail "plotsim ended before the linger"
    json_has '"points": [[100,200],[300,200]]'
    kill -TERM "$sim_pid"
    sim_ends_within 5
    ;;
time_limit)
    # Nobody ever connects: the time limit ends the session.
    start_plotsim --pty - --timeout 1
    sim_ends_within 4 1
    json_has '"connections": 0,'
    grep -q '^plotsim: no connection came to the pty /dev/pts/' "$work/err" || fail "no line says nobody came: $(cat "$work/err")"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "ok [$scenario]"
