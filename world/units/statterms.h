// Small terms that the information boxes show of a unit, a weapon, an
// armour or a battlefield square, and that other rules may want: how its
// encumbrance is made up, how fast and how well it fares underwater, the
// names of clouds and areas, and what one armour piece gives in the unit's
// weapons and armour table. They read only the world's records.
#pragma once

#include <cstdint>

// The area of a weapon or spell as the boxes write it: "%d" up to 600,
// "entire battlefield" above. One buffer, overwritten by the next call.
const char *areatext(int area);

// The short name of the first cloud kind present in a cloud word, in the
// order frost, heat, poison, disease, sulphur, rust, death, sleep,
// shimmering lights, leeching; "???" when none. One buffer.
const char *cloudname(int32_t word);
// Level 0..7 of the kind whose lowest bit is b in a cloud word.
int cloudkindlevel(int32_t word, int32_t b);

// The unit's speed factor: 200 when quickened, halved by each of the two
// slowing conditions; 100 for none.
int quicknessfactor(int unr);
// What wearing armour adds to the unit's melee encumbrance, what every
// wielded weapon after the first adds, and what carrying its rider adds to
// a mount. With the type's own encumbrance they make up the fighting part
// of getenc(unr, 0).
int armorenc(int unr);
int multiweaponenc(int unr);
int riderburden(int unr);
// The attack and defence lost to lingering poison, in percent: poison x 25
// / maximum hit points, at most 50.
int poisonpenalty(int unr);
// 2 aquatic or amphibious, 1 a swimmer, 0 a land creature.
int underwaterlevel(int unr);

// The secondary weapons struck after wnr, wnr first: at most cap numbers
// written; stops at 0, at a number outside the weapon table and after
// weapchainmax links (a mod's chain that loops), logging why.
int weaponchain(int wnr, int *out, int cap);

// One armour piece as the weapons and armour table shows it: protection of
// the head, the body and a shield; cond 1 (damaged) keeps 80 percent of
// each, 2 or more (broken) half. prt: the table's single protection value.
struct armorpiece {
    int head, body, shield, prt;
};
armorpiece armorpiecevals(int anr, int cond);

// The province's turmoil as the chaos power reads it (order negative).
int effturmoil(int lnr);
// The part of a statistic's bonus that the nation's blessing gives a
// blessed unit: stat is the item attribute key of attack (1057), defence
// (377), strength (1058), precision (181), magic resistance (161); the rest
// of the bonus is the unit's own and its items'.
int blesspart(int unr, int stat);
