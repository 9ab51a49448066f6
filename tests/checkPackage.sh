#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build folder into a folder of its own and checks it:
# computed Depends, Recommends, Section education, and lintian with no error or warning
# and no hardening note.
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
# Qt's Russian texts are recommended, not required: the lesson runs without them.
case ", $(dpkg-deb --field "$deb" Recommends)," in
*", qt6-translations-l10n,"*) ;;
*) echo "Recommends lacks qt6-translations-l10n" >&2 && fail=1 ;;
esac

# No error and no warning. The informational notes are printed too (-I); of them, the
# hardening tags fail the check: the program is built with Debian's hardening flags
# (dpkg-buildflags: fortify, stack protector, read-only relocations). The lesson texts in
# /usr/share/tarvelo, which lintian takes for documentation, carry an override with its
# reason; the .comment section that strip leaves in the program is only noted.
lintian --fail-on error,warning -I --show-overrides "$deb" >"$out/lintian.log" 2>&1 || fail=1
# Every compile command of the build carries the hardening flags, also where the binary
# cannot show them (no fortified call whose size is known at compile time).
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
    commands=$(grep -c '"command"' "$build/compile_commands.json")
    hardened=$(grep '"command"' "$build/compile_commands.json" | grep -c -- "$flag" || true)
    [ "$commands" -gt 0 ] && [ "$hardened" -eq "$commands" ] || {
        echo "$hardened of $commands compile commands carry $flag" >&2
        fail=1
    }
done
cat "$out/lintian.log"
if grep -E '^[EWI]: .*hardening-' "$out/lintian.log" >&2; then
    echo "lintian finds the program not hardened" >&2
    fail=1
fi
# The override is used: the texts are still there and lintian still reads the reason.
grep -q '^O: .*package-contains-documentation-outside-usr-share-doc' "$out/lintian.log" || {
    echo "the override of the lesson texts is not applied" >&2
    fail=1
}
exit $fail
