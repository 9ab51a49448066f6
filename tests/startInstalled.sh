#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts an installed program as a desktop menu does: from an empty working folder, on a
# (virtual) X screen. Passes when its main window appears, it quits on Alt+X ("Выход")
# with status 0, and it wrote nothing to its error output.
#   startInstalled.sh PROGRAM
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/home" "$work/folder"
cd "$work/folder"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORM

# shellcheck disable=SC2016
xvfb-run -a sh -c '
    program=$1
    "$program" 2>"$HOME/../errors" &
    pid=$!
    # Waits until the main window is on the screen; gives up after a minute.
    windows=$(timeout 60 xdotool search --sync --onlyvisible --name "^MainForm\$") || {
        echo "no main window appeared" >&2
        kill "$pid" 2>/dev/null
        exit 1
    }
    set -- $windows
    xdotool windowfocus --sync "$1" key alt+x || {
        kill "$pid" 2>/dev/null
        exit 1
    }
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "the program ended with status $status" >&2
        exit 1
    fi
' sh "$program"

if [ -s "$work/errors" ]; then
    echo "the program wrote to its error output:" >&2
    cat "$work/errors" >&2
    exit 1
fi
# Nothing is saved: the working folder stays empty.
if [ -n "$(ls -A "$work/folder")" ]; then
    echo "the program left files in its working folder:" >&2
    ls -A "$work/folder" >&2
    exit 1
fi
echo "started from an empty folder, showed its main window, quit on Alt+X"
