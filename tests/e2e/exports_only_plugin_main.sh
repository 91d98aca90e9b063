#!/usr/bin/env bash
# A plug-in exports PluginMain and nothing else.
set -euo pipefail
plugin=$1
exports=$(nm -D --defined-only "$plugin" | awk '{print $3}' | sort -u)
if [ "$exports" != "PluginMain" ]; then
    echo "$plugin exports:"; echo "$exports"
    exit 1
fi
