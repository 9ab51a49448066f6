#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
# Runs a test program on a virtual screen of its own, under a real window manager (openbox),
# so that windows get real frames and the window manager places them:
#   underWindowManager.sh PROGRAM [ARGUMENTS...]
# Every run has its own X server on a display it finds free, so runs may overlap and a
# display left behind by something else is never touched. Exits 77 (skipped) when Xvfb or
# openbox is missing, and fails when either does not come up.
set -u

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "$wm" ] && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits up to 20 s for a file to appear while the process that makes it runs; fails with
# that process's output.
await() {
    file=$1 pid=$2 what=$3 log=$4
    tries=0
    until [ -s "$file" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: $what did not start; its output:"
            cat "$log"
            exit 1
        fi
        sleep 0.1
    done
}

# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
await "$work/display" "$xvfb" Xvfb "$work/xvfb.log"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# Openbox runs its start-up command once it manages the screen.
HOME="$work" XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" \
    openbox --sm-disable --startup "sh -c 'echo managing > $work/wm'" >"$work/openbox.log" 2>&1 &
wm=$!
await "$work/wm" "$wm" openbox "$work/openbox.log"

echo "Running on display $DISPLAY under openbox"
QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
