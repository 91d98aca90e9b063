#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb, 1920 x 1080, 24 bits,
# the number the server picks), through with_display.sh, and stops the server
# after it: for tests that drive the display's own pointer and keyboard
# (XTest), which on the shared display would reach other tests' windows and
# take their keyboard focus. Exits with the command's status.
set -euo pipefail
usage() { echo "usage: tests/harness/private_display.sh COMMAND [ARGUMENT...]"; }
case ${1:-} in
-h | --help) usage; exit 0 ;;
"") echo "private_display.sh: no command to run" >&2; usage >&2; exit 2 ;;
esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/private-display.XXXXXX")
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
# The server writes its display number to descriptor 3 once it takes clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
xvfb=$!
# However long a busy machine takes to bring it up.
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "private_display.sh: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
status=0
"$here/with_display.sh" "$(cat "$dir/display")" "$@" || status=$?
exit "$status"
