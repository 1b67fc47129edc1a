#!/usr/bin/env bash
# The floors of app/: each folder includes only folders on a floor beneath its own (the listing
# of app/README.md, checked). A folder not on a floor, or an include of a folder on the same
# floor or above, is named and fails the check.
set -euo pipefail
cd "$1"
floors="common=0 toolkit=1 records=2 register=3 declarations=4 printing=5 exchange=5 shell=6 (app)=7"
grep -rEo --include='*.h' --include='*.cpp' '^#include "[a-z]+/' . |
    sed -E 's#^\./([a-z]+)/[^:]*:#\1 #; s#^\./[^:]*:#(app) #; s#\#include "##; s#/$##' |
    awk '$1 != $2 && $2 !~ /^(dispatch|dataserver)$/' | sort | uniq -c |
    awk -v floors="$floors" '
        BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) { split(f[i], p, "="); floor[p[1]] = p[2] } }
        { print }
        !($2 in floor) || !($3 in floor) { print "not on a floor: " $2 " or " $3; bad = 1; next }
        floor[$3] >= floor[$2] { print "includes a folder on its floor or above: " $2 " -> " $3; bad = 1 }
        END { exit bad }'
