#!/usr/bin/env bash
# The package check of scripts/install-deps.sh, with apt-get and sudo stood in for: with
# nothing missing it says nothing and installs nothing; packages dpkg does not have are
# installed, exactly those, in the list's order.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/stubs"
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$work/calls" >"$work/stubs/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/stubs/sudo"
chmod +x "$work/stubs"/*

# check_packages EXTRA_LINE: the script with EXTRA_LINE appended to its list, as a line of
# packages is added there; prints what it said and then what apt-get was asked.
check_packages() {
    mkdir -p "$work/scripts"
    sed "/^packages=(/,/^)/ s/^)\$/$1\n)/" "$root/scripts/install-deps.sh" >"$work/scripts/install-deps.sh"
    rm -f "$work/calls"
    PATH="$work/stubs:$PATH" bash "$work/scripts/install-deps.sh"
    [[ ! -f "$work/calls" ]] || cat "$work/calls"
}

nothing_missing() {
    local said
    said=$(check_packages "")
    [[ -z "$said" ]] || fail "with nothing missing: $said"
}

absent_packages() {
    local said expected
    said=$(check_packages "    palvo-absent-first palvo-absent-second")
    expected="Installing: palvo-absent-first palvo-absent-second
apt-get update -qq
apt-get install -y -qq --no-install-recommends palvo-absent-first palvo-absent-second"
    [[ "$said" == "$expected" ]] || fail "with two absent packages: $said"
}

test_case "nothing missing: nothing said, nothing installed" nothing_missing
test_case "packages dpkg does not have are installed, only those" absent_packages
finish
