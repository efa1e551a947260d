#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: packages already present are skipped, and when nothing is
# missing apt-get is not called at all.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n
  libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
  qtkeychain-qt6-dev libcurl4-openssl-dev
  qt6-qpa-plugins
  gnome-keyring dbus dbus-x11 libsecret-tools
  xvfb xauth x11-apps imagemagick xdotool
  g++-mingw-w64-x86-64 osslsigncode
  poppler-utils
  fonts-dejavu-core
  libsqlite3-dev dpkg-dev curl desktop-file-utils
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
