#!/usr/bin/env bash
# The shell's form tests (by default the date fields of every form, CampiData.*; another --gtest_filter
# pattern as the first argument) with no font but those scripts/install-deps.sh brings: Liberation alone, then
# Liberation with the DejaVu core fonts that the font configuration package may bring along. Each set runs
# offscreen and, when openbox is installed, on Xvfb with openbox as its window manager, where message boxes are
# real windows.
set -euo pipefail
cd "$(dirname "$0")/.."
filtro="${1:-CampiData.*}"
[ -f build/build.ninja ] || bash scripts/build.sh
cmake --build build -j"${JOBS:-3}" --target shell_forms_tests
test_forms="$PWD/build/tests/shell/shell_forms_tests"

lavoro="$(mktemp -d)"
trap 'rm -rf "$lavoro"' EXIT

# A folder holding exactly the font files of the packages named, and a configuration that knows only it, under
# the system's usual rules (aliases, hinting).
configura() {
  local nome="$1"
  shift
  local cartella="$lavoro/$nome"
  mkdir -p "$cartella/caratteri" "$cartella/cache"
  local p f
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || continue
    while read -r f; do
      ln -s "$f" "$cartella/caratteri/"
    done < <(dpkg -L "$p" | grep -E '\.(ttf|otf|pfb)$')
  done
  cat >"$cartella/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <reset-dirs/>
  <dir>$cartella/caratteri</dir>
  <cachedir>$cartella/cache</cachedir>
</fontconfig>
EOF
  echo "$cartella/fonts.conf"
}

esito=0
prova() {
  local nome="$1"
  shift
  local conf
  conf="$(configura "$nome" "$@")"
  echo "== $nome: $(FONTCONFIG_FILE="$conf" fc-list : family | sort -u | paste -sd, -)"
  echo "-- offscreen"
  FONTCONFIG_FILE="$conf" QT_QPA_PLATFORM=offscreen "$test_forms" --gtest_filter="$filtro" || esito=1
  if command -v openbox >/dev/null && command -v xvfb-run >/dev/null; then
    echo "-- Xvfb with openbox"
    FONTCONFIG_FILE="$conf" QT_QPA_PLATFORM=xcb bash scripts/xvfb_openbox.sh "$test_forms" --gtest_filter="$filtro" ||
      esito=1
  fi
}

prova liberation fonts-liberation
prova liberation-dejavu fonts-liberation fonts-dejavu-core
exit "$esito"
