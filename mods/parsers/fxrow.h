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

// The site, nation and population-type attribute commands store through
// modevfx into the row open in one slot of the registry (slot, e.g.
// &modcurrec::cursite): tries the rows (each with word, key, lo, hi and kind)
// in order with only that slot open, and answers the length of the first
// match, 0 when no row is the command. The registry is closed again after.
template <class Row, int N>
int modevchain(const char *text, int modcurrec::*slot, int row, const Row (&rows)[N])
{
    modcurreset();
    modcur.*slot = row;
    int n = 0;
    for (const Row &k : rows)
        if ((n = modevfx(text, k.word, k.key, k.lo, k.hi, k.kind)) > 0) break;
    modcurreset();
    return n;
}
