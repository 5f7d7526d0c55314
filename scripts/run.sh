#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on its default data directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/src/app/brixo7-dedodurud "$@"
