// The command tables of the entity parsers: every attribute keyword with
// its key, range, kind and offset, in the order the parsers try them, as
// the command lists group them; and each table wired to the parser.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "world/tables/item.h"
#include "mods/core/modbackup.h"
#include "mods/parsers/item/itemattrcmds.h"
#include "mods/parsers/item/itemflagcmds.h"
#include "mods/parsers/monster/monattrcmds.h"
#include "mods/parsers/parsers.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "tests/mods/entity/entityfixture.h"
#include "world/tables/monster.h"

namespace {

// "min max kind extra", then "word key word key ...".
struct group {
    // Read by expand as exactly four numbers, which apply to every keyword of the group.
    const char *head;
    // Keyword and key alternate, parted by spaces, so a keyword can hold no space itself.
    const char *words;
};

// The order is part of what is tested: expecttable compares the list with monattrcmds place by
// place, so a command moved in the table must move here as well. Where one group ends and the next
// begins has no effect, because expand flattens them; neighbours with equal heads could be merged.
// Several words may share a key and differ in their fixed number, as lesserhorror, greaterhorror
// and doomhorror store 1, 2 and 3 under key 391.
const group monstergroups[] = {
    {"-100 100 0 0",
     "acidres 202 adeptsacr 216 airrange 41 allrange 25 ambidextrous 217 animalawe 646 astralrange 44 autodisgrinder 356 autodishealer 355 autohealer 354 awe 105 banefireshield 222 beastmaster 369 beckon 247 bloodrange 48 bloodvengeance 414 bodyguard 432 bravemount 1024 carcasscollector 658 corpselord 154 crossbreeder 431 damagerev 1064 deathdisease 1062 deathpoison 1078 deathrange 45 decayres 1139 diseasecloud 172 douse 116 dragonlord 270 earthrange 43 elegist 411 elementrange 23 farsail 649 fear 183 firerange 40 fireshield 652 fixforgebonus 453 formationfighter 366 glamourrange 47 haltheretic 327 healer 212 heretic 184 inspirational 368 inspiringres 341 invulnerable 382 ivylord 101 lamialord 169 makepearls 430 naturerange 46 patience 461 reformtime 150 regainmount 1025 regeneration 1065 reinvigoration 117 researchbonus 121 seduce 298 siegebonus 125 skilledrider 1097 slimer 412 sorceryrange 24 spreaddom 156 standard 103 succubus 210 tainted 262 taskmaster 379 tmpairgems 345 tmpastralgems 348 tmpbloodslaves 352 tmpdeathgems 349 tmpearthgems 347 tmpfiregems 344 tmpglamourgems 351 tmpnaturegems 350 tmpwatergems 346 uwfireshield 653 warning 1059 waterrange 42"},
    {"-1000 1000 0 0",
     "airelementals 1081 airshield 208 alchemy 132 autoberserk 1129 autocorpsehealer 1131 beauty 218 berserk 190 bringeroffortune 228 castledef 1118 chaospower 416 coldpower 176 command 157 corpseeater 236 curseluckshield 601 darkpower 293 darkvision 281 deathgrab 1114 deathpower 484 deathshock 1112 deathslime 1113 diseaseres 513 dompower 694 dread 1089 earthelementals 1083 fallpower 233 falseregen 1120 farthronekill 629 fastcast 613 fireelementals 1080 firepower 177 fixedresearch 248 forgebonus 118 fortkill 627 guardspiritbonus 486 iceforging 489 incunrest 223 insanify 315 ironvul 689 landdamage 526 magiccommand 158 magicpower 324 magicstudy 618 mindslime 403 nightmareaura 1123 nobadevents 235 overcharged 478 poisoncloud 106 raiseonkill 514 reconst 1069 saltvul 698 shapechance 192 shatteredsoul 328 slaverbonus 643 sleepaura 306 slothpower 529 slothresearch 272 smartmount 1020 springpower 231 startaff 609 stormpower 174 summerpower 232 sunawe 605 thronekill 628 undcommand 159 undisleader 1072 undregen 1068 uwdamage 258 uwregen 1067 waterelementals 1082 winterpower 234 woundfend 406 xpgain 1137 yearturn 626"},
    {"0 1000 0 0",
     "airattuned 502 astralattuned 505 beartattoo 558 bloodattuned 509 boartattoo 561 deadhp 237 deathattuned 506 deathfire 297 deathparalyze 204 earthattuned 504 extralives 1091 fireattuned 501 glamourattuned 508 homesick 253 horsetattoo 559 insane 309 leper 124 natureattuned 507 onisummon 598 poisonskin 518 reanimator 466 snaketattoo 562 unsurr 573 waterattuned 503 wolftattoo 560"},
    {"0 100 0 0",
     "aciddigest 496 acidshield 497 allret 435 assencloc 1095 bugreform 338 defector 467 deserter 264 homerealm 602 horrordeserter 274 incprovdef 353 indepmove 630 infernoret 313 kokytosret 314 montagweight 699 randomspell 389 reclimit 381 reform 337 startheroab 672 startmajoraff 610 uwheat 527 voidret 333 voidsanity 277 xploss 519 xpshapeloss 1148"},
    {"-10000 10000 0 0",
     "addupkeep 589 chaosrec 458 deathrec 485 falsearmy 419 gold 452 maxdeadhp 239 patrolbonus 170 pillagebonus 131 resources 407 supplybonus 122"},
    {"-10 10 0 0",
     "masterrit 463 mastersmith 363 moregrowth 1008 moreheat 1007 moreluck 1009 moremagic 1010 moreorder 1005 moreprod 1006 triplegodmag 623"},
    {"0 2147483647 0 0",
     "enchrebate10 1000 enchrebate100 1004 enchrebate20 1001 enchrebate25p 677 enchrebate50 1002 enchrebate50p 678 enchrebate75 1003 startingaff 226 userestricteditem 488"},
    {"0 10 0 0",
     "domrec 524 holycost 1031 indepspells 480 indepstay 631 minsizeleader 644 triplegod 622"},
    {"0 10000 0 0",
     "giftofwater 111 labxpshape 1146 popkill 288 xpshape 1145"},
    {"0 1 0 0",
     "mindvessel 531"},
    {"0 1 0 0",
     "mountiscom 1023"},
    {"0 1 0 0",
     "noweapon 1136"},
    {"-25 25 0 0",
     "iceprot 191"},
    {"-25 25 0 0",
     "skirmisher 641"},
    {"1 10000 0 0",
     "growhp 335"},
    {"1 10000 0 0",
     "shrinkhp 336"},
    {"0 900 0 0",
     "digest 374"},
    {"0 900 0 0",
     "incorporate 375"},
    {"-3 3 0 10",
     "heatrec 490"},
    {"-3 3 0 10",
     "coldrec 491"},
    {"0 5 0 100",
     "incscale 472"},
    {"0 5 0 100",
     "decscale 473"},
    {"0 100000 0 0",
     "latehero 534"},
    {"0 100000 0 0",
     "sailsize 535"},
    {"0 2 0 0",
     "minprison 600"},
    {"0 2 0 0",
     "maxprison 1012"},
    {"0 9 0 0",
     "nofmounts 1016"},
    {"0 9 0 0",
     "nofriders 1019"},
    {"1 30000 0 0",
     "maxage 284"},
    {"0 9999 0 0",
     "speciallook 330"},
    {"-1 30000 0 0",
     "startage 285"},
    {"-30000 30000 0 0",
     "older 286"},
    {"1 100 0 0",
     "ressize 265"},
    {"0 4 0 0",
     "bonusspells 334"},
    {"-13 -11 0 0",
     "deathbanish 434"},
    {"1000 100000 0 0",
     "montag 637"},
    {"-1 1 0 0",
     "transformation 1098"},
    {"-100000 100000 0 0",
     "addrandomage 317"},
    {"-90 100 0 0",
     "drawsize 371"},
    {"-10 1000 0 0",
     "appetite 307"},
    {"1 1 0 0",
     "ainorec 1102"},
    {"1 1 0 0",
     "aisinglerec 332"},
    {"1 1 0 0",
     "autocompete 459"},
    {"1 1 0 0",
     "blessbers 525"},
    {"1 1 0 0",
     "blessfly 240"},
    {"1 1 0 0",
     "bug 427"},
    {"1 1 0 0",
     "cleanshape 465"},
    {"1 1 0 0",
     "combatcaster 581"},
    {"1 1 0 0",
     "commaster 1106"},
    {"1 1 0 0",
     "comslave 1105"},
    {"1 1 0 0",
     "deathcurse 413"},
    {"1 1 0 0",
     "divinebeing 1130"},
    {"1 1 0 0",
     "divineins 450"},
    {"1 1 0 0",
     "doheal 614"},
    {"1 1 0 0",
     "drainimmune 273"},
    {"1 1 0 0",
     "drake 498"},
    {"1 1 0 0",
     "dungeon 481"},
    {"1 1 0 0",
     "eyeloss 126"},
    {"1 1 0 0",
     "foolscouts 420"},
    {"1 1 0 0",
     "hpoverflow 522"},
    {"1 1 0 0",
     "inquisitor 211"},
    {"1 1 0 0",
     "invisible 608"},
    {"1 1 0 0",
     "lanceok 670"},
    {"1 1 0 0",
     "localsun 685"},
    {"1 1 0 0",
     "magicimmune 451"},
    {"1 1 0 0",
     "mason 594"},
    {"1 1 0 0",
     "nobarding 1122"},
    {"1 1 0 0",
     "nofalldmg 1085"},
    {"1 1 0 0",
     "nohof 468"},
    {"1 1 0 0",
     "nomovepen 583"},
    {"1 1 0 0",
     "norange 1090"},
    {"1 1 0 0",
     "noremount 1124"},
    {"1 1 0 0",
     "noriverpass 418"},
    {"1 1 0 0",
     "nothrowoff 1121"},
    {"1 1 0 0",
     "notsacred 683"},
    {"1 1 0 0",
     "nowish 588"},
    {"1 1 0 0",
     "plant 500"},
    {"1 1 0 0",
     "polyimmune 635"},
    {"1 1 0 0",
     "reanimpriest 1079"},
    {"1 1 0 0",
     "scalewalls 483"},
    {"1 1 0 0",
     "singlebattle 409"},
    {"1 1 0 0",
     "slave 380"},
    {"1 1 0 0",
     "spellsinger 616"},
    {"1 1 0 0",
     "spiritsight 607"},
    {"1 1 0 0",
     "springimmortal 665"},
    {"1 1 0 0",
     "stonebeing 280"},
    {"1 1 0 0",
     "stormimmune 175"},
    {"1 1 0 0",
     "taxcollector 342"},
    {"1 1 0 0",
     "trampswallow 373"},
    {"1 1 0 0",
     "triple3mon 625"},
    {"1 1 0 0",
     "truesight 1011"},
    {"1 1 0 0",
     "twistfate 1117"},
    {"1 1 0 0",
     "undisciplined 367"},
    {"1 1 0 0",
     "unify 624"},
    {"1 1 0 0",
     "unique 275"},
    {"1 1 0 0",
     "unteleportable 376"},
    {"1 1 0 0",
     "uwbug 428"},
    {"1 1 0 0",
     "lesserhorror 391"},
    {"2 2 0 0",
     "greaterhorror 391"},
    {"3 3 0 0",
     "doomhorror 391"},
    {"1 1 0 0",
     "reqlab 469"},
    {"-1 -1 0 0",
     "noreqlab 469"},
    {"1 1 0 0",
     "reqtemple 470"},
    {"-1 -1 0 0",
     "noreqtemple 470"},
    {"-100000 19999 1 0",
     "autumnshape 592 batstartsum1 436 batstartsum1d3 690 batstartsum1d6 441 batstartsum2 437 batstartsum2d6 442 batstartsum3 438 batstartsum3d6 443 batstartsum4 439 batstartsum4d6 444 batstartsum5 440 batstartsum5d6 445 batstartsum6d6 446 batstartsum7d6 447 batstartsum8d6 448 batstartsum9d6 449 battleshape 1133 battlesum1 395 battlesum2 396 battlesum3 397 battlesum4 398 battlesum5 399 coridermnr 1018 domshape 692 domsummon 107 domsummon2 241 domsummon20 219 firstshape 195 foreignshape 584 forestshape 322 homeshape 585 landshape 245 lich 1132 makemonsters1 164 makemonsters2 165 makemonsters3 166 makemonsters4 167 makemonsters5 168 monpresentrec 586 mountmnr 1015 notdomshape 693 ownsmonrec 587 plainshape 323 prophetshape 516 raiseshape 515 raredomsummon 417 secondshape 194 secondtmpshape 196 slaver 642 springshape 590 summershape 591 summon1 139 summon2 140 summon3 141 summon4 142 summon5 143 templetrainer 564 twiceborn 656 watershape 246 wintershape 593 worldshape 1134 xpshapemon 1147"},
    {"0 19999 1 0",
     "shapechange 193"},
    {"0 7999 2 0",
     "onebattlespell 209"},
    {"0 1999 13 0",
     "startitem 565"},
    {"0 1000 5 5",
     "poisonarmor 188"},
};

// Follows the same form and the same rule of order as the monster list, but is not a copy of it.
// Limits can differ for one word, as poisonskin goes to 500 here and to 1000 for monsters, and one
// key can have two words, as 1131 is corpsehealer here and autocorpsehealer there. The words
// beginning with "no" and "only" repeat the same seven fixed numbers under keys 1417 and 1418, so
// a number in the wrong row would show only by its place.
const group itemgroups[] = {
    {"1 1 0 0",
     "loseeye 1410 reqeyes 1416 stormimmune 175 stonebeing 280 inquisitor 211 drainimmune 273 undisciplined 367 singlebattle 409 deathcurse 413 noriverpass 418 taxcollector 342 comslave 1105 commaster 1106 divineins 450 magicimmune 451 autocompete 459 champprize 259 unteleportable 376 trampswallow 373 hpoverflow 522 foolscouts 420 extralife 115 waterbreathing 110 scalewalls 483 blessbers 525 blessfly 240 eyeloss 126 mason 594 spiritsight 607 truesight 1011 invisible 608 doheal 614 spellsinger 616 reanimpriest 1079 norange 1090 polyimmune 635 combatcaster 581 nomovepen 583 localsun 685 autobless 1100 recuperation 568 noforgebonus 1402 islance 1438 unique 1403 twistfate 1117 bestowtomount 1437"},
    {"2 2 20 0",
     "nomounted 1417"},
    {"32 32 20 0",
     "noundead 1417"},
    {"16384 16384 20 0",
     "noimmobile 1417"},
    {"1048576 1048576 20 0",
     "nodemon 1417"},
    {"536870912 536870912 20 0",
     "nocoldblood 1417"},
    {"1073741824 1073741824 20 0",
     "noinanim 1417"},
    {"2147483648 2147483648 20 0",
     "nofemale 1417"},
    {"2 2 20 0",
     "onlymounted 1418"},
    {"32 32 20 0",
     "onlyundead 1418"},
    {"16384 16384 20 0",
     "onlyimmobile 1418"},
    {"1048576 1048576 20 0",
     "onlydemon 1418"},
    {"536870912 536870912 20 0",
     "onlycoldblood 1418"},
    {"1073741824 1073741824 20 0",
     "onlyinanim 1418"},
    {"2147483648 2147483648 20 0",
     "onlyfemale 1418"},
    {"-100 100 0 0",
     "fireres 198 coldres 201 shockres 199 poisonres 200 str 1058 att 1057 def 377 prec 181 morale 308 mr 161 pen 162 reinvigoration 117 seduce 298 succubus 210 beckon 247 fear 183 fireshield 652 uwfireshield 653 banefireshield 222 diseasecloud 172 awe 105 animalawe 646 douse 116 ambidextrous 217 standard 103 siegebonus 125 spreaddom 156 researchbonus 121 fixforgebonus 453 autohealer 354 autodishealer 355 autodisgrinder 356 healer 212 heretic 184 bloodvengeance 414 crossbreeder 431 inspirational 368 beastmaster 369 taskmaster 379 formationfighter 366 deathdisease 1062 bodyguard 432 elegist 411 slimer 412 damagerev 1064 makepearls 430 tainted 262 firerange 40 airrange 41 waterrange 42 earthrange 43 astralrange 44 deathrange 45 naturerange 46 glamourrange 47 bloodrange 48 elementrange 23 sorceryrange 24 allrange 25 tmpfiregems 344 tmpairgems 345 tmpwatergems 346 tmpearthgems 347 tmpastralgems 348 tmpdeathgems 349 tmpnaturegems 350 tmpglamourgems 351 tmpbloodslaves 352 mapspeed 426 patience 461 inspiringres 341 invulnerable 382 haltheretic 327 farsail 649 ivylord 101 dragonlord 270 lamialord 169 corpselord 154 carcasscollector 658 warning 1059 adeptsacr 216 hp 305 itemdrawsize 1434 skilledrider 1097 regainmount 1025 bravemount 1024 acidres 202 decayres 1139"},
    {"-1000 1000 0 0",
     "regeneration 1065 poisoncloud 106 uwdamage 258 landdamage 526 darkvision 281 magicpower 324 slothpower 529 firepower 177 coldpower 176 stormpower 174 chaospower 416 darkpower 293 deathpower 484 dompower 694 springpower 231 summerpower 232 fallpower 233 winterpower 234 nobadevents 235 incunrest 223 forgebonus 118 shatteredsoul 328 castledef 1118 woundfend 406 guardspiritbonus 486 slothresearch 272 iceforging 489 command 157 magiccommand 158 undcommand 159 diseaseres 513 raiseonkill 514 mindslime 403 airshield 208 heat 316 cold 220 overcharged 478 berserk 190 curseluckshield 601 sunawe 605 fastcast 613 undregen 1068 magicstudy 618 yearturn 626 fortkill 627 thronekill 628 farthronekill 629 bringeroffortune 228 insanify 315 alchemy 132 sleepaura 306 uwregen 1067 ironvul 689 slaverbonus 643 saltvul 698 shapechance 192 swift 595 stealthboost 390 beauty 218 smartmount 1020 xpgain 1137 deathshock 1112 deathslime 1113 deathgrab 1114 corpsehealer 1131 autoberserk 1129 nightmareaura 1123 falseregen 1120 reconst 1069 dread 1089 fireelementals 1080 waterelementals 1082 earthelementals 1083 airelementals 1081 undisleader 1072"},
    {"-10000 10000 0 0",
     "supplybonus 122 patrolbonus 170 pillagebonus 131 gold 452 falsearmy 419 resources 407 maxdeadhp 239 addupkeep 589"},
    {"0 100 0 0",
     "kokytosret 314 infernoret 313 voidret 333 allret 435 incprovdef 353 randomspell 389 voidsanity 277 aciddigest 496 acidshield 497 reform 337 uwheat 527 xploss 519 noaging 479 noagingland 357"},
    {"0 1000 0 0",
     "sneakunit 108 leper 124 homesick 253 deathparalyze 204 deathfire 297 onisummon 598 unsurr 573 deadhp 237 yearaging 303"},
    {"-25 25 0 0",
     "iceprot 191 skirmisher 641"},
    {"-10 10 0 0",
     "mastersmith 363 masterrit 463"},
    {"0 900 0 0",
     "digest 374 incorporate 375"},
    {"0 10000 0 0",
     "popkill 288 giftofwater 111"},
    {"-100 10000 0 0",
     "itemcost1 1400 itemcost2 1401"},
    {"0 10 0 0",
     "minsize 1412 maxsize 1413"},
    {"0 25 0 0",
     "autospellrepeat 133"},
    {"0 4 0 0",
     "bonusspells 334"},
    {"0 500 0 0",
     "poisonskin 518"},
    {"0 1 0 0",
     "heavyitem 1435"},
    {"-13 -11 0 0",
     "deathbanish 434"},
    {"0 2147483647 0 0",
     "restricteditem 487"},
    {"0 5 0 100",
     "incscale 472 decscale 473"},
    {"0 1000 5 5",
     "poisonarmor 188"},
    {"-100000 19999 1 0",
     "domsummon20 219 domsummon2 241 domsummon 107 raredomsummon 417 summon1 139 summon2 140 summon3 141 summon4 142 summon5 143 makemonsters1 164 makemonsters2 165 makemonsters3 166 makemonsters4 167 makemonsters5 168 battlesum1 395 battlesum2 396 battlesum3 397 battlesum4 398 battlesum5 399 batstartsum1d3 690 batstartsum1d6 441 batstartsum2d6 442 batstartsum3d6 443 batstartsum4d6 444 batstartsum5d6 445 batstartsum1 436 batstartsum2 437 batstartsum3 438 batstartsum4 439 batstartsum5 440 raiseshape 515 templetrainer 564 slaver 642"},
    {"-1 499 16 0",
     "nationrebate 574"},
};

// One expected table row, spelled out in full: the word and key are its own, the other four fields
// come from the head of its group.
struct want {
    std::string word;
    // Wide enough for the largest limits in the lists: 2147483648, the fixed number of nofemale
    // and onlyfemale, does not fit a signed 32-bit integer.
    int64_t key, min, max;
    int kind;
    // Added to the argument after it has been brought into range, except for kinds ending in 5;
    // stored shows the sum.
    int64_t extra;
};

// Turns the groups into one flat list in the order written. N is deduced from the array, so a
// group can be added without changing a count.
template <int N>
std::vector<want> expand(const group (&groups)[N])
{
    std::vector<want> out;
    for (const group &g : groups) {
        std::istringstream h(g.head);
        // One want serves the whole group: the head fills four fields once, and the inner loop
        // overwrites just word and key before each copy is pushed. For "0 5 0 100" with "incscale
        // 472 decscale 473" this gives two rows that differ in word and key alone.
        want w{};
        h >> w.min >> w.max >> w.kind >> w.extra;
        // Reading stops when a word or its key cannot be read. A word left without a key at the
        // end is dropped in silence, and then shows up as a wrong count in expecttable.
        std::istringstream s(g.words);
        while (s >> w.word >> w.key) out.push_back(w);
    }
    return out;
}

// Compares a real table with its expected rows, one by one and field by field. It returns void
// because the gtest ASSERT macros leave the function with a plain return; that return ends this
// helper, not the test that called it.
template <int N>
void expecttable(const modfxrow (&rows)[N], const std::vector<want> &wants)
{
    // Must come before the loop, which runs over the rows of the table and would read past the end
    // of wants if that list were shorter.
    ASSERT_EQ(static_cast<size_t>(N), wants.size());
    for (int i = 0; i < N; i++) {
        const want &w = wants[static_cast<size_t>(i)];
        // Reported with the row number, since at this point the word itself may be the wrong part.
        // After a command has been inserted or lost in the middle, the first row reported is the
        // place to look, as every later one is shifted too.
        EXPECT_EQ(rows[i].word, w.word) << "row " << i;
        // From here on the failure names the expected word, which is easier to find in the lists
        // above than a row number.
        EXPECT_EQ(rows[i].key, w.key) << w.word;
        EXPECT_EQ(rows[i].min, w.min) << w.word;
        EXPECT_EQ(rows[i].max, w.max) << w.word;
        EXPECT_EQ(rows[i].kind, w.kind) << w.word;
        // A wrong offset would not show in the limits: heatrec accepts -3 to 3 but stores the
        // value with 10 added.
        EXPECT_EQ(rows[i].extra, w.extra) << w.word;
    }
}

// Holds the table to the written list. This is the check that catches a wrong key or limit,
// because EveryMonsterAttributeCommandStoresItsKey takes its expected values from the table
// itself.
TEST(EntityTables, MonsterAttributeCommands) { expecttable(monattrcmds, expand(monstergroups)); }

// Does the same for items; EveryItemAttributeCommandStoresItsKey likewise relies on the table
// being right.
TEST(EntityTables, ItemAttributeCommands) { expecttable(itemattrcmds, expand(itemgroups)); }

// No attribute keyword can be taken for another: a fixed word never begins
// a longer word unless a lower-case letter follows it, and each keyword
// stands once per table.
TEST(EntityTables, KeywordsAreUnique)
{
    // Holds the words met so far. Each new word is compared with all of them before it is added,
    // so a word is not compared with itself and a repeated one is reported at its second place.
    std::vector<std::string> seen;
    for (const modfxrow &r : monattrcmds) {
        for (const std::string &s : seen) EXPECT_NE(s, r.word);
        seen.emplace_back(r.word);
    }
    // Emptied between the tables, because the same word may stand in both: fear and awe are
    // commands for monsters and for items.
    seen.clear();
    for (const modfxrow &r : itemattrcmds) {
        for (const std::string &s : seen) EXPECT_NE(s, r.word);
        seen.emplace_back(r.word);
    }
}

// Base for the tests that run real mod text through the parsers. gtest makes a new fixture for
// each test, so SetUp and TearDown surround every one of them; the many commands tried inside one
// test still share the tables, and each loop clears what it is about to check.
class EntityWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        settings.textonly = 1;
        // Comes before any parser runs, since the mod texts select monster 5 and item 2 by number.
        shipentitytables();
    }
    void TearDown() override
    {
        // Leaves no rows behind for the suites that run after this one.
        clearentitytables();
        // Set back to 0 outright, not to a value saved in SetUp, so a suite that needs it on must
        // set it again itself.
        settings.textonly = 0;
    }
};

// The value a row stores for the argument 7 (or its fixed number).
int64_t stored(const modfxrow &r)
{
    // A row with equal limits takes no argument and stores its number as it is, without the
    // offset: noreqlab stores -1.
    if (r.min == r.max) return r.min;
    // Kinds ending in 6 keep the 7 unclamped; the others bring it into the range of the row. Thus
    // montag, from 1000 up, gives 1000, deathbanish, from -13 to -11, gives -11, and patience,
    // from -100 to 100, keeps 7.
    const int64_t v = r.kind % 10 == 6 ? 7 : (7 < r.min ? r.min : 7 > r.max ? r.max : 7);
    // Kinds ending in 5 store the value without the offset, so poisonarmor gives 7 although its
    // extra is 5. The others add it: incscale has 7 cut to 5 and stores 105, heatrec has it cut to
    // 3 and stores 13.
    return r.kind % 10 == 5 ? v : v + r.extra;
}

// Runs each command of the table through the parser by itself and looks at the attribute it
// leaves. What is proved is that the parser obeys the table, whatever the table says.
TEST_F(EntityWiring, EveryMonsterAttributeCommandStoresItsKey)
{
    for (const modfxrow &r : monattrcmds) {
        // Emptied for each command, so that the new attribute is expected in the first slot and
        // one left by the command before cannot pass for it.
        monster[5].attr[0] = {};
        // A fixed command is written bare, as "#reqlab", and any other with the argument 7, as
        // "#heatrec 7". The argument lies outside the range of some rows on purpose, so the
        // clamping is tried as well.
        const std::string text =
            std::string("#selectmonster 5\n#") + r.word + (r.min == r.max ? "" : " 7") + "\n#end\n";
        runparser(parsemodmonsters, text);
        // The key is checked apart from the value, which tells a command wired to the wrong
        // attribute from one that only computes its value wrongly.
        EXPECT_EQ(monster[5].attr[0].key, r.key) << r.word;
        EXPECT_EQ(monster[5].attr[0].value, stored(r)) << r.word;
    }
}

// The item side of the same check, run on item 2 through parsemoditems.
TEST_F(EntityWiring, EveryItemAttributeCommandStoresItsKey)
{
    for (const modfxrow &r : itemattrcmds) {
        // Cleared for the same reason as in the monster test: each command must be seen to fill
        // the first slot itself.
        item[2].attr[0] = {};
        const std::string text = std::string("#selectitem 2\n#") + r.word + (r.min == r.max ? "" : " 7") + "\n#end\n";
        runparser(parsemoditems, text);
        EXPECT_EQ(item[2].attr[0].key, r.key) << r.word;
        // For the commands with fixed numbers this compares the full 64-bit value, so nofemale
        // must arrive as 2147483648 and not as a negative number.
        EXPECT_EQ(item[2].attr[0].value, stored(r)) << r.word;
    }
}

// These commands set a bit in one of three words of the item instead of adding an attribute, so
// they have a list of their own here. The list holds both curse and cursed, at bits 1 and 15 of
// the same word, so a parser that took the longer keyword for the shorter would be caught.
TEST_F(EntityWiring, EveryItemFlagSetsItsBit)
{
    const struct {
        const char *word;
        // wordnr picks the word by its place in the array built in the loop: 0 for flags, 1 for
        // flags2, 2 for affl. bit counts from 0 within that word.
        int wordnr, bit;
    } rows[] = {
        {"bless", 0, 0},      {"luck", 0, 1},       {"barkskin", 0, 4},   {"bers", 0, 8},     {"stoneskin", 0, 16},
        {"fly", 0, 17},       {"quickness", 0, 18}, {"ethereal", 0, 27},  {"ironskin", 0, 28}, {"slashres", 0, 36},
        {"bluntres", 0, 37},  {"pierceres", 0, 38}, {"float", 0, 52},     {"run", 1, 2},      {"trample", 1, 6},
        {"nofind", 1, 9},     {"disease", 2, 0},    {"curse", 2, 1},      {"cursed", 2, 15},  {"mute", 2, 22},
        {"chestwound", 2, 23}, {"crippled", 2, 24}, {"feeblemind", 2, 25}, {"nhwound", 2, 26},
    };
    for (const auto &r : rows) {
        // All three words are cleared for every command; a bit left by the one before would
        // otherwise fail the next.
        item[2].flags = item[2].flags2 = item[2].affl = 0;
        runparser(parsemoditems, std::string("#selectitem 2\n#") + r.word + "\n#end\n");
        // The order here gives wordnr its meaning and must stay in step with the rows above.
        const uint64_t words[] = {item[2].flags, item[2].flags2, item[2].affl};
        // All three words are compared whole, so a command fails if it sets the right bit and
        // another one besides, or the right bit in the wrong word. For run, with word 1 and bit 2,
        // the words must read 0, 4 and 0. The 1 is shifted as a 64-bit number because bits such as
        // 52, for float, lie beyond a 32-bit integer.
        for (int w = 0; w < 3; w++) EXPECT_EQ(words[w], w == r.wordnr ? uint64_t{1} << r.bit : 0) << r.word;
    }
}

}  // namespace
