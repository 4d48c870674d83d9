#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a
# software centre read there: programs, desktop entries, icon and metainfo.
#   install_check.sh CMAKE BUILD_DIR APP_ID...
set -euo pipefail
cmake="$1"
build="$2"
shift 2
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/KestrixFPD" --version | grep -q "^KestrixFPD [0-9]"
"$prefix/bin/Kestrix2010Z3" --version | grep -q "^Kestrix2010Z3 [0-9]"
test -f "$prefix/share/icons/hicolor/scalable/apps/io.github.kestrix.Kestrix.svg"
for id in "$@"; do
    desktop-file-validate "$prefix/share/applications/$id.desktop"
    # A file manager hands the file it opens through %f.
    grep -q '^Exec=.* %f$' "$prefix/share/applications/$id.desktop"
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
done
echo "installed and valid: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
