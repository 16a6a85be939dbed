#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing,
# and any further packages named as arguments (the packaging tools, for one).
# Runs apt-get through sudo when not root. Quick when everything is present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  qt6-webengine-dev
  libqt6sql6-sqlite
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wine fonts-dejavu-core fonts-dejavu-extra
  libsndfile1-dev libsoxr-dev
  qt6-multimedia-dev
  qt6-svg-dev
  qt6-translations-l10n
  pulseaudio pulseaudio-utils
  poppler-utils
  help2man
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
