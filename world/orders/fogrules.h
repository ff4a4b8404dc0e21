// The fog of war's sources and the rules both ways of working out a mask
// share: the prepared answers of infolevel and the plain rule it is checked
// against. Private to world/orders.
#pragma once

#include <cstdint>

namespace fog {

// What each source grants, in the order the mask is built.
constexpr uint32_t deathsense = 0x400;      // a commander there knows death magic or raises the dead
constexpr uint32_t teamland = 0x1CADB;      // the owner is on the nation's team
constexpr uint32_t teamfort = 0x1C0FF;      // the fort's holder is
constexpr uint32_t known = 0x4000;          // the nation has known the province
constexpr uint32_t worldsight = 0x1C069;    // an allied eye over the whole world
constexpr uint32_t worldsightdom = 0x40816; // and more of it inside the nation's own dominion
constexpr uint32_t provsight = 0x5D07F;     // an allied eye on this province
constexpr uint32_t owndom = 0x1C0CB;        // the nation's dominion covers it
constexpr uint32_t domdeath = 0x400;        // and that dominion tells of the dead
constexpr uint32_t compresent = 0x4C347;    // a commander of the nation stands there
constexpr uint32_t spy = 0xA38;             // one of them is a spy
constexpr uint32_t priest = 0x10080;        // one of them is a priest
constexpr uint32_t popspy = 0x808;          // one of them counts the people
constexpr uint32_t scouted = 0x1003;        // a scout report, the nation's own or an ally's
constexpr uint32_t scoutdetail = 0x2200;    // a detailed one
constexpr uint32_t nbrseen = 0xC001;        // a neighbour is seen close up
constexpr uint32_t nbrdom = 0x4080;         // a neighbour lies in the nation's dominion
constexpr uint32_t erareach = 0x4000;       // team land lies within the era's reach

// A province with all of these gains nothing from its neighbours.
constexpr uint32_t fullyseen = 0xC081;
// Disguise needs one of the first and none of the second.
constexpr uint32_t disguisable = 0x4001;
constexpr uint32_t undisguised = 0x2110;

// Enchantments the fog reads.
constexpr int ench_worldsight = 15;
constexpr int ench_provsight = 36;
constexpr int ench_provsight2 = 37;
constexpr int ench_mirage = 53;

// The unit flags.
constexpr int uf_any = 1, uf_spy = 2, uf_priest = 4, uf_popspy = 8;

// 1 when the commander's unit lives, belongs to the nation and stands in
// the province.
bool comstands(int cnr, int lnr, int nat);
// 1 when the commander knows death magic or raises the dead in any way.
bool sensesdeath(int cnr);
// The unit flags after one more commander of the scan.
int addcomflags(int flags, int cnr);
// What the commander is, asked once: uf_spy, uf_priest and uf_popspy as
// addcomflags would find them, and ck_death when he senses death.
constexpr int ck_death = 16;
int comkinds(int cnr);
// addcomflags for a commander whose comkinds are known: the same flags.
int addkindflags(int flags, int kinds);
// What the unit flags grant.
uint32_t flaggrants(int flags);
// Team land, team fort, known, world sight, province sight and own dominion,
// from the province's owner, fort holder and knowledge byte of the nation,
// whether the nation's dominion covers it, and the two enchantment
// questions already answered.
uint32_t holdgrants(int nat, int owner, int fortowner, int knows, bool indom, bool worldsight, bool provsight);
// The same with the two team questions (the owner, the fort's holder on the
// nation's team) already answered.
uint32_t holdgrantsteam(bool ownerteam, bool fortteam, int knows, bool indom, bool worldsight, bool provsight);
// The nation whose dominion covers the province, -1 none.
int domnationof(int lnr);
// The second-name bit for a province of mask v. dom is domnationof, disguiseattr
// the dominion nation's disguise attribute, mirage the slot of the mirage
// over the world (-1 none).
uint32_t disguisebit(uint32_t v, bool notedteam, bool worldsight, int nat, int dom, int disguiseattr,
                     int mirage);
// 1 when the province is a cave wall, which nobody sees.
bool cavewall(int lnr);
// 1 when both the owner and the fort's holder are on the nation's team, so
// the commanders there tell nothing more.
bool heldbyteam(int nat, int owner, int fortowner);

}  // namespace fog
