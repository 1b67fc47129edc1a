#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan (a
# build folder of its own; the benchmarks are left out) and runs every test program whole, its
# cases in a shuffled order. Any error the sanitizers find (a bad memory access, a leak,
# undefined behaviour) fails its test program. Slow: several times the ordinary run.
#
# Usage: sanitize.sh [--parallel N]   (compile jobs and test programs at a time; default: cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
while (($#)); do
    case "$1" in
        --parallel) jobs=$2; shift 2 ;;
        --parallel=*) jobs=${1#*=}; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIRU_SANITIZE=ON \
    -DKIRU_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
bash scripts/run-test-programs.sh build-asan "$jobs"
