#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every test
# there; extra arguments go to ctest (for example -R maintenance). Any sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
SAN="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# Line tables are enough for the reports, and unoptimised code builds much faster; the libraries the time goes
# to (SQLite, Qt) are not instrumented anyway.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Sanitizers \
  -DCMAKE_C_FLAGS_SANITIZERS="-O0 -g1 $SAN" -DCMAKE_CXX_FLAGS_SANITIZERS="-O0 -g1 $SAN" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZERS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS_SANITIZERS="$SAN" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}"
# Leaks are reported, but for those of system libraries named in the file, each with its reason.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
cd build-asan
ctest --output-on-failure --timeout 1800 -j"$(nproc)" "$@"
