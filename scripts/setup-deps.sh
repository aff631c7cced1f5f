#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root (or with
# sudo available without a password) it installs what is missing; otherwise it
# prints the one apt-get line to run and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6sql6-sqlite libgl-dev
  libpoppler-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libcsv-dev
  sqlite3 libsqlite3-dev libssl-dev
  postgresql libqt6sql6-psql libpq-dev
  fonts-liberation2
  debootstrap lintian desktop-file-utils xvfb x11-apps xdotool netpbm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
