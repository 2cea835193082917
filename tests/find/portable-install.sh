#!/usr/bin/env bash
# cmake --install of the build into a scratch prefix (the portable tree), then
# the installed ovfind on the installed sample: its settings land beside it
# in Program/, nowhere else, and it has opened the file (the recent files
# name it). Ends the program itself after a few seconds.
#   portable-install.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/Orvane" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
program=$work/Orvane/Program
sample=$work/Orvane/Database/Sample.ovd
[ -x "$program/ovfind" ] && [ -x "$program/orvdesk" ] && [ -f "$sample" ] || { echo "the tree is incomplete"; ls -R "$work/Orvane"; exit 1; }
printf '[Files]\nLastDB=%s\n' "$sample" >"$program/ovfind.ini"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset OV_PROGRAM_DIR
"$program/ovfind" >"$work/ovfind.log" 2>&1 &
pid=$!
for i in $(seq 1 100); do
  grep -q "^File1=$sample" "$program/ovfind.ini" && break
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q "^File1=$sample" "$program/ovfind.ini" || { echo "ovfind did not open the sample"; cat "$work/ovfind.log" "$program/ovfind.ini"; exit 1; }
[ ! -e "$XDG_CONFIG_HOME/orvane/ovfind.ini" ] || { echo "a portable tree wrote its settings to the XDG folder"; exit 1; }
echo "portable install: ovfind found its settings and the sample beside itself"
