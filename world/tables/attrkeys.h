// Attribute keys. An ability is a (key, value) pair; these are the key
// numbers the rules ask for.
//
// There are two separate numbering spaces and the same number means
// different things in them: 42 on a monster is its water range, 42 on a
// nation or a site is its dominion war value. Each space is its own scoped
// enum, so a unit key cannot reach a nation-key query (or a plain int
// parameter) without a visible cast.
//
//   ukey: monster types, items, unit effects; spell, weapon and armour
//         attribute lists draw their keys from here too.
//   nkey: nation definitions, pretender designs and magic sites.
//
// Keys are positive and 0 ends every list. Keys without a mod command word
// are set by compiled-in data, by spells and events as unit effects, or by
// the rules themselves.
#pragma once

#include <cstdint>
#include <string_view>

enum class ukey : int {
    none = 0,  // ends a list

    // Path boosts: key magicboost + path for the paths 0..9, and the three
    // group keys for the path arguments 51, 52 and 53 (see magicboostkey).
    magicboost = 10,
    boostfire = 10, boostair = 11, boostwater = 12, boostearth = 13,
    boostastral = 14, boostdeath = 15, boostnature = 16, boostglamour = 17,
    boostblood = 18, boostholy = 19,
    boostelements = 20,  // path argument 51 (paths 0..3)
    boostsorcery = 21,   // path argument 52 (paths 4..7)
    boostall = 22,       // path argument 53 (paths 0..8)

    waterrange = 42,
    awayfromhome = 62,   // added while the unit is away from its home province
    standard = 103,
    awe = 105,
    poisoncloud = 106,
    stealthy = 108,      // "stealthy" on monsters, "sneakunit" on items
    k109 = 109,
    waterbreathing = 110,
    giftofwater = 111,
    sailspace = 112,     // first number of "sailing": total space (999 when missing)
    reinvigoration = 117,
    forgebonus = 118,
    researchbonus = 121,
    supplybonus = 122,
    siegebonus = 125,
    moveflag129 = 129,   // read by the movement rules
    moveflag130 = 130,   // read by the movement rules
    pillagebonus = 131,
    reformtime = 150,
    reformturn = 151,
    spreaddom = 156,
    command = 157,
    magiccommand = 158,
    undcommand = 159,
    extracommand = 160,  // leadership added with 157
    mr = 161,
    pen = 162,
    patrolbonus = 170,
    blind = 171,
    stormpower = 174,
    stormimmune = 175,
    coldpower = 176,
    firepower = 177,
    eyes = 178,          // number of eyes minus 2
    female = 179,
    nopathlevels = 180,  // path levels count as 0
    prec = 181,
    itemslots = 182,     // slot mask: bits 1..8 hands, 13..15 heads, 24 crown
    fear = 183,
    heretic = 184,
    zeroattdef = 186,    // unit effect: attack and defence become 0
    berserk = 190,
    iceprot = 191,
    shapechange = 193,
    firstshape = 195,
    fireres = 198,
    shockres = 199,
    poisonres = 200,
    coldres = 201,
    airshield = 208,
    assassin = 213,
    spy = 214,
    popspy = 215,        // counts the people of the province it stands in
    ambidextrous = 217,
    cold = 220,          // cold aura
    setitem = 227,       // two or more worn give the set bonus
    mapfly = 229,        // flying for map movement
    mapflymove = 230,    // map move while flying
    springpower = 231,
    summerpower = 232,
    fallpower = 233,
    winterpower = 234,
    deadhp = 237,
    deadhpmult = 238,
    maxdeadhp = 239,
    blessfly = 240,
    startdom = 242,
    pathcost = 243,
    landshape = 245,
    watershape = 246,
    fixedresearch = 248,
    nametype = 251,
    nametype2 = 252,
    homesick = 253,
    hploss = 254,        // unit effect: maximum hit points reduced by this percentage
    uwdamage = 258,
    ressize = 265,
    ironweapon = 266,    // weapon list
    ironarmor = 267,     // armour list
    woodenweapon = 268,  // weapon list
    woodenarmor = 269,   // armour list
    dragonlord = 270,
    slothresearch = 272,
    drainimmune = 273,
    unique = 275,
    voidsanity = 277,
    spell279 = 279,      // spell list
    stonebeing = 280,
    darkvision = 281,
    maxage = 284,
    startage = 285,
    older = 286,
    generalbonus = 291,  // strength x 2, precision / 2, attack / 2, defence / 2, hp x 5
    darkpower = 293,
    deathsmr = 294,      // magic resistance growing with the commander's deaths
    seduce = 298,
    protnodef = 299,     // unit effect: natural protection bonus, zero defence
    k301 = 301,
    hp = 305,            // item hit point bonus
    appetite = 307,
    morale = 308,        // item morale bonus
    heat = 316,          // heat aura
    addrandomage = 317,
    k321 = 321,
    forestshape = 322,
    plainshape = 323,
    magicpower = 324,
    haltheretic = 327,
    projectionshape = 331,  // unit effect: the type whose sprite a projection shows
    growhp = 335,
    inspiringres = 341,
    taxcollector = 342,
    ownershipaid = 343,
    autohealer = 354,
    autodishealer = 355,
    noagingland = 357,
    formationfighter = 366,
    undisciplined = 367,
    inspirational = 368,
    beastmaster = 369,
    def = 377,           // item defence bonus
    taskmaster = 379,
    slave = 380,
    reclimit = 381,
    invulnerable = 382,
    k383 = 383,
    stealthboost = 390,
    horror = 391,        // "doomhorror", "greaterhorror", "lesserhorror"
    shapebase = 392,     // base type of a shape
    woundfend = 406,
    resources = 407,
    mineresources = 408,
    sailing = 410,       // second number of "sailing": largest size carried, 1..6
    undying = 415,
    chaospower = 416,
    noriverpass = 418,
    mountainsurvival = 421,
    forestsurvival = 422,
    wastesurvival = 423,
    swampsurvival = 424,
    mapspeed = 426,
    bodyguard = 432,
    banishtype = 433,    // monster type whose living units suppress 434
    deathbanish = 434,
    magicimmune = 451,
    gold = 452,
    chaosrec = 458,
    masterrit = 463,
    reqlab = 469,
    reqtemple = 470,
    noaging = 479,
    iceweapon = 482,     // weapon list
    scalewalls = 483,
    deathpower = 484,
    deathrec = 485,
    iceforging = 489,
    heatrec = 490,
    coldrec = 491,
    diseaseres = 513,
    enchawe = 520,       // awe while global enchantment 101 is in force
    domrec = 524,
    blessbers = 525,
    landdamage = 526,
    slothpower = 529,
    fixedmorale = 532,
    latehero = 534,
    sailsize = 535,
    neednoteat = 537,
    missilerange = 548,  // missile range bonus in percent
    bonus554 = 554,      // read while F2 bit 38 is set
    magicarmor = 557,    // armour list
    beartattoo = 558,
    horsetattoo = 559,
    wolftattoo = 560,
    boartattoo = 561,
    snaketattoo = 562,
    k570 = 570,
    swimsurvival = 571,
    snowsurvival = 576,
    defquarter = 578,    // unit effect: defence divided by 4
    protfloor = 580,     // unit effect: protection at least 20, zero defence
    combatcaster = 581,
    armormapmove = 582,  // armour list: map-move penalty, -99 = none given
    nomovepen = 583,
    monpresentrec = 586,
    ownsmonrec = 587,
    addupkeep = 589,
    swift = 595,
    homerealm = 602,
    uwrange = 603,       // weapon list: range bonus in percent under water
    spiritsight = 607,
    invisible = 608,
    fastcast = 613,
    spell617 = 617,      // spell list
    magicstudy = 618,
    triplegodmag = 623,
    yearturn = 626,
    polyimmune = 635,
    montag = 637,
    ageing = 640,
    cansail = 645,
    animalawe = 646,
    battlebless651 = 651,
    fireshield = 652,
    battlebless654 = 654,
    nohelmet = 657,      // weapon list: not used under a helmet that is no crown
    k659 = 659,
    trueblind = 661,     // never counts as blinded
    cost673 = 673,
    cost676 = 676,
    landenc = 681,       // encumbrance added outside water
    notsacred = 683,
    localsun = 685,
    dompower = 694,
    worldincome = 697,   // income percent over every unit of the world
    montagweight = 699,
    // Spell lists use 700..798.
    spell700 = 700,
    spell762 = 762,
    spell766 = 766,
    spell767 = 767,
    spell798 = 798,
    armslost = 800,
    eyeslost = 802,
    skip = 900,          // weapon list ("skip", "skip2")
    flail = 935,         // weapon list
    beam = 938,          // weapon list
    notdismounted = 942, // weapon list
    notmounted = 943,    // weapon list
    enchrebate10 = 1000,
    enchrebate20 = 1001,
    cost1002 = 1002,
    enchrebate75 = 1003,
    enchrebate100 = 1004,
    truesight = 1011,
    halfweaponbonus = 1013,
    mountmnr = 1015,
    unmountedspr = 1017,
    coridermnr = 1018,
    nofriders = 1019,
    cost1021 = 1021,
    armorencpct = 1027,  // armour encumbrance reduced by this percentage
    bonus1030 = 1030,    // read while F2 bit 54 is set
    holycost = 1031,
    moralepenalty = 1033,
    mrbonus = 1037,
    att = 1057,          // item attack bonus
    str = 1058,          // item strength bonus
    regeneration = 1065,
    undisleader = 1072,
    undisleader2 = 1073,
    undisleader3 = 1074,
    pathboost = 1086,    // unit effect: + 1 path level
    k1088 = 1088,
    dread = 1089,
    skilledrider = 1097,
    castledef = 1118,
    divinebeing = 1130,
    unmountedspr1 = 1135,
    noweapon = 1136,
    crown = 1423,
    stackable = 1431,
    arms = 1432,
    mountflags = 1436,
    bestowtomount = 1437,
};

enum class nkey : int {
    none = 0,  // ends a list

    // Site attributes, read through the site sums.
    mon = 11,
    com = 12,
    gold = 13,
    res = 14,
    supply = 20,
    site26 = 26,
    site27 = 27,
    homemon = 29,
    homecom = 30,
    domwar = 42,
    golemhp = 43,
    site59 = 59,

    // Nation definitions.
    templecost = 133,
    labcost = 134,
    landcom = 163,
    landrec = 164,
    coastnation = 185,
    uwcom = 186,
    uwrec = 187,
    uwbuild = 275,
    uwnation = 293,
    forestrec = 294,
    forestcom = 295,
    swamprec = 296,
    swampcom = 297,
    mountainrec = 298,
    mountaincom = 299,
    wasterec = 300,
    wastecom = 301,
    caverec = 302,
    cavecom = 303,
    searec = 304,
    seacom = 305,
    deeprec = 306,
    deepcom = 307,
    noforeignrec = 316,
    dommorale = 318,     // morale bonus in the nation's own dominion
    livingdommorale = 324,  // same, for living units
    fortera = 351,
    fortcost = 352,
    homefort = 353,
    buildfort = 354,
    builduwfort = 355,
    buildcoastfort = 356,
    nationinc = 358,
    halfdeathpop = 360,
    site362 = 362,
    domdeathsense = 363, // the nation's dominion tells of the dead in it
    nat = 373,
    site377 = 377,
    site382 = 382,
    minegold = 383,
    site384 = 384,
    k386 = 386,
    domdisguise = 403,   // the nation's dominion shows provinces under their second names
    forestlabcost = 387,
    foresttemplecost = 388,
    swamplabcost = 389,
    swamptemplecost = 390,
    cavelabcost = 391,
    cavetemplecost = 392,
    wastelabcost = 393,
    wastetemplecost = 394,
    mountlabcost = 395,
    mounttemplecost = 396,
    k420 = 420,
    k422 = 422,
    site630 = 630,
    directgold = 659,    // gold paid straight into the treasury
    sacredmon = 661,     // the nation's sacred unit type
    k688 = 688,
    k689 = 689,
    mountainfortrec = 690,
    mountainfortcom = 691,
    forestfortrec = 692,
    forestfortcom = 693,
    idealcold = 705,
    capitalcold = 706,   // ideal cold at the capital
    popscale707 = 707,   // 707..710: scale values of the population rule
    popscale708 = 708,
    popscale709 = 709,
    popscale710 = 710,
    site711 = 711,
    site712 = 712,
    site713 = 713,
    cavefortrec = 720,
    cavefortcom = 721,
    driprec = 722,
    dripcom = 723,
    dripfortrec = 724,
    dripfortcom = 725,
    swampfortrec = 726,
    swampfortcom = 727,
    wastefortrec = 728,
    wastefortcom = 729,
    farmrec = 730,
    farmcom = 731,
    farmfortrec = 732,
    farmfortcom = 733,
    coastrec = 736,      // also "coastunit1".."coastunit3"
    coastcom = 737,      // also "coastcom1", "coastcom2"

    // Pretender design (read through kingdomattr).
    blessmor = 1000,
    blessatt = 1001,
    blessdef = 1002,
    blessmr = 1003,
    blessdtv = 1004,
    blesshp = 1005,
    blessstr = 1006,
    blessfireres = 1007,
    blesscoldres = 1008,
    blessshockres = 1009,
    blesspoisres = 1010,
    blessreinvig = 1011,
    blessairshld = 1012,
    blessanimawe = 1013,
    blessawe = 1014,
    blessdarkvis = 1015,
    blessprec = 1016,
    blessrange = 1017,   // missile range bonus of blessed units, percent
    blessaging = 1020,   // ageing reduction of sacred units
};

// The plain number of a key, for lists, files and logs.
constexpr int keynr(ukey k) { return static_cast<int>(k); }
constexpr int keynr(nkey k) { return static_cast<int>(k); }

// Where the two spaces' numbers lie.
constexpr int ukeymin = 10, ukeymax = 1438;
constexpr int nkeymin = 11, nkeymax = 1020;

// A mod command word and the key it sets.
struct ukeyword { const char *word; ukey key; };
struct nkeyword { const char *word; nkey key; };

// The key a unit-space command word sets, or -1 when the word sets none.
// "magicboost" and "sailing" depend on their arguments: see magicboostkey
// and the sailing keys above ("sailing" itself answers 410).
int ukeybyword(std::string_view word);
// The key a nation- or site-space command word sets, or -1.
int nkeybyword(std::string_view word);

// The key "magicboost" stores under for a path argument (0..9, or the
// groups 51, 52, 53), or -1 for any other argument.
int magicboostkey(int path);
// The value "magicboost" stores: clamped to -10..10.
int magicboostvalue(int v);
