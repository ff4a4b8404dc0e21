// What the pretender tests share: nation attributes of a test nation and a
// design record made empty.
#pragma once

#include <cstring>

#include "tests/world/fixture_preds.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace pfx {

// Appends the attribute pair to the nation's definition.
inline void nationattr(int n, int key, int value)
{
    nationrec &r = nation[n];
    int i = 0;
    while (r.attrkey[i] != 0) i++;
    r.attrkey[i] = key;
    r.attrval[i] = value;
}

// The nation leads itself, with no god, no design, no attributes and no god
// list but its home realm 1.
inline void cleardesign(int n, int controller)
{
    std::memset(&dominion[n], 0, sizeof dominion[n]);
    kingdom[n].nationnr = static_cast<int16_t>(n);
    kingdom[n].god = -1;
    kingdom[n].controller = static_cast<int16_t>(controller);
    std::memset(kingdom[n].pathbyte, 0, sizeof kingdom[n].pathbyte);
    std::memset(nation[n].attrkey, 0, sizeof nation[n].attrkey);
    std::memset(nation[n].god, 0, sizeof nation[n].god);
    nationattr(n, 289, 1);
}

}  // namespace pfx
