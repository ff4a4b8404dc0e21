// The fort, magic site and magic item boxes under the recording mode: the
// lines each shows for the cases the rules single out.
#include "tests/screens/info/infofix.h"

#include <regex>

#include "battle/setup/provdef.h"
#include "screens/info/objects/objectboxes.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/provinces/fort.h"
#include "world/provinces/sites.h"
#include "world/tables/dscr.h"
#include "world/tables/item.h"
#include "world/tables/weapon.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/unitflags.h"

namespace {

// The recorder is handed a function without arguments, so the arguments of the three boxes travel
// through these variables. The show methods of the fixture set them just before each recording.
int fortnation = 0, fortland = 1, forttype = 0;
int sitenr = 0, siteland = 1;
int itemnation = -1, itemnr = 0;
void fortscreen() { castlebox(fortnation, fortland, forttype); }
void sitescreen() { featbox(sitenr, siteland); }
void itemscreen() { mibox(itemnation, itemnr); }

// Keeps the record up to its second frame, so that a text drawn again later is not found twice.
// Without a second frame find gives npos and substr returns the whole record.
std::string objfirst(const std::string &r) { return r.substr(0, r.find("\nframe 2 ")); }
// How many items of the box hold the text (each item is recorded once as
// a box item and once as the area it became).
int objcount(const std::string &s, const std::string &what)
{
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
    {
        // The nearest line start before the hit tells which kind of record it sits in. A text
        // found once in a boxitem line and once in a guiarea line therefore counts as 1, and a hit
        // with no boxitem line before it counts as 0.
        const size_t b = s.rfind("\nboxitem ", p), g = s.rfind("\nguiarea ", p);
        if (b != std::string::npos && (g == std::string::npos || b > g)) n++;
    }
    return n;
}

// Adds a fort, a site, an item, a weapon slot and nation 6 to the base fixture, each saved and
// restored here. Province 1 is changed here too, but its copy is the one the base fixture holds.
class ObjectBoxes : public InfoFix {
protected:
    static constexpr int FORT = 45, SITE = 3990, ITEM = 1990, W = 3020;
    void SetUp() override
    {
        // The base runs first because it saves land[1], which is changed further down.
        InfoFix::SetUp();
        keepfort = fort[FORT];
        keepsite = site[SITE];
        keepitem = item[ITEM];
        keepw = weapon[W];
        keepnation6 = nation[6];
        keepking6 = kingdom[6];
        // The boxes are recorded without the game's explanations, whatever
        // data an earlier test loaded: the table reads as empty.
        keepdscr = dscrtab[0];
        dscrtab[0] = dscrend;
        clearfort(FORT);
        setfortname(FORT, "Reed Palisade");
        fort[FORT].walldef = 300;
        fort[FORT].admin = 5;
        fort[FORT].compoints = 2;
        fort[FORT].recbonus = 10;
        fort[FORT].supplystore = 100;
        land[1].fortnr = FORT;
        land[1].owner = 5;
        // The same nation owns the province and the fort, which is the state without a siege.
        // Tests start a siege by changing only the province's owner.
        land[1].fortowner = 5;
        land[1].walls = 300;
        land[1].claimed = 0;
        clearsite(SITE);
        setsitename(SITE, "Sunken Shrine");
        site[SITE].path = 2;
        clearitem(ITEM);
        setitemname(ITEM, "Heron Charm");
        setitemtype(ITEM, it_misc, 1);
        item[ITEM].mainpath = 2;
        item[ITEM].mainlevel = 1;
        item[ITEM].path2 = -1;
        std::snprintf(nation[6].name, sizeof nation[6].name, "%s", "Osrein");
    }
    void TearDown() override
    {
        fort[FORT] = keepfort;
        site[SITE] = keepsite;
        item[ITEM] = keepitem;
        weapon[W] = keepw;
        nation[6] = keepnation6;
        kingdom[6] = keepking6;
        dscrtab[0] = keepdscr;
        InfoFix::TearDown();
    }
    // Writes entry i and ends the list behind it by zeroing the next key. Entries must therefore
    // be written in rising order: writing entry 0 after entry 1 would cut entry 1 off. The last
    // entry has no successor, so nothing is zeroed there.
    static void siteattr(int i, int64_t key, int64_t value)
    {
        site[SITE].attr[i][0] = key;
        site[SITE].attr[i][1] = value;
        if (i + 1 < siteattrcap) site[SITE].attr[i + 1][0] = 0;
    }
    // Records the fort box as the given nation sees it; the script closes the box with the escape
    // key. Each call runs the box anew, so changes a test makes to the tables between two calls
    // show in the next record.
    std::string showfort(int viewer)
    {
        fortnation = viewer;
        fortland = 1;
        forttype = FORT;
        return rec(fortscreen, "-\nkey esc\n");
    }
    // The province number is passed on unchanged; negative numbers are used too, where -2 shows
    // the site as if at home and -1 as if away.
    std::string showsite(int lnr)
    {
        sitenr = SITE;
        siteland = lnr;
        return rec(sitescreen, "-\nkey esc\n");
    }
    std::string showitem(int viewer)
    {
        itemnation = viewer;
        itemnr = ITEM;
        return rec(itemscreen, "-\nkey esc\n");
    }
    fortrec keepfort;
    siterec keepsite;
    itemrec keepitem;
    weaprec keepw;
    nationrec keepnation6;
    kingdomrec keepking6;
    const char *keepdscr = nullptr;
};

TEST_F(ObjectBoxes, TheFortOfItsHolder)
{
    const std::string got = objfirst(showfort(5));
    // The stored record is compared with the whole recording, while the single lines are looked
    // for in its first frame only.
    expectrecord("info2_fort_holder.txt", showfort(5));
    // The fixture gives the fort 2 in compoints, yet the line reads 1, so the text is not the bare
    // field.
    for (const char *line : {"text'Reed Palisade'", "text'Administration'", "text'Commander Point Bonus: 1'",
                             "text'Recruitment Point Bonus: 10%'", "text'Status'", "text'Fort is not under siege'"})
        EXPECT_NE(got.find(line), std::string::npos) << line;
    // Only the current 300 is fixed; the figure after the slash may be any number.
    EXPECT_TRUE(std::regex_search(got, std::regex("text'Wall Integrity: 300/[0-9]+'")));
    // The province now belongs to nation 6 and the fort still to nation 5, which is what the box
    // reports as a siege.
    land[1].owner = 6;
    const std::string siege = objfirst(showfort(5));
    EXPECT_NE(siege.find("text'Fort is under siege'"), std::string::npos);
    // With the siege still on, walls at 0 change the status line to the breached one.
    land[1].walls = 0;
    EXPECT_NE(objfirst(showfort(5)).find("Fort is under siege and the walls have been breached"), std::string::npos);
    EXPECT_NE(objfirst(showfort(6)).find("Fort is under siege and the walls have been breached"), std::string::npos)
        << "the province's owner sees the siege too";
}

// The holder sees who mans the gate and the walls: the same groups, and as
// many soldiers, as the battle puts there when the fort is stormed.
TEST_F(ObjectBoxes, TheFortsGarrison)
{
    EXPECT_EQ(objfirst(showfort(5)).find("Castle Guards"), std::string::npos) << "a fort without guards";
    fort[FORT].guardfactor = 15;
    int c = -1, u = -1, m = 0;
    // guardpd fills in the commander's type, the soldiers' type and the number m. The checks stop
    // the test here on failure, since the expected lines below are built from these values.
    ASSERT_EQ(guardpd(1, 0, &c, &u, &m), 1);
    ASSERT_GT(c, 0);
    ASSERT_GT(u, 0);
    // guardfactor 15 counts in tenths, rounded to the nearest whole soldier and at least one: m =
    // 3 gives (45 + 5) / 10 = 5, m = 1 gives 20 / 10 = 2, and m = 0 would give 0, raised to 1.
    const int n = std::max(1, (15 * m + 5) / 10);
    const std::string got = objfirst(showfort(5));
    const std::string lines[] = {
        std::string("text'Guard Commander: ") + monnamecount(c, 1) + "'",
        "text'Castle Guards: " + std::to_string(n) + " " + monnamecount(u, n) + "'",
        std::string("text'Wall Commander: ") + monnamecount(c, 1) + "'",
        "text'Wall Defenders: " + std::to_string(n) + " " + monnamecount(u, n) + "'",
        "The castle guards and wall defenders in this castle also provides",
    };
    // Each line must stand exactly once among the box items, so a group listed twice fails as well
    // as a missing one.
    for (const std::string &line : lines) EXPECT_EQ(objcount(got, line), 1) << line;
    EXPECT_LT(got.find("Castle Guards"), got.find("Wall Defenders")) << "the gate first, then the walls";
    EXPECT_LT(got.find("Wall Defenders"), got.find("Current Fort Siege Defence"));
    // Nation 7 neither holds the fort nor owns the province.
    EXPECT_EQ(objfirst(showfort(7)).find("Castle Guards"), std::string::npos) << "a stranger is not told";
    EXPECT_EQ(objfirst(showfort(7)).find("Wall Commander"), std::string::npos);
}

TEST_F(ObjectBoxes, AStrangersViewOfAFort)
{
    const std::string got = objfirst(showfort(7));
    EXPECT_EQ(got.find("text'Status'"), std::string::npos);
    EXPECT_EQ(got.find("under siege"), std::string::npos) << "no status line";
    // The closing quote right after the digits is the point: the holder's line goes on with a
    // slash and a second number, the stranger's does not.
    EXPECT_TRUE(std::regex_search(got, std::regex("text'Wall Integrity: [0-9]+'"))) << "the short defence section";
    EXPECT_EQ(got.find("Current Fort Siege Defence"), std::string::npos);
    // With no nation holding the fort the name is missing from the whole record, even for nation
    // 5, which still owns the province.
    land[1].fortowner = -1;
    EXPECT_EQ(showfort(5).find("Reed Palisade"), std::string::npos) << "no holder, no box";
    EXPECT_EXIT(castlebox(5, 1, -1), testing::ExitedWithCode(1), "castlebox: bad type");
}

TEST_F(ObjectBoxes, ASiteShowsARepeatedEntryOnce)
{
    siteattr(0, 2, 1);
    siteattr(1, 2, 1);
    // The same key as the two entries before it but the value 2, so only entries equal in both key
    // and value may fold into one line.
    siteattr(2, 2, 1 + 1);
    // This entry and the next carry the value 0, and lines with a 0 are still expected: a zero
    // value does not hide an entry.
    siteattr(3, 630, 0);
    siteattr(4, 19, 0);
    siteattr(5, 13, 25);
    const std::string got = objfirst(showsite(1));
    expectrecord("info2_site.txt", showsite(1));
    EXPECT_EQ(objcount(got, "text'Produces 1'"), 1);
    EXPECT_EQ(objcount(got, "text'Produces 2'"), 1) << "another value is another line";
    EXPECT_NE(got.find("text'Scorching desert (0 AN fire damage)'"), std::string::npos);
    EXPECT_NE(got.find("text'Decreases unrest by 0'"), std::string::npos);
    EXPECT_NE(got.find("text'Province income +25'"), std::string::npos);
    EXPECT_NE(got.find("tip'Air gem'"), std::string::npos);
}

TEST_F(ObjectBoxes, HomeOnlyRecruitment)
{
    // Key 29 recruits only at the capital and key 11 anywhere, so the two types tell the rules
    // apart within one box.
    siteattr(0, 29, OTHER);
    siteattr(1, 11, MOUNT);
    // Province 1 is the one shown and belongs to nation 5, so this makes it the viewed capital.
    // Setting capital to 2 later turns the same province into an ordinary one.
    kingdom[5].capital = 1;
    EXPECT_NE(objfirst(showsite(1)).find("Enables recruitment of Reed Skulker"), std::string::npos) << "the capital";
    EXPECT_NE(objfirst(showsite(-2)).find("Enables recruitment of Reed Skulker"), std::string::npos) << "as if at home";
    kingdom[5].capital = 2;
    const std::string away = objfirst(showsite(1));
    EXPECT_EQ(away.find("Reed Skulker"), std::string::npos) << "not elsewhere";
    EXPECT_NE(away.find("Enables recruitment of Marsh Horse"), std::string::npos);
    EXPECT_EQ(objfirst(showsite(-1)).find("Reed Skulker"), std::string::npos);
    EXPECT_EXIT(featbox(4000, 1), testing::ExitedWithCode(1), "featbox: bad fnr");
}

TEST_F(ObjectBoxes, AnItemWithOneAbility)
{
    setitemattr(ITEM, static_cast<ukey>(1057), 2);
    const std::string got = objfirst(showitem(-1));
    expectrecord("info2_item.txt", showitem(-1));
    EXPECT_NE(got.find("text'Item type: Miscellaneous'"), std::string::npos);
    EXPECT_NE(got.find("text'Attack Skill: +2'"), std::string::npos);
    // The search starts at the box itself, so the positions of the ability line and the forge line
    // come from the same list of items.
    const size_t items = got.find("\nbox 0 ");
    const size_t at = got.find("text'Attack Skill: +2'", items);
    // The fixture's mainlevel of 1 gives this text, which marks the end of the stretch where the
    // empty lines are counted.
    const size_t forge = got.find("magic level 1", items);
    ASSERT_NE(forge, std::string::npos);
    EXPECT_EQ(objcount(got.substr(at, forge - at), "text' '"), 2) << "two empty lines after a single ability";
    EXPECT_EQ(showitem(-1).find("screen returned") != std::string::npos, true);
    // Set directly and recorded with rec, because showitem would put ITEM back into itemnr.
    itemnr = 0;
    EXPECT_EQ(rec(itemscreen, "-\nkey esc\n").find("Heron Charm"), std::string::npos) << "item 0 shows nothing";
    EXPECT_EXIT(mibox(-1, 2000), testing::ExitedWithCode(1), "mibox: bad mi");
}

// The ability rows an item can carry: an attribute (or a bit of one of the
// three flag words the item hands its wearer) gives the row's line, in the
// row's own form.
TEST_F(ObjectBoxes, ItemAbilityRows)
{
    // Rows run from 0 to 307, so 307 is the last valid number and 308, asked for below, is the
    // first that ends the program.
    ASSERT_EQ(itemabilitycount(), 308);
    EXPECT_STREQ(itemabilityname(0), "nothing");
    EXPECT_STREQ(itemabilityname(1), "Research");
    EXPECT_STREQ(itemabilityname(18), "Fire Spell Range");
    EXPECT_STREQ(itemabilityname(307), "Affects mount too");
    EXPECT_EXIT(itemabilityname(308), testing::ExitedWithCode(1), "itemabilityname: bad row");

    // Renamed before the two expected summon lines are built, so both take the new name from
    // monnamecount, in the form for two and in the form for one.
    setmonname(MNR, "Marsh Hound");
    const std::string hounds = std::string("Battle Summoner: 1-2 ") + monnamecount(MNR, 2);
    const std::string hound = std::string("Battle Summoner: 1 ") + monnamecount(MNR, 1);
    // A case sets either an attribute, when key is above 0, or one flag word. The expected line is
    // matched with its closing quote and the absent text without one, so "Air Shield" can be
    // required while "Air Shield:" with a value is ruled out.
    struct abcase {
        int key;
        int64_t value;
        int word;  // -1 none, else the flag word the bit goes to
        uint64_t bits;
        std::string line;  // "" none
        std::string absent;
    };
    // Some rows show a figure worked out from the value: for spell range 1 gives +1 prov and +25%,
    // and 2 gives +2 prov and +50%. Others depend on the sign: -10 shows a Forge Bonus and 10
    // shows none, while Fire Shield shows for 3 and not for -3.
    const abcase cases[] = {
        {121, 3, -1, 0, "Research: +3", ""},
        {40, 2, -1, 0, "Fire Spell Range: +2 prov / +50%", ""},
        {51, 1, -1, 0, "Spell Range: +1 prov / +25%", ""},
        {1208, 3, -1, 0, "Eye Vengeance: 14 vs MR", ""},
        {1314, 9, -1, 0, "Can only be used by: priests", ""},
        {1314, 5, -1, 0, "Can only be used by: death mages", ""},
        {1314, 44, -1, 0, "Can only be used by: ???", ""},
        {1262, MNR, -1, 0, hounds, ""},
        {1261, MNR, -1, 0, hound, ""},
        {1153, -10, -1, 0, "Forge Bonus: -10%", ""},
        {1153, 10, -1, 0, "", "Forge Bonus"},
        {1247, -3, -1, 0, "", "Fire Shield"},
        {1247, 3, -1, 0, "Fire Shield: 3", ""},
        {1432, 2, -1, 0, "Extra Arms: +2", ""},
        {0, 0, 0, ufbit(uf1_quickness), "Quickness", ""},
        {0, 0, 0, ufbit(uf1_airshield25), "Air Shield", "Air Shield:"},
        {0, 0, 1, ufbit(uf2_twistfate), "Twist Fate", ""},
        {0, 0, 1, ufbit(uf2_blurred), "Blur", ""},
        {0, 0, 2, afflmask(af_diseased), "Causes disease", ""},
        {0, 0, 2, ufbit(uf3_tainted), "Tainted", ""},
        {0, 0, 0, ufbit(2), "", "Luck"},
    };
    // Taken after the fixture has set the item up. Each case starts from this copy, so an
    // attribute or flag of one case cannot give a line in the next.
    const itemrec bare = item[ITEM];
    for (const abcase &c : cases) {
        SCOPED_TRACE(c.line.empty() ? c.absent : c.line);
        item[ITEM] = bare;
        if (c.key > 0) {
            // A result of 1 means the attribute was stored; otherwise a missing line would say
            // nothing about the box.
            ASSERT_EQ(setitemattr(ITEM, static_cast<ukey>(c.key), c.value), 1);
        }
        // At most one of the three words is written; with -1 all of them stay as in the bare item.
        if (c.word == 0) item[ITEM].flags = c.bits;
        if (c.word == 1) item[ITEM].flags2 = c.bits;
        if (c.word == 2) item[ITEM].affl = c.bits;
        const std::string got = objfirst(showitem(-1));
        if (!c.line.empty()) {
            EXPECT_EQ(objcount(got, "text'" + c.line + "'"), 1);
        }
        if (!c.absent.empty()) {
            EXPECT_EQ(objcount(got, "text'" + c.absent), 0);
        }
    }
}

TEST_F(ObjectBoxes, AnItemCarriesItsWeaponSection)
{
    clearweapon(W);
    setweapname(W, "Heron Beak");
    weapon[W].dmg = 7;
    weapon[W].flags = wf_pierce | wf_mundane | wf_fullstr;
    setitemtype(ITEM, it_onehand, 1);
    // The item only holds the weapon's number; the figures of the section come from the weapon
    // record filled above.
    item[ITEM].weapon = W;
    const std::string got = objfirst(showitem(5));
    EXPECT_NE(got.find("text'Weapon Stats'"), std::string::npos);
    // Either wording passes. If the text stands alone in an item the expression gives 0, which
    // differs from npos; if not, the search for the longer "Item type:" line decides.
    EXPECT_NE(got.find("text'Single handed weapon'") == std::string::npos ? got.find("Item type: Single handed weapon")
                                                                          : 0,
              std::string::npos);
    // The item stays a one-handed weapon and only the number is bad, so the section must vanish
    // because of the number.
    item[ITEM].weapon = 5000;
    EXPECT_EQ(objfirst(showitem(5)).find("Weapon Stats"), std::string::npos) << "a number past the table is not read";
}

}  // namespace
