#!/usr/bin/env bash
# The floors check cannot be walked around: an upward include (common/ including shell/) planted
# in a copy of app/ fails it however it is written; the copy as it stands passes.
#
# Usage: walkarounds.sh FLOORS_SH APP_FOLDER
set -euo pipefail
check=$1
app=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: the file of common/ that gets the line, then the line.
cases=(
    'common/Clock.h|    #include "shell/Startup.h"'
    'common/Clock.h|#	include "shell/Startup.h"'
    'common/Clock.h|# include "shell/Startup.h"'
    'common/Clock.h|#include <shell/Startup.h>'
    'common/Clock.cpp|#include "../shell/Startup.h"'
    'common/Planta.hpp|#include "shell/Startup.h"'
    'common/Clock.h|%:include "shell/Startup.h"'
)

fresh_copy() {
    rm -rf "$work/app"
    cp -r "$app" "$work/app"
}

failed=0
fresh_copy
if ! bash "$check" "$work/app" >"$work/out" 2>&1; then
    echo "FAIL: the check fails on app/ as it stands:"
    cat "$work/out"
    failed=1
fi
for case in "${cases[@]}"; do
    file=${case%%|*}
    line=${case#*|}
    fresh_copy
    printf '%s\n' "$line" >>"$work/app/$file"
    if bash "$check" "$work/app" >"$work/out" 2>&1; then
        echo "FAIL: passes with '$line' in $file"
        failed=1
    elif ! grep -qxF 'includes a folder on its floor or above: common -> shell' "$work/out"; then
        echo "FAIL: '$line' in $file fails for another reason:"
        cat "$work/out"
        failed=1
    else
        echo "ok: '$line' in $file is refused"
    fi
done
exit "$failed"
