#!/usr/bin/env bash
# Remakes tests/precedente/: the data folder written by the previous release's own code (commit b6d2e54), what it
# printed for good, and its backup. The release is checked out in a detached worktree, the generator
# (tests/precedente/genera.cpp) is built there against its engine and test helpers, and run.
#   bash scripts/cartella_precedente.sh [worktree folder, default ../precedente-b6d2e54]
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$PWD
RILASCIO=b6d2e54
VECCHIA=$(realpath -m "${1:-../precedente-$RILASCIO}")

if [ ! -d "$VECCHIA" ]; then
    git worktree add --detach "$VECCHIA" "$RILASCIO"
fi
[ "$(git -C "$VECCHIA" rev-parse --short=7 HEAD)" = "$RILASCIO" ] || { echo "$VECCHIA is not at $RILASCIO" >&2; exit 1; }

# The generator goes into that release's tests, built as one of them.
mkdir -p "$VECCHIA/tests/precedente"
cp tests/precedente/genera.cpp "$VECCHIA/tests/precedente/genera.cpp"
cp tests/precedente/genera.cmake "$VECCHIA/tests/precedente/CMakeLists.txt"
grep -q 'add_subdirectory(precedente)' "$VECCHIA/tests/CMakeLists.txt" ||
    echo 'add_subdirectory(precedente)' >> "$VECCHIA/tests/CMakeLists.txt"

LANCIO=()
command -v ccache >/dev/null && LANCIO=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$VECCHIA" -B "$VECCHIA/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LANCIO[@]}" >/dev/null
cmake --build "$VECCHIA/build" -j"${JOBS:-3}" --target genera_precedente

USCITA=$(mktemp -d)
trap 'rm -rf "$USCITA"' EXIT
PRECEDENTE_USCITA="$USCITA" QT_QPA_PLATFORM=offscreen "$VECCHIA/build/tests/precedente/genera_precedente"

# Packed as the tests read it: the folder's databases in one zip, the backup as that release wrote it.
rm -f "$REPO/tests/precedente/cartella.zip"
(cd "$USCITA/cartella" && zip -q -X -9 "$REPO/tests/precedente/cartella.zip" ./*.sqlite)
cp "$USCITA/backup_precedente.zip" "$REPO/tests/precedente/backup_precedente.zip"
cp "$USCITA/stampe.txt" "$REPO/tests/precedente/stampe_precedenti.txt"
echo "tests/precedente/ remade from $RILASCIO"
