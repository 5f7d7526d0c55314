#!/usr/bin/env bash
# Remakes a folder of tests/precedente/ with an earlier release's own code: the data folder that release wrote,
# what it printed for good, and its backup; or, given a second release, the folder the first one wrote as the
# second one's start-up left it, and the second one's backup of it. The release is checked out in a detached
# worktree, the generator (tests/precedente/genera.cpp) is built there against its engine and test helpers, and run.
#   bash scripts/cartella_precedente.sh [release, default b6d2e54]
#       -> tests/precedente/<release>/: cartella.zip, backup.zip, stampe.txt
#   bash scripts/cartella_precedente.sh <release> <earlier release>
#       -> tests/precedente/<earlier release>-<release>/: cartella.zip, backup.zip
# The worktree is ../precedente-<release>, or PRECEDENTE_WORKTREE.
set -euo pipefail
cd "$(dirname "$0")/.."
REPO=$PWD
RILASCIO=${1:-b6d2e54}
DA=${2:-}
VECCHIA=$(realpath -m "${PRECEDENTE_WORKTREE:-../precedente-$RILASCIO}")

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
if [ -n "$DA" ]; then
    # The earlier release's folder, as the tests hold it.
    mkdir "$USCITA/da"
    unzip -q "$REPO/tests/precedente/$DA/cartella.zip" -d "$USCITA/da"
    export PRECEDENTE_DA="$USCITA/da"
    META="$REPO/tests/precedente/$DA-$RILASCIO"
else
    META="$REPO/tests/precedente/$RILASCIO"
fi
PRECEDENTE_USCITA="$USCITA" QT_QPA_PLATFORM=offscreen "$VECCHIA/build/tests/precedente/genera_precedente"

# Packed as the tests read it: the folder's databases in one zip, the backup as that release wrote it.
mkdir -p "$META"
rm -f "$META/cartella.zip"
(cd "$USCITA/cartella" && zip -q -X -9 "$META/cartella.zip" ./*.sqlite)
cp "$USCITA/backup_precedente.zip" "$META/backup.zip"
[ -n "$DA" ] || cp "$USCITA/stampe.txt" "$META/stampe.txt"
echo "${META#"$REPO"/} remade"
