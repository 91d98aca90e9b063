#!/usr/bin/env bash
# The virtual display the tests of the newer hosts' builds open their dialogs
# on: `start N DIR` starts Xvfb on display :N (1920 x 1080, 24 bits: the stand-in host's screen) unless
# this build tree's server is already up there, `stop N DIR` stops it. DIR keeps its pid and log.
# The programs on it run through with_display.sh, which gives them the toolkit's settings.
set -euo pipefail
usage() { echo "usage: tests/harness/xvfb_server.sh start|stop N DIR   (N: the display's number, as :N)"; }
refuse() { echo "xvfb_server.sh: $1" >&2; usage >&2; exit 2; }
case ${1:-} in
-h | --help) usage; exit 0 ;;
start | stop) ;;
"") refuse "no start or stop given" ;;
*) refuse "unknown verb \"$1\": start or stop" ;;
esac
[ $# -eq 3 ] || refuse "$1 takes N DIR"
[[ $2 =~ ^[0-9]+$ ]] || refuse "the display is a number, not \"$2\""
[ -n "$3" ] || refuse "no folder given"
what=$1 display=$2 dir=$3
mkdir -p "$dir"
pidfile="$dir/xvfb.pid"
running() { [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }
case $what in
start)
    if running && [ -e "/tmp/.X11-unix/X$display" ]; then exit 0; fi
    setsid Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$pidfile"
    # However long a busy machine takes to bring it up.
    until [ -e "/tmp/.X11-unix/X$display" ]; do
        running || { echo "Xvfb did not start on :$display:"; cat "$dir/xvfb.log"; exit 1; }
        sleep 0.05
    done ;;
stop)
    if running; then kill "$(cat "$pidfile")"; fi
    rm -f "$pidfile" ;;
esac
