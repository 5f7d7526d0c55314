#!/usr/bin/env bash
# Runs the random working year of the legal books on new seeds, spread over the cores, and prints each failing
# seed with its sequence shrunk to the fewest steps (one step a line, ready for tests/libri/anno_fissi_test.cpp).
# Usage: scripts/anno_casuale.sh [count=200] [first seed=from the clock] [processes=nproc]
set -euo pipefail
cd "$(dirname "$0")/.."
quanti="${1:-200}"
base="${2:-$(( $(date +%s) % 100000 * 100000 ))}"
processi="${3:-$(nproc)}"
# Only what the run needs: the rest of the suite is scripts/test.sh's.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build --target libri_tests >/dev/null
esegui=build/tests/libri/libri_tests
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
[ -w /dev/shm ] && export TMPDIR=/dev/shm
echo "semi da $base a $(( base + quanti - 1 )), $processi processi"
per=$(( (quanti + processi - 1) / processi ))
for ((j = 0; j < processi; j++)); do
  da=$(( base + j * per ))
  n=$(( quanti - j * per < per ? quanti - j * per : per ))
  (( n > 0 )) || break
  ANNO_SEME=$da ANNO_QUANTI=$n QT_QPA_PLATFORM=offscreen "$esegui" --gtest_filter='AnnoCasualeLungo.*' \
    >"$cartella/$j.log" 2>&1 &
done
wait || true
# Each failure as the test told it: from its seed to the end of its message.
awk '/^SEME FALLITO/ {on = 1} on && /^\[/ {on = 0} on' "$cartella"/*.log
falliti=$(cat "$cartella"/*.log | grep -c '^SEME FALLITO' || true)
echo "$quanti semi, $falliti falliti"
[ "$falliti" -eq 0 ]
