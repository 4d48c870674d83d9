#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop, a
# software centre, man and bash read there, then packages it with cpack and
# lets lintian check the .deb.
#   install_check.sh CMAKE CPACK BUILD_DIR MAKE_DEMO_FLEET APP_ID...
# A part whose tool is missing is skipped with a message, and the test ends
# with 77 (CTest: skipped). Under CI=true scripts/test has installed every
# tool, so a missing one fails.
set -euo pipefail
cmake="$1"
cpack="$2"
build="$3"
make_demo_fleet="$4"
shift 4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
skipped=0

# have FILE PACKAGE PART: whether FILE (a command or a path) is there.
have() {
    if command -v "$1" >/dev/null || [ -e "$1" ]; then
        return 0
    fi
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $3 needs $1 (Debian package $2), which scripts/test installs" >&2
        exit 1
    fi
    echo "SKIPPED: $3: $1 is missing (install the Debian package $2)"
    skipped=1
    return 1
}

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

# Each manual page renders without a warning and describes, as an entry of
# its own, every command and option the program's --help names, so page and
# program agree.
if have man man-db "manual pages"; then
    kestrix_help="$("$prefix/bin/kestrix" --help)"
    for command in $(echo "$kestrix_help" | awk '$1 == "kestrix" && $2 ~ /^[a-z]+$/ { print $2 }'); do
        kestrix_help+="$("$prefix/bin/kestrix" "$command" --help)"
    done
    for program in kestrix KestrixFPD Kestrix2010Z3; do
        page="$prefix/share/man/man1/$program.1.gz"
        text="$(LC_ALL=C.UTF-8 MANWIDTH=1000 man --nh --nj --warnings -l "$page" 2>"$work/man-warnings")"
        if [ -s "$work/man-warnings" ]; then
            echo "FAIL: man warns about $program(1):" >&2
            cat "$work/man-warnings" >&2
            exit 1
        fi
        if [ "$program" = kestrix ]; then help="$kestrix_help"; else help="$("$prefix/bin/$program" --help)"; fi
        words="$(echo "$help" | grep -oE -- '--[a-z][a-z-]*'; echo "$help" | awk '$1 == "kestrix" { print $2 }')"
        for word in $words; do
            if ! grep -qE -- "^ +(-[a-z], )?$word( |$)" <<<"$text"; then
                echo "FAIL: $program --help names \"$word\", its manual page has no entry for it" >&2
                exit 1
            fi
        done
    done
    echo "manual pages render: kestrix(1) KestrixFPD(1) Kestrix2010Z3(1)"
fi

# The completion as bash loads it, on a demo fleet: each line is the words
# as readline splits them (a colon is a word of its own), then the
# candidates offered for the last word.
if have /usr/share/bash-completion/bash_completion bash-completion "bash completion"; then
    mkdir "$work/fleet"
    "$make_demo_fleet" "$work/fleet/planes.dat"
    offered="$(cd "$work/fleet" && PATH="$prefix/bin:$PATH" bash --norc -c '
        source /usr/share/bash-completion/bash_completion
        source "$1/share/bash-completion/completions/kestrix"
        compopt() { :; } # only a completion that bash runs may change its options
        offer() {
            COMP_WORDS=("$@")
            COMP_CWORD=$(($# - 1))
            COMP_LINE="$*"
            COMP_LINE="${COMP_LINE// : /:}"
            COMP_POINT=${#COMP_LINE}
            COMPREPLY=()
            _kestrix kestrix "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
            echo "$* -> $(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")"
        }
        offer kestrix se
        offer kestrix set planes.dat : 0 max_
        offer kestrix show planes.dat : SP
        offer kestrix import planes.dat : 0 --d
        offer kestrix check planes.dat --rule gun-
        offer kestrix check planes.dat --j' _ "$prefix")"
    expected="kestrix se -> set 
kestrix set planes.dat : 0 max_ -> max_range= max_speed= 
kestrix show planes.dat : SP -> SP1A 
kestrix import planes.dat : 0 --d -> --dry-run 
kestrix check planes.dat --rule gun- -> gun-codes gun-count gun-groups 
kestrix check planes.dat --j -> --json "
    if [ "$offered" != "$expected" ]; then
        echo "FAIL: the completion offers" >&2
        echo "$offered" >&2
        echo "instead of" >&2
        echo "$expected" >&2
        exit 1
    fi
    echo "bash completion offers: $(echo "$offered" | tr '\n' ';')"
fi

# The Debian package: lintian reports no error and no warning.
if have dpkg-shlibdeps dpkg-dev "the Debian package" && have lintian lintian "the Debian package"; then
    "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb="$(echo "$work"/package/kestrix_*.deb)"
    grep -q ' ./usr/share/bash-completion/completions/kestrix$' <<<"$(dpkg -c "$deb")"
    # lintian says so when it runs as root; that is no finding.
    if ! lintian --fail-on error,warning "$deb" 2> >(grep -v '^running with root privileges' >&2); then
        echo "FAIL: lintian finds errors or warnings in $(basename "$deb") (above)" >&2
        exit 1
    fi
    echo "lintian finds nothing in $(basename "$deb")"
fi

if [ "$skipped" = 1 ]; then
    exit 77
fi
