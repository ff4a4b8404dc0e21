// One row of a keyed attribute command: the word, the attribute it stores,
// the accepted range and how its value is read (the kinds parsemodfx takes:
// 0 a number, 1 a monster, 2 a spell, 3 an item, 5 an optional number whose
// default is in extra, 6 a nation; plus 10 to add a pair even when the key
// is present, plus 20 to OR the value into the present one). extra is
// added to the value of the other kinds. A row whose min equals its max
// takes no value and stores that number.
#pragma once

#include <cstdint>

#include "mods/core/modcmd.h"

struct modfxrow {
    const char *word;
    int64_t key;
    int64_t min, max;
    int kind;
    int64_t extra;
};

// Tries the rows in order against the text after a '#': the length of the
// matched pattern, 0 when no row is the command.
template <int N>
int modfxchain(const char *text, const modfxrow (&rows)[N])
{
    for (const modfxrow &r : rows)
        if (const int n = parsemodfx(text, r.word, r.key, r.min, r.max, r.kind, r.extra)) return n;
    return 0;
}
