# Shared by the set-up tests: named cases, a scratch folder, a copy of the source tree to
# run the set-up in, and npm's packages fetched once into the ignored build-node/downloads.
# shellcheck shell=bash
root=$(cd -P "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
downloads="$root/build-node/downloads"
work=$(mktemp -d -t palvo-setup-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
failures=0

# test_case NAME FUNCTION: runs FUNCTION under `set -e` in a subshell and reports it.
test_case() {
    local name=$1 status
    shift
    set +e
    (
        set -euo pipefail
        "$@"
    )
    status=$?
    set -e
    if ((status == 0)); then
        echo "ok - $name"
    else
        echo "FAILED - $name"
        failures=$((failures + 1))
    fi
}

fail() {
    echo "  $*" >&2
    exit 1
}

# run_logged LOG COMMAND...: runs COMMAND with its output in LOG, shown when it fails.
run_logged() {
    local log=$1
    shift
    local status=0
    "$@" >"$log" 2>&1 || status=$?
    ((status == 0)) || { cat "$log" >&2; fail "exit status $status: $*"; }
}

# copy_tree DIR: the source files of the checkout (tracked and new, not ignored) in DIR,
# with the Node.js downloads seeded from the cache so a run fetches each once.
copy_tree() {
    mkdir -p "$1/build-node/downloads"
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$1" -xf -
    cp "$downloads"/node-linux-*.tgz "$1/build-node/downloads/" 2>/dev/null || true
}

# keep_downloads DIR: what a set-up run in DIR fetched goes to the cache for the next run.
keep_downloads() {
    mkdir -p "$downloads"
    cp -n "$1"/build-node/downloads/*.tgz "$downloads/" 2>/dev/null || true
}

# unpacked SPEC DIR: npm's package SPEC (name@version) unpacked into DIR, fetched once.
unpacked() {
    local tarball="$downloads/${1/@/-}.tgz"
    if [[ ! -f "$tarball" ]]; then
        mkdir -p "$downloads"
        (cd "$downloads" && npm pack --silent "$1" >/dev/null)
    fi
    mkdir -p "$2"
    tar -xzf "$tarball" -C "$2" --strip-components=1
}

finish() {
    ((failures == 0)) || { echo "$failures set-up test(s) failed" >&2; exit 1; }
}
