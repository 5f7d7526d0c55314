#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when some are missing; packages
# named on the command line (what a script of its own needs) too.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev
  libxlsxwriter-dev libsodium-dev libzip-dev zlib1g-dev libexpat1-dev libgumbo-dev libburn-dev libisofs-dev zip
  libsane-dev libsane1 qt6-image-formats-plugins
  libuchardet-dev libicu-dev
  fonts-liberation poppler-utils unzip
  adwaita-icon-theme
  xvfb xauth
  locales
  "$@"
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests also run under an Italian locale, where numbers take a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  if grep -q '^# *it_IT\.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(it_IT\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^it_IT\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'it_IT.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen >/dev/null
fi
