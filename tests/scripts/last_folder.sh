#!/usr/bin/env bash
# A test program of a new folder whose add_subdirectory line is the last of tests/CMakeLists.txt
# is in the build's list of test programs, and scripts/run-test-programs.sh runs it whole. A
# scratch copy of the source tree, its tests/CMakeLists.txt with that line added, is configured;
# only the new program is built, and every other listed program stands in as one without cases.
# Arguments: cmake, its generator, the C++ compiler, the source folder, run-test-programs.sh.
set -euo pipefail
cmake=$1 generator=$2 compiler=$3 source=$4 runner=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; cat "$scratch/out"; exit 1; }

# The copy: links to the source's own folders and files, but a tests/CMakeLists.txt of its own.
mkdir -p "$scratch/src/tests/last"
for entry in "$source"/*; do
    [ "$(basename "$entry")" = tests ] || ln -s "$entry" "$scratch/src/"
done
for entry in "$source"/tests/*; do
    [ "$(basename "$entry")" = CMakeLists.txt ] || ln -s "$entry" "$scratch/src/tests/"
done
{ cat "$source/tests/CMakeLists.txt"; echo 'add_subdirectory(last)'; } > "$scratch/src/tests/CMakeLists.txt"
cat > "$scratch/src/tests/last/CMakeLists.txt" <<'EOF'
add_executable(last_folder_tests LastFolderTest.cpp)
target_link_libraries(last_folder_tests PRIVATE GTest::gtest_main)
kiru_test_program(last_folder_tests)
EOF
printf '#include <gtest/gtest.h>\nTEST(LastFolder, Runs) {}\n' > "$scratch/src/tests/last/LastFolderTest.cpp"

"$cmake" -S "$scratch/src" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DKIRU_BUILD_BENCH=OFF > "$scratch/out" 2>&1 || fail "the copy does not configure"
"$cmake" --build "$scratch/build" --target last_folder_tests > "$scratch/out" 2>&1 ||
    fail "the program of the last folder does not build"
list="$scratch/build/tests/test-programs.txt"
: > "$scratch/out"
grep -qx "$scratch/build/tests/last_folder_tests" "$list" || fail "the program of the last folder is not listed"
while read -r program; do
    [ -e "$program" ] || { printf '#!/bin/sh\n' > "$program" && chmod +x "$program"; }
done < "$list"

bash "$runner" "$scratch/build" 2 > "$scratch/out" 2>&1 || fail "the run failed"
grep -q "^passed whole: last_folder_tests " "$scratch/out" || fail "the program of the last folder was not run whole"
echo ok
