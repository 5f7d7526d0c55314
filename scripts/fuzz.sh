#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer: scripts/fuzz.sh NAME [SECONDS]. Builds fuzz/NAME.cpp with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, then fuzzes a scratch copy of
# fuzz/corpus/NAME/ for SECONDS (600 by default). The checked-in corpus is never written: new inputs and crashes
# stay in the scratch folder, printed at the end; an input worth keeping is copied into fuzz/corpus/NAME/ by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME="${1:?usage: scripts/fuzz.sh NAME [SECONDS]}"
DURATA="${2:-600}"
[ -f "fuzz/$NAME.cpp" ] || { echo "no fuzz target fuzz/$NAME.cpp" >&2; exit 2; }
# The longest input each target is given. Without it libFuzzer mutates up to the corpus's longest input, and one
# long seed (the faults' 60 KB formula, the 1 MB RTF) makes every mutation of its target that long and slow.
# Longer corpus inputs are cut to this when read; the CTest replay still runs them whole.
declare -A LUNGHEZZA=([campi]=4096 [csv]=4096 [formula]=8192 [celle]=8192 [documento]=8192 [elenchi]=8192
  [cartella]=16384 [ripristino]=32768 [documento_stampa]=8192)
MAX_LEN="${LUNGHEZZA[$NAME]:?scripts/fuzz.sh gives no maximum length for $NAME}"
# clang and its runtime, which holds libFuzzer and the sanitizers. Clang 16 at least: the code initialises
# aggregates with parentheses (emplace_back of a plain struct), which clang 14 refuses.
bash scripts/install-deps.sh clang-16 libclang-rt-16-dev
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build-fuzz -G Ninja -DBRIXO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "fuzz_$NAME"

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$NAME.XXXXXX")"
mkdir -p "$SCRATCH/corpus" "$SCRATCH/crash"
cp -r "fuzz/corpus/$NAME/." "$SCRATCH/corpus/" 2>/dev/null || true
prima=$(find "$SCRATCH/corpus" -type f | wc -l)
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The memory limit is for what an input makes the readers take: AddressSanitizer's quarantine of freed blocks
# (256 MB unless told) would otherwise count against it and grow with every input run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"
# Leaks of system libraries named in the file (each with its reason) are not reported.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
stato=0
"build-fuzz/fuzz/fuzz_$NAME" -max_total_time="$DURATA" -max_len="$MAX_LEN" -rss_limit_mb=1024 -malloc_limit_mb=1024 -timeout=25 \
  -artifact_prefix="$SCRATCH/crash/" -print_final_stats=1 "$SCRATCH/corpus" || stato=$?
dopo=$(find "$SCRATCH/corpus" -type f | wc -l)
echo "fuzz_$NAME: corpus $prima -> $dopo inputs, new ones in $SCRATCH/corpus"
if [ -n "$(ls -A "$SCRATCH/crash")" ]; then
  echo "fuzz_$NAME: failing inputs in $SCRATCH/crash:"
  ls -l "$SCRATCH/crash"
fi
exit "$stato"
