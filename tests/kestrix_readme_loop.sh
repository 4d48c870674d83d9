#!/bin/sh
# Runs the README's loop over `kestrix list` and `kestrix set` on the demo
# fleet: every German fighter, and nothing else, gets 5 % more max speed.
#   kestrix_readme_loop.sh README.md BUILD_DIR
set -eu
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
PATH="$(cd "$2" && pwd):$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_demo_fleet planes.dat
cp planes.dat before.dat
sed -n '/^kestrix list planes.dat | while/,/^done$/p' "$readme" > loop.sh
[ -s loop.sh ] || { echo "no loop in $readme"; exit 1; }
sh -e loop.sh
cmp planes.dat.bak before.dat
kestrix list before.dat > list.txt
while read -r index code offset; do
  fields=$(kestrix show "before.dat:$index")
  if echo "$fields" | grep -qx 'fighter true' && echo "$fields" | grep -qx 'german true'; then
    speed=$(echo "$fields" | awk '$1 == "max_speed" { print $2 }')
    echo "$index $code max_speed: $speed -> $((speed * 105 / 100))" >> expected.txt
  fi
done < list.txt
[ "$(wc -l < expected.txt)" -gt 1 ] || { echo "the demo fleet has too few German fighters"; exit 1; }
! kestrix diff before.dat planes.dat > changes.txt || { echo "diff finds no change"; exit 1; }
diff expected.txt changes.txt
echo "$(wc -l < expected.txt) German fighters faster, nothing else changed"
