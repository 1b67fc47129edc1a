#!/usr/bin/env bash
# scripts/run-test-programs.sh runs the test programs the build lists, not every *_tests file it
# finds: a program whose sources and CMake lines were removed leaves its old file in build/tests,
# and that file is not run. A build folder of two programs that leave a mark where they run.
# Argument: run-test-programs.sh.
set -euo pipefail
runner=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build/tests"
for name in listed_tests removed_tests; do
    printf '#!/bin/sh\ntouch "%s/ran_%s"\n' "$scratch" "$name" > "$scratch/build/tests/$name"
    chmod +x "$scratch/build/tests/$name"
done
echo "$scratch/build/tests/listed_tests" > "$scratch/build/tests/test-programs.txt"
fail() { echo "FAIL: $*"; cat "$scratch/out"; exit 1; }

bash "$runner" "$scratch/build" 1 > "$scratch/out" 2>&1 || fail "the run failed"
[ -e "$scratch/ran_listed_tests" ] || fail "the listed program did not run"
[ ! -e "$scratch/ran_removed_tests" ] || fail "a program the build no longer lists ran"
grep -q "all 1 test programs passed" "$scratch/out" || fail "the count is not that of the listed programs"
echo "ok"
