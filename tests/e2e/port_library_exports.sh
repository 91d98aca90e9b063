#!/usr/bin/env bash
# Each port library exports exactly its port functions.
#
# usage: tests/e2e/port_library_exports.sh BIN_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 1 1 "$@"
bin=$1
check() {
    local library=$1; shift
    local want got
    want=$(printf '%s\n' "$@" | sort)
    got=$(nm -D --defined-only "$bin/$library" | awk '{print $3}' | sort -u)
    if [ "$got" != "$want" ]; then
        echo "$library exports:"; echo "$got"; exit 1
    fi
}
check Usbline.so GetUSBPortName GetDeviceName USBPortCheck USBPortOpen USBPortClose USBReadBuff USBReadBuffClear USBPortWrite
check Lanline.so GetLANPortName LANPortOpen LANPortClose LANReadBuff LANReadBuffClear LANPortWrite
check portlib-variants/no-usb-port-check/Usbline.so GetUSBPortName GetDeviceName USBPortOpen USBPortClose USBReadBuff USBReadBuffClear USBPortWrite
