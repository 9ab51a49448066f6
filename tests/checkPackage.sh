#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build folder into a folder of its own and checks it:
# computed Depends, Section education, and lintian with no error or warning.
#   checkPackage.sh BUILD_DIR
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/tarvelo_*.deb)
dpkg-deb --info "$deb"

fail=0
depends=$(dpkg-deb --field "$deb" Depends)
# dpkg-shlibdeps names the libraries the program links, with their versions.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    case ", $depends" in
    *", $lib (>= "*) ;;
    *) echo "Depends lacks $lib: $depends" >&2 && fail=1 ;;
    esac
done
[ "$(dpkg-deb --field "$deb" Section)" = education ] || { echo "Section is not education" >&2; fail=1; }

# No error and no warning; lintian's informational notes are printed but do not fail.
# Those it gives: the task texts and help pages in /usr/share/tarvelo look like
# documentation to it, but they are the data the lesson reads (they must lie in the data
# folder the program looks in); and the .comment section that strip leaves in the program.
lintian --fail-on error,warning --display-info "$deb" || fail=1
exit $fail
