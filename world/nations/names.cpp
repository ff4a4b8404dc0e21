/*
 * Turns units, commanders, nations and monster types into display text, and draws personal names
 * for new beings. The display functions check their index, then mostly write into rings of static
 * buffers, so a result lasts for only a few further calls and is not freed. randomname settles on
 * a list number through a chain of rules in which later ones override earlier ones, draws from
 * that row of nametype, and may then put the type's fixedname in its place. setnametypes and
 * setfixednames fill or restore those two tables.
 */
#include "world/nations/names.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "world/tables/plural.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/units/montype.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/nations/namelists.h"
#include "world/provinces/recruit.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

// Rows hold borrowed pointers and end at the text "end" or at null; a draw looks at no more than
// the first NAMEDRAWCAP entries.
const char *nametype[NAMETYPES][NAMESPERTYPE];
// Indexed by monster type; an empty text means the type has no fixed name. The size is why
// randomname takes types up to 19999.
char fixedname[20000][FIXEDNAMELEN];
// The list used by the latest draw. randomname also reads it to learn the list from its own call
// on another shape.
int lastnametype = 0;

namespace {

// A ring of static result buffers: each call takes the next one.
template <int N, int L>
struct namering {
    // With N = 8 the eighth call after a result reuses its buffer, so one printf can take several
    // names at once, but no caller may keep the pointer.
    char buf[N][L];
    int pos = 0;
    char *next()
    {
        char *b = buf[pos];
        pos = (pos + 1) % N;
        // Emptied here because nationtitlecom appends to the buffer, and returns it as it is for a
        // bad nation.
        b[0] = 0;
        return b;
    }
};

namering<8, 100> unitnamering, unitdescring, typenamering, countring;
namering<3, 200> nationring, titlering;
char comnamebuf[100];
char comrawbuf[100];

constexpr uint64_t anonbit = 1ull << 52;

// A formatted text cut to the buffer: long names simply lose their tail.
__attribute__((format(printf, 3, 4))) void cutprintf(char *b, int size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, size, fmt, ap);
    va_end(ap);
}

// Appends at most n characters of src at b's end, as "%.ns" would print
// them; returns the new end. The names printed in every battle line take
// this road rather than the formatter's.
char *putcut(char *b, const char *src, int n)
{
    for (int i = 0; i < n && src[i] != 0; i++) *b++ = src[i];
    *b = 0;
    return b;
}

bool anonymous(int unr)
{
    return unr >= 0 && unr < MAXUNITS && (unit[unr].flags2 & anonbit);
}

bool comanonymous(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && anonymous(com[cnr].unr);
}

bool badtype(int mnr)
{
    return mnr < 0 || mnr > lastmonster || mnr >= monstercap;
}

// The unit's commander when the unit is one, else -1.
int comofunit(int unr)
{
    // Both links must agree: a cnr whose commander points to another unit yields -1, so the unit
    // is not shown under that commander's name. unr itself is not checked here; unitname and
    // unitdesc do that first.
    const int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

// Random-monster classes that events and summonings name by negative number.
constexpr const char *classnames[27] = {
    nullptr, nullptr, "Longdead", "Soulless", "Ghoul", "Random Monster", "Lesser Horror",
    "Horror", "Doom Horror", "Bug", "Good Crossbreed", "Bad Crossbreed", "Crossbreed", "Hero",
    "Random Monster", "Soulless", "Random Yazad", "Random Yata", "Soul Trap Ghost", "Strange Lion",
    "Random Bird", "Random Dwarf", "Random Small Elemental", "Random Scorpion", "Lesser Horror",
    "Horror", "Fayfolk",
};

}  // namespace

const char *unitname(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return "no unit";
    const int m = unit[unr].mnr;
    if (badtype(m)) return "bad unit";
    if (anonymous(unr)) return "Anonymous";
    char *b = unitnamering.next();
    const int c = comofunit(unr);
    // At most 35 + 5 + 35 characters: the ring's 100 hold them.
    char *e = b;
    // A commander reads like "Edrik the Scout", a plain unit just "Scout". putcut returns the new
    // end, so the pieces join without a search for it.
    if (c >= 0) e = putcut(putcut(e, com[c].name, 35), " the ", 5);
    putcut(e, monster[m].name, 35);
    return b;
}

const char *unitdesc(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) {
        char *b = unitdescring.next();
        std::snprintf(b, 100, "no one (unr %d)", unr);
        return b;
    }
    const unitrec &u = unit[unr];
    if (badtype(u.mnr)) {
        char *b = unitdescring.next();
        std::snprintf(b, 100, "mnr %d (unr %d)", u.mnr, unr);
        return b;
    }
    // The literal also hides the unr, hp and lnr that the full text would show.
    if (anonymous(unr)) return "Anonymous";
    char *b = unitdescring.next();
    const int c = comofunit(unr);
    if (c >= 0)
        cutprintf(b, 100, "%.35s the %.35s (unr %d, hp %d, lnr %d)", com[c].name,
                      monster[u.mnr].name, unr, u.hp, u.lnr);
    else
        std::snprintf(b, 100, "%.35s (unr %d, hp %d, lnr %d)", monster[u.mnr].name, unr, u.hp, u.lnr);
    return b;
}

const char *unittypename(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return "no unit";
    const int m = unit[unr].mnr;
    if (badtype(m)) return "bad unit";
    if (anonymous(unr)) return "Anonymous";
    char *b = typenamering.next();
    putcut(b, monster[m].name, 35);
    return b;
}

const char *comnameas(int cnr, int mnr)
{
    if (cnr < 0 || mnr < 0 || cnr >= MAXCOMS) return "no unit";
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return "no unit";
    // unitname reads the type from the unit record, so the other type is put there for one call
    // and then taken back. Nothing else may read the record in between. The result is a literal or
    // lies in a ring buffer, so it outlives the restore.
    const int16_t keep = unit[u].mnr;
    // The field has 16 bits: 40000 would turn negative, so larger types are held at 32767 and left
    // to unitname's type test.
    unit[u].mnr = static_cast<int16_t>(std::min(mnr, 32767));
    const char *s = unitname(u);
    unit[u].mnr = keep;
    return s;
}

const char *comname(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) {
        std::snprintf(comnamebuf, sizeof comnamebuf, "no com (%d)", cnr);
        return comnamebuf;
    }
    if (comanonymous(cnr)) return "Anonymous";
    return unitname(com[cnr].unr);
}

const char *comname_raw(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
        std::snprintf(comrawbuf, sizeof comrawbuf, "no com (%d)", cnr);
        return comrawbuf;
    }
    if (comanonymous(cnr)) return "Anonymous";
    // Points into the commander table, not at a copy, so the text changes with the record.
    return com[cnr].name;
}

const char *nationname(int nat, int withepithet)
{
    if (nat < 0 || nat >= MAXNATIONS) return "";
    char *b = nationring.next();
    if (withepithet)
        std::snprintf(b, 200, "%.35s, %.42s", nation[nat].name, nation[nat].epithet);
    else
        std::snprintf(b, 200, "%.35s", nation[nat].name);
    return b;
}

const char *nationtitle(int nat, int ruler, int mode)
{
    return nationtitlecom(nat, ruler, mode, -1);
}

const char *nationtitlecom(int nat, int ruler, int mode, int cnr)
{
    char *b = titlering.next();
    if (nat < 0 || nat >= MAXNATIONS) return b;
    constexpr int cap = 200;
    int count = 1;
    // Only -1 asks for the nation's gods together; a given commander is titled alone, with count
    // left at 1.
    if (cnr == -1) {
        count = countgods(nat, -1, -1);
        cnr = kingdom[nat].god;
    }
    const bool comok = cnr >= 0 && cnr < MAXCOMS;
    const int u = comok ? com[cnr].unr : -1;
    // Stays -1 when the commander or unit is out of range, which later selects the male wording.
    // With several gods the wording follows the type of kingdom[nat].god.
    const int godtype = u >= 0 && u < MAXUNITS ? unit[u].mnr : -1;
    // Mode 0 gives names alone, 1 adds the whole titles list, 2 adds one random title, and 3 gives
    // a random title without names or ruler text.
    if (mode != 3) {
        if (count > 1) {
            for (int i = 0; i < 10; i++) {
                const int g = nationgodcom(nat, i);
                if (g < 0) break;
                // Three gods are joined as "A, B & C".
                if (i > 0) mystrcat(b, i + 1 == count ? " & " : ", ", cap);
                mystrcat(b, com[g].name, cap);
            }
        } else {
            mystrcat(b, comok ? com[cnr].name : "???", cap);
        }
        if (ruler) {
            const bool many = count > 1;
            const bool female = godtype >= 0 && godtype < monstercap &&
                                (monster[godtype].flags & mf_female);
            if (isdisciple(nat))
                mystrcat(b, many ? ", Rulers of " : ", Ruler of ", cap);
            else if (female)
                mystrcat(b, many ? ", Goddesses of " : ", Goddess of ", cap);
            else
                mystrcat(b, many ? ", Gods of " : ", God of ", cap);
            mystrcat(b, nation[nat].name, cap);
        }
    }
    if (mode > 0) {
        if (mode != 3) mystrcat(b, ", ", cap);
        const char *titles = dominion[nat].titles;
        // The bounded length keeps the read inside the field even when no zero ends the text.
        const int tlen = static_cast<int>(strnlen(titles, sizeof dominion[nat].titles));
        const int commas = static_cast<int>(std::count(titles, titles + tlen, ','));
        if ((mode == 2 || mode == 3) && commas > 0) {
            // One title of the list, as the titles were joined by ", ".
            int field = rndn(commas + 1);
            // Moves past as many commas as were drawn. "Wise, Just, Grim" has 2 commas; a draw of
            // 1 passes the first, the blank is skipped and "Just" is copied.
            int at = 0;
            while (field > 0 && at < tlen)
                if (titles[at++] == ',') field--;
            while (at < tlen && titles[at] == ' ') at++;
            char one[100];
            int n = 0;
            while (at < tlen && titles[at] != ',' && n < 99) one[n++] = titles[at++];
            while (n > 0 && (one[n - 1] == ' ' || one[n - 1] == '\t' || one[n - 1] == '\n')) n--;
            one[n] = 0;
            mystrcat(b, one, cap);
        } else {
            char all[sizeof dominion[0].titles + 1];
            std::memcpy(all, titles, tlen);
            all[tlen] = 0;
            mystrcat(b, all, cap);
        }
    }
    return b;
}

const char *monnamecount(int mnr, int count)
{
    if (mnr < 0) {
        // -5 gives "Random Monster". Slots 0 and 1 are null, which is why the test starts at 2.
        // Class names ignore count.
        const int k = -mnr;
        return k >= 2 && k <= 26 ? classnames[k] : "unknown monster";
    }
    if (mnr > lastmonster || mnr >= monstercap) return "no monster";
    char *b = countring.next();
    char tmp[80];
    pluralname(count, monster[mnr].name, tmp);
    mystrcpy(b, tmp, 100);
    return b;
}

// ---- Personal names ----

namespace {

// Fills the lists while the program's statics are set up. The compiled-in arrays are constexpr and
// so exist before such an initializer runs, whatever the order of the files.
const int namelists_ready = (setnametypes(), 1);

// Playable nations whose recruits take a list of their people's names, in
// the order tried. 0 closes a group; list -1 means a coin toss between the
// lists 14 and 29.
struct nationlistrec {
    // A group with fewer than 11 nations is padded with zeros, at which the search stops, so
    // nation 0 can't be listed.
    int list;
    int nations[11];
};
// Order matters: the first row with a matching nation decides. A type that matches both nations 63
// and 57 takes list 1.
constexpr nationlistrec nationlists[] = {
    {1, {63, 16, 104}},
    {2, {57}},
    {4, {60, 101}},
    {6, {56, 55}},
    {7, {50, 5, 95}},
    {9, {52, 7, 53, 97}},
    {11, {71, 24, 106}},
    {13, {27, 75, 113}},
    {14, {61, 103, 119}},
    {15, {78, 30, 31, 115, 117, 34, 33, 80, 118, 81}},
    {17, {88, 89, 43, 44, 126, 127}},
    {21, {69, 109, 22}},
    {23, {111, 73, 25}},
    {26, {76, 28}},
    {29, {68, 20, 108}},
    {31, {13}},
    {34, {23, 110, 70}},
    {36, {9}},
    {37, {12}},
    {42, {11, 58}},
    {46, {32}},
    {48, {107}},
    {51, {19, 66}},
    {53, {59, 15, 102}},
    {11, {105}},
    {55, {72}},
    {57, {26, 74, 112}},
    {59, {40, 41, 86, 87}},
    {7, {42}},
    {42, {85}},
    {7, {125}},
    {-1, {67, 121, 120}},
    {63, {65, 18}},
    {65, {14, 62, 123}},
};

// Single types and ranges that always draw from one list, whatever else
// they are.
struct typelistrec {
    int list;
    int lo, hi;
};
// randomname goes through all rows without stopping, so if two ranges held the same type the later
// row would win. Female lists such as 8 and 12 are named directly, because the female switch has
// already happened by then.
constexpr typelistrec typelists[] = {
    {1, 88, 88}, {1, 304, 306}, {1, 372, 372}, {1, 446, 446}, {1, 449, 449}, {1, 489, 489},
    {1, 492, 492}, {1, 526, 526}, {1, 632, 632}, {1, 638, 638}, {1, 983, 992}, {1, 1025, 1025},
    {1, 1090, 1092},
    {2, 54, 54}, {2, 56, 56}, {2, 58, 58}, {2, 60, 60}, {2, 64, 66}, {2, 212, 212}, {2, 658, 658},
    {2, 848, 850}, {2, 856, 856}, {2, 1378, 1378},
    {3, 151, 154}, {3, 956, 956},
    {4, 70, 70}, {4, 113, 117}, {4, 240, 240}, {4, 325, 325}, {4, 377, 378}, {4, 738, 740},
    {4, 748, 749}, {4, 1012, 1019},
    {6, 0, 0}, {6, 5, 6}, {6, 37, 37}, {6, 41, 43}, {6, 52, 52}, {6, 296, 296}, {6, 505, 506},
    {6, 662, 671}, {6, 683, 689}, {6, 736, 737}, {6, 761, 761}, {6, 763, 763}, {6, 765, 765},
    {6, 830, 830}, {6, 1385, 1386},
    {7, 13, 13}, {7, 15, 15}, {7, 46, 46}, {7, 301, 301}, {7, 311, 311}, {7, 371, 371},
    {7, 746, 747}, {7, 775, 775}, {7, 1371, 1371},
    {8, 242, 242}, {8, 435, 435}, {8, 600, 601}, {8, 774, 774}, {8, 1342, 1343},
    {9, 231, 232}, {9, 236, 236}, {9, 238, 238}, {9, 469, 470}, {9, 516, 516}, {9, 561, 561},
    {9, 709, 709}, {9, 812, 812}, {9, 961, 961}, {9, 964, 964}, {9, 1230, 1230},
    {9, 1232, 1233},
    {10, 237, 237}, {10, 359, 360}, {10, 430, 430}, {10, 562, 563}, {10, 627, 627},
    {10, 705, 705}, {10, 711, 711}, {10, 901, 901}, {10, 1226, 1228}, {10, 1231, 1231},
    {10, 1348, 1348},
    {11, 202, 203}, {11, 252, 252}, {11, 418, 418}, {11, 509, 509}, {11, 556, 556},
    {11, 951, 951},
    {12, 204, 204}, {12, 557, 557},
    {13, 320, 320}, {13, 392, 392}, {13, 464, 465}, {13, 543, 543}, {13, 626, 626},
    {13, 690, 693}, {13, 1364, 1366}, {13, 1384, 1384}, {13, 1387, 1387},
    {14, 148, 149}, {14, 222, 225}, {14, 440, 440}, {14, 607, 607}, {14, 744, 745},
    {14, 1029, 1033},
    {15, 263, 264}, {15, 284, 284}, {15, 323, 324}, {15, 422, 422}, {15, 500, 501},
    {15, 518, 519}, {15, 541, 541}, {15, 544, 544}, {15, 605, 605}, {15, 633, 633},
    {15, 784, 784}, {15, 786, 786}, {15, 837, 842}, {15, 844, 847}, {15, 853, 853},
    {15, 948, 948}, {15, 1083, 1085}, {15, 1224, 1224}, {15, 1229, 1229},
    {16, 280, 281}, {16, 401, 402}, {16, 785, 785}, {16, 855, 855}, {16, 913, 913},
    {16, 950, 950}, {16, 955, 955}, {16, 1379, 1379},
    {19, 138, 138}, {19, 249, 249}, {19, 255, 255}, {19, 261, 261}, {19, 343, 344},
    {19, 346, 357}, {19, 363, 364}, {19, 385, 385}, {19, 387, 387}, {19, 473, 473},
    {19, 485, 485}, {19, 507, 507}, {19, 588, 588}, {19, 592, 592}, {19, 606, 606},
    {19, 610, 610},
    {20, 334, 334}, {20, 394, 394}, {20, 510, 510}, {20, 609, 609}, {20, 1374, 1374},
    {21, 803, 803}, {21, 902, 905}, {21, 926, 927}, {21, 930, 930}, {21, 940, 941},
    {21, 1338, 1338}, {21, 1345, 1345}, {21, 1709, 1711}, {21, 1771, 1771},
    {22, 813, 813}, {23, 958, 958}, {24, 1422, 1422}, {25, 891, 891}, {25, 946, 946},
    {26, 957, 957}, {26, 1346, 1346}, {29, 1350, 1351},
    {30, 1322, 1322}, {30, 1325, 1325}, {30, 1330, 1330}, {30, 1332, 1332}, {30, 1341, 1341},
    {30, 1344, 1344},
    {34, 1339, 1339},
    {35, 367, 367}, {35, 369, 370}, {35, 1185, 1186},
    {36, 1188, 1188}, {37, 1225, 1225},
};

// The female list of each list that has one; 19 for the rest.
int femalelist(int l)
{
    // A list added without a case here sends its female types to 19.
    switch (l) {
    case 7: return 8;
    case 11: return 12;
    case 13: return 20;
    case 15: return 16;
    case 17: return 17;
    case 23: return 24;
    case 26: return 25;
    case 29: return 30;
    case 31: return 32;
    case 34: return 33;
    case 37: return 38;
    case 40: case 48: case 49: return 50;
    case 42: return 43;
    case 46: return 47;
    case 51: return 52;
    case 53: return 54;
    case 55: return 56;
    case 57: return 58;
    case 59: return 60;
    case 63: return 64;
    case 65: return 66;
    default: return 19;
    }
}

// The list a type's build and body suggest.
int listbykind(int mnr)
{
    // A test that holds overwrites the guess before it, so the order is the priority. An undead
    // amphibian gets 17 first and ends with 5, unless a home realm follows.
    const monrec &m = monster[mnr];
    const uint64_t f = m.flags;
    const int size = monsize(mnr);
    const bool giant = size == 6 || size == 7;
    int l = giant ? 15 : (f & mf_coldres) ? 11 : 0;
    if (f & mf_heal) l = 9;
    if (f & (mf_amphibian | mf_aquatic)) l = 17;
    if (f & mf_heat) l = 1;
    if (f & mf_animal) l = 44;
    if (f & mf_glamour) l = 15;
    if (f & mf_coldblood) l = 13;
    // Puts cold-resistant giants back on 15 after an earlier test moved them: a cold-blooded one
    // went to 13 just above.
    if (giant && (f & mf_coldres)) l = 15;
    const char *n = m.name;
    if (std::strstr(n, "Barbarian")) l = 31;
    // strstr minds letter case but matches anywhere in the name, so a short piece such as "Dai"
    // hits longer words as well.
    if (std::strstr(n, "Samurai") || std::strstr(n, "Dai") || std::strstr(n, "Ronin")) l = 34;
    if (std::strstr(n, "Jaguar Tribe")) l = 23;
    if (std::strstr(n, "Lion Tribe")) l = 26;
    if (std::strstr(n, "Huskarl") || std::strstr(n, "Herse")) l = 15;
    if (std::strstr(n, "Elemental")) l = 7;
    if (std::strcmp(n, "Dragon") == 0) l = 15;
    if (std::strstr(n, "Troll")) l = 15;
    if (mnr >= 1100 && mnr <= 1115) l = 6;
    if ((mnr >= 1116 && mnr <= 1136) || (mnr >= 1318 && mnr <= 1337)) l = 29;
    if (monattr(mnr, ukey::voidsanity) > 0) l = 17;
    if (f & mf_undead) l = 5;
    if (f & mf_demon) l = 40;
    // Slot 0 is a filler, as realms count from 1. Being last, a home realm outranks even the
    // undead and demon lists; realm 2 gives list 42.
    constexpr int realms[10] = {0, 15, 42, 7, 21, 51, 23, 26, 29, 17};
    const int realm = monattr(mnr, ukey::homerealm);
    if (realm >= 1 && realm <= 9) l = realms[realm];
    return l;
}

}  // namespace

void randomname(int mnr, char *out, int mode)
{
    fatalif(mnr < 0 || mnr > 19999, "randomname: bad mtype");
    if (mnr < 0 || mnr > 19999 || out == nullptr) return;
    // A starting guess, which the steps below override in rising priority: recruiting nation, sex,
    // type ranges, nametype, then nametype2.
    int l = listbykind(mnr);
    bool found = false;
    for (const nationlistrec &g : nationlists) {
        for (int n : g.nations) {
            if (n == 0) break;
            if (monreq2(mnr, n) > 0) {
                l = g.list >= 0 ? g.list : (rndn(2) == 0 ? 14 : 29);
                found = true;
                break;
            }
        }
        if (found) break;
    }
    // Done before the type ranges and the nametype attributes, so lists named there are used as
    // they stand for both sexes.
    if (monster[mnr].flags & mf_female) l = femalelist(l);
    if (mnr >= 1170 && mnr <= 1175) l = 35;
    for (const typelistrec &t : typelists)
        if (mnr >= t.lo && mnr <= t.hi) l = t.list;
    const int nt = monattr(mnr, ukey::nametype);
    // The attribute holds the list number plus 100: 107 means list 7, 100 means list 0, and lower
    // values select nothing.
    if (nt >= 100) l = nt - 100;
    const int nt2 = monattr(mnr, ukey::nametype2);
    // About half the time the second list replaces the one chosen so far. The random number is
    // drawn only when the attribute is set.
    if (nt2 >= 100 && rndn(100) < 50) l = nt2 - 100;
    if (l == 0 && mode >= 1) {
        // A shape changer is named like the first of its forms.
        int s = 0;
        // The search ends at the first attribute that isn't 0, in this order; a negative one ends
        // it too and is then ignored.
        for (ukey k : {ukey::firstshape, ukey::shapechange, ukey::watershape, ukey::landshape}) {
            s = monattr(mnr, k);
            if (s != 0) break;
        }
        if (s > 0 && s <= 19999) {
            // Cleared so that an inner call that settles on no list reads as 0. Mode 0 keeps that
            // call from following shapes; otherwise two forms that name each other would recurse
            // without end. Its text in out is overwritten below.
            lastnametype = 0;
            randomname(s, out, 0);
            if (lastnametype != 0) l = lastnametype;
        }
    }
    if (l < 0 || l >= NAMETYPES) {
        fatal("bad nametype %d (mt %d)", l, mnr);
        return;
    }
    lastnametype = l;
    int count = 0;
    while (count < NAMEDRAWCAP && nametype[l][count] && std::strcmp(nametype[l][count], "end") != 0)
        count++;
    if (count == 0) {
        mess("*** warning: no names for nametype %d (%s)\n", l, monster[mnr].name);
        mystrcpy(out, "No Name", FIXEDNAMELEN);
    } else {
        mystrcpy(out, nametype[l][rndn(count)], FIXEDNAMELEN);
    }
    // Modes 0 and 1 always take the fixed name, mode 2 in about 25 of 100 cases. The list draw has
    // run by then, so a fixed name doesn't spare its random number.
    if (fixedname[mnr][0] && (mode != 2 || rndn(100) < 25)) mystrcpy(out, fixedname[mnr], FIXEDNAMELEN);
}

void setnametypes()
{
    for (int l = 0; l < NAMETYPES; l++) {
        const int n = l < BUILTINNAMELISTS ? builtinnamecount(l) : 0;
        for (int i = 0; i < n; i++) nametype[l][i] = builtinname(l, i);
        // List 3 has five names in slots 0..4 and the end mark in 5. Lists past the compiled-in
        // ones get the mark in slot 0, which randomname counts as empty.
        nametype[l][n] = "end";
        // Rows a mod lengthened; at load everything past the end is null
        // already and stays untouched.
        for (int i = n + 1; i < NAMESPERTYPE && nametype[l][i]; i++) nametype[l][i] = nullptr;
    }
}

namespace {

// The fixed names as the game data left them; restores go back to these.
char basefixed[20000][FIXEDNAMELEN];
bool havebasefixed = false;

}  // namespace

void setfixednames()
{
    // Whole rows: a restore after mods must leave the table as it started.
    if (havebasefixed) {
        std::memcpy(fixedname, basefixed, sizeof fixedname);
        return;
    }
    // Also clears names given to other types since; the loop below writes just the few compiled-in
    // rows.
    std::memset(fixedname, 0, sizeof fixedname);
    for (int i = 0; i < builtinfixedcount(); i++) {
        const builtinfixed &b = builtinfixedname(i);
        mystrcpy(fixedname[b.mnr], b.name, FIXEDNAMELEN);
    }
}

int fixednametype(const char *text)
{
    if (text == nullptr || text[0] == 0) return -1;
    // The lowest matching type wins, letter case is ignored, and type 0 is not searched.
    for (int t = 1; t <= lastmonster && t < monstercap; t++)
        if (fixedname[t][0] && strcasecmp(fixedname[t], text) == 0) return t;
    return -1;
}

void keepfixednames()
{
    // Belongs after the game data is loaded and before mods change names: a later call would make
    // the changed names the base that setfixednames restores.
    std::memcpy(basefixed, fixedname, sizeof basefixed);
    havebasefixed = true;
}
