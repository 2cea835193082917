#!/usr/bin/env bash
# The GUI run: an X server of its own (Xvfb, 1280x1024), openbox on it, then
# a GUI test program (gui_smoke, gui_keyboard) with the xcb platform and the
# sanitizers. Fails on a failed step or any sanitizer report; exits 77
# (skipped) only when the X server or the window manager cannot be started
# here.
#   run-gui-smoke.sh <program> <lsan.supp> [gtest arguments]
# OV_GUI_SCREEN=WxH picks another screen size, OV_GUI_SHOTS=<folder> keeps
# screenshots of the windows, OV_GUI_DISPLAY=N takes display :N instead of
# the first free one from 200 up (it must be free). Screenshots of failed
# steps go to $OV_GUI_FAILURES, else to gui-failures/ in the working folder.
set -u
smoke=$1
suppressions=$2
shift 2

skip() {
    echo "SKIPPED: $*"
    exit 77
}

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/setup installs it)"
command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (scripts/setup installs it)"
command -v xprop >/dev/null 2>&1 && command -v xdpyinfo >/dev/null 2>&1 \
    || skip "xprop and xdpyinfo are not installed (scripts/setup installs x11-utils)"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb takes a display by creating its lock file, so
# the one whose lock names our Xvfb is ours, whatever else runs beside us.
screen=${OV_GUI_SCREEN:-1280x1024}
ours() { [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$xvfb_pid" ] && xdpyinfo -display ":$1" >/dev/null 2>&1; }
# Starts Xvfb on display $1; true once it serves it, false when it gave up
# (the display was taken meanwhile) or did not come within ten seconds.
start_xvfb() {
    Xvfb ":$1" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        ours "$1" && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 1
}
# The window manager is there once it has claimed the screen.
wm_ready() { xprop -display ":$1" -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# Starts openbox on display $1; true once it runs there, false when it gave
# up or did not come within ten seconds.
start_wm() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        wm_ready "$1" >/dev/null 2>&1 && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=""
    return 1
}
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}
# Both servers on display $1; a window manager that cannot reach a display
# just taken (runs started side by side) moves us on to the next one.
start_servers() {
    start_xvfb "$1" || return 1
    DISPLAY=":$1" start_wm "$1" && return 0
    stop_xvfb
    return 1
}
display=""
if [ -n "${OV_GUI_DISPLAY:-}" ]; then
    start_servers "${OV_GUI_DISPLAY#:}" && display=${OV_GUI_DISPLAY#:}
else
    # Numbers from 200 up, away from the low ones people pick by hand; the
    # start depends on our process number, so runs side by side rarely try
    # the same one first.
    start=$((200 + $$ % 500))
    for ((n = start; n < start + 40; n++)); do
        [ -e "/tmp/.X$n-lock" ] && continue
        if start_servers "$n"; then
            display=$n
            break
        fi
    done
fi
[ -n "$display" ] || { cat "$work/xvfb.log" "$work/openbox.log" 2>/dev/null; skip "Xvfb and openbox did not start"; }
export DISPLAY=":$display"

export QT_QPA_PLATFORM=xcb
export OV_SECRET_STORE=none
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# strndup's interceptor reads the whole length it is given, which
# libxkbcommon-x11 hands it for keymap names that end earlier: a report
# about the X keyboard library, not about the program.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_strndup=0"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "gui run on $DISPLAY ($screen) with openbox"
"$smoke" "$@" 2>&1 | tee "$work/run.log"
status=${PIPESTATUS[0]}

if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$work/run.log"; then
    echo "FAILED: a sanitizer reported an error (above)"
    exit 1
fi
[ "$status" -eq 0 ] || echo "FAILED: $(basename "$smoke") ended with $status"
exit "$status"
