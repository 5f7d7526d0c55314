#!/usr/bin/env bash
# Round trips through LibreOffice itself: installs Calc and Writer (headless), builds, and runs the tests whose
# suite name holds "LibreOffice" with BRIXO_SOFFICE set, so that they hand our files to `soffice --convert-to` and
# read back what it wrote. Without BRIXO_SOFFICE (the ordinary suite) those tests are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libreoffice-calc-nogui libreoffice-writer-nogui
# The files of old PCs' character sets and Writer's HTML with comments, remade by the scripts beside them when
# BRIXO_RIGENERA is set (they are checked in: the ordinary suite reads them without LibreOffice).
if [ -n "${BRIXO_RIGENERA:-}" ]; then
  bash tests/office/dati/csv/genera.sh
  bash tests/office/dati/documenti/crea.sh
fi
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
BRIXO_SOFFICE="$(command -v soffice)"
export BRIXO_SOFFICE
cd build
# soffice runs one instance per profile: the tests give each conversion a profile of its own, but one ctest
# process at a time keeps the machine's load low.
ctest --output-on-failure --timeout 1800 -R 'LibreOffice' "$@"
