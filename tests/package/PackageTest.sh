#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what a clinic installs: both programs,
# the menu entry and its icons, the manual pages, the Debian documents, the backup timer and its
# settings, the maintainer scripts, the dependency list, desktop-file-validate and lintian.
# Usage: PackageTest.sh BUILD_FOLDER VERSION
set -euo pipefail

build=${1:?build folder}
version=${2:?program version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runtime packages the package must depend on: the libraries the programs link, the SQL driver
# and window system plugins Qt loads at run time, PostgreSQL's programs for backup and restore, the
# fonts of the printed reports and the postinst's adduser.
required_depends=(
    libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libsodium23 libsqlite3-0 libc6 libstdc++6
    libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins postgresql-client-15 fonts-dejavu-core adduser
)

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
deb=$(echo "$work"/out/*.deb)
[ -f "$deb" ] || { echo "FAIL: cpack wrote no package" >&2; exit 1; }
dpkg-deb --extract "$deb" "$work/root"
dpkg-deb --control "$deb" "$work/control"
root=$work/root

[ "$(dpkg-deb --field "$deb" Package)" = medvale ] || fail "package name is not medvale"
[ "$(dpkg-deb --field "$deb" Version)" = "$version-1" ] || fail "package version is not $version-1"

for file in \
    usr/bin/medvale usr/bin/medvale-admin \
    usr/share/applications/medvale.desktop \
    usr/share/icons/hicolor/scalable/apps/medvale.svg \
    usr/share/man/man1/medvale-admin.1.gz usr/share/man/man1/medvale.1.gz \
    usr/share/doc/medvale/copyright usr/share/doc/medvale/changelog.Debian.gz \
    lib/systemd/system/medvale-backup.service lib/systemd/system/medvale-backup.timer \
    etc/default/medvale-backup; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
for program in medvale medvale-admin; do
    [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done

# Every PNG icon is as large as the folder it sits in says (width and height from the IHDR chunk).
for size in 16 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/medvale.png
    if [ ! -f "$png" ]; then
        fail "missing ${size}x${size} icon"
        continue
    fi
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}x${size} icon is ${width}x${height}"
done

# The manual pages and the changelog are valid gzip files; the manual page names its program.
for gz in usr/share/man/man1/medvale-admin.1.gz usr/share/doc/medvale/changelog.Debian.gz; do
    gzip -t "$root/$gz" 2>/dev/null || fail "/$gz is not a valid gzip file"
done
zcat "$root/usr/share/man/man1/medvale-admin.1.gz" | grep -q '^\.SH NAME' || fail "medvale-admin.1 has no NAME section"
zcat "$root/usr/share/doc/medvale/changelog.Debian.gz" | head -1 | grep -qF "medvale ($version-1)" ||
    fail "the changelog's newest entry is not $version-1"

# The stripped program runs and reports its version.
"$root/usr/bin/medvale-admin" --version | grep -qF "$version" || fail "medvale-admin --version does not show $version"

# The timer is shipped disabled: nothing under /etc/systemd enables it. The settings are a conffile.
[ ! -e "$root/etc/systemd" ] || fail "the package enables a systemd unit"
grep -qx /etc/default/medvale-backup "$work/control/conffiles" || fail "/etc/default/medvale-backup is not a conffile"
[ -x "$work/control/postinst" ] || fail "postinst is missing or not executable"

# Every required runtime package is in Depends, whatever version it is bound to.
depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
for package in "${required_depends[@]}"; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done

desktop-file-validate "$root/usr/share/applications/medvale.desktop" || fail "desktop-file-validate"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
}

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb") passed"
