# Turns one of the hand-written tables of scripts/core/ into data text in
# the mod language. The table kind comes from the file name. Rows are
# fields split by '|'; commands inside the last fields are split by ';'.
BEGIN { FS = "|" }
FNR == 1 {
    kind = FILENAME
    sub(/.*\//, "", kind)
    sub(/\.tab$/, "", kind)
    printf "-- Written by scripts/gencore from scripts/core/%s.tab: edit the table, not this file.\n", kind
}
/^#/ || NF == 0 { next }
function cmds(list,    n, i, part) {
    n = split(list, part, ";")
    for (i = 1; i <= n; i++) if (part[i] != "") printf "#%s\n", part[i]
}
function vals(list, words,    n, i, v, w) {
    n = split(list, v, " ")
    split(words, w, " ")
    for (i = 1; i <= n; i++) printf "#%s %s\n", w[i], v[i]
}
function each(word, list,    n, i, v) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) printf "#%s %s\n", word, v[i]
}
kind == "weapons" {
    printf "\n#newweapon %d\n#name \"%s\"\n", $1, $2
    vals($3, "dmg att def len")
    cmds($4)
    print "#end"
}
kind == "armors" {
    printf "\n#newarmor %d\n#name \"%s\"\n", $1, $2
    vals($3, "type prot def enc")
    cmds($4)
    print "#end"
}
kind == "monsters" {
    printf "\n#newmonster %d\n#name \"%s\"\n", $1, $2
    vals($3, "hp str att def prec mr mor prot enc size ap mapmove")
    vals($4, "gcost rcost rpcost")
    each("weapon", $5)
    each("armor", $6)
    cmds($7)
    if ($8 != "") printf "#descr \"%s\"\n", $8
    print "#end"
}
