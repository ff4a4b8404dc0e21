// The garrison templates G1..G73 (there is no G9): the fixed recipes of
// independent leaders, squads, bodyguards and boosts that the era choosers
// place. Each row reads as the garrison is written: "gang(L, S, size)" is a
// leader L with a squad of S, "com" a leader alone, "add" a further squad,
// "guards" bodyguards, "boost" gems and items; sizes are in terms of the
// strength a (kd(ga(2), 8) is 2a d8, rn(ga(1, 0, 2), -1) is drn(a/2) - 1).
#include <array>

#include "newgame/garrisons/garrisons.h"
#include "newgame/garrisons/gstep.h"

using namespace gs;

namespace {

constexpr glin A = ga();               // a
constexpr glin A2 = ga(2);             // 2a
// Sizes the opening squad of many hosts together with a ten-sided die: at a = 4 that is 3 d10, 3
// to 30 men, against 4 to 20 for the a d5 squads beside it.
constexpr glin Am1 = ga(1, -1);        // a - 1
constexpr glin Ah = ga(1, 0, 2);       // a / 2
constexpr glin A5 = ga(5);             // 5a

// G4 and the tribes written "as G4 with ...": two leaders with their
// squads, and each again on a chance.
constexpr std::array<gstep, 8> tribe(gmon l1, gmon s1, gmon l2, gmon s2, int lastdie)
{
    // The array length is fixed at 8: two sure gangs, then two blocks of opener, gang and end. A
    // step added here needs a larger count in the return type. The second chance is tested against
    // a - 5, so at a = 8 the two tests use 8 and 3. lastdie changes only the squad in that last
    // block.
    return {gang(l1, s1, kd(A, 12)),
            gang(l2, s2, kd(A, 12)),
            ifd20(A), gang(l1, s1, kd(A, 8)), end(),
            ifd20(ga(1, -5)), gang(l2, s2, kd(A, lastdie)), end()};
}

// A priest with his guards on a chance, as the human hosts have.
constexpr std::array<gstep, 5> priest(int chance, gmon guard, gsize size)
{
    // What lies between the chance and its end stands or falls together, so the boost and the
    // guards are skipped along with the priest. The guards come after com because they belong to
    // the leader just placed.
    return {pct(chance), com(mon("Priest")), boost(1), guards(guard, size), end()};
}

// The lord and two chiefs are sure. The two 50% chiefs are rolled separately, so the garrison has
// three to five leaders. The number after a name picks the row, here 139 or 140 under the one name
// Barbarian.
constexpr gstep G1[] = {
    gang(mon("Barbarian Lord"), mon("Barbarian", 140), kd(A, 12)),
    times(2), gang(mon("Barbarian Chief"), mon("Barbarian", 139), kd(A, 8)), end(),
    pct(50), gang(mon("Barbarian Chief"), mon("Barbarian", 140), kd(A, 8)), end(),
    pct(50), gang(mon("Barbarian Chief"), mon("Barbarian", 140), kd(A, 8)), end(),
};
// The d10 chance, tested against a - 5, runs the whole of G1 in place of the smaller list. The
// first end closes the 25% chance inside the otherwise branch and the last one closes the d10
// block; losing either would change what the chances cover.
constexpr gstep G2[] = {
    ifd10(ga(1, -5)), call(1),
    otherwise(),
    gang(mon("Barbarian Chief"), mon("Barbarian", 140), kd(A, 8)),
    gang(mon("Barbarian Chief"), mon("Barbarian", 139), kd(A, 12)),
    pct(25), gang(mon("Barbarian Chief"), mon("Barbarian", 140), kd(A, 8)), end(),
    end(),
};
constexpr gstep G3[] = {
    times(2), gang(mon("Horse Tribe Chief"), mon("Horse Tribe Cavalry"), kd(A, 8)), end(),
    ifd20(A), gang(mon("Horse Tribe Chief"), mon("Horse Tribe Cavalry"), kd(A, 8)), end(),
};
constexpr auto G4 = tribe(mon("Barbarian Chief"), mon("Deer Tribe Warrior"), mon("Deer Tribe Shaman"),
                          mon("Deer Tribe Archer"), 8);
constexpr auto G5 = tribe(mon("Barbarian Chief"), mon("Wolf Tribe Archer"), mon("Wolf Tribe Shaman"),
                          mon("Wolf Tribe Warrior"), 8);
constexpr auto G6 = tribe(mon("Barbarian Chief"), mon("Bear Tribe Warrior", 1592), mon("Bear Tribe Shaman"),
                          mon("Bear Tribe Warrior", 1593), 8);
constexpr auto G7 = tribe(mon("Lion Tribe Warrior"), mon("Lion Tribe Warrior"), mon("Lion Tribe Witch Doctor"),
                          mon("Lion Tribe Archer"), 8);
// The last block's squad uses a four-sided die: at a = 8 it averages 20, where the d8 of the other
// tribes would give 36.
constexpr auto G8 = tribe(mon("Jaguar Tribe Warrior"), mon("Jaguar Tribe Slinger"), mon("Jaguar Tribe Priest"),
                          mon("Jaguar Tribe Warrior"), 4);
constexpr auto G10 = tribe(mon("Bone Tribe Head Hunter"), mon("Bone Tribe Beast Hunter"), mon("Bone Reader"),
                           mon("Bone Tribe Hunter"), 8);
// The first end closes the repeat, so otherwise belongs to the 50% chance. Both branches bring
// about the same number: two squads of a d8 or one of 2a d8, which at a = 4 is 36 in all on
// average either way.
constexpr gstep G11[] = {
    pct(50), times(2), gang(mon("Caveman Champion"), mon("Caveman"), kd(A, 8)), end(),
    otherwise(), gang(mon("Caveman Champion"), mon("Caveman"), kd(A2, 8)),
    end(),
};

// Commander is the name of several rows, so the number is needed to tell them apart; 3186 leads
// G12 to G14.
constexpr gmon C3186 = mon("Commander", 3186);
// Two commanders with squads are sure, and half the time a third comes with a boost and guards of
// his own. He is placed first, and the squads do not join him because each gang brings its own
// leader.
constexpr gstep G12[] = {
    pct(50), com(C3186), boost(1), guards(mon("Heavy Infantry", 3185), pd(2)), end(),
    gang(C3186, mon("Heavy Infantry", 3188), kd(A2, 5)),
    gang(C3186, mon("Slinger"), kd(A, 5)),
};
// Differs from G12 only in the row of the large squad, 3185 in place of 3188.
constexpr gstep G13[] = {
    pct(50), com(C3186), boost(1), guards(mon("Heavy Infantry", 3185), pd(2)), end(),
    gang(C3186, mon("Heavy Infantry", 3185), kd(A2, 5)),
    gang(C3186, mon("Slinger"), kd(A, 5)),
};
constexpr gstep G14[] = {
    pct(50), com(C3186), boost(1), guards(mon("Heavy Infantry", 3185), pd(2)), end(),
    gang(C3186, mon("Heavy Infantry", 3185), kd(A2, 6)),
    gang(C3186, mon("Heavy Cavalry", 3187), kd(Ah, 8)),
    gang(C3186, mon("Archer", 17), kd(A, 5)),
};
constexpr gmon C3182 = mon("Commander", 3182);
constexpr gstep G15[] = {
    pct(50), com(C3182), boost(1), guards(mon("Hoplite", 3184), pd(2)), end(),
    gang(C3182, mon("Hoplite", 3184), kd(Am1, 10)),
    gang(C3182, mon("Ekdromos"), kd(A, 5)),
    gang(C3182, mon("Slinger"), kd(A, 5)),
};

constexpr gmon C34 = mon("Commander", 34), C35 = mon("Commander", 35), C36 = mon("Commander", 36);
constexpr gmon MC44 = mon("Mounted Commander", 44), MC45 = mon("Mounted Commander", 45),
               MC46 = mon("Mounted Commander", 46);

// Filed under label -16 in lists. G16 and G18 both call it, so a change here alters both hosts.
constexpr auto G16p = priest(25, mon("Heavy Infantry", 38), rn(Ah, -1));
constexpr gstep G16[] = {
    call(-16),
    gang(C34, mon("Militia", 30), kd(Am1, 10)),
    gang(C34, mon("Light Infantry", 28), kd(A, 5)),
    gang(C34, mon("Heavy Infantry", 38), kd(A, 5)),
};
constexpr auto G17p = priest(25, mon("Heavy Infantry", 38), rn(A, -1));
// The log step stands outside any chance, so it runs whenever this host is placed. Its format
// holds two integers and must keep matching what logline passes.
constexpr gstep G17[] = {
    call(-17),
    gang(C34, mon("Slinger"), kd(ga(1, 2), 10)),
    gang(C34, mon("Heavy Infantry", 38), kd(A, 5)),
    gang(C34, mon("Elephant Rider", 150), kd(ga(1, 1, 2), 3)),
    logline("pop_elephant %d %d\n"),
};
constexpr gstep G18[] = {
    call(-16),
    gang(C34, mon("Militia", 30), kd(Am1, 10)),
    gang(C34, mon("Archer", 17), kd(A, 5)),
    gang(C34, mon("Heavy Infantry", 38), kd(A, 5)),
};
constexpr auto G19p = priest(25, mon("Light Infantry", 28), rn(Ah, -1));
constexpr gstep G19[] = {
    call(-19),
    gang(C34, mon("Militia", 30), kd(Am1, 10)),
    gang(C34, mon("Light Infantry", 28), kd(A, 5)),
    gang(C34, mon("Archer", 17), kd(A, 5)),
};
constexpr auto G20p = priest(25, mon("Militia", 30), rn(Ah, -1));
constexpr gstep G20[] = {
    call(-20),
    gang(MC46, mon("Militia", 30), kd(Am1, 10)),
    gang(MC46, mon("Light Cavalry", 24), kd(Ah, 8)),
    gang(MC46, mon("Heavy Cavalry", 20), kd(Ah, 8)),
};
constexpr auto G21p = priest(25, mon("Light Infantry", 29), rn(Ah, -1));
constexpr gstep G21[] = {
    call(-21),
    gang(MC46, mon("Light Infantry", 29), kd(Am1, 10)),
    gang(MC46, mon("Light Cavalry", 26), kd(Ah, 8)),
    gang(MC46, mon("Cataphract"), kd(Ah, 8)),
};
constexpr gstep G22[] = {
    call(-20),
    gang(MC46, mon("Heavy Infantry", 38), kd(A, 5)),
    gang(MC46, mon("Heavy Cavalry", 20), kd(Ah, 7)),
};
// Written out instead of using priest(), because the first priest is sure and that helper wraps
// its priest in a chance. The second is rolled at 25%, so one or two priests stand with the three
// knight commanders.
constexpr gstep G23[] = {
    com(mon("Priest")), boost(1), guards(mon("Knight"), pd(2)),
    pct(25), com(mon("Priest")), boost(1), guards(mon("Knight"), pd(2)), end(),
    gang(mon("Knight Commander"), mon("Militia", 30), kd(Am1, 10)),
    gang(mon("Knight Commander"), mon("Longbowman", 55), kd(Ah, 8)),
    gang(mon("Knight Commander"), mon("Knight"), kd(ga(1, 1, 3), 7)),
};
// Shared by G24 and G25 through label -24, at 50% where G16p has 25%.
constexpr auto G24p = priest(50, mon("Heavy Infantry", 39), pd(2));
constexpr gstep G24[] = {
    call(-24),
    gang(C35, mon("Militia", 18), kd(Am1, 10)),
    gang(C35, mon("Light Infantry", 28), kd(A, 5)),
    gang(C35, mon("Heavy Infantry", 39), kd(A, 5)),
};
constexpr gstep G25[] = {
    call(-24),
    gang(C35, mon("Militia", 18), kd(Am1, 10)),
    gang(C35, mon("Archer", 33), kd(A, 5)),
    gang(C35, mon("Heavy Infantry", 39), kd(A, 5)),
};
constexpr auto G26p = priest(50, mon("Light Infantry", 29), pd(2));
constexpr gstep G26[] = {
    call(-26),
    gang(C35, mon("Militia", 18), kd(Am1, 10)),
    gang(C35, mon("Light Infantry", 29), kd(A, 5)),
    gang(C35, mon("Archer", 33), kd(A, 5)),
};
constexpr auto G27p1 = priest(75, mon("Militia", 18), pd(2));
// Filed as -28 and not under -27, because G28 calls it alone while G27 calls it after its own 75%
// priest.
constexpr auto G27p2 = priest(50, mon("Militia", 18), pd(2));
// The two calls roll separately: both priests come in 37.5% of cases, exactly one in 50% and none
// in 12.5%.
constexpr gstep G27[] = {
    call(-27), call(-28),
    gang(MC45, mon("Militia", 18), kd(Am1, 10)),
    gang(MC45, mon("Light Cavalry", 25), kd(A, 5)),
    gang(MC45, mon("Heavy Cavalry", 19), kd(Ah, 7)),
};
constexpr gstep G28[] = {
    call(-28),
    gang(MC45, mon("Heavy Infantry", 39), kd(A, 5)),
    gang(MC45, mon("Heavy Cavalry", 19), kd(Ah, 7)),
};
// G29, G32 and G33 open with this chance through label -29, so changing it changes the three of
// them.
constexpr auto G29p = priest(25, mon("Heavy Infantry", 40), pd(2));
constexpr gstep G29[] = {
    call(-29),
    gang(C36, mon("Militia", 31), kd(Am1, 10)),
    gang(C36, mon("Light Infantry", 29), kd(A, 5)),
    gang(C36, mon("Heavy Infantry", 40), kd(A, 5)),
};
constexpr auto G30p = priest(50, mon("Heavy Infantry", 40), pd(2));
constexpr gstep G30[] = {
    call(-30),
    gang(C36, mon("Militia", 31), kd(Am1, 10)),
    gang(C36, mon("Archer", 32), kd(A, 5)),
    gang(C36, mon("Heavy Infantry", 40), kd(A, 5)),
};
constexpr auto G31p = priest(25, mon("Heavy Infantry", 39), pd(2));
constexpr gstep G31[] = {
    call(-31),
    gang(C35, mon("Light Infantry", 29), kd(Am1, 10)),
    gang(C35, mon("Heavy Infantry", 40), kd(A, 5)),
    gang(C35, mon("Crossbowman", 47), kd(A, 5)),
};
// Matches G33 but for the crossbow row, 48 here and 49 there.
constexpr gstep G32[] = {
    call(-29),
    gang(C36, mon("Light Infantry", 29), kd(Am1, 10)),
    gang(C36, mon("Heavy Infantry", 40), kd(A, 5)),
    gang(C36, mon("Crossbowman", 48), kd(A, 5)),
};
constexpr gstep G33[] = {
    call(-29),
    gang(C36, mon("Light Infantry", 29), kd(Am1, 10)),
    gang(C36, mon("Heavy Infantry", 40), kd(A, 5)),
    gang(C36, mon("Crossbowman", 49), kd(A, 5)),
};
constexpr auto G34p1 = priest(75, mon("Heavy Infantry", 40), pd(2));
constexpr gstep G34[] = {
    call(-34), call(-30),
    gang(C36, mon("Crossbowman", 49), kd(Am1, 10)),
    gang(MC44, mon("Heavy Cavalry", 21), kd(Ah, 7)),
};
constexpr auto G35p = priest(75, mon("Militia", 31), pd(2));
constexpr gstep G35[] = {
    call(-35),
    gang(MC44, mon("Militia", 31), kd(Am1, 10)),
    gang(MC44, mon("Light Cavalry", 26), kd(A, 5)),
    gang(MC44, mon("Heavy Cavalry", 21), kd(Ah, 7)),
};
constexpr gstep G36[] = {
    call(-35),
    gang(MC44, mon("Heavy Infantry", 40), kd(Am1, 10)),
    gang(MC44, mon("Heavy Cavalry", 21), kd(Ah, 7)),
};
constexpr gstep G37[] = {
    gang(mon("Troglodyte Lord"), mon("Troglodyte"), kd(A, 6)),
};
constexpr gstep G38[] = {
    gang(mon("Cultist", 1639), mon("Wet One", 1489), kd(A, 8)),
    gang(mon("Cultist", 1639), mon("Pale One Soldier"), kd(A, 4)),
};
constexpr gmon TC = mon("Triton Commander");
constexpr gstep G39[] = {
    gang(TC, mon("Triton", 176), kd(A, 12)),
};
constexpr gstep G40[] = {
    gang(TC, mon("Triton Guard"), kd(A, 8)),
    gang(TC, mon("Triton", 174), kd(A, 8)),
};
constexpr gstep G41[] = {
    gang(TC, mon("Triton Guard"), kd(A, 8)),
    gang(TC, mon("Triton Trooper"), kd(A, 8)),
};
constexpr gstep G42[] = {
    gang(mon("Ichtyid Lord"), mon("Ichtyid"), kd(A, 8)),
    gang(mon("Ichtyid Lord"), mon("Ichtyid Warrior"), kd(A, 8)),
};
// The last size is drawn after the chance and before the squad is known.
constexpr gstep G43[] = {
    gang(mon("Ichtyid Shaman"), mon("Ichtyid"), kd(A, 8)), boost(1),
    pct(50), drawsize(kd(A, 8)), gang(mon("Ichtyid Lord"), mon("Ichtyid Warrior"), regsize()), boost(1),
    otherwise(), drawsize(kd(A, 8)), gang(mon("Ichtyid Lord"), mon("Ichtyid"), regsize()),
    end(),
};
constexpr gstep G44[] = {
    gang(TC, mon("Shark Knight"), rn(A2)), boost(1),
    gang(TC, mon("Triton Trooper"), kd(A, 8)), boost(1),
};
constexpr gstep G45[] = {
    gang(TC, mon("Shark Knight"), rn(A2)), boost(1),
    gang(TC, mon("Shark Tribe Triton"), kd(A, 8)), boost(1),
};
// The boost stands after the end, so it runs once, following the second squad, and not once per
// pass.
constexpr gstep G46[] = {
    times(2), gang(TC, mon("Shark Tribe Triton"), kd(A, 8)), end(), boost(1),
};
constexpr gstep G47[] = {
    times(2), gang(TC, mon("Turtle Tribe Triton"), kd(A, 8)), end(), boost(1),
};
constexpr gstep G48[] = {
    ifd10(ga(1, -4)), com(mon("Amber Clan Mage", 575)), boost(2), guards(mon("Amber Clan Guard", 573), pd(3)), end(),
    gang(mon("Amber Clan Priest", 576), mon("Amber Clan Guard", 573), kd(A, 10)), boost(2),
    gang(mon("Amber Clan Guard", 573), mon("Amber Clan Triton"), kd(A, 8)), boost(1),
    ifd20(A), gang(mon("Amber Clan Priest", 576), mon("Amber Clan Guard", 573), kd(A, 8)), boost(1), end(),
};
// There is one leader here: the guards and both further squads go to him, since no later com or
// gang changes the current commander.
constexpr gstep G49[] = {
    com(mon("Initiate of the Deep")), boost(2), guards(mon("Shambler", 206), rn(A)),
    add(mon("Shambler", 206), kd(A, 4)), add(mon("Shambler", 206), rn(A2)),
};
constexpr gstep G50[] = {
    gang(mon("Shambler Chief", 207), mon("Shambler", 206), kd(A, 8)), boost(1),
};
constexpr gstep G51[] = {
    com(mon("Initiate of the Deep")), boost(2), guards(mon("Sea Troll"), fx(2)),
    add(mon("Sea Troll"), rn(A2)), add(mon("Kraken"), fx(1)),
};
// The Kraken joins the Triton Commander, the current commander by then.
constexpr gstep G52[] = {
    com(mon("Hydromancer")), boost(3), guards(mon("Sea Troll"), fx(2)), add(mon("Sea Troll"), rn(A2)),
    gang(TC, mon("Triton", 174), kd(A, 12)), add(mon("Kraken"), fx(1)),
};
// Chief and mage exclude each other. The boost and the Kappa squad stand after the end so that
// they follow either leader, while the two guards come with the mage only.
constexpr gstep G53[] = {
    above(74), com(mon("Kappa Chief")),
    otherwise(), com(mon("Kappa Mage")), guards(mon("Kappa", 1482), fx(2)),
    end(),
    boost(2), add(mon("Kappa", 1482), kd(A, 4)),
};
constexpr gstep G54[] = {
    com(mon("Shambler Chief", 207)), boost(1), guards(mon("Shambler", 206), rn(A)),
    add(mon("Shambler", 206), kd(A, 4)), add(mon("Deepmere Militia"), kd(A, 12)),
};
constexpr gstep G55[] = {
    gang(mon("Merman Captain", 1067), mon("Merman", 1065), kd(A, 8)),
};
constexpr gstep G56[] = {
    gang(mon("Merrow Chieftain"), mon("Merrow", 2903), kd(A, 8)),
    gang(mon("Merrow Chieftain"), mon("Merrow", 2904), kd(A, 8)),
};
constexpr gstep G57[] = {
    times(2), gang(mon("Kulullu Commander"), mon("Kulullu"), kd(A, 6)), end(),
};
constexpr gstep G58[] = {
    gang(mon("Triton Knight", 1060), mon("Triton Knight", 1060), rn(A2)), boost(1),
    gang(TC, mon("Triton Trooper"), kd(A, 6)), boost(1),
};
// The number is looked up in choices, where 59 leads to the variants in G59v; this list itself
// holds no troops. G60 works the same way.
constexpr gstep G59[] = {choose(59)};
constexpr gstep G60[] = {choose(60)};
constexpr gstep G61[] = {
    com(mon("Shade Lord")), boost(3), guards(mon("Fiend of Darkness"), rn(gk(4))),
    add(mon("Shade"), kd(ga(1, 2), 6)), add(mon("Shade Beast"), rn(A5)),
};
// G63 is this list with gk(4) in place of gk(8) for the guards and a squad of archers added at the
// end; the other steps are the same in both.
constexpr gstep G62[] = {
    com(mon("Bakemono Shaman")), path(Death, 1), boost(2), guards(mon("Ko-Oni", 1260), rn(gk(8))),
    add(mon("Bakemono-Sho", 1394), kd(A, 6)), add(mon("Bakemono-Sho", 1394), rn(A5)),
};
constexpr gstep G63[] = {
    com(mon("Bakemono Shaman")), path(Death, 1), boost(2), guards(mon("Ko-Oni", 1260), rn(gk(4))),
    add(mon("Bakemono-Sho", 1394), kd(A, 6)), add(mon("Bakemono-Sho", 1394), rn(A5)),
    add(mon("Bakemono Archer", 1395), rn(A5)),
};
constexpr gstep G64[] = {
    com(mon("Demon Priest")), path(Death, 1), boost(2), guards(mon("Ko-Oni", 1260), rn(gk(8))),
    add(mon("Ko-Oni", 1260), kd(A, 6)), add(mon("Ko-Oni", 1260), rn(A5)),
};
constexpr gstep G65[] = {
    com(mon("Camazotz", 2505)), boost(2), guards(mon("Zotz"), rn(gk(8))),
    add(mon("Zotz"), kd(A, 6)), add(mon("Zotz"), rn(A5)),
};
constexpr gstep G66[] = {
    com(mon("Lava-born Commander")), guards(mon("Lava-born"), fx(2)), add(mon("Lava-born"), kd(A, 6)),
};
constexpr gstep G67[] = {
    com(mon("Pale One Commander")), guards(mon("Pale One"), rn(gk(8))),
    add(mon("Pale One"), kd(A, 4)), add(mon("Pale One"), rn(ga(4))),
};
constexpr gstep G68[] = {
    com(mon("Fir Bolg Champion", 1750)), boost(2), guards(mon("Fir Bolg Warrior", 1756), rn(gk(8))),
    add(mon("Fir Bolg Warrior", 1756), kd(A, 6)), add(mon("Fir Bolg Militia", 1749), kd(A, 6)),
    add(mon("Fir Bolg Slinger", 1758), rn(A5)),
};
// The second com changes the current commander, so the guards stay with the shaman and both large
// squads go to the chieftain. Placing the chieftain after the squads would leave them under the
// shaman.
constexpr gstep G69[] = {
    com(mon("Cynocephalian Shaman", 3279)), boost(2), guards(mon("Cynocephalian Warrior"), rn(gk(8))),
    com(mon("Cynocephalian Chieftain", 3278)), boost(2),
    add(mon("Cynocephalian Hunter", 3276), kd(A, 10)), add(mon("Cynocephalian Warrior"), kd(A, 10)),
};
// Both champions are the same row. The first keeps the guards, and the second, being current by
// then, takes the four squads of a d6. At a = 4 those squads average 14 apiece, 56 together.
constexpr gstep G70[] = {
    com(mon("Bekryde Champion", 3839)), boost(2), guards(mon("Bekryde Warrior", 3838), rn(gk(8))),
    com(mon("Bekryde Champion", 3839)), boost(2),
    add(mon("Bekryde", 3836), kd(A, 6)), add(mon("Bekryde", 3837), kd(A, 6)),
    add(mon("Bekryde Warrior", 3838), kd(A, 6)), add(mon("Bekryde Hunter"), kd(A, 6)),
};
constexpr gstep G71[] = {
    com(mon("Harab Seraph", 252)), boost(3), guards(mon("Raptor"), rn(gk(8))),
    add(mon("Raptor"), kd(A, 8)), add(mon("Soulless", 317), rn(A5)),
};
// The crocodiles are rolled before the second shaman, so they join the first one. The warriors
// come after both chances and join whichever shaman was placed last.
constexpr gstep G72[] = {
    com(mon("Lizard Shaman", 170)), boost(2), guards(mon("Lizard Warrior"), rn(A)),
    pct(25), add(mon("Crocodile"), kd(A, 3)), end(),
    pct(25), com(mon("Lizard Shaman", 170)), boost(2), end(),
    add(mon("Lizard Warrior"), kd(A2, 8)),
};
// The last Markata Archers join whichever Atavi Chieftain came last.
constexpr gstep G73[] = {
    com(mon("Atavi Chieftain")), boost(1), guards(mon("Atavi Archer"), rn(A)),
    add(mon("Atavi Archer"), kd(A, 8)),
    pct(50), com(mon("Atavi Chieftain")), boost(1), end(),
    add(mon("Atavi Infantry"), kd(A, 10)),
    pct(75), com(mon("Atavi Chieftain")), boost(1), guards(mon("Markata Archer"), rn(A)),
    add(mon("Markata", 1118), kd(A2, 8)), end(),
    pct(50), pct(50), com(mon("Atavi Chieftain")), boost(1), end(), add(mon("Markata Archer"), kd(A, 12)), end(),
};

// G59, forest folk.
constexpr gstep G59a[] = {
    gang(mon("Woodhenge Druid"), mon("Woodsman Blowpipe"), kd(A, 8)), boost(2), add(mon("Woodsman"), kd(A, 12)),
};
// Five druids in all: one at the start, three from the repeat and one with the last squad. The
// Dark Vines are added before the repeat, while the first druid is still current.
constexpr gstep G59b[] = {
    com(mon("Bloodhenge Druid")), boost(2), guards(mon("Woodsman Blowpipe"), rn(gk(4))),
    add(mon("Dark Vines"), rn(gk(5))),
    times(3), com(mon("Bloodhenge Druid")), boost(2), guards(mon("Woodsman Blowpipe"), rn(gk(4))), end(),
    gang(mon("Bloodhenge Druid"), mon("Woodsman Blowpipe"), kd(A, 4)), boost(2),
};
constexpr gstep G59c[] = {
    gang(mon("Woodhenge Druid"), mon("Woodsman Blowpipe"), kd(A, 4)), boost(2), add(mon("Vine Man"), kd(A, 8)),
    gang(mon("Woodhenge Druid"), mon("Woodsman Blowpipe"), kd(A, 8)), boost(2), add(mon("Vine Man"), kd(A, 8)),
    ifd20(A), gang(mon("Woodsman"), mon("Woodsman Blowpipe"), kd(A, 8)), boost(2), end(),
};
// A random foul spawn for each unit; from the draw on the strength counts
// double, so the last squad is (2a) d6 of the strength given.
constexpr gstep G59d[] = {
    com(mon("Bloodhenge Druid")), boost(2), guards(mon("Woodsman Blowpipe"), rn(gk(3))),
    drawsize(kd(A, 12)), scalea(2), add(gsummon(-12), regsize()),
    times(2), com(mon("Bloodhenge Druid")), boost(2), guards(mon("Vine Man"), rn(gk(6))), end(),
    com(mon("Bloodhenge Druid")), boost(2), guards(mon("Woodsman Blowpipe"), rn(gk(6))),
    gang(mon("Bloodhenge Druid"), gsummon(-12), kd(A, 6)), boost(2),
};
constexpr gstep G59e[] = {
    gang(mon("Troll Shaman"), mon("Forest Troll"), kd(ga(1, 1), 4)), boost(1),
    ifd20(ga(1, -5)), gang(mon("Forest Troll"), mon("Forest Troll"), kd(ga(1, 1), 4)), boost(1), end(),
};
// An entry listed twice weighs double: of the seven places G59a and G59c hold two and the others
// one, which makes 2/7 against 1/7 under an even draw.
constexpr std::span<const gstep> G59v[] = {G59a, G59a, G59b, G59c, G59c, G59d, G59e};

// G60, barrow dead, with c = a + 2. The Mound Kings are rows 190 and 188;
// the Longdead drawn are the six rows from 191.
constexpr glin C = ga(1, 2);
// The size and then the type are drawn ahead of the step that uses them, so the draws must stay in
// front of it. Inside the repeat both are drawn anew on each pass, so the three Longdead squads
// can differ in size and kind. At a = 3, c is 5 and such a squad is 5 d6.
constexpr gstep G60a[] = {
    drawsize(kd(C, 6)), drawtype(191, 6), gang(mon("Mound King", 190), gregtype(), regsize()), boost(2),
    times(2), drawsize(kd(C, 6)), drawtype(191, 6), tosquad(gregtype(), regsize()), end(),
    gang(mon("Ghoul"), mon("Ghoul"), kd(C, 5)), boost(1),
};
constexpr gstep G60b[] = {
    gang(mon("Mound King", 188), mon("Longdead Horseman"), kd(C, 12)), boost(1),
};
constexpr gstep G60c[] = {
    gang(mon("Ghoul"), mon("Soulless", 197), kd(C, 10)), boost(1),
    gang(mon("Ghoul"), mon("Ghoul"), kd(C, 10)), boost(1),
    gang(mon("Ghoul"), mon("Ghoul"), kd(C, 10)), boost(1),
};
// The Soulless count from 2a + 2 and not from 2c, which would be 2a + 4: at a = 3 they get 8 d6
// and the horsemen 5 d6.
constexpr gstep G60d[] = {
    com(mon("Wight Mage", 299)), boost(3), guards(mon("Mound King", 190), rn(gk(6))),
    gang(mon("Mound King", 190), mon("Soulless", 197), kd(ga(2, 2), 6)), boost(1),
    gang(mon("Mound King", 188), mon("Longdead Horseman"), kd(C, 6)), boost(1),
};
constexpr gstep G60e[] = {
    com(mon("Possessed Corpse")), boost(3), guards(mon("Gana"), rn(gk(6))),
    gang(mon("Pisacha"), mon("Pisacha"), kd(C, 8)), boost(1),
    gang(mon("Gana"), mon("Gana"), kd(C, 6)), boost(1),
};
// Of the eight places G60c holds three, G60a two and the rest one, so 37.5%, 25% and 12.5% under
// an even draw. Adding a variant lowers the share of those already here.
constexpr std::span<const gstep> G60v[] = {G60a, G60a, G60b, G60c, G60c, G60c, G60d, G60e};

// The labels must match the numbers given to choose in G59 and G60. The spans only point at the
// tables above; no steps are copied.
constexpr gchoice choices[] = {{59, G59v}, {60, G60v}};

// The priests' opening chances that several hosts share carry the negative
// label of the first host that has them.
constexpr glist lists[] = {
    {1, G1}, {2, G2}, {3, G3}, {4, G4}, {5, G5}, {6, G6}, {7, G7}, {8, G8}, {10, G10},
    {11, G11}, {12, G12}, {13, G13}, {14, G14}, {15, G15}, {16, G16}, {17, G17}, {18, G18},
    {19, G19}, {20, G20}, {21, G21}, {22, G22}, {23, G23}, {24, G24}, {25, G25}, {26, G26},
    {27, G27}, {28, G28}, {29, G29}, {30, G30}, {31, G31}, {32, G32}, {33, G33}, {34, G34},
    {35, G35}, {36, G36}, {37, G37}, {38, G38}, {39, G39}, {40, G40}, {41, G41}, {42, G42},
    {43, G43}, {44, G44}, {45, G45}, {46, G46}, {47, G47}, {48, G48}, {49, G49}, {50, G50},
    {51, G51}, {52, G52}, {53, G53}, {54, G54}, {55, G55}, {56, G56}, {57, G57}, {58, G58},
    {59, G59}, {60, G60}, {61, G61}, {62, G62}, {63, G63}, {64, G64}, {65, G65}, {66, G66},
    {67, G67}, {68, G68}, {69, G69}, {70, G70}, {71, G71}, {72, G72}, {73, G73},
    {-16, G16p}, {-17, G17p}, {-19, G19p}, {-20, G20p}, {-21, G21p}, {-24, G24p}, {-26, G26p},
    {-27, G27p1}, {-28, G27p2}, {-29, G29p}, {-30, G30p}, {-31, G31p}, {-34, G34p1}, {-35, G35p},
};

// runsteps gets the whole book and not just one list, because a call or choose step inside a list
// leads to another entry of it.
constexpr gbook templatebook{lists, choices, "G"};

}  // namespace

// Answers 1 only for positive labels, so 9 and numbers past 73 give 0. The priest openings give 0
// as well: their negative labels serve the call steps and are turned away before the search.
int gtemplateexists(int g)
{
    if (g < 1) return 0;
    for (const glist &l : lists)
        if (l.label == g) return 1;
    return 0;
}

// g is not tested here, so a caller who cannot be sure that a number has a recipe asks
// gtemplateexists first. One g can run the steps of several lists, as G34 does through its two
// calls.
void gtemplate(int g, int lnr, int a)
{
    runsteps(templatebook, findlist(templatebook, g), lnr, a);
}
