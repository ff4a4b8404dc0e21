// The province owner's commanders in a province, gathered only when a rule
// first asks: most event rows fail before any commander matters.
#pragma once

#include "world/units/unit.h"

struct owncoms {
    int lnr, owner;
    bool built = false;
    int n = 0;
    int c[512];
    owncoms(int l, int o) : lnr(l), owner(o) {}
    void build()
    {
        if (built) return;
        built = true;
        for (int k = 0; k <= highestcom && k < MAXCOMS && n < 512; k++) {
            const int u = com[k].unr;
            if (u < 0 || u >= MAXUNITS) continue;
            if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner) c[n++] = k;
        }
    }
    int count() { build(); return n; }
    int at(int i) { build(); return c[i]; }
};
