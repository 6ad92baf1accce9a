#!/usr/bin/env bash
# Installs the Debian packages Palvo builds, runs and tests with; only the missing ones.
# The fonts: the icon's lettering, and glyphs for the two Chinese interfaces (the
# embedded face covers Latin scripts only). python3-gi: the end-to-end tests'
# stand-in tray host; python3-xlib: their stand-in desktop; x11-apps (xwd): their
# pictures of a window as it maps; libxext-dev: the X shape queries of the desktop
# smoke test. xfwm4, xfdesktop4, xfce4-panel, pcmanfm and lxpanel: the real desktops the
# end-to-end tests run easy mode and the tray on. librsvg2-bin: the icon's pictures that
# `make install` puts in the icon theme; desktop-file-utils: the check of the installed entry.
# dbus-x11 (dbus-launch): the session bus GLib starts on the display for the GTK smoke tests
# that run with none of their own.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-16 libclang-rt-16-dev clang-format python3
    libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxrandr-dev libxext-dev libegl-dev
    libdbusmenu-glib-dev
    libsqlite3-dev sqlite3 nlohmann-json3-dev libyaml-dev libbrotli-dev libfmt-dev libasio-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nodejs npm
    fonts-noto-core fonts-wqy-microhei
    xvfb xauth openbox webkit2gtk-driver x11-utils x11-apps x11-xserver-utils xdotool wmctrl dbus-x11 libglib2.0-bin imagemagick
    python3-gi python3-xlib
    xfwm4 xfdesktop4 xfce4-panel xfconf pcmanfm lxpanel
    librsvg2-bin desktop-file-utils
    # MATE's window manager and desktop for the end-to-end tests (marco reads its settings' schemas from mate-settings-daemon-common)
    marco caja mate-settings-daemon-common
    # The panels whose trays the end-to-end tests draw the tray icon on and open its menu from.
    mate-panel lxqt-panel
)

# One query for the whole list: dpkg reads its database once, not once a package.
declare -A installed=()
while read -r package status; do
    if [[ "$status" == installed ]]; then
        installed[$package]=1
    fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done

# The machine's own Node.js counts as installed; scripts/install-node.sh brings a newer
# one when the pages need it.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for package in "${missing[@]}"; do
        [[ "$package" == nodejs || "$package" == npm ]] || filtered+=("$package")
    done
    missing=("${filtered[@]}")
fi

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
