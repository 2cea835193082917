#!/usr/bin/env bash
# Runs a test program in the GUI run (tests/gui/run-gui-smoke.sh: Xvfb,
# openbox, the xcb platform, the sanitizers) with an assistive technology
# bus beside it, so that Qt hands on its accessibility events as it does
# while a screen reader runs; OV_REQUIRE_ACCESSIBILITY makes a test that
# finds no such bus fail instead of skipping. Exits 77 (skipped) when the
# session bus or the AT-SPI bus launcher is not installed.
#   run-under-atspi.sh <test program> <lsan.supp> [gtest arguments]
set -u
here=$(cd "$(dirname "$0")" && pwd)
gui_run="$here/../gui/run-gui-smoke.sh"

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIPPED: dbus-run-session is not installed"; exit 77; }
[ -n "$launcher" ] || { echo "SKIPPED: the AT-SPI bus launcher (at-spi2-core) is not installed"; exit 77; }

export OV_ATSPI_LAUNCHER=$launcher OV_GUI_RUN=$gui_run
exec dbus-run-session -- bash -c '
    "$OV_ATSPI_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
    launcher_pid=$!
    for ((i = 0; i < 100; i++)); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
        sleep 0.1
    done
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 OV_REQUIRE_ACCESSIBILITY=1 bash "$OV_GUI_RUN" "$@"
    status=$?
    kill "$launcher_pid" 2>/dev/null
    wait "$launcher_pid" 2>/dev/null
    exit "$status"
' run-under-atspi "$@"
