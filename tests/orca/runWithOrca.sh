#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
# Runs a command with the screen reader Orca listening, on a display of its own:
#   runWithOrca.sh WORKDIR COMMAND [ARG...]
# starts Xvfb, a session bus, the accessibility bus and Orca (its debug output, where
# every phrase it would speak appears as "SPEECH OUTPUT: '...'", goes to
# WORKDIR/orca-debug.log), then runs COMMAND with DISPLAY and the buses set and ORCA_LOG
# naming that file. Everything it started is ended when COMMAND ends. Exit status 77
# (skipped) when something Orca needs is not installed or Orca does not come up.
set -u

workdir=$1
shift
mkdir -p "$workdir"
workdir=$(cd "$workdir" && pwd)

skip() {
    echo "SKIP: $*" >&2
    exit 77
}
for tool in orca Xvfb openbox dbus-launch xdotool python3; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (setup.sh installs it)"
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher (at-spi2-core) is not installed"

pids=""
cleanup() {
    # The most recently started first: Orca before the buses it talks to.
    for pid in $pids; do
        kill "$pid" 2>/dev/null
        # Orca writes the rest of its debug output as it ends: a few seconds at most.
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ $tries -lt 30 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -9 "$pid" 2>/dev/null
    done
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A home of its own: Orca's settings and speech-dispatcher's socket stay in the work folder.
export HOME="$workdir/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$workdir/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Waits up to 20 s for a file to be written while the process that writes it runs.
await() {
    file=$1 pid=$2 what=$3
    tries=0
    until [ -s "$file" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
            skip "$what did not start (see $workdir)"
        fi
        sleep 0.1
    done
}

# Xvfb picks a free display itself and writes its number once it takes clients.
rm -f "$workdir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
pids="$! $pids"
await "$workdir/display" "$!" Xvfb
DISPLAY=":$(cat "$workdir/display")"
export DISPLAY

# A window manager, so that the program's window becomes the active one, as on a desktop.
rm -f "$workdir/wm"
openbox --sm-disable --startup "sh -c 'echo managing > $workdir/wm'" >"$workdir/openbox.log" 2>&1 &
pids="$! $pids"
await "$workdir/wm" "$!" openbox

eval "$(dbus-launch --sh-syntax)" || skip "no session bus (dbus-launch, package dbus-x11)"
export DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID

"$launcher" --launch-immediately >"$workdir/at-spi.log" 2>&1 &
pids="$! $pids"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 GTK_MODULES=gail:atk-bridge
export NO_AT_BRIDGE=0

# Speech without a sound card: speech-dispatcher (started by Orca) plays through libao's
# null driver. With no audio device its usual outputs never finish a phrase, and Orca
# waits for each phrase to be taken.
if [ -d /etc/speech-dispatcher ]; then
    cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
    sed -i 's/^#* *AudioOutputMethod .*/AudioOutputMethod "libao"/' \
        "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
fi
echo "default_driver=null" >"$HOME/.libao"

# Orca runs once per user: it refuses to start beside another one.
if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then
    skip "another Orca of this user is running; Orca runs only once per user"
fi
# The accessibility bus answers before anyone uses it.
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && skip "the accessibility bus did not start (see $workdir/at-spi.log)"
    sleep 0.1
done

ORCA_LOG="$workdir/speech.log"
export ORCA_LOG
# Orca's own interpreter (its first line), which has Orca's modules.
orcaPython=$(sed -n '1s/^#! *\([^ ]*\).*/\1/p' "$(command -v orca)")
[ -x "${orcaPython:-}" ] || orcaPython=python3
# Starts Orca and waits until it says it is on, which it does once it listens to the
# accessibility bus; false if it ends before or takes over 60 s.
startOrca() {
    rm -f "$ORCA_LOG" "$workdir/orca-debug.log"
    "$orcaPython" "$(dirname "$0")/orcaWithSpeechLog.py" "$ORCA_LOG" \
        --debug-file="$workdir/orca-debug.log" >"$workdir/orca.out" 2>&1 &
    orcaPid=$!
    pids="$orcaPid $pids"
    tries=0
    until grep -q "SPEECH OUTPUT" "$ORCA_LOG" 2>/dev/null; do
        tries=$((tries + 1))
        kill -0 "$orcaPid" 2>/dev/null || return 1
        [ $tries -gt 600 ] && return 1
        sleep 0.1
    done
}
# On a busy machine Orca now and then ends at its start; a second start is enough.
if ! startOrca; then
    kill "$orcaPid" 2>/dev/null
    echo "Orca did not start; starting it again" >&2
    startOrca || skip "Orca did not start (see $workdir/orca-debug.log and orca.out)"
fi
export ORCA_PID=$orcaPid

"$@"
