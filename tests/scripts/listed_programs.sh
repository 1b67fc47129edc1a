#!/usr/bin/env bash
# scripts/run-test-programs.sh runs the test programs the build lists, not every *_tests file it
# finds: a program whose sources and CMake lines were removed leaves its old file in build/tests,
# and that file is not run. A build folder of two programs that leave a mark where they run, and
# the tests CTest knows there: the listed program's case and a test of no program. Then CTest
# also knows a program the list lacks, and the run fails naming it, before any program runs.
# Argument: run-test-programs.sh.
set -euo pipefail
runner=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build/tests"
for name in listed_tests removed_tests unlisted_tests; do
    printf '#!/bin/sh\ntouch "%s/ran_%s"\n' "$scratch" "$name" > "$scratch/build/tests/$name"
    chmod +x "$scratch/build/tests/$name"
done
echo "$scratch/build/tests/listed_tests" > "$scratch/build/tests/test-programs.txt"
ctest_knows() { printf 'add_test(%s.Case "%s" "--gtest_filter=%s.Case")\n' "$1" "$scratch/build/tests/$1" "$1"; }
{ ctest_knows listed_tests; echo 'add_test(no_program /bin/sh -c true)'; } > "$scratch/build/CTestTestfile.cmake"
fail() { echo "FAIL: $*"; cat "$scratch/out"; exit 1; }

bash "$runner" "$scratch/build" 1 > "$scratch/out" 2>&1 || fail "the run failed"
[ -e "$scratch/ran_listed_tests" ] || fail "the listed program did not run"
[ ! -e "$scratch/ran_removed_tests" ] || fail "a program the build no longer lists ran"
grep -q "all 1 test programs passed" "$scratch/out" || fail "the count is not that of the listed programs"

rm "$scratch/ran_listed_tests"
ctest_knows unlisted_tests >> "$scratch/build/CTestTestfile.cmake"
! bash "$runner" "$scratch/build" 1 > "$scratch/out" 2>&1 || fail "a program CTest knows but the list lacks passed"
grep -q "lacks.*: unlisted_tests$" "$scratch/out" || fail "the program the list lacks is not named"
[ ! -e "$scratch/ran_listed_tests" ] && [ ! -e "$scratch/ran_unlisted_tests" ] || fail "programs ran"
echo "ok"
