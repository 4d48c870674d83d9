#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a
# software centre read there: the programs, the desktop entries, the icon and
# the AppStream metainfo.
#   install_check.sh CMAKE BUILD_DIR APP_ID...
set -euo pipefail
cmake="$1"
build="$2"
shift 2
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
failed=0
need() {
    [ -e "$prefix/$1" ] || { echo "missing after install: $1"; failed=1; }
}
need bin/KestrixFPD
need bin/Kestrix2010Z3
need share/icons/hicolor/scalable/apps/io.github.kestrix.Kestrix.svg
for id in "$@"; do
    need "share/applications/$id.desktop"
    need "share/metainfo/$id.metainfo.xml"
done
[ $failed -eq 0 ] || exit 1

desktop-file-validate "$prefix"/share/applications/*.desktop
for entry in "$prefix"/share/applications/*.desktop; do
    # A file manager hands the file it opens through %f.
    grep -q '^Exec=.* %f$' "$entry" || { echo "no %f in $entry"; exit 1; }
done
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
"$prefix/bin/KestrixFPD" --version | grep -q "^KestrixFPD [0-9]"
echo "installed and valid: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
