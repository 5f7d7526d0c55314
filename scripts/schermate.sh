#!/usr/bin/env bash
# Every menu form on a real X display with a window manager: Xvfb at 1366x768 with openbox, only the fonts of a
# freshly installed machine (DejaVu, Liberation). Takes a screenshot of each form into a folder (first argument,
# "schermate" by default) with a contact sheet of them all, and fails where a form leaves the screen or cuts a
# list's columns (test Schermate.* of the shell's form tests, skipped in the ordinary suite).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh openbox x11-utils imagemagick
[ -f build/build.ninja ] || bash scripts/build.sh
cmake --build build -j"${JOBS:-$(nproc)}" --target shell_forms_tests

cartella="$(realpath -m "${1:-schermate}")"
rm -rf "$cartella"
mkdir -p "$cartella"
export BRIXO_SCHERMATE="$cartella"
export QT_QPA_PLATFORM=xcb
export FONTCONFIG_FILE="$PWD/tests/shell/caratteri_base.conf"
esito=0
bash scripts/xvfb_openbox.sh build/tests/shell/shell_forms_tests --gtest_filter="Schermate.*" || esito=$?
shopt -s nullglob
schermate=("$cartella"/[0-9]*.png)
if [ ${#schermate[@]} -gt 0 ]; then
  # Thumbnails first: the full screenshots at once exceed ImageMagick's memory allowance.
  mkdir -p "$cartella/miniature"
  for s in "${schermate[@]}"; do convert "$s" -thumbnail 341x192 "$cartella/miniature/$(basename "$s")"; done
  montage -label '%t' -pointsize 10 -geometry +4+4 -tile 6x "$cartella"/miniature/*.png "$cartella/indice.png" || true
fi
echo "${#schermate[@]} screenshots in $cartella"
exit "$esito"
