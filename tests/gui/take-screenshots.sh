#!/usr/bin/env bash
# Screenshots of the program's windows at the sizes users have: the keyboard
# run (gui_keyboard) at 1920x1080 with QT_SCALE_FACTOR=1.5 and at 1024x768
# with scale 1, each keeping its screenshots (import -window root) of the
# browser, the item wizard, the transfer wizard, the transfers window and
# the message boxes on the way. Look at them: cut texts, overlapping
# controls, windows larger than the screen, hidden title bars.
#   tests/gui/take-screenshots.sh [build folder] [picture folder]
# Defaults: build/ci and build/ci/screenshots. Build gui_keyboard first
# (cmake --build --preset ci --target gui_keyboard ovres). Not part of the
# test run; each size takes some 15 seconds.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build/ci}" && pwd) || exit 1
out=${2:-$build/screenshots}
program=$build/tests/gui_keyboard
[ -x "$program" ] || { echo "no $program: build the gui_keyboard target first"; exit 1; }

status=0
for config in "1920x1080 1.5" "1024x768 1"; do
    read -r size scale <<<"$config"
    folder="$out/${size}-scale${scale}"
    rm -rf "$folder"
    mkdir -p "$folder"
    echo "== $size at scale $scale: $folder"
    (cd "$build/tests" &&
        OV_GUI_SCREEN=$size QT_SCALE_FACTOR=$scale OV_GUI_SHOTS=$folder OV_GUI_FAILURES=$folder/failures \
            bash "$here/run-gui-smoke.sh" "$program" "$source_dir/scripts/lsan.supp") >"$folder/run.log" 2>&1
    rc=$?
    [ "$rc" -eq 0 ] || { status=1; echo "   the run failed ($rc); see $folder/run.log"; grep -E '^\[  FAILED|step "' "$folder/run.log" | sort -u; }
    ls "$folder"/*.png 2>/dev/null | sed 's/^/   /'
done
exit "$status"
