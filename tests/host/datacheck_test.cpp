// The start-up check of the data tables: a small set of tables that passes,
// and the same set broken the way each check describes, each run as a child
// process that must stop with exit code 1 and the check's message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "world/tables/event.h"
#include "host/datacheck/checks.h"
#include "host/datacheck/datacheck.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/units/monpath.h"
#include "mods/core/builtindata.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

// Rows other code finds by number, as the small tables hold them.
struct named {
    int nr;
    const char *name;
};
// The highest number here, 1443, fixes the spell end mark of 1444 in smalltables. A row added with
// a higher number needs that mark moved as well.
constexpr named spells[] = {{659, "Fireball"}, {1183, "Pale Riders"}, {1442, "Claws of Kokytos"},
                            {1443, "Horror Seed"}};
// The last entry, 3990, is the highest type of the small tables; smalltables sets the end at 3991
// to keep it inside.
constexpr named monsters[] = {{1040, "Bishop Fish"}, {2520, "Flame Barrel Nightmare"}, {2545, "Mage of Autumn"},
                              {3000, "Son of Heaven"}, {3990, "Void Flame"}};
constexpr named sites[] = {{437, "Dragon Forest"}, {771, "Crypt in the Sand"}, {1083, "House of Disfigurement"},
                           {1359, "The Throne of the First Age"}, {1392, "The Throne of Destiny"}};
// The highest item row is 507, which is why smalltables ends the items at 508.
constexpr named items[] = {{249, "Elemental Armor"}, {353, "Storm Spool"}, {467, "Tome of the Forgotten Masons"},
                           {507, "Greenstone Armor"}};
// These texts replace the "..." of their rows. The check compares them by row, and a changed or
// shortened text is reported as an event skew with the row number.
constexpr named events[] = {{1000, "A warrior has come home."}, {1500, "A few of the natives wave."},
                            {2000, "The plague continues."}, {2500, "Your priest has found a relic."},
                            {3000, "The Garnet Queen is here."}};

// Monster rows the broken cases use.
constexpr int mon_rider = 5, mon_horse = 7, mon_foot = 8, mon_ghost = 9, mon_fish = 10, mon_mage = 11;
// Rows 0 to 3000 are filled and row 3001 takes the end mark, so this must not be lower than the
// highest number in events.
constexpr int lastevent = 3000;

// Makes a plain spell that the check accepts: the row is cleared first, so nothing of an earlier
// spell stays, then given a name, one effect and no link to a next spell.
void addspell(int n, const char *name)
{
    clearspell(n);
    setspellname(n, name);
    spell[n].reslevel = 0;
    spell[n].school = 2;
    // The check refuses a spell with 0 effects, so a cleared row needs this before it can pass.
    spell[n].nbr = 1;
    // This counts as a battle spell. The ritual case overwrites it with 10001 on one row to make a
    // battle spell lead to a lab spell.
    spell[n].effect = 2;
}

// Builds the whole passing set from nothing: each table is reset, filled, and then given its end
// mark. It is called inside the child process before a case changes anything, so no case sees the
// rows another one broke.
void smalltables()
{
    // Each reset leaves its end mark at row 1; the small tables end further on.
    resetmonsters();
    clearmon(1);
    for (const named &m : monsters) setmonname(m.nr, m.name);
    setmonname(mon_rider, "Rider");
    setmonname(mon_horse, "Horse");
    setmonname(mon_foot, "Footman");
    setmonname(mon_ghost, "Ghost");
    // The two undead marks on the Ghost serve the event case in which the Mage commands units of
    // this type and the check says he cannot lead them.
    monster[mon_ghost].flags |= mf_undead;
    monster[mon_ghost].flags2 |= m2_almostundead;
    setmonname(mon_fish, "Fish");
    // The aquatic mark separates the two drown cases: Fish is refused where it may land on dry
    // ground, Footman where it may land in water.
    monster[mon_fish].flags |= mf_aquatic;
    setmonname(mon_mage, "Mage");
    monster[mon_mage].flags2 |= m2_goodleader;
    // One past Void Flame at 3990. The case of a summon past the last type uses 3991 for this
    // reason: it is the first number outside the table.
    setmonend(3991);
    resetspells();
    clearspell(1);
    // Row 1 gets no name and no effect, so it is marked free instead of being left as a spell with
    // 0 effects.
    spell[1].reslevel = spellres_free;
    for (const named &s : spells) addspell(s.nr, s.name);
    setspellend(1444);
    resetsites();
    for (const named &s : sites) setsitename(s.nr, s.name);
    resetitems();
    clearitem(1);
    item[1].constlevel = itemlevel_free;
    for (const named &i : items) {
        setitemname(i.nr, i.name);
        setitemtype(i.nr, 8, 0);
    }
    setitemend(508);
    resetevents();
    // Every row up to lastevent starts as a disabled one: the text "..." together with rarity -9.
    // The two belong together, since a "..." row with rarity 0 stops the check as "event not
    // disabled".
    for (int e = 0; e <= lastevent; e++) {
        std::memset(&event[e], 0, sizeof event[e]);
        std::strcpy(event[e].text, "...");
        event[e].rarity = -9;
    }
    // Only the text changes here. The rarity stays -9, so these rows can be compared by text
    // without becoming events that need sound effects and requirements.
    for (const named &e : events) std::strcpy(event[e.nr].text, e.name);
    // The check needs an end mark after the last filled row; here it falls on row 3001. A case
    // that adds events past it must overwrite this mark and set a new one further on.
    event[lastevent + 1].rarity = evtrare_end;
    // The path rows start again from 0, which the magic cases rely on: their messages quote row
    // positions counted from the first addmonpath call.
    resetmonpaths();
    setbuiltinnations();
    setnametypes();
}

// A plain event row for the event cases: province text, rarity 0.
int plainevent(int e)
{
    // Clearing the row also drops the -9 rarity and any effects or requirements, so the row is
    // checked as an active event holding just what the case adds next.
    std::memset(&event[e], 0, sizeof event[e]);
    std::strcpy(event[e].text, "Something happens.");
    // The row number is handed back so that a call can be nested, as in addevteff(plainevent(7),
    // 54, 6).
    return e;
}

// EXPECT_EXIT reads its message as a regular expression, while the expected texts are full of
// brackets, question marks and full stops. Each such character gets a backslash: "event_?com"
// becomes "event_\?com", and "(0 1)" becomes "\(0 1\)".
std::string escaped(const std::string &msg)
{
    std::string out;
    for (char c : msg) {
        // strchr would also match a zero character, but the messages come from C strings and hold
        // none.
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out;
}

// One way to break the small tables and the text it must produce. The text is written plainly,
// since expectstops escapes it, and it may be just a part of the output because the match is a
// search.
struct brokenrow {
    const char *what;
    std::function<void()> breakit;
    const char *msg;
};

// Builds, breaks and checks the tables in a child process, so the parent's tables stay as they
// were. If datacheck returns instead of stopping, the child exits with 0 and the expected code 1
// is missed, which fails the case.
void expectstops(const brokenrow &r)
{
    // All cases share one EXPECT_EXIT, so a failure could not be told from its line alone; the
    // trace adds the case's name.
    SCOPED_TRACE(r.what);
    EXPECT_EXIT(
        {
            smalltables();
            r.breakit();
            datacheck();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), escaped(r.msg));
}

// The counterpart of expectstops: the child reaches exit code 0 when datacheck returns. The setup
// may change the tables up to a limit, or run the check itself to test a second run.
void expectpasses(const char *what, const std::function<void()> &setup)
{
    SCOPED_TRACE(what);
    EXPECT_EXIT(
        {
            smalltables();
            setup();
            datacheck();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The broken cases depend on this one: if the untouched tables did not pass, a stop there would
// not prove that the change caused it.
TEST(DataCheck, SmallTablesPass)
{
    expectpasses("as built", [] {});
    // The check changes nothing: a second run over the same tables passes.
    expectpasses("twice", [] { datacheck(); });
}

// The check takes the highest type once; outside a check the answer follows
// the table again, so a later check of changed tables reads their new end.
TEST(DataCheck, HighestTypeFollowsTheTableAfterACheck)
{
    // With the small tables top is 3990. Setting the end to 3990 takes the last type away, so the
    // next answer must be 3989; a value kept from the check would still be 3990. The exit code
    // carries the result, as the child's memory is lost to the parent.
    EXPECT_EXIT(
        {
            smalltables();
            datacheck();
            const int top = highestmon();
            setmonend(top);
            std::exit(top > 1 && highestmon() == top - 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --nobugcheck lets the start go on even with a broken table.
TEST(DataCheck, NoBugCheckSkipsEverything)
{
    // The same renamed spell is used both times. Skip 1 must exit with 0 and skip 0 must stop, so
    // the pass is due to the switch and not to a harmless change.
    for (int skip : {1, 0})
        EXPECT_EXIT(
            {
                smalltables();
                setspellname(659, "Fire Ball");
                startupdatacheck(skip);
                std::exit(0);
            },
            ::testing::ExitedWithCode(skip ? 0 : 1), skip ? "" : "Fireball has moved to -1");
}

TEST(DataCheck, RowsMovedFromTheirNumbersStop)
{
    // A name found nowhere is reported as -1 for spells, monsters and sites, but as 0 for items. A
    // name found elsewhere gives the other row: with Fireball at both 659 and 700, the check
    // reports 700.
    const brokenrow rows[] = {
        {"a spell renamed", [] { setspellname(659, "Fire Ball"); }, "Fireball has moved to -1"},
        {"a second spell of the name further on", [] { addspell(700, "Fireball"); }, "Fireball has moved to 700"},
        {"a ritual moved", [] { setspellname(1443, "Seed of Horror"); }, "Horror Seed has moved to -1"},
        {"a monster moved",
         [] {
             // The old row loses the name before row 12 gets it, so 12 is the one place where the
             // name can be found.
             setmonname(3000, "Someone");
             setmonname(12, "Son of Heaven");
         },
         "Son of Heaven moved to 12"},
        {"a monster renamed", [] { setmonname(1040, "Bishop Eel"); }, "Bishop Fish has moved to -1"},
        {"a site renamed", [] { setsitename(1392, "The Throne of Fate"); }, "The Throne of Destiny has moved to -1"},
        {"an item renamed", [] { setitemname(507, "Greenstone Mail"); }, "Greenstone Armor has moved to 0"},
        {"an event text changed", [] { std::strcpy(event[2000].text, "The plague is over."); },
         "event skew 2000 'The plague is over.'"},
        {"an event text cut short", [] { std::strcpy(event[3000].text, "The Garnet Queen"); },
         "event skew 3000 'The Garnet Queen'"},
    };
    for (const brokenrow &r : rows) expectstops(r);
}

TEST(DataCheck, BrokenMonsterRowsStop)
{
    // Limits are broken by the smallest step where possible, such as 1001 for a cost that may be
    // 1000. The number and name in a message, like "8 (Footman)", are the type the case changed.
    const brokenrow rows[] = {
        {"a hoof on a mounted type",
         [] {
             // Weapon 56 is the hoof. It is refused because attribute 1015 gives the Rider a
             // mount; the same weapon on the Horse, which has none, passes in the edge cases.
             addmonweapon(mon_rider, 12);
             addmonweapon(mon_rider, 56);
             setmonattr(mon_rider, ukey(1015), mon_horse);
         },
         "Mounted Rider (5) has hoof attack"},
        {"a resource cost above the range", [] { monster[mon_foot].rcost = 1001; }, "Bad monres"},
        {"equipment costing more than the range",
         [] {
             // The Footman's own cost is left alone; the 2000 comes from the weapon he carries, so
             // this shows that equipment is added in before the range is tested.
             weapon[12].rcost = 2000;
             monster[mon_foot].size = 2;
             addmonweapon(mon_foot, 12);
         },
         "Bad monres"},
        {"an attribute key past the last", [] { monster[mon_foot].attr[0] = {1201, 1}; }, "Bad unitfx"},
        {"an attribute with nothing in it", [] { monster[mon_foot].attr[0] = {183, 0}; }, "Pointless unitfx"},
        {"a weapon past the last", [] { monster[mon_foot].weapon[0] = 4000; }, "Bad weapon for Footman"},
        {"a summon of row 0 (an empty attribute)", [] { setmonattr(mon_foot, ukey(139), 0); }, "Pointless unitfx"},
        {"a summon tag below -99", [] { setmonattr(mon_foot, ukey(139), -100); }, "bc: bad s1 8 (Footman)"},
        {"a summon past the last type", [] { setmonattr(mon_foot, ukey(436), 3991); }, "bc: bad bss 8 (Footman)"},
        {"a summon of a type named with a full stop",
         [] {
             // Row 13 lies well below the end mark, so the number itself is in range and the
             // leading full stop in the name is what gets refused.
             setmonname(13, ".hidden");
             setmonattr(mon_foot, ukey(107), 13);
         },
         "bc: bad ds 8 (Footman)"},
        {"fear past 99", [] { setmonattr(mon_foot, ukey(183), 100); }, "bc: bad fear 8 (Footman)"},
        {"a negative awe", [] { setmonattr(mon_foot, ukey(105), -1); }, "bc: bad awe 8 (Footman)"},
        {"mind slime past 670", [] { setmonattr(mon_foot, ukey(403), 671); }, "bc: bad mindslime 8 (Footman) = 671"},
        {"a plant mark of 2", [] { setmonattr(mon_foot, ukey(500), 2); }, "bc: bad plant 8 (Footman)"},
        {"a negative bug mark", [] { setmonattr(mon_foot, ukey(427), -1); }, "bc: bad bug 8 (Footman)"},
        {"a spell range of 11", [] { setmonattr(mon_foot, ukey(24), 11); }, "bc: bad srange 8 (Footman)"},
        {"dark vision of 10", [] { setmonattr(mon_foot, ukey(281), 10); }, "bc: bad darkvision 8 (Footman)"},
        {"a unique mark of 2", [] { setmonattr(mon_foot, ukey(275), 2); }, "bc: bad unqiquemon 2 for 8 (Footman)"},
        {"a mounted type with a mount", [] {
             // The mounted flag and the mount attribute exclude each other on one type, so both
             // are set here.
             monster[mon_rider].flags |= mf_mounted;
             setmonattr(mon_rider, ukey(1015), mon_horse);
         },
         "bc: res_mounted & fx_mountmnr for mnr 5 (Rider)"},
        {"a shape change into itself", [] { setmonattr(mon_foot, ukey(193), mon_foot); },
         "bc: shapechange to self for mnr 8 (Footman)"},
        {"two shapes of different ages",
         [] {
             // The Footman turns into the Horse but has a maximum age of his own, 50, which the
             // Horse was not given. The check wants both shapes to agree.
             setmonattr(mon_foot, ukey(193), mon_horse);
             setmonattr(mon_foot, ukey(284), 50);
         },
         "Different maxages for mnr 8 (Footman)"},
        {"a priest without the sacred mark", [] { addmonpath(mon_foot, 9, 1); },
         "bc: priest with no res_priest for mnr 8 (Footman)"},
    };
    for (const brokenrow &r : rows) expectstops(r);
}

TEST(DataCheck, MonsterEdgesThatPass)
{
    // These cases stand just inside the limits broken above: no summon attribute at all, a tag of
    // -5 where -100 is refused, and a cost of 1000 where 1001 is.
    expectpasses("summon1 absent", [] {});
    expectpasses("summon1 a tag", [] { setmonattr(mon_foot, ukey(139), -5); });
    expectpasses("a hoof on an unmounted type", [] { addmonweapon(mon_horse, 56); });
    expectpasses("dark vision of -20", [] { setmonattr(mon_foot, ukey(281), -20); });
    expectpasses("woundfend 99", [] { setmonattr(mon_foot, ukey(406), 99); });
    expectpasses("a resource cost of 1000", [] { monster[mon_foot].rcost = 1000; });
    // The pair of attributes is the one that stops the Footman with "Different maxages"; on type
    // 1429 it must pass, so the exemption goes by type number.
    expectpasses("the shape changers 1429 and 1430 may differ in age", [] {
        setmonend(3991);
        setmonname(1429, "Changer");
        setmonattr(1429, ukey(193), mon_horse);
        setmonattr(1429, ukey(284), 50);
    });
}

TEST(DataCheck, BrokenEventRowsStop)
{
    const brokenrow rows[] = {
        {"a disabled row not disabled", [] { event[7].rarity = 0; }, "... event not disabled '...'"},
        {"a test row without req_rare 0",
         [] {
             // A text beginning with TEST needs requirement 150 with value 0; the passing twin of
             // this case adds it.
             std::strcpy(event[plainevent(7)].text, "TEST row");
         },
         "bad TEST event 'TEST row'"},
        {"a commander of -1", [] { addevteff(plainevent(7), 150, -1); }, "bad event_?com 'Something happens.'"},
        {"units of row 0", [] { addevteff(plainevent(7), 160, 0); }, "bad event_?d6units (0) 'Something happens.'"},
        {"a luck event with only bad effects",
         [] {
             // Rarity -1 makes this a luck event. Its one effect counts as bad, so the message
             // shows 0 good and 1 bad.
             const int e = plainevent(7);
             event[e].rarity = -1;
             addevteff(e, 10, 10);
         },
         "luck event with bad effects (0 1) 'Something happens.'"},
        {"an unluck event with only good effects",
         [] {
             // The mirror of the luck case: rarity 2 makes an unluck event, and its one good
             // effect gives the counts 1 and 0.
             const int e = plainevent(7);
             event[e].rarity = 2;
             addevteff(e, 42, 100);
         },
         "unluck event with good effects (1 0) 'Something happens.'"},
        {"a code without req_code", [] { addevteff(plainevent(7), 93, 4); },
         "event_code without req_code 'Something happens.'"},
        {"two orders", [] {
             // The message starts with the number of order effects found, so two of them give "2
             // event_order".
             const int e = plainevent(7);
             addevteff(e, 118, 1);
             addevteff(e, 118, 2);
         },
         "2 event_order 'Something happens.'"},
        {"a commander who cannot lead the dead",
         [] {
             // Commander and units come from the same row, and the check compares them: effect 150
             // brings the Mage, effect 160 the Ghosts he cannot lead.
             const int e = plainevent(7);
             addevtreq(e, 5, 1);
             addevteff(e, 150, mon_mage);
             addevteff(e, 160, mon_ghost);
         },
         "com (Mage) cannot lead undead units (Ghost) 'Something happens.'"},
        {"a land unit placed where it may drown", [] { addevteff(plainevent(7), 155, mon_foot); },
         "event with drown risk 'Something happens.'"},
        {"a sea creature placed where it may be on land", [] { addevteff(plainevent(7), 155, mon_fish); },
         "event with land drown risk 'Something happens.'"},
        {"a requirement key past 249", [] { addevtreq(plainevent(7), 250, 1); },
         "bad event req_250 'Something happens.'"},
        {"a killing event without a guard", [] { addevteff(plainevent(7), 10, 20); },
         "tough startevent 'Something happens.'"},
        {"req_rare past 100", [] { addevtreq(plainevent(7), 150, 101); }, "bad req_rare 'Something happens.'"},
        {"req_maxdef of 0", [] { addevtreq(plainevent(7), 55, 0); }, "bad req_maxdef 'Something happens.' = 0"},
        {"an unknown bracketed name", [] { std::strcpy(event[plainevent(7)].text, "Find the [Lost Crown]."); },
         "Event has unknown [Lost Crown]"},
        {"a bracketed name the row never uses",
         [] { std::strcpy(event[plainevent(7)].text, "Visit the [Dragon Forest] again."); },
         "Event has pointless [Dragon Forest] 'Visit the [Dragon Forest] agai'"},
        {"scale shift past 5", [] { addevteff(plainevent(7), 54, 6); }, "bad event_incscale 'Something happens.'"},
        {"an event row past the modded start",
         [] {
             // The loop starts on the old end mark, since the check would otherwise stop reading
             // at 3001. The copies of row 0 are disabled events and raise no complaint of their
             // own, which leaves the row number as the fault.
             for (int e = lastevent + 1; e <= 3500; e++) event[e] = event[0];
             event[3501].rarity = evtrare_end;
         },
         "evtnr>=MODSTARTEVENT"},
    };
    for (const brokenrow &r : rows) expectstops(r);
}

TEST(DataCheck, EventEdgesThatPass)
{
    // The same luck event with a bad effect stops the check in the broken cases; requirement 50 is
    // the one addition that lets it pass.
    expectpasses("a luck event with a hidden site counts both ways", [] {
        const int e = plainevent(7);
        event[e].rarity = -1;
        addevteff(e, 10, 10);
        addevtreq(e, 50, 1);
    });
    // Effect 93 alone in row 7 stops for want of a req_code. The delayed effect 110 in row 6
    // excuses it, so the two rows must stay next to each other.
    expectpasses("a code right after a delayed row", [] {
        addevteff(plainevent(6), 110, 2);
        addevteff(plainevent(7), 93, 4);
    });
    expectpasses("a test row with req_rare 0", [] {
        const int e = plainevent(7);
        std::strcpy(event[e].text, "TEST row");
        addevtreq(e, 150, 0);
    });
    // A bracketed name must be known and also used by its row. Effect 82 counts as the use here;
    // without such an effect the name is reported as pointless.
    expectpasses("a bracketed site the row reveals", [] {
        const int e = plainevent(7);
        std::strcpy(event[e].text, "Visit the [Dragon Forest].");
        addevteff(e, 82, 1);
    });
    expectpasses("a sea creature placed on a coast", [] {
        const int e = plainevent(7);
        // This requirement makes the place a coast; without it the same effect stops with "land
        // drown risk".
        addevtreq(e, 3, 1);
        addevteff(e, 155, mon_fish);
    });
}

TEST(DataCheck, BrokenSpellItemSiteNationAndNameRowsStop)
{
    const brokenrow rows[] = {
        {"a spell without effects", [] { spell[659].nbr = 0; }, "spell with 0 effects 'Fireball'"},
        {"a spell attribute key past the last", [] { setspellattr(659, ukey(1800), 1); }, "Bad spell fx"},
        {"a spell attribute with nothing in it", [] { setspellattr(659, ukey(700), 0); }, "Pointless spellfx"},
        {"a battle spell followed by a ritual",
         [] {
             // Effect 10001 turns Pale Riders into a lab spell while Fireball keeps battle effect
             // 2, and a battle spell may not lead to a lab spell.
             spell[1183].effect = 10001;
             spell[659].nextspell = 1183;
         },
         "non lab spell with lab nextspell: Fireball"},
        {"a negative next spell", [] { spell[659].nextspell = -1; }, "neg nextspell: Fireball"},
        {"a level in a missing second path", [] { spell[659].pathlevel[1] = 1; },
         "wrong level[1] for spell: Fireball (659)"},
        {"a spell row at the first modded number",
         [] {
             // Row 1444 held the end mark and falls inside the table once the end moves to 1501,
             // so it is made a free row first. Otherwise it could be what the check trips over,
             // before it gets to row 1500.
             clearspell(1444);
             spell[1444].reslevel = spellres_free;
             addspell(1500, "Late");
             setspellend(1501);
         },
         "s>=MODSTARTSPELL"},
        {"an item attribute with nothing in it", [] { item[249].attr[0] = {305, 0}; }, "Pointless itemfx"},
        {"an item with too many hit points", [] { setitemattr(249, ukey(305), 51); },
         "Bad hp for magicitem 249 (Elemental Armor)"},
        {"an item second path without a level", [] { item[353].path2 = 2; },
         "Level <=0 for sec path on magicitem 353 (Storm Spool)"},
        {"a site feature key past 1100", [] { setsiteattr(437, static_cast<nkey>(1101), 1, 0); },
         "site Dragon Forest has bad feat 1101 (b0)"},
        {"a site summoning row 0", [] { setsiteattr(437, static_cast<nkey>(550), 0, 0); },
         "site Dragon Forest has bad summon 0 (550)"},
        {"a site gem income of 26", [] { setsiteattr(437, static_cast<nkey>(3), 26, 0); },
         "site Dragon Forest has bad gemincome 26"},
        {"a monster's magic rows apart",
         [] {
             // The four calls fill path rows 0 to 3, with the Mage in rows 1 and 3 and the Footman
             // between them, hence "(1 3)". The Rider takes row 0 because a type whose first row
             // is 0 is let through.
             addmonpath(mon_rider, 0, 1);
             addmonpath(mon_mage, 0, 1);
             addmonpath(mon_foot, 1, 1);
             addmonpath(mon_mage, 2, 1);
         },
         "widespread magic entries for mnr 11 (1 3)"},
        {"a path level of 11", [] { addmonpath(mon_mage, 0, 11); }, "bad magic for mnr 11"},
        {"one path twice", [] {
             // The path is what counts as the duplicate: the levels 1 and 2 differ. The rows are
             // adjacent, so the complaint about rows lying apart does not come first.
             addmonpath(mon_mage, 0, 1);
             addmonpath(mon_mage, 0, 2);
         },
         "duplicate magic for mnr 11"},
        {"an empty name in a list", [] { nametype[3][0] = ""; }, "empty name type3 #0"},
    };
    for (const brokenrow &r : rows) expectstops(r);
}

// The game as shipped passes the whole check, as it must at every start.
TEST(DataCheck, BuiltinTablesPass)
{
    // The tables are loaded in the child without smalltables, so the check sees the built-in rows
    // and the parent keeps its own tables.
    EXPECT_EXIT(
        {
            loadbuiltindata();
            datacheck();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The shipped spells and events pass their parts of the check.
TEST(DataCheck, BuiltinSpellsAndEventsPass)
{
    // The parts are called one by one instead of through datacheck, so a fault in another table
    // cannot stop this test. The built-in events must end at row 3285 with a disabled row 3284
    // before it; exit code 2 marks a wrong end, apart from the 1 of a failed check.
    EXPECT_EXIT(
        {
            resetspells();
            resetevents();
            loadbuiltindata();
            checkfixedevents();
            checkevents();
            checkspells();
            eventcodereport();
            // The event table ends where the game expects it.
            std::exit(event[3285].rarity == evtrare_end && event[3284].rarity == -9 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DataCheck, TableEdgesThatPass)
{
    // A type whose first magic row is row 0 may have others later.
    expectpasses("magic rows apart from row 0", [] {
        // The Mage holds rows 0 and 2 with the Footman between them, the same gap that is refused
        // when it starts at row 1.
        addmonpath(mon_mage, 0, 1);
        addmonpath(mon_foot, 1, 1);
        addmonpath(mon_mage, 2, 1);
    });
    // An end word in first place makes a list with no names, which is allowed; an empty string in
    // the same place is refused as an empty name.
    expectpasses("a name list that is only its end", [] { nametype[3][0] = "end"; });
    // Claws of Kokytos keeps the effect addspell gave it, so both spells are battle spells and the
    // link is allowed.
    expectpasses("a battle spell followed by a battle spell", [] { spell[659].nextspell = 1442; });
}

}  // namespace
