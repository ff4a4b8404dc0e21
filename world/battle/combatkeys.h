// Unit-space attribute keys that the damage, death, morale and on-hit rules
// read by number. Same numbering space as ukey.
#pragma once

#include "world/tables/attrkeys.h"

namespace bk {
// The cast makes a key from a bare number, and because it is constexpr the results can stand in
// constant key lists and case labels. Nothing checks that the number belongs to the attribute
// meant, so a wrong digit still compiles and simply reads another attribute.
constexpr ukey k(int n) { return static_cast<ukey>(n); }

// Protections and reflections.
constexpr ukey mirrorimages = k(1096);  // unit effect: images left
constexpr ukey protforce = k(383);
constexpr ukey negatechance = k(260);   // percent of blows negated outright
constexpr ukey cursed = k(255);
constexpr ukey dmgreversal = k(1064);
constexpr ukey bloodvengeance = k(414);
constexpr ukey bloodbond = k(555);
constexpr ukey afflbonus = k(301);
constexpr ukey woundfend = k(406);
constexpr ukey autoreturn = k(393);
constexpr ukey berserk = k(190);
constexpr ukey woundshape = k(197);
// Images have two keys: this one belongs to the monster type, while mirrorimages (1096) is the
// effect on a single unit that holds how many are left.
constexpr ukey glamourimages = k(688);  // monster attribute

// Shapes and death.
constexpr ukey shapechance = k(192);
// The function shapechange in shape.cpp reads ukey::shapechange from the key table, not this
// constant, so a new number here would not move that reader.
constexpr ukey shapechange = k(193);
constexpr ukey secondshape = k(194);
constexpr ukey secondtmpshape = k(196);
constexpr ukey cleanshape = k(465);
constexpr ukey xploss = k(519);
constexpr ukey martyrdom = k(1030);
constexpr ukey extralife = k(115);
constexpr ukey soulscars = k(1092);
constexpr ukey explodeitem = k(135);
constexpr ukey deathfire = k(297);
// The death keys are scattered (297, 1062, 1078, 204, then 1112 to 1114), so a rule has to name
// each one and cannot step through a range.
constexpr ukey deathdisease = k(1062);
constexpr ukey deathpoison = k(1078);
constexpr ukey deathparalyze = k(204);
constexpr ukey deathshock = k(1112);
constexpr ukey deathslime = k(1113);
constexpr ukey deathgrab = k(1114);
constexpr ukey horrorseeds = k(289);
constexpr ukey reform = k(337);
constexpr ukey bugreform = k(338);
// One letter order and one digit separate this from bugreform (338). This one stores a monster
// type on the unit, so swapping the two compiles but reads a value of another kind.
constexpr ukey bugformer = k(339);      // unit effect: type before the swarm
constexpr ukey plant = k(500);
constexpr ukey mummify = k(511);
constexpr ukey guru = k(304);
constexpr ukey blocksquare = k(1119);
constexpr ukey montag = k(637);

// Morale, awe and retaliation.
constexpr ukey awe = k(105);
constexpr ukey sunawe = k(605);
constexpr ukey animalawe = k(646);
constexpr ukey haltheretic = k(327);
constexpr ukey petrify = k(104);
constexpr ukey eyeloss = k(126);
constexpr ukey cursetouch = k(271);
constexpr ukey entangle = k(128);
constexpr ukey slimer = k(412);
constexpr ukey horrormark = k(127);
constexpr ukey curseluckshield = k(601);
constexpr ukey blinding = k(244);
constexpr ukey poisonarmor = k(188);
constexpr ukey spikebarbs = k(189);
constexpr ukey poisontouch = k(185);
constexpr ukey poisonskin = k(518);
constexpr ukey deathcurse = k(203);
constexpr ukey astralshield = k(321);
constexpr ukey fireshield = k(652);
// Three fire shield keys stand apart (652, 653 and 222). Asking for one says nothing about the
// others.
constexpr ukey uwfireshield = k(653);
constexpr ukey banefireshield = k(222);
constexpr ukey overcharged = k(478);
constexpr ukey acidshield = k(497);

// Weapon powers and if-hit harm.
constexpr ukey fireweapons = k(545);
// The numbers do not follow the order of the list: fire is 545, shock 546 and cold 549. An
// element's key can't be worked out by adding an offset to another's.
constexpr ukey coldweapons = k(549);
constexpr ukey shockweapons = k(546);
constexpr ukey deathweapons = k(540);
constexpr ukey acidweapons = k(1034);
constexpr ukey drainweapons = k(1032);
constexpr ukey poisonweapons = k(538);
constexpr ukey decayweapons = k(539);
constexpr ukey slowweapons = k(1035);
constexpr ukey solarweapons = k(543);
constexpr ukey unholyweapons = k(544);
constexpr ukey cloudweapons = k(1028);
constexpr ukey harvest = k(134);
constexpr ukey combatcaster = k(581);
constexpr ukey nextspellterrain = k(724);

// Swallowing and blessing.
constexpr ukey digest = k(374);
constexpr ukey incorporate = k(375);
constexpr ukey aciddigest = k(496);
constexpr ukey blessbers = k(525);
}  // namespace bk
