// What the battle AI remembers about the battlefield while it weighs spells:
// counts of the enemy's archers and mages, whether the enemy fields mages of
// a path (or units of a kind), and the worth of each nation's blessing. The
// counts are taken once and reused until the key they were taken for
// changes or resetspellaicache (spellscore.h) forgets them all: the battle
// set-up before every battle, both spell choosers before every choice.
#pragma once

#include <cstdint>

// Live units of other nations (never battlefield objects) in the battle's
// province that carry a missile weapon. Cached for the last nation asked.
int enemymissiles(int nation);
// Commanders of other nations (not objects) alive in the battle's province
// with any magic or holy path. Cached for the last nation asked.
int enemymages(int nation);
// 1 when some commander of another nation in the province has a level in
// the path (0..7), or some enemy unit there matches the monster flag mask,
// the first or second unit flag word mask, or has the attribute (key above
// 0); else 0. One slot per path, cached for the (nation, province) asked.
int enemyhas(int nation, int lnr, int path, uint64_t monmask, uint64_t flagmask, uint64_t flag2mask, int key);
// As armyresists, over the live units of every other nation in the
// battle's province (not objects): 2 all match, 1 more than three to one,
// else 0. Not cached.
int enemyshare(int nation, uint64_t monmask, uint64_t unitmask);
// The worth of the nation's blessing (blessscore), remembered per nation.
int blessscore(int nation);
// The worth of the nation's blessing computed afresh, 100..2000.
int blessworth(int nation);

// Units (by number modulo 1000) whose trial scoring is under way, so that a
// spell that a mod made into its own trial cannot recurse for ever.
constexpr int SPELLAIMARKS = 1000;
extern uint8_t spellaimark[SPELLAIMARKS];
