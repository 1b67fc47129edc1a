#!/usr/bin/env bash
# Runs every test program a build defines whole, each as one process with its cases in a shuffled
# order (CTest runs each case in a process of its own, which hides a case that leaves the
# process changed for the next), several programs at a time. Fails when any program fails; the
# output of a failed program, with the seed of its order, is printed.
#
# Usage: run-test-programs.sh [BUILD_FOLDER [JOBS]]   (default: build, the number of cores)
# Any further GoogleTest flag can be given in GTEST_FLAGS, e.g. GTEST_FLAGS=--gtest_random_seed=7.
# A program still running after PROGRAM_TIMEOUT seconds (default 1800) is stopped and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The programs run under the locale TEST_LOCALE (default C.UTF-8): the tests pass whatever the
# user's locale, and scripts/test.sh runs them under a Spanish one, as the users run the program.
export QT_QPA_PLATFORM=offscreen LC_ALL=${TEST_LOCALE:-C.UTF-8} LOGS=$logs

# The programs the build defines, as its configure step lists them (an old program file whose
# lines were removed may still lie in $build/tests: it is not run).
list="$build/tests/test-programs.txt"
if [ ! -s "$list" ]; then
    echo "no list of test programs in $build/tests: configure and build $build first" >&2
    exit 1
fi
mapfile -t programs < "$list"
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "$program is not built: build $build first" >&2; exit 1; }
done

# Every GoogleTest program whose cases CTest runs is in the list: one the list lacks would not be
# run whole here, without a word. Programs are compared by file name (all are in $build/tests).
command -v jq >/dev/null || { echo "jq is missing: run scripts/install-deps.sh" >&2; exit 1; }
known=$(ctest --test-dir "$build" --show-only=json-v1 2>"$logs/ctest.log" | jq -r '.tests[] |
    if .command then select(any(.command[1:][]; startswith("--gtest_filter="))) | .command[0]
    else .name | select(endswith("_NOT_BUILT")) | rtrimstr("_NOT_BUILT") end | split("/") | last' |
    sort -u) || { echo "CTest cannot list the tests of $build:" >&2; cat "$logs/ctest.log" >&2; exit 1; }
unlisted=$(comm -23 <(echo "$known") <(printf '%s\n' "${programs[@]##*/}" | sort -u) | sed '/^$/d')
if [ -n "$unlisted" ]; then
    echo "CTest runs test programs that $list lacks, so they would not be run whole:" $unlisted >&2
    exit 1
fi

# One program, run from a folder of its own; prints one line, and its output when it failed.
run_one() {
    local program name work status=0
    program=$(realpath "$1")
    name=$(basename "$program")
    work=$(mktemp -d)
    (cd "$work" && timeout --kill-after=30 "${PROGRAM_TIMEOUT:-1800}" "$program" --gtest_shuffle ${GTEST_FLAGS:-}) \
        >"$LOGS/$name.log" 2>&1 || status=$?
    rm -rf "$work"
    if ((status == 0)); then
        echo "passed whole: $name ($(grep -o 'with a seed of [0-9]*' "$LOGS/$name.log" | head -1))"
    else
        echo "FAILED whole (exit $status$( ((status == 124)) && echo ", timed out")): $name"
        cat "$LOGS/$name.log"
        echo "---- end of $name"
    fi
    return "$status"
}
export -f run_one

printf '%s\0' "${programs[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'run_one "$1"' _ || {
    echo "some test programs failed run whole (see above)" >&2
    exit 1
}
echo "all ${#programs[@]} test programs passed run whole, shuffled"
