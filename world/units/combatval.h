// A unit's fighting values: defence, attack, strength, precision, magic
// resistance, hit points, morale, encumbrance and size. None is stored; each
// getter recomputes the value from the monster type, the unit, its commander,
// items and attributes, its province and the battle state, so the battle,
// the screens and the computer players always agree.
#pragma once

#include <cstdint>

// Experience level 0..5 from the unit's experience points.
int xplevel(int unr);
// Share of attack and defence lost to wounds taken in this battle, 0..50.
int woundpct(int unr);
// Size change from shrinking and growing effects, kept inside 1..10.
int getsizediff(int unr);

// Defence. mode 0 plain (a shield only encumbers), 1 with shields, 2 with
// shields and weapons, 3 without any armour. At least 0.
int getdef(int unr, int mode);
int getatt(int unr);
int getstr(int unr);
int getprec(int unr);
int getmr(int unr);
// Maximum hit points: 1..25000 plus the undying points.
int getmaxhp(int unr);
// Morale; flag 1 leaves out the squad's bonus.
int getmaxmorale(int unr, int flag);
int getmorale(int unr);
// Everything of a unit's record the getters read of a unit that leads
// nobody, carries nothing, rides with no master and holds no effect, each as
// the getters take it (experience as its level, age as its years past its
// life, harassment as it costs defence, its order as running away or not); the
// rest they read is the world's and the battle's. Morale reads its own few
// fields and the squad's state, taken only when asked. Two such units that
// look the same get the same values while the world stands still.
struct unitlook {
    int32_t mnr, owner, lnr, cnr, master, carried, order, hploss, xp, oldage, harass, wound;
    uint64_t flags, flags2, affl;
    int32_t morale, moralemod, home, squad;
    bool operator==(const unitlook &) const = default;
};
// The unit's look; false (and an empty look) for any other unit.
bool unitlookof(int unr, bool morale, unitlook &k);
// What the battle's fingerprint takes of a unit, exactly as getmaxhp,
// getatt, getdef(unr, 2), getstr, getprec, getmr, getsize, getundying,
// getprot(unr, 0) and (when asked, else 0) getmorale answer: the attribute
// walks and the lookups the getters share are made once for all.
struct fingervals {
    int maxhp, att, def, str, prec, mr, size, undying, prot, morale;
    bool operator==(const fingervals &) const = default;
};
fingervals getfingervals(int unr, bool morale);
// While a pass is open, getfingervals keeps what it reads of a unit that
// leads nobody, carries nothing, rides with no master and holds no effect,
// and answers another such unit whose record reads the same from it: the
// world and the battle must stand still until the pass closes (the
// fingerprint reads all its units in one go). Passes may nest.
struct fingerpass {
    fingerpass();
    ~fingerpass();
    fingerpass(const fingerpass &) = delete;
    fingerpass &operator=(const fingerpass &) = delete;
};
// 0: getfingervals reads the values together; -1: it asks each getter alone
// (the plain road, for the tests that hold both equal); 1: it reads both,
// answers the getters' and counts a difference in fingermisses.
extern int fingermode;
// Answers kept in a pass given again, and differences seen on both roads.
extern int64_t fingerhits, fingermisses;
// Fatigue per action; casting 1 for spellcasting, 0 for fighting.
int getenc(int unr, int casting);
// What carrying its rider adds to a mount's encumbrance (0 for others).
int mountsizeenc(int unr);
int getsize(int unr);
// Size of the whole mount group the unit belongs to.
int getmountedsize(int unr);
// getmountedsize and getformationfighter of one unit together: what sizing
// up the units standing on a square asks of each.
void roomvalues(int unr, int *size, int *ff);
// Size less one when the unit or the mount it rides tramples, else 0.
int tramplesize(int unr);
// Size for the size checks of magic resistance.
int unitmrs(int unr);

// Switches the squad morale cache on or off; switching on empties it.
void setsquadcache(int on);
