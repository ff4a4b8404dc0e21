// The game's own data, read once per test process the way the program reads
// it at start. Tests here check the data itself, not the rules.
#pragma once

#include <vector>

#include "mods/core/builtindata.h"
#include "world/nations/nation.h"

inline void loadgamedata()
{
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
}

// The monster types of one section of a nation's recruitment list: 0 the
// units of fort provinces, -2 their commanders, -3 and -4 the same without
// a fort.
inline std::vector<int> recsection(int nat, int section)
{
    std::vector<int> out;
    int cur = 0;
    const int markers[] = {-2, -3, -4, -5, -6};
    int mi = 0;
    for (int i = 0; i < NATRECS; i++) {
        const int v = nation[nat].rec[i];
        if (v == -1) break;
        if (v < 0) {
            while (mi < 5 && markers[mi] != v) mi++;
            cur = v;
            continue;
        }
        if (cur == section) out.push_back(v);
    }
    return out;
}
