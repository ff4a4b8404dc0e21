// The named independent leaders N1..N43: heroes with items of their own,
// mage circles and hosts, often with the magic site that comes with them.
// The rows read as the templates' do; name sets the current commander's
// personal name, item gives an item with its chance, path sets a base magic
// level, site puts the named site into the province, and scalea makes every
// later a count that many times.
#include "newgame/garrisons/garrisons.h"
#include "newgame/garrisons/gstep.h"

using namespace gs;

namespace {

// Turns a leader's number into the commanders, items, troops and site of that leader. Each leader
// is a constant list of steps, lists pairs the lists with their numbers, and gleader finds one
// through leaderbook and lets runsteps carry it out for province lnr and strength a. Steps run in
// order: com and gang each make a new current commander, and the names, items, paths and troops
// that follow are his until the next one. Moving a step past a com or gang therefore hands it to
// somebody else. gleaderexists tells callers which numbers can be asked for.
constexpr glin A = ga();
// Twice a. After a scalea step it would grow as well, so scalea(5) with a = 2 would turn it from 4
// into 20.
constexpr glin A2 = ga(2);
constexpr glin Ap2 = ga(1, 2);  // a + 2

// The Slave Warriors stand in the pct(50) block both as guards and as troops, so they come
// together or not at all. The second Lizard Shaman is outside the block and comes either way;
// being given by add and not by com, he is a follower and takes no name or items.
constexpr gstep N1[] = {
    com(mon("Lizard Shaman", 1514)), name("Tott'ush"), path(Nature, 3),
    item("Hydra Skin Armor"), item("Vine Whip"), item("Totem Shield"), item("Horned Helmet"),
    item("Boots of Long Strides"), item("Barkskin Amulet"), item("Cat Charm"), boost(2),
    pct(50), guards(mon("Slave Warrior"), fx(5)), add(mon("Slave Warrior"), kd(A, 8)), end(),
    add(mon("Lizard Shaman", 1514), fx(1)),
};
// The two Lizard Shamans are different monsters, 321 and 170, and N1 uses a third, 1514. The
// number must be kept with the name.
constexpr gstep N2[] = {
    com(mon("Lizard Shaman", 321)), name("Tulsa Doom"),
    item("Robe of Shadows"), item("Pendant of Luck"), item("Snake Ring"), item("Thorn Staff"), boost(3),
    guards(mon("Slave Warrior"), fx(3)), add(mon("Slave Warrior"), kd(gk(8), 8)),
    com(mon("Lizard Shaman", 170)), boost(2), guards(mon("Slave Warrior"), rn(gk(12))),
    add(mon("Slave Warrior"), kd(gk(8), 8)),
};
// The three items are separate chances of 50, so all three come together one time in eight, and
// none of them just as often.
constexpr gstep N3[] = {
    com(mon("Wailing Lady")), name("Queen Andromea"),
    item("Cat Charm", 50), item("Champion's Skull", 50), item("Astral Serpent", 50),
    guards(mon("Ghost"), fx(1)), add(mon("Ghost"), kd(gk(4), 4)), site("The Queen's Galley"),
};
// The Sea Serpents' count is built on 4a, which is 12 at a = 3. Tiamat has neither guards nor a
// boost.
constexpr gstep N4[] = {
    com(mon("Wyrm")), name("Tiamat"), add(mon("Sea Serpent"), rn(ga(4))),
};
constexpr gstep N5[] = {
    com(mon("Mind Lord", 1521)), name("Shul Uzuz"), boost(2), guards(mon("Slave Troll"), fx(2)),
    add(mon("Shambler", 206), rn(A2)), add(mon("Slave Troll"), rn(ga(4))),
};
// gang makes a leader and his troops in one step, so no com is needed, and the boost after it goes
// to the leader just made.
constexpr gstep N6[] = {
    gang(mon("Halmark Champion"), mon("Burgmeister Guard"), kdl(gk(4), Ap2, 2)), boost(3),
    gang(mon("Halmark Champion"), mon("Halmark Crossbow"), kdl(gk(4), Ap2)), boost(1),
};
constexpr gstep N7[] = {
    gang(mon("Halmark Priest"), mon("Halmark Militia"), kdl(gk(6), Ap2, 2)), boost(3),
    gang(mon("Horticulturist"), mon("Halmark Militia"), kdl(gk(6), Ap2)), boost(1),
};
// N6, N7 and N8 share one pattern for their first two gangs: the first count has an extra last
// argument of 2 and a boost of 3, the second has neither that argument nor more than a boost of 1.
// The Burgmeister's Hog Knights are the part that only N8 adds.
constexpr gstep N8[] = {
    gang(mon("Halmark Priest"), mon("Burgmeister Guard"), kdl(gk(4), Ap2, 2)), boost(3),
    gang(mon("Horticulturist"), mon("Halmark Crossbow"), kdl(gk(4), Ap2)), boost(1),
    gang(mon("Burgmeister"), mon("Hog Knight"), kd(A, 4)), boost(1),
};
// Each 33 % item is its own chance.
constexpr gstep N9[] = {
    com(mon("Halmark Hero")), name("Oberführer"),
    item("Blacksteel Full Plate"), item("Blacksteel Helmet"), item("Shortsword"),
    item("Boots of the Messenger", 33), item("Pendant of Luck", 33), item("Bear Claw Talisman", 33),
    item("Bracers of Protection", 33), item("Astral Serpent", 33),
    guards(mon("Burgmeister Guard"), fx(5)),
    gang(mon("Horticulturist"), mon("Burgmeister Guard"), kd(gk(6), 6, 3)), boost(2),
    gang(mon("Halmark Priest"), mon("Halmark Crossbow"), kd(gk(4), 6)), boost(2),
    gang(mon("Burgmeister"), mon("Hog Knight"), kd(A2, 3)), boost(1),
};
// otherwise() divides two whole hosts, of which just one comes: the Wind Master with two Cloud
// Mages, or a single Cloud Mage with a Commander. The one end() closes both halves.
constexpr gstep N10[] = {
    ifrnd(2, 1),
    com(mon("Wind Master")), boost(3), guards(mon("Heavy Infantry", 40), rn(gk(8), 1)),
    com(mon("Cloud Mage")), guards(mon("Heavy Infantry", 39), rn(gk(4))), boost(1),
    add(mon("Archer", 33), kd(A2, 4)),
    com(mon("Cloud Mage")), boost(1), guards(mon("Heavy Infantry", 39), rn(gk(4))),
    add(mon("Light Infantry", 29), kd(A2, 4)),
    otherwise(),
    com(mon("Cloud Mage")), boost(2), guards(mon("Heavy Infantry", 40), rn(gk(4))),
    add(mon("Archer", 33), kd(A, 6)),
    gang(mon("Commander", 35), mon("Light Infantry", 29), kd(A, 6)), boost(1),
    end(),
};
// The halves differ much in size: five commanders in the first, counting the two gangs, against
// two in the second. The last count uses ga(1, 1), which is a + 1, so a = 5 gives 6.
constexpr gstep N11[] = {
    ifrnd(2, 1),
    com(mon("Circle Master")), boost(3), guards(mon("Heavy Infantry", 39), rn(gk(4), 1)),
    add(mon("Longdead", 195), kd(A, 6)),
    com(mon("Conjurer")), boost(1), guards(mon("Heavy Infantry", 39), fx(1)),
    com(mon("Conjurer")), boost(1), guards(mon("Heavy Infantry", 39), fx(1)),
    add(mon("Archer", 33), kd(A, 6)),
    gang(mon("Commander", 35), mon("Archer", 32), kd(A, 8)), boost(1),
    gang(mon("Commander", 35), mon("Heavy Infantry", 40), kd(A, 8)), boost(1),
    otherwise(),
    com(mon("Conjurer")), boost(2), guards(mon("Heavy Infantry", 38), rn(A)),
    add(mon("Archer", 33), kd(A, 6)),
    gang(mon("Commander", 35), mon("Heavy Infantry", 38), kd(ga(1, 1), 6)), boost(1),
    end(),
};
// The first end() closes times(2) and has to come before otherwise(), so that otherwise() belongs
// to ifrnd and not to the loop. The first half has three commanders, the second two.
constexpr gstep N12[] = {
    ifrnd(2, 1),
    com(mon("Azure Mage")), boost(3), guards(mon("Jotun Axeman", 279), fx(1)),
    times(2), gang(mon("Commander", 35), mon("Light Infantry", 29), kd(A, 6)), boost(1), end(),
    otherwise(),
    com(mon("Azure Initiate")), boost(2), guards(mon("Militia", 30), rn(A)),
    add(mon("Light Infantry", 29), kd(A, 12)),
    gang(mon("Commander", 35), mon("Militia", 30), kd(A, 6)), boost(1),
    end(),
};
constexpr gstep N13[] = {
    com(mon("Pyromancer")), boost(2), guards(mon("Light Infantry", 28), rn(A)),
    add(mon("Light Infantry", 29), kd(A, 6)),
    gang(mon("Commander", 35), mon("Militia", 30), kd(A, 6)), boost(1),
};
// The Ring of Fire goes to the Commander made last.
constexpr gstep N14[] = {
    com(mon("Adept of Pyriphlegeton")), name("Lucidor"), item("Fire Brand"), boost(3),
    guards(mon("Cinderborn Infantry", 82), fx(2)),
    com(mon("Priest")), boost(1), guards(mon("Light Infantry", 28), rn(gk(4))),
    gang(mon("Warlord"), mon("Cinderborn Infantry", 82), kd(gk(4), 6)), boost(2),
    add(mon("Salamander"), fx(1)),
    gang(mon("Commander", 35), mon("Light Infantry", 29), kd(gk(6), 8)), boost(1), item("Ring of Fire"),
};
// Both add steps follow the Mound King, so he leads living Light Infantry beside his Longdead
// Horsemen. The Necromancer has only his guards.
constexpr gstep N15[] = {
    com(mon("Necromancer")), boost(3), guards(mon("Light Infantry", 29), rn(A)),
    com(mon("Mound King", 188)), add(mon("Longdead Horseman"), kd(A, 6)),
    add(mon("Light Infantry", 29), kd(A, 6)),
    gang(mon("Commander", 35), mon("Militia", 30), kd(A, 6)), boost(1),
};
// The War Minotaur, Slingers and Militia belong to the second wizard, 302; the first, 312, has
// only guards.
constexpr gstep N16[] = {
    com(mon("Wizard of High Magics", 312)), boost(3), guards(mon("Militia", 31), rn(A, -1)),
    com(mon("Wizard of High Magics", 302)), boost(3), guards(mon("Militia", 31), rn(A, -1)),
    add(mon("War Minotaur"), fx(1)), add(mon("Slinger"), kd(A2, 4)), add(mon("Militia", 31), kd(A, 6)),
    gang(mon("Commander", 35), mon("Militia", 30), kd(A, 8)), boost(1),
};
// The second Crystal Heart comes after the gang and so goes to the Crystal Priestess. Each has a
// chance of 50 of her own: both get one in a quarter of cases, and neither does in another
// quarter.
constexpr gstep N17[] = {
    com(mon("Crystal Sorceress")), boost(2), item("Crystal Heart", 50),
    guards(mon("Amazon", 348), rn(A, -1)), add(mon("Amazon", 348), kd(A, 12)),
    gang(mon("Crystal Priestess"), mon("Pegasus Rider"), kd(A, 6)), item("Crystal Heart", 50), boost(2),
};
// N18, N19 and N20 follow one plan: a Sorceress and a Priestess with guards of the same Amazons,
// then Amazons and one other kind of troops under the Priestess. The Amazons differ by number
// alone, 351, 354 and 357, with 348 in N17, so a row copied from one to another needs its number
// changed too.
constexpr gstep N18[] = {
    com(mon("Garnet Sorceress")), boost(2), guards(mon("Amazon", 351), rn(A, -1)),
    com(mon("Garnet Priestess")), boost(2), guards(mon("Amazon", 351), rn(A, -1)),
    add(mon("Amazon", 351), kd(A, 12)), add(mon("Gryphon Rider"), rn(A2)),
};
constexpr gstep N19[] = {
    com(mon("Jade Sorceress")), boost(2), guards(mon("Amazon", 354), rn(A, -1)),
    com(mon("Jade Priestess")), boost(2), guards(mon("Amazon", 354), rn(A, -1)),
    add(mon("Amazon", 354), kd(A, 12)), add(mon("Jade Maiden"), kd(A, 6)),
};
constexpr gstep N20[] = {
    com(mon("Onyx Sorceress")), boost(2), guards(mon("Amazon", 357), rn(A, -1)),
    com(mon("Onyx Priestess")), boost(2), guards(mon("Amazon", 357), rn(A, -1)),
    add(mon("Amazon", 357), kd(A, 12)), add(mon("Nightmare Rider"), kd(A, 6)),
};
// The three brothers are the same monster, 3118, and are told apart by name and items. The paths
// and order(5) come before the second com and so hold for Brontes alone. The site belongs to the
// province and not to Arges, though it follows his row.
constexpr gstep N21[] = {
    com(mon("Elder Cyclops", 3118)), name("Brontes"), item("Hammer of the Cyclops"), item("Girdle of Might"),
    path(Fire, 3), path(Air, 2), path(Earth, 5), order(5), boost(4),
    com(mon("Elder Cyclops", 3118)), name("Steropes"), item("Midget Masher"), item("Dancing Shield"), boost(1),
    add(mon("Gigante Hoplite"), kd(gk(4), 4)),
    com(mon("Elder Cyclops", 3118)), name("Arges"), item("Hammer of the Mountains"), item("Copper Plate"),
    boost(1), add(mon("Lochos", 3111), kd(gk(4), 4)),
    site("Mine of the Cyclops"),
};
// Shattermouth leads four squads of four Longdead kinds.
constexpr gstep N22[] = {
    com(mon("Master Lich", 179)), name("Katafagus"), item("Crown of Katafagus"),
    path(Fire, 2), path(Air, 3), path(Death, 6), order(5), boost(4),
    com(mon("Bane")), name("Shattermouth"), boost(2),
    add(mon("Longdead", 191), kd(A2, 6)), add(mon("Longdead", 192), kd(A2, 6)),
    add(mon("Longdead", 193), kd(A2, 6)), add(mon("Longdead", 194), kd(A2, 6)),
    site("Halls of the Dead"),
};
// Solaris has his armor but no troops. The Knights, counted from 5a, and the Flagellants follow
// Ignatius and are led by him.
constexpr gstep N23[] = {
    com(mon("Paladin")), name("Solaris"), item("Sun Armor"), item("Sun Sword"), item("Sun Helmet"),
    item("Sun Shield"),
    com(mon("High Priest")), name("Ignatius"), boost(2),
    add(mon("Knight of the Chalice"), rn(ga(5))), add(mon("Flagellant"), kd(A2, 4)),
};
// Arundel and Elias are one kind of monster with the same kind and count of troops, and only their
// names and items set them apart. The paths are Surakid's, as they come before Arundel's com.
constexpr gstep N24[] = {
    com(mon("Spectral Mage")), name("Surakid"), item("Ring of Sorcery"), boost(3),
    path(Astral, 4), path(Death, 2), path(Nature, 2), guards(mon("Longdead", 195), fx(2)),
    com(mon("Longdead Legionnaire")), name("Arundel"), item("Enchanted Sword"), item("Pendant of Luck"),
    item("Hydra Skin Armor"), item("Horror Helmet"), add(mon("Longdead", 195), rn(gk(12))),
    com(mon("Longdead Legionnaire")), name("Elias"), item("Enchanted Sword"), item("Bone Armor"),
    item("Amulet of Antimagic"), add(mon("Longdead", 195), rn(gk(12))),
    site("Surakid's Tower"),
};
// A Lamia appears here in two roles: as a follower through add and as the commander Ninhadi
// through com, who alone can have the name, sword and pelt.
constexpr gstep N25[] = {
    com(mon("Lamia Queen")), name("Unu'ishimma"), item("Astral Serpent"), boost(2),
    path(Astral, 2), path(Death, 3), path(Nature, 2), add(mon("Lamia"), kdl(gk(3), A2)),
    com(mon("Lamia")), name("Ninhadi"), item("Enchanted Sword"), item("Fenris' Pelt"),
    add(mon("Lamia"), rn(ga(4))), add(mon("Horned Serpent"), rn(ga(6))),
    site("Jungle Temple"),
};
// scalea stands after the ten guards, which have no a in them, and before all four counts that do.
// With a = 2 each of the four works from 10. It stays in force past the next com, so Zezadu's
// Wights and Longdead are scaled as well.
constexpr gstep N26[] = {
    com(mon("Lich", 178)), name("Mobar"), item("Skull Staff"), item("Robe of Invulnerability"), boost(3),
    path(Death, 5), guards(mon("Longdead", 191), fx(10)),
    scalea(5),
    add(mon("Longdead", 191), kd(A, 6)), add(mon("Soulless", 197), kd(A, 6)),
    com(mon("Bane")), name("Zezadu"), item("Horror Helmet"), item("Champion's Skull"),
    add(mon("Wight"), rn(A)), add(mon("Longdead", 191), kd(A, 6)),
    site("Catacombs"),
};
// The loop holds no com, so it makes no new leaders: Gore Jaw gets three lots of Ghouls, each
// counted from 4a, beside his ten guards.
constexpr gstep N27[] = {
    com(mon("Ghoul")), name("Gore Jaw"), item("Enchanted Sword"), item("Blacksteel Full Plate"),
    item("Blacksteel Tower Shield"), item("Blacksteel Helmet"), boost(1), guards(mon("Ghoul"), fx(10)),
    times(3), add(mon("Ghoul"), kd(ga(4), 5)), end(),
    site("Cave of Ghouls"),
};
// After scalea(6) the A in the next three lots means 6a, which is 18 at a = 3: one lot of Unfrozen
// and two of Unfrozen Warriors. Eo's own warriors are counted without a and stay as they are.
constexpr gstep N28[] = {
    com(mon("Unfrozen Mage")), name("Ar"), item("Skull Staff"), item("Astral Serpent"), item("Boots of Stone"),
    boost(1), path(Water, 2), path(Earth, 3), path(Death, 4), guards(mon("Unfrozen Warrior"), fx(10)),
    scalea(6),
    add(mon("Unfrozen"), rn(A)),
    times(2), add(mon("Unfrozen Warrior"), rn(A)), end(),
    com(mon("Unfrozen Lord")), name("Eo"), item("Bone Armor"), item("Amulet of Antimagic"),
    add(mon("Unfrozen Warrior"), rn(gk(15))),
    site("The Iron Caverns"),
};
// The factors are large in place of a scalea step: with a = 2 the counts work from 40, 16 and 40.
constexpr gstep N29[] = {
    com(mon("Harvester of Sorrows")), name("Kekon"), boost(1), path(Death, 5), guards(mon("Shade"), fx(10)),
    add(mon("Shade"), rn(ga(20))), add(mon("Fiend of Darkness"), rn(ga(8))), add(mon("Shade Beast"), rn(ga(20))),
    site("Cave of Dark Rites"),
};
// The Troll King has only his guards. All that is added after the second com, the Trolls among it,
// is led by Villvacke. The Wyverns and Cave Drakes are fixed at 5 and 3 whatever a is.
constexpr gstep N30[] = {
    com(mon("Troll King")), name("Skallhögg"), item("Elf Bane"), item("Green Dragon Scale Mail"),
    item("Lead Shield"), item("Girdle of Might"), boost(1), guards(mon("Troll"), fx(1)),
    com(mon("Vaetti")), name("Villvacke"), item("Knife of the Damned"), item("Berserker Pelt"),
    item("Slave Collar"), guards(mon("Vaetti"), fx(5)),
    add(mon("Troll"), rn(A2)), add(mon("Vaetti"), kd(A2, 8)), add(mon("Wyvern"), fx(5)),
    add(mon("Cave Drake", 522), fx(3)),
    site("Troll Pit"),
};
// This leader gets no name step, so a name can't be counted on for every N; N31 is known by its
// site instead.
constexpr gstep N31[] = {
    com(mon("Troll King")), boost(2), guards(mon("Troll"), pd(3)),
    add(mon("Troll"), rnl(A, A)), add(mon("War Troll"), rn(A)), add(mon("Troll Moose Knight"), rn(A)),
    site("Earthroot Tower"),
};
constexpr gstep N32[] = {
    com(mon("Chimera")), name("Get-Ola"), item("Carcator the Pocket Lich"), boost(2),
    add(mon("Draconian"), kd(A2, 8)),
};
// The Sea Father and the two Initiates of the Deep come without troops.
constexpr gstep N33[] = {
    com(mon("Hydromancer")), name("Ogul Voidmaster"), item("Robe of the Sea"), item("Spell Focus"), boost(2),
    path(Astral, 3),
    scalea(2),
    guards(mon("Amber Clan Guard", 573), fx(A)), add(mon("Amber Clan Triton"), kd(A, 5)),
    add(mon("Triton Trooper"), kd(A, 5)), add(mon("Shark Knight"), rn(A)),
    com(mon("Sea Father")), boost(2),
    times(2), com(mon("Initiate of the Deep")), end(),
};
// The Ichtyid Lord at the end comes without troops.
constexpr gstep N34[] = {
    com(mon("Starspawn", 332)), name("Yiaia"), item("Ring of Sorcery"), item("Astral Serpent"),
    item("Robe of Shadows"), boost(2), pathplus(Nature, 1),
    guards(mon("Ichtyid"), pdl(A)), add(mon("Ether Warrior"), fx(A2)), add(mon("Ichtyid"), kd(A2, 6)),
    add(mon("Ichtyid Warrior"), kd(A2, 6)),
    com(mon("Ichtyid Lord")), boost(2),
};
// The two lots of Sea Trolls, each from 8a, are counted separately, while the guards are fixed to
// a itself.
constexpr gstep N35[] = {
    com(mon("Sea King")), name("Shark Bane"), item("Wave Breaker"), boost(2), guards(mon("Sea Troll"), fx(A)),
    times(2), add(mon("Sea Troll"), rn(ga(8))), end(),
    add(mon("Kraken"), rn(ga(4))),
};
// Both leaders are Illusionists, and the second com divides their troops: the illusions go to
// Bolivar Wise, the Swordsmen to Grisman. The Glamour level is set for Bolivar alone.
constexpr gstep N36[] = {
    com(mon("Illusionist")), name("Bolivar Wise"), item("Amulet of Missile Protection"), item("Rainbow Armor"),
    item("Dancing Trident"), boost(3), path(Glamour, 6), guards(mon("Maceman"), fx(2)),
    add(mon("Warrior Illusion"), rn(ga(6))), add(mon("Phantasmal Warrior"), rn(A2)),
    com(mon("Illusionist")), name("Grisman"), item("Amulet of Missile Protection"), boost(3),
    guards(mon("Maceman"), fx(1)), add(mon("Swordsman", 287), rn(ga(6))),
    site("Bolivar's Tower of Reflections"),
};
constexpr gstep N37[] = {
    com(mon("Ice Druid")), name("Starke"), path(Death, 1), item("Ice Mist Scimitar"), item("Raw Hide Shield"),
    item("Vial of Frozen Tears"), boost(2), guards(mon("Winter Wolf"), fx(2)),
    com(mon("Jotun Herse", 437)), add(mon("Jotun Spearman"), kd(A2, 6)), add(mon("Ghost"), fx(1)),
    site("Starke's Ice Cave"),
};
// The six paths, the items and the name are Satina's. The second Black Sorceress keeps her usual
// levels and leads all the added troops.
constexpr gstep N38[] = {
    com(mon("Black Sorceress")), name("Satina"),
    path(Fire, 2), path(Earth, 4), path(Astral, 2), path(Death, 2), path(Nature, 2), path(Glamour, 2),
    item("Robe of the Sorceress"), item("Pendant of Luck"), boost(2), guards(mon("Fall Bear"), fx(1)),
    com(mon("Black Sorceress")), boost(2),
    add(mon("Earth Gnome"), kd(A2, 6)), add(mon("Burgmeister Guard"), kd(A2, 6)), add(mon("Crusher"), fx(1)),
};
// Items that come before the second com are Ptah's, the Girdle and the scale mail included. The
// two lots of Longdead, the Scorpion Beasts and the Behemoths follow Nuptamon.
constexpr gstep N39[] = {
    com(mon("Divine Mummy")), name("Ptah"), path(Fire, 3), path(Astral, 3), path(Death, 5),
    item("Sceptre of Authority"), item("Rat Tail"), item("Crown of Ptah"), item("Girdle of Might"),
    item("Red Dragon Scale Mail"), boost(2), guards(mon("Mummy", 625), fx(3)),
    com(mon("Giant Mummy", 741)), name("Nuptamon"), item("Wraith Sword"), item("Copper Plate"), boost(2),
    times(2), add(mon("Longdead", 191), kd(A2, 10)), end(),
    add(mon("Scorpion Beast"), rn(ga(4))), add(mon("Behemoth"), fx(2)),
    site("The Desert of Ptah"),
};
// Another leader without a name step, though he has three items and a site of his own.
constexpr gstep N40[] = {
    com(mon("Lord of the Plague Wind")), item("Bane Blade"), item("Weightless Tower Shield"),
    item("Lightweight Scale Mail"), boost(4),
    add(mon("Storm Demon"), rn(A2)), add(mon("Shed"), rn(A)), add(mon("Longdead", 191), kd(A2, 10)),
    site("The Doom Cloud"),
};
// Living Statues come in both roles: three as guards, and two lots counted from 2a as troops. The
// last two kinds are fixed at 2 each.
constexpr gstep N41[] = {
    com(mon("Golem")), name("Antatus"), path(Astral, 4), item("Marble Armor"), item("Crown of Command"),
    item("Herald Lance"), item("Scutata Volturnus"), boost(2), guards(mon("Living Statue"), fx(3)),
    times(2), add(mon("Living Statue"), kd(A2, 4)), end(),
    add(mon("Stone Monstra"), fx(2)), add(mon("Watcher"), fx(2)),
};
// Each of the two has a full set of levels, and both set Earth and Nature, so a path step moved
// across the second com would overwrite the other one's level. All the added troops are Dumuzi's.
constexpr gstep N42[] = {
    com(mon("Annunaki of Love and War")), name("Inanna"), path(Air, 5), path(Earth, 3), path(Nature, 4),
    boost(2), guards(mon("Kithaironic Lion"), fx(2)),
    com(mon("Annunaki of Growth and Rebirth")), name("Dumuzi"), path(Earth, 4), path(Death, 3),
    path(Nature, 5), item("Summer Sword"), item("Vine Shield"), item("Ivy Crown"), boost(2),
    add(mon("Woodland Spirit"), kd(A2, 3)),
    times(2), add(mon("Vine Man"), kd(A2, 10)), end(),
    add(mon("Vine Ogre"), rn(ga(4))),
    site("The Primal Forest"),
};
// Anre is joined by a more Eternal Knights, so a = 4 makes five with himself.
constexpr gstep N43[] = {
    com(mon("Eternal Knight")), name("Anre"), item("Flambeau"), item("Crown of Command"),
    item("Girdle of Might"), boost(2),
    add(mon("Eternal Knight"), fx(A)), add(mon("Knight"), kd(A, 8)), add(mon("Heavy Infantry", 38), kd(ga(4), 6)),
    site("The Holy Crypt of Anre"),
};

// The number is written beside each list and not taken from its position, so the two must agree. A
// new leader needs a row here and a higher upper bound in gleaderexists.
constexpr glist lists[] = {
    {1, N1}, {2, N2}, {3, N3}, {4, N4}, {5, N5}, {6, N6}, {7, N7}, {8, N8}, {9, N9}, {10, N10},
    {11, N11}, {12, N12}, {13, N13}, {14, N14}, {15, N15}, {16, N16}, {17, N17}, {18, N18},
    {19, N19}, {20, N20}, {21, N21}, {22, N22}, {23, N23}, {24, N24}, {25, N25}, {26, N26},
    {27, N27}, {28, N28}, {29, N29}, {30, N30}, {31, N31}, {32, N32}, {33, N33}, {34, N34},
    {35, N35}, {36, N36}, {37, N37}, {38, N38}, {39, N39}, {40, N40}, {41, N41}, {42, N42},
    {43, N43},
};

// The choice table is empty because none of these lists has a choose step; one that did would need
// its table entered here, as guardbook does.
constexpr gbook leaderbook{lists, {}, "N"};

}  // namespace

// The bounds are written out and not taken from lists, which works because the numbers run from 1
// to 43 without a gap. 0 and 44 both give 0.
int gleaderexists(int n)
{
    return n >= 1 && n <= 43;
}

// Does no range check itself and passes n straight to findlist, so callers should hand in a number
// for which gleaderexists gives nonzero.
void gleader(int n, int lnr, int a)
{
    runsteps(leaderbook, findlist(leaderbook, n), lnr, a);
}
