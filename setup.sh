#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
# Sets Tarvelo up on Debian 12 and then either starts it or runs the tests.
#   ./setup.sh run    install what is missing, build, start the program
#   ./setup.sh test   install what is missing, build, run every test
set -eu
cd "$(dirname "$0")"

action=${1:-run}
case "$action" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

# poppler-utils: the tests read the saved report back from its PDF. orca, speech-dispatcher
# (with its espeak-ng voice), at-spi2-core and dbus-x11: a test listens to the lesson with
# the screen reader Orca. valgrind: the start-up benchmark counts instructions with it.
# fuse3, python3-fusepy: a test mounts a class folder that is slow, hangs or fails.
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n
libgl-dev libxcb1-dev fonts-liberation fonts-dejavu-core xvfb xauth xdotool openbox poppler-utils
desktop-file-utils appstream dpkg-dev file lintian orca speech-dispatcher
speech-dispatcher-espeak-ng at-spi2-core dbus-x11 valgrind fuse3 python3-fusepy"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

if [ "$action" = run ]; then
    # The task texts lie beside the program: that folder is the working folder.
    cd build/bin
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "No display: starting the program on a virtual screen (xvfb-run)."
        exec xvfb-run -a ./tarvelo
    fi
    exec ./tarvelo
fi

cd build
exec ctest --output-on-failure
