#!/usr/bin/env bash
# Runs a command on the tests' virtual display :N (see xvfb_server.sh): GTK
# on X11 even on a Wayland desktop, no accessibility bridge, settings in
# memory, and the toolkit's settings of tests/display: no animations, so
# that a picture shows what the last action changed as it stays.
usage() { echo "usage: tests/harness/with_display.sh N COMMAND [ARGUMENT...]   (N: the display's number, as :N)"; }
refuse() { echo "with_display.sh: $1" >&2; usage >&2; exit 2; }
case ${1:-} in
-h | --help) usage; exit 0 ;;
"") refuse "no display given" ;;
esac
[[ $1 =~ ^[0-9]+$ ]] || refuse "the display is a number, not \"$1\""
[ $# -ge 2 ] || refuse "no command to run on :$1"
display=$1; shift
export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export XDG_CONFIG_DIRS="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/display"
unset WAYLAND_DISPLAY
exec "$@"
