#!/usr/bin/env bash
# plexhost --locale plays a host of that locale: in a plug-in folder of its
# own that holds a Japanese language file (a copy of the English one, the
# language name is what the locale chooses), the plug-in starts in Japanese
# and stores that language; without the file it falls back to English; and
# without --locale the host is English.
#
# usage: tests/e2e/plexhost_locale.sh PLEXHOST PLUGIN WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
plexhost=$1
plugin=$2
fresh_work "$3"
mkdir -p "$work/plugin/Language"
ln -s "$plugin" "$work/plugin/$(basename "$plugin")"
cp "$(dirname "$plugin")/Language/English.tfd" "$work/plugin/Language/English.tfd"
cp "$(dirname "$plugin")/Language/English.tfd" "$work/plugin/Language/Japanese.tfd"
test_plugin="$work/plugin/$(basename "$plugin")"

stored_language() {
    awk -F'\t' '$1 == "Plexant51" && $2 == "Language" { print $4 }' "$1/preferences.txt"
}

PLEXHOST_CONFIG_DIR="$work/ja" "$plexhost" --plugin "$test_plugin" --locale ja_JP > "$work/ja.out"
if [ "$(stored_language "$work/ja")" != JAPANESE ]; then
    echo "ja_JP: expected the language JAPANESE, got '$(stored_language "$work/ja")'"
    exit 1
fi

PLEXHOST_CONFIG_DIR="$work/en" "$plexhost" --plugin "$test_plugin" > "$work/en.out"
if [ "$(stored_language "$work/en")" != ENGLISH ]; then
    echo "default locale: expected the language ENGLISH, got '$(stored_language "$work/en")'"
    exit 1
fi

rm "$work/plugin/Language/Japanese.tfd"
PLEXHOST_CONFIG_DIR="$work/none" "$plexhost" --plugin "$test_plugin" --locale ja_JP > "$work/none.out"
if [ "$(stored_language "$work/none")" != ENGLISH ]; then
    echo "ja_JP without Japanese.tfd: expected the English fallback, got '$(stored_language "$work/none")'"
    exit 1
fi
echo "locale runs as expected"
