// Display names of units, commanders, nations and provinces, and personal
// names drawn for new beings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/world/fixture_nation.h"
#include "runtime/rng.h"
#include "world/provinces/landname.h"
#include "world/nations/names.h"
#include "world/provinces/recruit.h"

using namespace nfx;

namespace {

// Checks the names shown for units, commanders, nations and provinces, and the personal names that
// randomname draws. The fixture creates monster types that lead to different name lists and gives
// two nations names of their own. Unit names come back in buffers that are used again in turn, so
// a result must be compared or copied before many more calls. randomname instead writes into the
// caller's buffer and leaves the number of the list it chose in lastnametype. TearDown rebuilds
// the name tables that some tests overwrite.
constexpr int mon_soldier = 2300;
constexpr int mon_godform = 2301;
constexpr int mon_goddess = 2302;
constexpr int mon_vixen = 2303;   // a female animal
constexpr int mon_changer = 2304;  // named like its first shape
constexpr int mon_fox = 2305;
constexpr int mon_hero = 2306;
constexpr int mon_long = 2307;    // draws from a list of 1000 names
constexpr int mon_barbarian = 2308;
constexpr int list_long = 300;
constexpr uint64_t godbit = 1ull << 10;
constexpr uint64_t anonbit = 1ull << 52;

class Names : public NationFixture {
protected:
    int keeplast = 0;
    void SetUp() override
    {
        NationFixture::SetUp();
        keeplast = lastmonster;
        // The test types start at 2300, and a number above lastmonster reads as no monster, so the
        // limit must lie beyond them.
        lastmonster = std::max(lastmonster, 2500);
        // Recruitment lists influence which names a type gets, so leftovers would change the list
        // chosen.
        clearreclists();
        mkmon(mon_soldier);
        setmonname(mon_soldier, "Pikeman");
        mkmon(mon_godform);
        setmonname(mon_godform, "Titan");
        mkmon(mon_goddess, mf_female);
        setmonname(mon_goddess, "Sea Queen");
        mkmon(mon_vixen, mf_animal | mf_female);
        mkmon(mon_fox, mf_animal);
        mkmon(mon_changer, 0, 0, {{ukey::firstshape, mon_fox}});
        mkmon(mon_hero);
        // The attribute holds the list number plus 100, so 400 stands for list 300.
        mkmon(mon_long, 0, 0, {{ukey::nametype, list_long + 100}});
        mkmon(mon_barbarian);
        setmonname(mon_barbarian, "Hill Barbarian");
        std::strcpy(nation[nat_a].name, "Fixturia");
        std::strcpy(nation[nat_a].epithet, "Land of Tests");
        std::strcpy(nation[nat_b].name, "Follower");
    }
    void TearDown() override
    {
        lastmonster = keeplast;
        clearreclists();
        setfixednames();
        setnametypes();
    }

    // A god commander of the nation on a unit of the type.
    int mkgod(int cnr, int mnr, const char *name, int nat)
    {
        const int u = mkunit(200 + cnr, mnr, nat);
        // The flag marks the unit as a god. The nation's main god is set by the caller, which lets
        // a test add further gods to the same nation.
        unit[u].flags2 |= godbit;
        mkcom(cnr, u);
        std::strcpy(com[cnr].name, name);
        return cnr;
    }
};

TEST_F(Names, UnitAndCommanderNames)
{
    const int u = mkunit(1, mon_soldier);
    unit[u].hp = 7;
    const int cu = mkunit(2, mon_soldier);
    const int c = mkcom(0, cu);
    std::strcpy(com[c].name, "Bertolf");
    const int bad = mkunit(3, mon_soldier);
    // A negative type makes the unit unusable for naming; unitdesc then shows the raw number so
    // that the bad record can be traced.
    unit[bad].mnr = -4;
    const int anon = mkunit(4, mon_soldier);
    unit[anon].flags2 |= anonbit;
    struct row {
        int unr;
        const char *name, *type, *desc;
    } rows[] = {
        {u, "Pikeman", "Pikeman", "Pikeman (unr 1, hp 7, lnr 21)"},
        {cu, "Bertolf the Pikeman", "Pikeman", "Bertolf the Pikeman (unr 2, hp 10, lnr 21)"},
        {bad, "bad unit", "bad unit", "mnr -4 (unr 3)"},
        {anon, "Anonymous", "Anonymous", "Anonymous"},
        {-1, "no unit", "no unit", "no one (unr -1)"},
        {MAXUNITS, "no unit", "no unit", "no one (unr 600000)"},
    };
    for (const row &r : rows) {
        EXPECT_STREQ(unitname(r.unr), r.name) << r.unr;
        EXPECT_STREQ(unittypename(r.unr), r.type) << r.unr;
        EXPECT_STREQ(unitdesc(r.unr), r.desc) << r.unr;
    }
    EXPECT_STREQ(comname(c), "Bertolf the Pikeman");
    EXPECT_STREQ(comname_raw(c), "Bertolf");
    EXPECT_STREQ(comnameas(c, mon_godform), "Bertolf the Titan");
    // Naming the commander as a Titan must not change the type stored in his unit.
    EXPECT_EQ(unit[cu].mnr, mon_soldier);
    EXPECT_STREQ(comnameas(-1, mon_godform), "no unit");
    EXPECT_STREQ(comname(-2), "no com (-2)");
    EXPECT_STREQ(comname(MAXCOMS), "no com (50000)");
    // The limit here is the highest commander in use, not the table size: only commander 0 exists,
    // so 1 is already too far.
    EXPECT_STREQ(comname_raw(highestcom + 1), "no com (1)");
    // A free commander slot has no unit, and its record no name.
    mkcom(1, 5);
    com[1].unr = -1;
    com[1].name[0] = 0;
    EXPECT_STREQ(comname(1), "no unit");
    EXPECT_STREQ(comname_raw(1), "");
    const int ac = mkcom(2, anon);
    // The unit's flag hides the commander's own name even in the raw form.
    EXPECT_STREQ(comname(ac), "Anonymous");
    EXPECT_STREQ(comname_raw(ac), "Anonymous");
}

TEST_F(Names, NamesThatFillTheirFieldsAreCutAt35)
{
    // A type name of 35 letters and a commander name filling all 36 bytes
    // of its field with no end mark: each is cut at 35, as printed.
    const std::string type(35, 'T');
    // The 36 bytes are 35 letters and the end mark.
    std::memcpy(monster[mon_barbarian].name, type.c_str(), 36);
    const int cu = mkunit(2, mon_barbarian);
    const int c = mkcom(0, cu);
    // This overwrites the end mark too, so the name can only be read by its field width; an
    // unbounded read would run into the next field.
    std::memset(com[c].name, 'B', sizeof com[c].name);
    const std::string b35(35, 'B');
    EXPECT_EQ(std::string(unitname(cu)), b35 + " the " + type);
    EXPECT_EQ(std::string(unittypename(cu)), type);
    EXPECT_EQ(std::string(comname(c)), b35 + " the " + type);
    // An empty commander name still names the type.
    com[c].name[0] = 0;
    EXPECT_STREQ(unitname(cu), (" the " + type).c_str());
}

TEST_F(Names, RingsKeepEarlierResults)
{
    mkunit(1, mon_soldier);
    mkunit(2, mon_godform);
    const char *first = unitname(1);
    // The first call and these seven use all eight buffers once, so the first result still stands.
    // The next call writes over it.
    for (int i = 0; i < 7; i++) unitname(2);
    EXPECT_STREQ(first, "Pikeman");
    unitname(2);
    EXPECT_STREQ(first, "Titan");  // the ring of eight has come round
}

TEST_F(Names, NationNamesAndTitles)
{
    EXPECT_STREQ(nationname(nat_a, 0), "Fixturia");
    EXPECT_STREQ(nationname(nat_a, 1), "Fixturia, Land of Tests");
    // A nation number outside the table gives an empty text, not an error.
    EXPECT_STREQ(nationname(-1, 1), "");
    EXPECT_STREQ(nationname(MAXNATIONS, 0), "");

    kingdom[nat_a].god = int16_t(mkgod(0, mon_godform, "Ardan", nat_a));
    // The second argument adds the nation. The third chooses titles: 0 leaves them out, 1 appends
    // them all, and 3 draws one.
    EXPECT_STREQ(nationtitle(nat_a, 1, 0), "Ardan, God of Fixturia");
    EXPECT_STREQ(nationtitle(nat_a, 0, 0), "Ardan");
    std::strcpy(dominion[nat_a].titles, "the Patient");
    EXPECT_STREQ(nationtitle(nat_a, 1, 2), "Ardan, God of Fixturia, the Patient");
    std::strcpy(dominion[nat_a].titles, "the Patient, the Old One, the Watchful");
    EXPECT_STREQ(nationtitle(nat_a, 0, 1), "Ardan, the Patient, the Old One, the Watchful");
    setgamernd(11);
    // Peeking shows the next draw without using it, so nationtitle makes the same draw afterwards.
    const int pick = rndnpeek(3);
    const char *picks[] = {"the Patient", "the Old One", "the Watchful"};
    EXPECT_STREQ(nationtitle(nat_a, 0, 3), picks[pick]);

    // The second god is found by its flag, without any change to the nation's record. Two names
    // are joined by an ampersand, three by a comma and then an ampersand.
    mkgod(1, mon_goddess, "Maren", nat_a);
    EXPECT_STREQ(nationtitle(nat_a, 1, 0), "Ardan & Maren, Gods of Fixturia");
    mkgod(2, mon_goddess, "Sabine", nat_a);
    EXPECT_STREQ(nationtitle(nat_a, 1, 0), "Ardan, Maren & Sabine, Gods of Fixturia");

    kingdom[nat_b].god = int16_t(mkgod(3, mon_goddess, "Ismay", nat_b));
    EXPECT_STREQ(nationtitle(nat_b, 1, 0), "Ismay, Goddess of Follower");
    // Once nat_b follows nat_a, its goddess is only a Ruler.
    kingdom[nat_b].nationnr = nat_a;
    EXPECT_STREQ(nationtitle(nat_b, 1, 0), "Ismay, Ruler of Follower");
    kingdom[nat_c].god = -1;
    std::strcpy(nation[nat_c].name, "Empty");
    EXPECT_STREQ(nationtitle(nat_c, 1, 0), "???, God of Empty");
    EXPECT_STREQ(nationtitle(-1, 1, 0), "");
}

TEST_F(Names, ProvinceNamesByKnowledge)
{
    std::strcpy(land[5].name, "Greywater");
    std::strcpy(land[5].name2, "Drowned Vale");
    land[5].knows[nat_a] = 1;
    land[5].knows[nat_b] = 0;
    struct row {
        int lnr, nat, plain;
        const char *want;
    } rows[] = {
        {5, -1, 0, "Greywater (5)"},       {5, -1, 1, "Greywater"},
        {5, nat_a, 1, "Greywater"},        {5, nat_b, 0, "??? (5)"},
        {5, nat_b, 1, "??? (5)"},          {-1, -1, 0, "no land"},
        {MAXLAND, nat_a, 0, "no land"},
    };
    for (const row &r : rows) EXPECT_STREQ(landname(r.lnr, r.nat, r.plain), r.want) << r.lnr << " " << r.nat;
    land[5].knows[nat_a] = uint8_t(1);
    EXPECT_STREQ(landdebugname(5), "Greywater (lnr 5)");
    // The highest province is 30 here, so 31 has no name to show.
    EXPECT_STREQ(landdebugname(highestland + 1), "??? (lnr 31)");
}

TEST_F(Names, MonsterNamesByCount)
{
    struct row {
        int mnr;
        const char *want;
    } rows[] = {{-2, "Longdead"},         {-8, "Doom Horror"},   {-26, "Fayfolk"},
                {-1, "unknown monster"},  {-27, "unknown monster"}, {lastmonster + 1, "no monster"},
                {mon_soldier, "Pikeman"}};
    // Negative numbers stand for groups with names of their own. -26 still has one, while -1 and
    // -27 do not.
    for (const row &r : rows) EXPECT_STREQ(monnamecount(r.mnr, 1), r.want) << r.mnr;
}

TEST_F(Names, ListChoiceByKindAndPeople)
{
    char out[FIXEDNAMELEN];
    // Puts the soldier on nation 13's recruitment list, closed by -1. That is his only tie to list
    // 31, as his name gives no hint.
    natreclist[13][0] = mon_soldier;
    natreclist[13][1] = -1;
    struct row {
        int mnr, list;
    } rows[] = {
        {mon_vixen, 19},      // a female animal has no female animal list
        {mon_fox, 44},
        {mon_barbarian, 31},  // by its name
        {mon_soldier, 31},    // recruited by a nation of that people
        {mon_goddess, 19},
    };
    for (const row &r : rows) {
        // Only the list matters here, so the drawn name itself is not compared.
        randomname(r.mnr, out, 1);
        EXPECT_EQ(lastnametype, r.list) << r.mnr;
    }
    // The list comes from the first shape; the name is drawn anew.
    setgamernd(5);
    randomname(mon_changer, out, 1);
    EXPECT_EQ(lastnametype, 44);
    int count = 0;
    while (std::strcmp(nametype[44][count], "end") != 0) count++;
    // Replays the two draws made for the changer: the fox's name uses up the first, and the second
    // picks the name that is kept. Taking the fox's own name would use the wrong draw.
    setgamernd(5);
    char inner[FIXEDNAMELEN];
    randomname(mon_fox, inner, 0);
    const std::string second = nametype[44][rndn(count)];
    EXPECT_EQ(std::string(out), second);
}

TEST_F(Names, DrawIsSeeded)
{
    char a[FIXEDNAMELEN], b[FIXEDNAMELEN];
    setgamernd(77);
    randomname(mon_fox, a, 1);
    setgamernd(77);
    int count = 0;
    while (std::strcmp(nametype[44][count], "end") != 0) count++;
    // The peek gives the index that the same seed gave randomname for its single draw, with the
    // "end" entry left out of the count.
    EXPECT_STREQ(a, nametype[44][rndnpeek(count)]);
    setgamernd(77);
    randomname(mon_fox, b, 1);
    EXPECT_STREQ(a, b);
}

TEST_F(Names, NamesPastNineHundredNeverDrawn)
{
    static const char *early = "Early";
    static const char *late = "Late";
    // Names from NAMEDRAWCAP onward are marked differently, so a single draw past the limit fails
    // the test. With a tenth of the list beyond it, 3000 draws would almost surely hit one.
    for (int i = 0; i < 1000; i++) nametype[list_long][i] = i < NAMEDRAWCAP ? early : late;
    nametype[list_long][1000] = "end";
    char out[FIXEDNAMELEN];
    setgamernd(3);
    for (int i = 0; i < 3000; i++) {
        randomname(mon_long, out, 1);
        ASSERT_STREQ(out, "Early");
    }
    // An "end" in first place makes the list empty, and a fixed text is given instead.
    nametype[list_long][0] = "end";
    randomname(mon_long, out, 1);
    EXPECT_STREQ(out, "No Name");
}

TEST_F(Names, FixedNames)
{
    setfixednames();
    // The search ignores case and returns the type whose fixed name matches, or -1 when there is
    // none.
    EXPECT_EQ(fixednametype("ECHIDNA"), 157);
    EXPECT_EQ(fixednametype("buriol"), 305);
    EXPECT_EQ(fixednametype("Nobody"), -1);
    EXPECT_EQ(fixednametype(""), -1);
    std::strcpy(fixedname[mon_hero], "Thalor");
    char out[FIXEDNAMELEN];
    // In modes 0 and 1 the fixed name wins each time; mode 2 below leaves it to chance.
    for (int mode : {0, 1}) {
        randomname(mon_hero, out, mode);
        EXPECT_STREQ(out, "Thalor");
    }
    // A random pretender keeps its drawn name about three times in four.
    setgamernd(9);
    int kept = 0;
    for (int i = 0; i < 400; i++) {
        randomname(mon_hero, out, 2);
        if (std::strcmp(out, "Thalor") != 0) kept++;
    }
    // Three quarters of 400 is 300, and the bounds allow 40 either way, more than four standard
    // deviations. The fixed seed makes the count repeatable.
    EXPECT_GT(kept, 260);
    EXPECT_LT(kept, 340);
    // Rebuilding the table drops the name written by hand and keeps the built-in ones.
    setfixednames();
    EXPECT_STREQ(fixedname[mon_hero], "");
    EXPECT_STREQ(fixedname[157], "Echidna");
}

TEST_F(Names, BadTypeStops)
{
    char out[FIXEDNAMELEN];
    EXPECT_EXIT(randomname(20000, out, 1), testing::ExitedWithCode(1), "randomname: bad mtype");
    // The value 600 minus the offset of 100 gives list 500, which is out of range. The message
    // names the list, not the attribute.
    setmonattr(mon_soldier, ukey::nametype, 600);
    EXPECT_EXIT(randomname(mon_soldier, out, 1), testing::ExitedWithCode(1), "bad nametype 500");
}

}  // namespace
