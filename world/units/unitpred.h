// Small yes/no and small-number questions about a unit: its nature, what it
// can do, what it is immune to. Every answer is 0 for a negative unit number
// unless the comment says otherwise.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

int isanimal(int unr);
int isdemon(int unr);
int isundead(int unr);
int isinanimate(int unr);
int isspiritform(int unr);
int isbodily(int unr);         // 1 also for a negative unit
int ismagicbeing(int unr);
int isfemale(int unr);
int isethereal(int unr);
int isliving(int unr);
int inanimatemindless(int unr);
int isfixedmorale(int unr);
int ismindless(int unr);
int isgod(int unr);
int notgod(int unr);
int issacred(int unr);
int isgodorsacred(int unr);
int isblessed(int unr);
int isimmobile(int unr);
int canfloat(int unr);
// Flying of the unit, or of its mount when it rides one.
int canflymounted(int unr, int flag);
// flag non-zero asks about flying in battle rather than on the map.
int canfly(int unr, int flag);
int needsfood(int unr);        // 1 also for a negative unit
int unitaway(int unr);         // 1 for a negative or dead unit
int unitaquatic(int unr);
int canliveonland(int unr);
// 1 when the unit's type can exist in its own province: at sea it must be
// amphibious or aquatic, on land it must not be aquatic. 0 for a unit or
// province out of range.
int canlivein(int unr);
int fitsterrain(int unr);
int hassurvival(int unr);
int swimkind(int unr);
int invoid(int unr);
int lacksvoidsanity(int unr);
int hastattoo(int unr);
int coldvulnerable(int unr);
int firevulnerable(int unr);
int hasbluntres(int unr);
int haspierceres(int unr);
int hasslashres(int unr);
int isinvisible(int unr);
int ispolyimmune(int unr);     // 1 for a negative unit
int truesighted(int unr);      // 1 for a negative unit
int truesighted2(int unr);
int notblind(int unr);
int isblinded(int unr);
int getdarkvision(int unr);
int darkpenalty(int unr);
// The attributes the sight rules read, gathered in one walk for the combat
// values, which ask every one of them; the _with forms answer exactly as
// the plain ones do, from those gathered values.
struct sightfacts {
    int64_t blind, trueblind, eyes, spiritsight, darkvision;
    int blessed = -1;  // isblessed when the caller has asked it, else -1
};
inline constexpr ukey sightkeys[5] = {ukey::blind, ukey::trueblind, ukey::eyes, ukey::spiritsight,
                                      ukey::darkvision};
sightfacts sightof(int unr);
sightfacts sightfrom(const int64_t *v);  // values of sightkeys, in order
int isblinded_with(int unr, const sightfacts &s);
int getdarkvision_with(int unr, const sightfacts &s);
int darkpenalty_with(int unr, const sightfacts &s);
int getairshield(int unr);
int getberserk(int unr);
int getregenpct(int unr);
int invulnerability(int unr);
int getdiseaseres(int unr);    // 1 for a negative unit
int hasironhelmet(int unr);
int hasironarmor(int unr);
int hasironweapon(int unr);
int tramplebonus(int unr);
int undisciplinedunled(int unr);
int countcasterench(int unr);
// A random living unit of the nation (-1 any) whose stored words hold every
// bit of a, b and c; -1 when none.
int randflagunit(int nation, uint64_t a, uint64_t b, uint64_t c);
// The stored second flag words of the living units in a province (-1 any)
// of a nation (-1 any), or-ed together.
uint64_t nationunitflags2(int lnr, int nation);
