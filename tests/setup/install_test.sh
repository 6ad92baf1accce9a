#!/usr/bin/env bash
# `make install` and `make uninstall` into a staging folder (DESTDIR), at the default
# PREFIX and another: the desktop entry passes desktop-file-validate and starts the installed
# executable, Icon=palvo resolves through GTK's icon theme to the installed pictures at
# each size, and uninstalling leaves no file behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:-build}
[[ "$build" == /* ]] || build="$root/$build"

entry_value() {
    sed -n "s/^$1=//p" "$2"
}

installs_and_uninstalls() {
    local prefix=$1 stage="$work/stage${1//\//-}"
    local args=(-C "$root" --no-print-directory BUILD_DIR="$build" DESTDIR="$stage")
    [[ "$prefix" == /usr/local ]] || args+=(PREFIX="$prefix")
    run_logged "$work/install.log" make "${args[@]}" install
    local share="$stage$prefix/share" entry="$stage$prefix/share/applications/palvo.desktop"

    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    [[ "$(entry_value Exec "$entry")" == "$prefix/bin/palvo" ]] || fail "Exec=$(entry_value Exec "$entry")"
    if [[ ! -x "$stage$prefix/bin/palvo" ]] || ! cmp -s "$stage$prefix/bin/palvo" "$build/palvo"; then
        fail "$stage$prefix/bin/palvo is not the built executable"
    fi
    [[ "$(entry_value Icon "$entry")" == palvo ]] || fail "Icon=$(entry_value Icon "$entry")"
    [[ "$(entry_value X-Palvo-Version "$entry")" == "$(<"$root/VERSION")" ]] || fail "the entry's version"

    local size picked
    for size in 32 128 256; do
        [[ "$(identify -format '%wx%h' "$share/icons/hicolor/${size}x$size/apps/palvo.png")" == "${size}x$size" ]] ||
            fail "the ${size}x$size icon is $(identify -format '%wx%h' "$share/icons/hicolor/${size}x$size/apps/palvo.png")"
        picked=$("$root/tests/setup/lookup_icon.py" palvo "$size" "$share/icons" /usr/share/icons)
        [[ "$picked" == "$share/icons/hicolor/${size}x$size/apps/palvo.png" ]] || fail "Icon=palvo at $size: '$picked'"
    done
    cmp -s "$share/icons/hicolor/scalable/apps/palvo.svg" "$root/frontend/public/app-icon.svg" ||
        fail "the scalable icon is not the application icon"
    picked=$("$root/tests/setup/lookup_icon.py" palvo 48 "$share/icons" /usr/share/icons)
    [[ "$picked" == "$share/icons/hicolor/scalable/apps/palvo.svg" ]] || fail "Icon=palvo at 48: '$picked'"

    run_logged "$work/uninstall.log" make "${args[@]}" uninstall
    local left
    left=$(find "$stage" -not -type d)
    [[ -z "$left" ]] || fail "left behind: $left"
}

test_case "make install at PREFIX /usr/local, then make uninstall" installs_and_uninstalls /usr/local
test_case "make install at PREFIX /opt/palvo, then make uninstall" installs_and_uninstalls /opt/palvo
finish
