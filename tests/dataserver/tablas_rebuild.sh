#!/usr/bin/env bash
# A rebuild or a clean keeps the user's data: the rules of the data files (Tablas.cmake) in a
# scratch project of their own, configured with the generator given, with a copy of make_database
# and of the SQL scripts. The user-data file is made when missing; once it holds a declarant, a
# newer tool (what any change in dispatch/ gives: the tool is relinked) and newer scripts rebuild
# the reference file, and a clean deletes the reference file, but both leave the user's file byte
# for byte as it was.
# Arguments: Tablas.cmake, the make_database executable, the schema folder, cmake, the generator.
set -euo pipefail
rules=$1 tool=$2 schema=$3 cmake=$4 generator=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
cp "$tool" "$scratch/make_database"
cp -r "$schema" "$scratch/schema"
cat > "$scratch/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(tablas_rebuild NONE)
add_executable(make_database IMPORTED)
set_target_properties(make_database PROPERTIES IMPORTED_LOCATION "$scratch/make_database")
include("$rules")
kiru_add_tablas("\${CMAKE_BINARY_DIR}/Tablas" make_database "$scratch/schema")
CMAKE
build() { "$cmake" --build "$scratch/build" "$@" > "$scratch/build.log" 2>&1 || fail "the build failed"; }
fail() { echo "FAIL ($generator): $*"; cat "$scratch/build.log"; exit 1; }

"$cmake" -S "$scratch/src" -B "$scratch/build" -G "$generator" > "$scratch/build.log" 2>&1 ||
    fail "the scratch project cannot be configured"
build
user="$scratch/build/Tablas/KIRUMOD.mdb"
reference="$scratch/build/Tablas/KIRULEC.mdb"
[ -s "$user" ] || fail "a fresh build makes no KIRUMOD.mdb"
[ -s "$reference" ] || fail "a fresh build makes no KIRULEC.mdb"

# The user stores a declarant.
echo "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'ANA');" \
    > "$scratch/declarant.sql"
rm "$user"
"$scratch/make_database" "$user" "$scratch/schema/user_schema.sql" \
    "$scratch/schema/user_defaults.sql" "$scratch/declarant.sql"
cp "$user" "$scratch/stored.mdb"

# An update: the tool relinked, the scripts changed.
touch "$scratch/make_database" "$scratch/schema"/*.sql
build
grep -q "Building Tablas/KIRULEC.mdb" "$scratch/build.log" || fail "the update rebuilt nothing"
cmp -s "$user" "$scratch/stored.mdb" || fail "the rebuild changed the user's KIRUMOD.mdb"

# A clean (make clean, ninja -t clean) and a build.
build --target clean
[ ! -e "$reference" ] || fail "the clean left KIRULEC.mdb"
[ -e "$user" ] || fail "the clean deleted the user's KIRUMOD.mdb"
build
[ -s "$reference" ] || fail "the build after a clean makes no KIRULEC.mdb"
cmp -s "$user" "$scratch/stored.mdb" || fail "the clean and build changed the user's KIRUMOD.mdb"

# A file the user lost is made again.
rm "$user"
build
[ -s "$user" ] || fail "a missing KIRUMOD.mdb is not made again"
echo "ok ($generator)"
