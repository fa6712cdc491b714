#!/usr/bin/env bash
# Installing and packaging: `cmake --install` lays out the program and its remote control module,
# the checker and its fonts module, the menu entry, the icon and the manual pages, and the Debian
# package built by CPack holds the same. The installed checker and program find their modules
# where they are installed.
# Usage: tool_package.sh BUILD_DIR
set -uo pipefail
build=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

libdir=$(grep -m1 '^CMAKE_INSTALL_LIBDIR:' "$build/CMakeCache.txt" | cut -d= -f2)/velto
module=$libdir/velto-check-fonts.so
want=(usr/bin/velto usr/bin/velto-check "usr/$module" "usr/$libdir/velto-remote.so" "usr/$libdir/velto-web.so" usr/share/applications/velto.desktop
      usr/share/icons/hicolor/256x256/apps/velto.png usr/share/icons/hicolor/scalable/apps/velto.svg
      usr/share/man/man1/velto.1 usr/share/man/man1/velto-check.1)

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$tmp/install.log")"
for f in "${want[@]}"; do
    [ -f "$tmp/root/$f" ] || fail "cmake --install left no $f"
done
# a line only the fonts can measure: the installed checker loads the installed module
printf '%s\n' "$(printf 'W%.0s' $(seq 120))" >"$tmp/wide.txt"
out=$(env -u QT_QPA_PLATFORM "$tmp/root/usr/bin/velto-check" "$tmp/wide.txt" 2>&1)
grep -q '1 - Line is too wide' <<<"$out" || fail "the installed velto-check measured no line: $out"
# the installed program finds its remote control module: the module reads the --osc value
out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$tmp/root/usr/bin/velto" --osc 0 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q "bad port '0'" <<<"$out" || fail "the installed velto --osc 0 ($rc): $out"
out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$tmp/root/usr/bin/velto" --web 0 2>&1); rc=$?
[ $rc -eq 2 ] && grep -q -- "--web: bad port '0'" <<<"$out" || fail "the installed velto --web 0 ($rc): $out"
# The menu entry opens the file a file manager hands it, and offers itself for SubRip and text files.
entry="$tmp/root/usr/share/applications/velto.desktop"
grep -q '^Exec=velto %f$' "$entry" || fail "desktop entry does not run velto with the file"
grep -q '^Icon=velto$' "$entry" || fail "desktop entry has no icon"
grep -q '^MimeType=application/x-subrip;text/plain;$' "$entry" || fail "desktop entry names no MIME types"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns: $out"
else
    echo "desktop-file-validate is not installed (package desktop-file-utils): the entry is not validated"
fi

command -v dpkg-deb >/dev/null || { echo "SKIPPED: dpkg-deb is not installed"; exit 77; }
(cd "$tmp" && cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$tmp/cpack.log")"
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb: $(cat "$tmp/cpack.log")"
list=$(dpkg-deb -c "$deb")
for f in "${want[@]}"; do
    grep -q " \./$f\$" <<<"$list" || fail "the package holds no $f: $list"
done
[ "$(dpkg-deb -f "$deb" Package)" = velto ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
# The program's allocator, when it is linked with one, is a dependency of the package.
if command -v readelf >/dev/null && readelf -d "$build/velto" | grep -q 'libmimalloc'; then
    dpkg-deb -f "$deb" Depends | grep -q 'libmimalloc2.0' ||
        fail "velto needs libmimalloc but the package does not depend on it: $(dpkg-deb -f "$deb" Depends)"
fi
echo "tool_package: passed ($(basename "$deb"))"
