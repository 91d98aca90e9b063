#!/usr/bin/env bash
# Runs a command on the tests' virtual display :N (see xvfb_server.sh): GTK
# on X11 even on a Wayland desktop, no accessibility bridge, settings in
# memory.
display=$1; shift
export DISPLAY=":$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY
exec "$@"
