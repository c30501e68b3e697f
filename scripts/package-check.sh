#!/usr/bin/env bash
# Builds the Debian package and checks what a user would get from it: the files, dependencies
# found by dpkg-shlibdeps, and a program that runs from where the package puts it.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -n 1)
listing=$(dpkg-deb -c "$deb")
fail=0
for file in usr/bin/roamlet usr/bin/roamlet-routersim usr/share/applications/roamlet.desktop \
    usr/share/icons/hicolor/scalable/apps/roamlet.svg usr/share/icons/hicolor/16x16/apps/roamlet.png \
    usr/share/icons/hicolor/256x256/apps/roamlet.png usr/share/man/man1/roamlet.1 \
    usr/share/roamlet/roamlet.api usr/share/metainfo/org.roamlet.Roamlet.metainfo.xml; do
    if ! grep -q " \./$file\$" <<<"$listing"; then
        echo "package-check: $file is missing from $deb" >&2
        fail=1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libqt6sql6-sqlite; do
    if ! grep -q "$lib" <<<"$depends"; then
        echo "package-check: Depends lacks $lib: $depends" >&2
        fail=1
    fi
done
# The router is spoken to in plain HTTP: nothing may pull in a TLS library tree again.
if grep -q libcurl <<<"$depends"; then
    echo "package-check: Depends has libcurl: $depends" >&2
    fail=1
fi
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in fonts-ipafont-gothic qt6-wayland qt6-translations-l10n; do
    grep -q "$package" <<<"$recommends" ||
        { echo "package-check: $package is not recommended: $recommends" >&2; fail=1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
want="Roamlet $(sed -n 's/^project(Roamlet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/roamlet" --version)
if [ "$got" != "$want" ]; then
    echo "package-check: the packaged roamlet says \"$got\", not \"$want\"" >&2
    fail=1
fi
desktop-file-validate "$root/usr/share/applications/roamlet.desktop" || fail=1
# What software centres read: no network, so only the file itself is judged.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.roamlet.Roamlet.metainfo.xml" || fail=1
[ "$fail" -eq 0 ] && echo "package-check: $(basename "$deb") holds what it should"
exit "$fail"
