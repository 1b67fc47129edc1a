#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: every test program whole, its
# cases in a shuffled order, under es_ES.UTF-8, then each case in a process of its own (CTest)
# under C.UTF-8.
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
# The programs whole under the locale of the offices that use the program, each case alone under
# the C locale: both on every run, at no extra time.
TEST_LOCALE=es_ES.UTF-8 bash scripts/run-test-programs.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
echo "all passed: the $(wc -l < build/tests/test-programs.txt) test programs run whole, shuffled, and every CTest test"
