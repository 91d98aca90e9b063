#!/usr/bin/env bash
# A plug-in exports PluginMain and nothing else.
#
# usage: tests/e2e/exports_only_plugin_main.sh PLUGIN
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 1 1 "$@"
plugin=$1
exports=$(nm -D --defined-only "$plugin" | awk '{print $3}' | sort -u)
if [ "$exports" != "PluginMain" ]; then
    echo "$plugin exports:"; echo "$exports"
    exit 1
fi
