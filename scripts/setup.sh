#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing VEXOLOT need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source lv2-dev lilv-utils
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libgl-dev libgtk-3-dev
    googletest libgtest-dev libbenchmark-dev
    clang clang-format libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick
    python3 python3-fonttools fonts-noto-cjk fonts-jetbrains-mono
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
