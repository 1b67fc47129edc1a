#!/usr/bin/env bash
# The floors of app/: each folder includes only folders on a floor beneath its own (the listing
# of app/README.md, checked). A folder not on a floor, or an include of a folder on the same
# floor or above, is named and fails the check.
#
# Every include the compiler reads counts, however it is written: indented, with blanks after
# the '#' (or its digraph '%:'), as include_next or import, with "..." or <...>, with ../ in its
# path, in a source file of any extension. A quoted name is looked up beside the including file
# first and then from app/ (the program's include folder); a bracketed name only from app/. A name
# found outside app/ (dispatch/, dataserver/, the system's) is not one of the program's folders.
#
# Usage: floors.sh APP_FOLDER. Prints "count includer included" per pair of folders.
set -euo pipefail
cd "$1"
floors="common=0 toolkit=1 records=2 register=3 declarations=4 printing=5 exchange=5 shell=6 (app)=7"

directive='^[[:space:]]*(#|%:)[[:space:]]*(include|include_next|import)[[:space:]]*[<"][^>"]*[>"]'
sources=(-iname '*.h' -o -iname '*.hh' -o -iname '*.hpp' -o -iname '*.hxx' -o -iname '*.h++'
    -o -iname '*.c' -o -iname '*.cc' -o -iname '*.cpp' -o -iname '*.cxx' -o -iname '*.c++'
    -o -iname '*.inl' -o -iname '*.ipp' -o -iname '*.tpp' -o -iname '*.txx' -o -iname '*.inc')

# Every file of app/ (where an include may land), then "includer:directive" for every include.
{
    find . -type f | sed 's#^\./#file #'
    find . -type f \( "${sources[@]}" \) -exec grep -oHE "$directive" {} + | sed 's#^\./#include #'
} | awk '
    # The path p (relative to app/) with its "." and ".." steps resolved; "" when it leaves app/.
    function normalize(p,    n, parts, out, k, i) {
        n = split(p, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
            out[++k] = parts[i]
        }
        p = ""
        for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
        return p
    }
    # The folder of app/ a path is in: its first step, or (app) at the top.
    function folder(p) { return index(p, "/") ? substr(p, 1, index(p, "/") - 1) : "(app)" }
    $1 == "file" { exists[substr($0, 6)] = 1; next }
    {
        line = substr($0, 9)
        colon = index(line, ":")
        includer = substr(line, 1, colon - 1)
        spelling = substr(line, colon + 1)
        quoted = spelling ~ /"$/
        name = spelling
        sub(/^[^<"]*[<"]/, "", name); sub(/[>"]$/, "", name)
        dir = includer; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        # A quoted name is looked up beside the includer first, then from app/.
        target = ""
        if (quoted) { beside = normalize(dir "/" name); if (beside != "" && (beside in exists)) target = beside }
        if (target == "") { top = normalize(name); if (top != "" && (top in exists)) target = top }
        if (target == "") next
        from = folder(includer); to = folder(target)
        if (from != to) print from, to
    }' | sort | uniq -c |
    awk -v floors="$floors" '
        BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) { split(f[i], p, "="); floor[p[1]] = p[2] } }
        { print }
        !($2 in floor) || !($3 in floor) { print "not on a floor: " $2 " or " $3; bad = 1; next }
        floor[$3] >= floor[$2] { print "includes a folder on its floor or above: " $2 " -> " $3; bad = 1 }
        END { exit bad }'
