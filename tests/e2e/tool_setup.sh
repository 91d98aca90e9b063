#!/usr/bin/env bash
# plexhost and plotsim: the plot parameter dialog's Edit button opens the
# tool set-up dialog, a new medium "Banner" with speed 17 and press 222 is
# added and accepted, and the plot with it carries those values. The
# per-user list file passes the schema; the next start plots Banner with the
# same values, and an edit dismissed by Escape leaves the file as it was;
# an export holds an edit that Cancel then throws away.
#
# usage: tests/e2e/tool_setup.sh BIN_DIR SCHEMA DRAWING
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
bin=$1
schema=$2
drawing=$3
temp_work

mkdir -p "$work/com" "$work/config" "$work/user"
export PLEXANT_COM_DIR="$work/com" PLEXHOST_CONFIG_DIR="$work/config" PLEXANT_USER_DATA_DIR="$work/user"
model="<kRovaSeries>"
printf 'plexhost preferences 1\n' >"$work/config/preferences.txt"
printf 'Plexant51\t%s\t%s\t%s\n' Plotter string "$model" Command string "<Korvel-2>" PortType int 0 \
    Port string COM1 Setup bool 1 >>"$work/config/preferences.txt"

# plot SCRIPT JSON: plexhost runs the script against plotsim on COM1.
plot() {
    rm -f "$work/com/COM1"
    start_sim "$work/sim.out" "$work/sim.err" --model "$model" --dialect korvel2 --pty COM1 --json "$2"
    "$bin/plexhost" --plugin "$bin/OrventoPlexantAI15.so" --open "$drawing" --script "$1" >"$work/host.out" 2>&1 ||
        { cat "$work/host.out" >&2; fail "plexhost failed"; }
    stop_sim || fail "plotsim ended with $?"
}
# has JSON COMMAND PARAMS: the record holds the command with those parameters.
has() { grep -qF "\"name\": \"$2\", \"params\": [$3]" "$1" || { grep '"name"' "$1" | head -20 >&2; fail "no $2 $3"; }; }

cat >"$work/add.script" <<'END'
dialog "Plexant Plot Dialog" click 9
dialog "Plexant Plot Param Dialog" click 6
dialog "Plexant Plot Param Dialog" click 9
dialog "Plexant Tool Setup Dialog" click 169
dialog "Plexant Media Make Dialog" set 3 Banner
dialog "Plexant Media Make Dialog" click 1
dialog "Plexant Tool Setup Dialog" set 1009 17
dialog "Plexant Tool Setup Dialog" set 1016 222
dialog "Plexant Tool Setup Dialog" click 166
dialog "Plexant Plot Param Dialog" click 1
dialog "Plexant Plot Dialog" click 11
menu "Plexant Plot"
END
plot "$work/add.script" "$work/first.json"
has "$work/first.json" VS 17,1
has "$work/first.json" ZF 222,1
list=$(find "$work/user" -name CurrentRovaCondition.xml)
[ -n "$list" ] || fail "no per-user list file"
xmllint --noout --schema "$schema" "$list" 2>/dev/null || fail "the list file fails the schema"
grep -qF "<Name>Banner</Name><Condition><Tool>CT1</Tool><Speed>17</Speed><Press>222</Press>" "$list" ||
    fail "Banner is not stored as edited"
cp "$list" "$work/saved.xml"

# Next start: an edit written into the list by choosing another medium, then Escape.
cat >"$work/again.script" <<'END'
dialog "Plexant Plot Dialog" click 9
dialog "Plexant Plot Param Dialog" click 9
dialog "Plexant Tool Setup Dialog" set 1009 99
dialog "Plexant Tool Setup Dialog" choose 3 1
dialog "Plexant Tool Setup Dialog" end 2
dialog "Plexant Plot Param Dialog" click 1
dialog "Plexant Plot Dialog" click 11
menu "Plexant Plot"
END
plot "$work/again.script" "$work/second.json"
has "$work/second.json" VS 17,1
cmp -s "$list" "$work/saved.xml" || fail "Escape changed the list file"

# Export after an edit, then Cancel: the exported file holds the edit and
# passes the schema; the per-user list stays as saved.
cat >"$work/export.script" <<END
file "$work/exported.xml"
dialog "Plexant Plot Dialog" click 9
dialog "Plexant Plot Param Dialog" click 9
dialog "Plexant Tool Setup Dialog" choose 3 1
dialog "Plexant Tool Setup Dialog" set 1009 31
dialog "Plexant Tool Setup Dialog" click 174
dialog "Plexant Tool Setup Dialog" click 167
dialog "Plexant Plot Param Dialog" end 2
dialog "Plexant Plot Dialog" click 11
menu "Plexant Plot"
END
"$bin/plexhost" --plugin "$bin/OrventoPlexantAI15.so" --open "$drawing" --script "$work/export.script" \
    >"$work/host.out" 2>&1 || { cat "$work/host.out" >&2; fail "the export run failed"; }
[ -s "$work/exported.xml" ] || fail "nothing exported"
xmllint --noout --schema "$schema" "$work/exported.xml" 2>/dev/null || fail "the exported file fails the schema"
grep -qF "<Speed>31</Speed>" "$work/exported.xml" || fail "the export lacks the edit"
cmp -s "$list" "$work/saved.xml" || fail "Cancel after the export changed the list file"
