#!/usr/bin/env bash
# Builds the Debian package build/package/ventrolla_VERSION_amd64.deb
# (optimised, with Debian's hardening flags, installed under /usr) and checks
# it: desktop-file-validate, appstreamcli validate and lintian. Install it with
#   sudo apt install ./build/package/ventrolla_*_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The packaging tools are installed only for this script.
"$root/scripts/setup.sh" dpkg-dev fakeroot file lintian desktop-file-utils appstream

dir="$root/build/package"
# Dates in the package (changelog, metainfo, manual page) are the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
# Debian's hardening flags (all of them), without debug information (the
# files are stripped).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /') $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVENTROLLA_SANITIZE=OFF -DVENTROLLA_TESTS=OFF -DVENTROLLA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" -j2
rm -f "$dir"/ventrolla_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/ventrolla_*_amd64.deb)
# CPack adds postinst and postrm scripts that call ldconfig for any library
# under /usr/lib, the private module in /usr/lib/ventrolla too, which
# ldconfig never reads; and with a postrm "apt remove" would leave the package
# behind in the "config-files" state. The package needs no scripts: out.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -R "$deb" "$unpacked/root"
rm -f "$unpacked/root/DEBIAN/postinst" "$unpacked/root/DEBIAN/postrm"
dpkg-deb --root-owner-group -Zxz --build "$unpacked/root" "$deb" >/dev/null

echo "== desktop-file-validate"
desktop-file-validate "$root/packaging/ventrolla.desktop"
echo "== appstreamcli validate (without the network: the screenshot's address is not fetched)"
appstreamcli validate --no-net "$dir"/packaging/*.metainfo.xml
echo "== lintian"
lintian --fail-on error --info "$deb"
echo "Built $deb"
