// The nation screens: where a nation stands among the others. The
// Statistics menu, the Hall of Fame, the pretenders of the world, the
// temples and dominion, the global enchantments and the thrones. They read
// the world; only the Pretenders screen marks the viewer's own bless effect
// as known.
#pragma once

// The Statistics menu: 0, or what the Nation Overview answered (a province,
// or ~commander) for the caller to go to.
int viewstatistics(int nation);
// The Hall of Fame.
void hof(int nation);
// The pretenders of the world, team by team.
void viewpretenders(int nation);
// The global enchantments; 0, or the origin province the player clicked.
int viewench(int nation);
// The Temple: the nation's dominion figures and spread chances.
void vt(int nation);
// The Thrones of Ascension (the same list for every nation).
void viewthrones(int nation);
// The number of global enchantments in force.
int countallench();

// The figures of the Temple screen, for the screen and its tests.
struct templefigs {
    int temples, converted, strength;
    int god, disciple, prophet, home, units, thrones;
    int total() const { return god + disciple + prophet + home + units + temples + thrones; }
};
templefigs templefigures(int nation);
