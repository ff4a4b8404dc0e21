// Unit-space attribute keys read by the life cycle of units (creation,
// commanders, removal, shapes), by worn items and by unit effects, for the
// numbers that have no name among the common keys yet. Same numbering
// space as ukey.
#pragma once

#include "world/tables/attrkeys.h"

namespace lk {
constexpr ukey k(int n) { return static_cast<ukey>(n); }

// Creation and groups.
constexpr ukey startingaff = k(226);
constexpr ukey permaff = k(660);      // afflictions the type always has
constexpr ukey startaff = k(609);
constexpr ukey startmajoraff = k(610);
constexpr ukey startfx261 = k(471);
constexpr ukey startfxkey1 = k(662);
constexpr ukey startfxkey2 = k(663);
constexpr ukey extralives = k(1091);
constexpr ukey homeiscapital = k(319);
constexpr ukey nofmounts = k(1016);
constexpr ukey mountiscom = k(1023);
constexpr ukey bravemount = k(1024);
constexpr ukey nofalldmg = k(1085);
constexpr ukey startheroab = k(672);
constexpr ukey shrinkhp = k(336);

// Commanders and their gear.
constexpr ukey startitem = k(565);
constexpr ukey itemtag = k(566);      // the tag of a type's starting item
constexpr ukey itemtagged = k(567);   // the tag an item answers to
constexpr ukey randitemchance = k(1054);
constexpr ukey eramagic2 = k(674);
constexpr ukey eramagic3 = k(675);
constexpr ukey bonusspells = k(334);
constexpr ukey notrandom = k(278);

// Communions: master and slave of the three kinds.
constexpr ukey comslave = k(1105);
constexpr ukey commaster = k(1106);
constexpr ukey sabbathslave = k(1107);
constexpr ukey sabbathmaster = k(1108);
constexpr ukey comslave3 = k(1109);
constexpr ukey commaster3 = k(1110);

// Item restrictions and item powers.
constexpr ukey restricteditem = k(487);
constexpr ukey userestricteditem = k(488);
constexpr ukey minsize = k(1412);
constexpr ukey maxsize = k(1413);
constexpr ukey minstr = k(1414);
constexpr ukey minhands = k(1415);
constexpr ukey reqeyes = k(1416);
constexpr ukey noflags = k(1417);
constexpr ukey onlyflags = k(1418);
constexpr ukey anyflags = k(1419);
constexpr ukey reqpath = k(1420);
constexpr ukey nofixedmorale = k(1421);
constexpr ukey nomindless = k(1422);
constexpr ukey islance = k(1438);
constexpr ukey loseeye = k(1410);
constexpr ukey losearm = k(1411);
constexpr ukey lancetype = k(670);
constexpr ukey pathreq = k(714);      // path an item's spell needs
constexpr ukey k119 = k(119);
constexpr ukey douse = k(116);
constexpr ukey autobless = k(1100);
constexpr ukey k393 = k(393);

// Unit effects.
constexpr ukey fx261 = k(261);
constexpr ukey turnedinto = k(404);   // the type a unique turned into
constexpr ukey extralivesleft = k(1092);
constexpr ukey bloodslavetag = k(687);
constexpr ukey separatedfrom = k(1063);
constexpr ukey fx250 = k(250);
constexpr ukey fx255 = k(255);
constexpr ukey fx186 = k(186);
constexpr ukey fx299 = k(299);
constexpr ukey fx580 = k(580);
constexpr ukey fx667 = k(667);
constexpr ukey fx1064 = k(1064);
constexpr ukey fx1096 = k(1096);
constexpr ukey twistfate = k(1117);
constexpr ukey keepunseen = k(688);
}  // namespace lk
