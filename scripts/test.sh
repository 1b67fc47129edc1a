#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: every test program whole, its
# cases in a shuffled order, then each case in a process of its own (CTest).
#
#   bash scripts/test.sh             the build in ./build
#   bash scripts/test.sh --sanitize [--parallel N]
#                                    a build with AddressSanitizer and UndefinedBehaviorSanitizer
#                                    in ./build-asan, every test program run whole (slow)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ "${1:-}" == "--sanitize" ]]; then
    shift
    bash scripts/sanitize.sh "$@"
    exit
fi
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
bash scripts/run-test-programs.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
echo "all passed: the $(wc -l < build/tests/test-programs.txt) test programs run whole, shuffled, and every CTest test"
