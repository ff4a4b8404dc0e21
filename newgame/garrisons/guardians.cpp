// The throne guardians: five sets of hosts that defend a throne besides the
// province's ordinary garrison. Each set draws one of its hosts; pathr3 sets
// a base level of v + rndn(3), pathplus raises one.
#include "newgame/garrisons/garrisons.h"
#include "newgame/garrisons/gstep.h"
#include "runtime/exit.h"
#include "runtime/rng.h"

using namespace gs;

namespace {

// Builds the host that defends a throne. Each host is a constant list of steps; throneguardians
// draws one from the asked set, guardianhost checks its number, and runsteps carries the list out
// for province lnr and strength a. Steps run in order and work on the commander made last, so what
// stands between one com and the next belongs to the first of the two. Blocks opened by times or a
// condition run to their own end(). hostsof is the single place that ties a guardset to its table,
// so counting, checking and drawing agree.
constexpr glin A = ga();
// The arguments of ga are a factor, an amount added, a divisor and an amount added before
// dividing, so this is 2a, and ga(1, 8) further down is a + 8, not 8a.
constexpr glin A2 = ga(2);
// Half of a, rounded down, where H further down rounds up: a = 5 gives 2 here and 3 there.
constexpr glin Ah = ga(1, 0, 2);

// The number tells apart monsters that share a name. R3 uses Heavy Infantry 39 while most hosts
// here use 40, so the name alone would not settle which is meant.
constexpr gmon HI40 = mon("Heavy Infantry", 40);
constexpr gmon LC26 = mon("Light Cavalry", 26);

// Sea guardians.
constexpr gstep S1[] = {
    com(mon("Hydromancer")), boost(2), guards(mon("Triton Guard"), rn(Ah, -1)),
    com(mon("Hydromancer")), boost(1), guards(mon("Triton Guard"), rn(Ah, -1)),
};
// The com inside times(3) makes three separate Initiates, each with a boost and Ichtyid guards of
// its own. With the first one that makes four commanders.
constexpr gstep S2[] = {
    com(mon("Azure Initiate")), boost(2), guards(mon("War Shambler", 1684), fx(1)),
    times(3), com(mon("Azure Initiate")), boost(1), guards(mon("Ichtyid Warrior"), rn(Ah, -1)), end(),
};
constexpr gstep S3[] = {
    times(3), com(mon("Amber Clan Mage", 1417)), boost(1), guards(mon("Amber Clan Guard", 1419), rn(Ah, -1)), end(),
};
// The thralls and troopers are added before the next com, so they serve the Mind Lord. The Slave
// Mage comes last and leads nobody.
constexpr gstep S4[] = {
    com(mon("Mind Lord", 1521)), boost(2), guards(mon("Shambler Thrall"), rn(A, -1)),
    add(mon("Shambler Thrall"), kd(A2, 6)), add(mon("Slave Trooper", 335), kd(ga(4), 6)),
    com(mon("Slave Mage")),
};
// Three Mind Lords are certain, one from the first row and two from times(2). Each of the three
// ifdn8 blocks may add another, for three to six in all. The blocks are closed one by one, so a
// failed test does not stop the next, but the Leocampus and their Ichtyid Warriors come only with
// the first block.
constexpr gstep S5[] = {
    com(mon("Mind Lord", 1521)), pathplus(Water, 1), boost(1), guards(mon("Sea Dog"), pd(5)),
    add(mon("Ichtyid Warrior"), kd(A, 6)),
    times(2), com(mon("Mind Lord", 1521)), add(mon("Ichtyid"), kd(A, 6)), boost(1), end(),
    ifdn8(), com(mon("Mind Lord", 1521)), guards(mon("Leocampus"), fx(1)), add(mon("Ichtyid Warrior"), kd(A, 4)),
    boost(1), end(),
    ifdn8(), com(mon("Mind Lord", 1521)), boost(1), end(),
    ifdn8(), com(mon("Mind Lord", 1521)), boost(1), end(),
};

// Ordinary guardians.
constexpr gstep O1[] = {
    com(mon("Wizard of High Magics", 312)), path(Fire, 4), boost(2), guards(HI40, rn(A, -1)),
    com(mon("Wizard of High Magics", 312)), boost(2), guards(HI40, rn(A, -1)),
    times(2), com(mon("Wizard of High Magics", 302)), boost(2), guards(HI40, rn(A, -1)), end(),
};
// E1 is this same host with the first two boosts lowered from 2 to 1, so a change to the
// commanders or guards here may be wanted there too.
constexpr gstep O2[] = {
    com(mon("Sorcerer", 339)), boost(2), guards(HI40, rn(A, -1)),
    com(mon("Circle Master")), boost(2), guards(HI40, rn(A, -1)),
    times(2), com(mon("Conjurer")), boost(1), guards(HI40, rn(A, -1)), end(),
};
constexpr gstep O3[] = {
    com(mon("Sorcerer", 339)), boost(2), guards(HI40, rn(A, -1)),
    com(mon("Wizard of High Magics", 302)), boost(2), guards(HI40, rn(A, -1)),
    com(mon("Wizard of High Magics", 312)), boost(2), guards(HI40, rn(A, -1)),
};
// The base Death level is set for the Sorceress alone; the Black Sorceress starts a new commander
// and keeps her own levels.
constexpr gstep O4[] = {
    com(mon("Sorceress")), path(Death, 3), boost(2), guards(HI40, rn(A, -1)), add(mon("Warrior Illusion"), kd(A, 6)),
    com(mon("Black Sorceress")), boost(2), guards(HI40, rn(A, -1)),
};
// Six commanders in all: the Lore Master, who has the extra infantry and archers, and five Sages
// with guards only.
constexpr gstep O5[] = {
    com(mon("Lore Master")), path(Astral, 3), boost(2), guards(mon("Light Infantry", 29), rn(A, -1)),
    add(mon("Light Infantry", 29), kd(A, 6)), add(mon("Archer", 33), kd(A, 6)),
    times(5), com(mon("Sage")), boost(1), guards(mon("Light Infantry", 29), rn(A, -2)), end(),
};
// Two Enchanters are certain and the third depends on a through ifd10(A). Her Sprites sit inside
// the same block, so they come with her or not at all.
constexpr gstep O6[] = {
    com(mon("Dreamwood Enchanter")), path(Glamour, 2), boost(3), guards(LC26, rn(A, -1)),
    add(mon("Sprite"), kdl(gk(2), A)),
    com(mon("Dreamwood Enchanter")), boost(2), guards(LC26, rn(A, -1)),
    ifd10(A), com(mon("Dreamwood Enchanter")), boost(2), guards(LC26, rn(A, -1)), add(mon("Sprite"), kd(gk(2), 6)),
    end(),
};
// The two closing blocks are alike but tested apart, so none, one or both of the extra
// Enchantresses may come, giving two to four commanders. The Sleeper is certain and has no guards.
constexpr gstep O7[] = {
    com(mon("Veiled Enchantress")), path(Glamour, 3), boost(2), guards(LC26, rn(A, -1)),
    com(mon("Sleeper")), boost(3),
    ifd10(A), com(mon("Veiled Enchantress")), boost(2), guards(LC26, rn(A, -1)), end(),
    ifd10(A), com(mon("Veiled Enchantress")), boost(2), guards(LC26, rn(A, -1)), end(),
};
// One elemental wizard, by e = rndn(7).
constexpr gstep W0[] = {com(mon("Wizard of Fire and Flame")), boost(2), add(mon("Fire Drake"), fx(1))};
constexpr gstep W1[] = {
    com(mon("Wizard of the Earth")), boost(2), guards(mon("Cave Drake", 522), fx(1)),
    add(mon("Cave Drake", 522), rn(A)),
};
constexpr gstep W2[] = {com(mon("Wizard of Ice and Water")), boost(2), add(mon("Ice Drake"), fx(1))};
constexpr gstep W3[] = {
    com(mon("Wizard of Storms and Thunder")), boost(2), guards(LC26, rn(A, -1)), add(mon("Wyvern"), kdl(gk(2), A)),
};
constexpr gstep W4[] = {com(mon("Wizard of the Stars")), boost(2), guards(LC26, rn(A, -1))};
constexpr gstep W5[] = {com(mon("Wizard of Many Colors")), boost(2), guards(LC26, rn(A, -1))};
constexpr gstep W6[] = {
    com(mon("Wizard of Dark Arts")), boost(2), guards(mon("Longdead", 194), rn(A, -1)),
    add(mon("Longdead", 194), kd(A, 6)),
};
// The position in this table is the number drawn, so e = 0 gives W0 and e = 6 gives W6. O8 draws
// afresh for each wizard, so the same kind can come more than once.
constexpr std::span<const gstep> wizards[] = {W0, W1, W2, W3, W4, W5, W6};
// Up to six wizards: the first always comes, each further one on its own
// chance.
constexpr gstep O8[] = {
    choose(1),
    times(5), ifd10(A), choose(1), end(), end(),
};

// Evil guardians.
constexpr gstep E1[] = {
    com(mon("Sorcerer", 339)), boost(1), guards(HI40, rn(A, -1)),
    com(mon("Circle Master")), boost(1), guards(HI40, rn(A, -1)),
    times(2), com(mon("Conjurer")), boost(1), guards(HI40, rn(A, -1)), end(),
};
constexpr gstep E2[] = {
    com(mon("Wight Mage", 299)), path(Death, 3), boost(2), guards(HI40, rn(A, -1)),
    add(mon("Longdead", 191), kd(A2, 6)),
    com(mon("Necromancer")), boost(1), guards(HI40, rn(A, -1)), add(mon("Soulless", 197), kd(A2, 12)),
};
constexpr gstep E3[] = {
    com(mon("Vampire Lord", 404)), boost(2), guards(HI40, rn(A, -1)),
    add(mon("Vampire"), kd(A, 12)), add(mon("Thrall"), kd(A2, 12)),
};
// The 3a behind the Soulless belongs to the Lich. Everything after the second com, Longdead and
// Longdead Horsemen, goes to the Mound King, who has no guards.
constexpr gstep E4[] = {
    com(mon("Lich", 178)), path(Death, 5), boost(3), guards(mon("Longdead", 191), rn(A, -1)),
    add(mon("Soulless", 197), kd(ga(3), 12)),
    com(mon("Mound King", 190)), add(mon("Longdead", 191), kd(A2, 12)), add(mon("Longdead Horseman"), kd(A, 12)),
};
constexpr gstep E5[] = {
    com(mon("Mound Fiend")), boost(1), guards(HI40, rn(A, -1)),
    add(mon("Longdead", 191), kd(A2, 12)), add(mon("Ghoul"), kd(A2, 12)),
};
// Three mages are certain and two more are tested separately, for three to five. The mages after
// the first bring Longdead 191 and 195 in turn, so the number matters in each row.
constexpr gstep E6[] = {
    com(mon("Spectral Mage")), pathplus(Death, 1), boost(2), guards(mon("Ghost"), pd(2)),
    add(mon("Longdead", 191), kd(A, 6)), add(mon("Longdead", 195), kd(A, 6)),
    com(mon("Spectral Mage")), boost(1), add(mon("Longdead", 191), kd(A, 6)),
    com(mon("Spectral Mage")), boost(1), add(mon("Longdead", 195), kd(A, 6)),
    ifdn8(), com(mon("Spectral Mage")), boost(1), add(mon("Longdead", 191), kd(A, 6)), end(),
    ifdn8(), com(mon("Spectral Mage")), boost(1), add(mon("Longdead", 195), kd(A, 6)), end(),
};

// Wild guardians.
constexpr gmon BTW = mon("Bear Tribe Warrior", 1592);
constexpr gstep D1[] = {
    com(mon("Arch Druid")), path(Nature, 4), path(Earth, 2), boost(1), guards(BTW, rn(A, -1)),
    add(mon("Boar"), kd(A2, 12)),
    com(mon("Woodhenge Druid")), boost(1), guards(BTW, rn(A, -1)), add(mon("Vine Man"), kd(A2, 12)),
    com(mon("Woodhenge Druid")), boost(1), guards(BTW, rn(A, -1)), add(mon("Deer"), kd(A2, 12)),
};
// The Ettin closes the host as a commander of its own, with neither guards nor troops.
constexpr gstep D2[] = {
    com(mon("Whisperwood Enchantress")), boost(2), guards(HI40, rn(A, -1)), add(mon("Vine Ogre"), kd(A, 6)),
    com(mon("Whisperwood Enchantress")), boost(1), guards(HI40, rn(A, -1)),
    com(mon("Faydream Enchantress")), boost(1), guards(HI40, rn(A, -1)),
    com(mon("Ettin")), boost(1),
};
constexpr gstep D3[] = {
    com(mon("Blood Guard")), boost(1), guards(HI40, rn(A, -1)), add(mon("Vine Ogre"), kd(A2, 6)),
    com(mon("Dryad")), boost(1), guards(HI40, rn(A, -1)), add(mon("Centaur Warrior"), kd(A2, 12)),
};
constexpr gstep D4[] = {
    com(mon("Animist")), path(Death, 3), boost(1), guards(mon("Vine Man"), rn(A, -1)),
    add(mon("Vine Man"), kd(ga(3), 12)),
    com(mon("Animist")), boost(1), guards(mon("Vine Man"), rn(A, -1)), add(mon("Boar"), kd(A2, 12)),
};
constexpr gstep D5[] = {
    com(mon("Wormwood Witch")), path(Death, 3), boost(1), guards(HI40, rn(A, -1)),
    add(mon("Manikin"), kd(A2, 12)), add(mon("Warrior Illusion"), kd(A, 12)),
    com(mon("Black Witch")), boost(1), guards(HI40, rn(A, -1)), add(mon("Vine Man"), kd(ga(3), 12)),
};
constexpr gstep D6[] = {
    com(mon("Troll Seithberender")), boost(2), guards(mon("Forest Troll"), fx(1)),
    add(mon("Forest Troll"), kd(A, 12)),
    com(mon("Troll Shaman")), boost(1), add(mon("Forest Troll"), kd(A, 12)),
};
// The two counts take different forms of a: a + 2 for the Guhyaka and 2a for the Yavana Archers.
// They are equal at a = 2, while a = 5 gives 7 and 10.
constexpr gstep D7[] = {
    com(mon("Yaksha")), boost(1), add(mon("Guhyaka"), kdl(gk(2), ga(1, 2))),
    com(mon("Yakshini")), boost(1), add(mon("Yavana Archer"), kdl(gk(2), A2)),
};
constexpr gstep D8[] = {
    com(mon("Jigami")), boost(1), guards(mon("Pikeneer", 289), rn(A, -1)), add(mon("Yamabushi"), kd(A2, 12)),
};

// Great guardians.
constexpr gstep R1[] = {
    com(mon("Great Mother")), pathr3(Nature, 5), pathr3(Earth, 4), boost(4), guards(mon("Vine Man"), fx(5)),
    add(mon("Vine Ogre"), kd(A2, 6)), add(mon("Vine Man"), kd(ga(3), 6)), add(mon("Earth Gnome"), kd(A2, 6)),
    com(mon("Ivy King")), boost(1), guards(mon("Vine Man"), fx(5)),
};
// With pathr3 the Air level lands on 6 to 8 and the Earth level on 3 to 5, each from a draw of its
// own. The Gryphons' a + 8 keeps them numerous even at a small a.
constexpr gstep R2[] = {
    com(mon("Titan of Heaven")), pathr3(Air, 6), pathr3(Earth, 3), boost(4), guards(HI40, rn(A, -1)),
    add(mon("Icarid"), kd(A2, 6)), add(mon("Spring Hawk"), kd(A2, 6)), add(mon("Gryphon", 2131), fx(ga(1, 8))),
};
constexpr gstep R3[] = {
    com(mon("Neter of Kings")), pathr3(Astral, 4), pathr3(Water, 3), pathr3(Fire, 3), boost(4),
    guards(mon("Heavy Infantry", 39), rn(Ah, -1)),
    add(mon("Clayman"), kd(A, 8, 20)), add(mon("Fire Snake"), kd(A, 6)), add(mon("Fire Drake"), fx(ga(1, 5))),
};
constexpr gstep R4[] = {
    com(mon("Annunaki of the Sky")), pathr3(Air, 7), boost(4), guards(mon("Enkidu Soldier", 2172), fx(5)),
    add(mon("Enkidu Soldier", 2172), kd(A2, 6)), add(mon("Enkidu Archer", 2163), kd(A2, 6)),
    add(mon("Spring Hawk"), kd(A2, 6)), add(mon("Gryphon", 2131), fx(ga(1, 5))),
    add(mon("Great Eagle", 1381), fx(ga(1, 5))),
};
// h = (a + 1) / 2.
constexpr glin H = ga(1, 0, 2, 1);
// One of the two guard and beast pairs comes, never both, since otherwise() splits the block. The
// Watchers stand after end() and so come either way, with their count built on H: a = 3 gives 2.
constexpr gstep R5[] = {
    com(mon("Monolith")), pathr3(Earth, 4), pathr3(Nature, 3), pathr3(Astral, 4), boost(4),
    above(49), guards(mon("Vine Ogre"), pd(3)), add(mon("Manticore"), kd(H, 2)),
    otherwise(), guards(mon("Horned Serpent"), pd(3)), add(mon("Kithaironic Lion"), kd(A, 3)),
    end(),
    add(mon("Watcher"), kd(H, 4)),
};
// The only host here with a fixed personal name. It has to follow the first com and precede the
// second, or the Shade Lord would be called Allatu.
constexpr gstep R6[] = {
    com(mon("Annunaki of the Underworld")), pathr3(Death, 7), name("Allatu"), boost(4),
    guards(mon("Shadow"), fx(5)),
    add(mon("Shade Beast"), kd(A2, 6)), add(mon("Shade"), kd(A2, 6)), add(mon("Shadow"), kd(A2, 10)),
    com(mon("Shade Lord")), path(Death, 3), add(mon("Shade"), kd(A2, 6)),
};
constexpr gstep R7[] = {
    com(mon("Sphinx")), pathr3(Astral, 4), pathr3(Death, 3), pathr3(Fire, 2), boost(4),
    add(mon("Kithaironic Lion"), kd(A, 8)), add(mon("Fire Snake"), kd(A, 8)),
    com(mon("Sorcerer of the Sands")), add(mon("Shadow"), kd(A, 10)), add(mon("Dust Walker"), kd(A, 6)),
};
// f = rndn(4): nothing for 0, else a second path Air, Water or Earth.
constexpr gstep F0[] = {end()};
constexpr gstep F1[] = {pathr3(Air, 3)};
constexpr gstep F2[] = {pathr3(Water, 3)};
constexpr gstep F3[] = {pathr3(Earth, 3)};
// The index is the number drawn. A C++ array can't have zero elements, so F0 holds one step and
// the span over it is given length 0; a draw of 0 thus runs nothing, and that end() never closes a
// block in R8.
constexpr std::span<const gstep> secondpath[] = {std::span<const gstep>(F0, 0), F1, F2, F3};
// choose(2) must stay before the Flame Spirit's com so that the second path goes to the Solar
// Serpent. A draw of 2 adds Water at 3 to 5 beside Fire at 6 to 8.
constexpr gstep R8[] = {
    com(mon("Solar Serpent")), pathr3(Fire, 6), choose(2), boost(4),
    add(mon("Fire Snake"), kd(A2, 8)), add(mon("Horned Serpent"), kd(A, 8)),
    com(mon("Flame Spirit")), boost(1), add(mon("Will o' the Wisp"), kd(A, 8)), add(mon("Scorpion Beast"), kd(A, 6)),
};
constexpr gstep R9[] = {
    com(mon("Annunaki of the Morning Star")), pathr3(Air, 3), pathr3(Earth, 2), pathr3(Astral, 4), boost(4),
    guards(mon("Hill Giant"), fx(1)),
    add(mon("Enkidu Soldier", 2172), kd(A2, 6)), add(mon("Enkidu Archer", 2163), kd(A2, 6)),
    add(mon("Spring Hawk"), kd(A2, 6)), add(mon("Fall Bear"), kd(A2, 6)),
    com(mon("Umu-apkallu")), guards(mon("Vine Ogre"), fx(5)), boost(2), add(mon("Living Statue"), fx(ga(1, 9))),
};
constexpr gstep R10[] = {
    com(mon("Linnormr", 2801)), pathr3(Water, 4), pathr3(Death, 4), boost(4),
    add(mon("Swamp Drake"), kd(A, 6)), add(mon("Shade Beast"), kd(A2, 6)),
    com(mon("Troll Seithberender")), boost(2), guards(mon("Forest Troll"), fx(5)),
    com(mon("Troll Shaman")), guards(mon("Forest Troll"), fx(1)), boost(1),
};

// In all five tables a host's number is its position plus one, so S1 is sea host 1. Reordering a
// table renumbers its hosts for callers of guardianhost.
constexpr std::span<const gstep> sea[] = {S1, S2, S3, S4, S5};
// The ninth ordinary host is the elemental wizards again.
constexpr std::span<const gstep> ordinary[] = {O1, O2, O3, O4, O5, O6, O7, O8, O8};
constexpr std::span<const gstep> evil[] = {E1, E2, E3, E4, E5, E6};
constexpr std::span<const gstep> wild[] = {D1, D2, D3, D4, D5, D6, D7, D8};
constexpr std::span<const gstep> great[] = {R1, R2, R3, R4, R5, R6, R7, R8, R9, R10};

// The keys must match the argument of choose: 1 is used by O8 and 2 by R8.
constexpr gchoice choices[] = {{1, wizards}, {2, secondpath}};
// The list table stays empty because guardianhost hands runsteps the steps themselves and looks
// nothing up by number.
constexpr gbook guardbook{{}, choices, "guardians"};

// Returns a view, not a copy. The tables and the step arrays behind them are constants at
// namespace scope, so the view stays valid after the return.
std::span<const std::span<const gstep>> hostsof(guardset set)
{
    // There is no default on purpose of the enum: a compiler that checks switches can then point
    // out a guardset value that has no case.
    switch (set) {
    case guardset::sea: return sea;
    case guardset::ordinary: return ordinary;
    case guardset::evil: return evil;
    case guardset::wild: return wild;
    case guardset::great: return great;
    }
    // Reached for a value outside the five cases. The empty view makes guardianhosts answer 0 and
    // guardianhost refuse every host number.
    return {};
}

}  // namespace

// Counts places in the table, not different hosts: ordinary gives 9, though hosts 8 and 9 are both
// O8.
int guardianhosts(guardset set)
{
    return static_cast<int>(hostsof(set).size());
}

// Runs one chosen host without drawing which; host counts from 1 up to guardianhosts(set).
void guardianhost(guardset set, int host, int lnr, int a)
{
    const auto hosts = hostsof(set);
    // Must come before the lookup, since indexing a span does not check its range and host 0 would
    // read the element before the first.
    fatalif(host < 1 || host > static_cast<int>(hosts.size()), "guardianhost: bad host");
    runsteps(guardbook, hosts[host - 1], lnr, a);
}

// Keeps no record of earlier draws, so the same host may turn up at several thrones.
void throneguardians(guardset set, int lnr, int a)
{
    const auto hosts = hostsof(set);
    // rndn starts at 0 while hosts start at 1, hence the + 1: for sea, 0 to 4 becomes 1 to 5. O8
    // fills two of the nine ordinary places and so comes up twice as often as any other host
    // there.
    guardianhost(set, rndn(static_cast<int>(hosts.size())) + 1, lnr, a);
}
