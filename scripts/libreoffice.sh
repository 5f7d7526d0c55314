#!/usr/bin/env bash
# Round trips through LibreOffice itself: installs Calc and Writer (headless), builds, and runs the tests whose
# suite name holds "LibreOffice" with BRIXO_SOFFICE set, so that they hand our files to `soffice --convert-to` and
# read back what it wrote. Without BRIXO_SOFFICE (the ordinary suite) those tests are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libreoffice-calc-nogui libreoffice-writer-nogui
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
BRIXO_SOFFICE="$(command -v soffice)"
export BRIXO_SOFFICE
cd build
# soffice runs one instance per profile: the tests give each conversion a profile of its own, but one ctest
# process at a time keeps the machine's load low.
ctest --output-on-failure --timeout 1800 -R 'LibreOffice' "$@"
