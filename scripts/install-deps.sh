#!/usr/bin/env bash
# Installs the Debian packages Palvo builds, runs and tests with; only the missing ones.
# The fonts: the icon's lettering, and glyphs for the two Chinese interfaces (the
# embedded face covers Latin scripts only). python3-gi: the end-to-end tests'
# stand-in tray host; python3-xlib: their stand-in desktop; x11-apps (xwd): their
# pictures of a window as it maps; libxext-dev: the X shape queries of the desktop
# smoke test. xfwm4, xfdesktop4, xfce4-panel, pcmanfm and lxpanel: the real desktops the
# end-to-end tests run easy mode and the tray on.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang clang-16 libclang-rt-16-dev clang-format python3
    libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxrandr-dev libxext-dev libegl-dev
    libdbusmenu-glib-dev
    libsqlite3-dev sqlite3 nlohmann-json3-dev libyaml-dev libbrotli-dev libfmt-dev libasio-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nodejs npm
    fonts-noto-core fonts-wqy-microhei
    xvfb xauth openbox webkit2gtk-driver x11-utils x11-apps x11-xserver-utils xdotool wmctrl dbus-x11 libglib2.0-bin imagemagick
    python3-gi python3-xlib
    xfwm4 xfdesktop4 xfce4-panel xfconf pcmanfm lxpanel
    # The panels whose trays the end-to-end tests draw the tray icon on and open its menu from.
    mate-panel lxqt-panel
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# The machine's own Node.js (newer than Debian's) counts as installed.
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
