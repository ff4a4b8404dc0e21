// Spellbooks: the default contents, research, arena and independent
// rebuilds, national restrictions and the lookups over a book.
#include <gtest/gtest.h>

#include <algorithm>

#include "magic/spells/research.h"
#include "magic/spells/spellbook.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/tables/reset.h"

namespace {

using namespace spellfx;
using std::vector;

// Number 0 stands for the independents and is also a value that restriction attribute 278 can
// hold, so s_restr0 can tell "restricted to nation 0" from "no restriction".
constexpr int nat = 12, other = 30, indep = 0;
constexpr int mon_cloudmage = 92, mon_conjurer = 94, mon_soldier = 40;
constexpr int prov = 20;

// Table rows.
enum : int {
    // These names are table row numbers: basic spells first, then prayers, then the national
    // spell. The default books expected below run in the same order, so a new row belongs beside
    // its own kind.
    s_fire1 = 1, s_fire2, s_air1, s_water1, s_earth1, s_astral1, s_death1, s_nature1, s_glamour1, s_blood1,
    s_holy_any, s_holy_nodom, s_holy_fire, s_holy_earth, s_holy_own, s_holy_barred,
    s_national12, s_conj0, s_conj3, s_evo5, s_alt9, s_alt9epic, s_div9, s_nopath, s_restr12_30, s_restr0,
    s_notfor30, s_realm, s_grasp, s_mistform, s_skeleton, s_dust, s_handdust, s_ritual, s_last
};

// Gives each test the same start: two controlled nations, a table of 34 spells and three monster
// types. The tests then add research, god paths, attributes or units and compare whole books or
// single spells.
class Spellbook : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        fxcommon::clearfixturerows(10, 10);
        // The table's high-water mark lastrow outlives a test. It must go back to 0 before the
        // rows are made, or it would stay at 35 and mkspell would no longer set the end row.
        emptytable();
        for (int n : {nat, other, indep}) setnationattrs(n, {});
        for (int n : {nat, other}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
        // The first spell of each path with a level is its basic spell.
        mkspell(s_fire1, {"Flare Up", 2, 0, 0, 1, 2});
        // Same school, level and path as the row before it, so its absence from the basics shows
        // that just the first spell of a path is taken.
        mkspell(s_fire2, {"Second Flame", 2, 0, 0, 1, 2});
        mkspell(s_air1, {"Gust", 2, 0, 1, 1, 2});
        mkspell(s_water1, {"Splash", 2, 0, 2, 1, 2});
        mkspell(s_earth1, {"Pebble", 2, 0, 3, 1, 2});
        mkspell(s_astral1, {"Glimmer", 2, 0, 4, 1, 2});
        mkspell(s_death1, {"Chill Touch", 2, 0, 5, 1, 2});
        mkspell(s_nature1, {"Thorn", 2, 0, 6, 1, 2});
        mkspell(s_glamour1, {"Shimmer", 2, 6, 7, 1, 2});
        // School 6 and research level 1, yet still a basic spell: the default contents do not
        // depend on research level 0.
        mkspell(s_blood1, {"Bleed", 6, 1, 8, 1, 2});
        mkspell(s_holy_any, {"Blessing", 7, 1, 9, 1, 2});
        // Attribute 750 ties a prayer to the god's strongest path. The value -1 asks for a god
        // with no path above 3, and two values, as in s_holy_earth, mean that either path will do.
        mkspell(s_holy_nodom, {"Humble Prayer", 7, 1, 9, 1, 2, {{750, -1}}});
        mkspell(s_holy_fire, {"Pyre Prayer", 7, 1, 9, 1, 2, {{750, 0}}});
        mkspell(s_holy_earth, {"Stone Prayer", 7, 1, 9, 1, 2, {{750, 3}, {750, 0}}});
        mkspell(s_holy_own, {"Own Prayer", 7, 1, 9, 1, 2, {{278, nat}}});
        mkspell(s_holy_barred, {"Foreign Prayer", 7, 1, 9, 1, 2, {{278, other}}});
        // With school -2 the level field holds the nation number, here 12, instead of a research
        // level.
        mkspell(s_national12, {"Home Call", -2, nat, 0, 1, 2});
        // Effects from 10001 up mark the rows the tests count as rituals; the value 2 elsewhere
        // marks the other spells.
        mkspell(s_conj0, {"Small Summons", 0, 0, 3, 1, 10001});
        mkspell(s_conj3, {"Big Summons", 0, 3, 3, 2, 10001});
        mkspell(s_evo5, {"Fire Storm", 2, 5, 0, 3, 2});
        mkspell(s_alt9, {"Great Change", 1, 9, 4, 4, 10010});
        mkspell(s_alt9epic, {"Epic Change", 1, 9, 4, 5, 10010});
        mkspell(s_div9, {"Star Prayer", 7, 9, 4, 3, 2});  // Divine, but not a priest spell
        mkspell(s_nopath, {"No Path", 0, 0, -1, 0, 2});
        mkspell(s_restr12_30, {"Twin Spell", 0, 0, 2, 1, 2, {{278, nat}, {278, other}}});
        // Attribute 278 lists the nations allowed to have the spell and may be repeated; 279 in
        // s_notfor30 shuts a nation out.
        mkspell(s_restr0, {"Zero Spell", 0, 0, 2, 1, 2, {{278, 0}}});
        mkspell(s_notfor30, {"Not For 30", 0, 0, 2, 1, 2, {{278, nat}, {278, other}, {279, other}}});
        mkspell(s_realm, {"Realm Spell", 0, 0, 2, 1, 2, {{602, 4}}});
        mkspell(s_grasp, {"Shocking Grasp", 2, 2, 1, 1, 2});
        mkspell(s_mistform, {"Mistform", 4, 4, 1, 2, 2});
        mkspell(s_skeleton, {"Animate Skeleton", 0, 1, 5, 1, 2});
        mkspell(s_dust, {"Dust to Dust", 2, 2, 5, 1, 2});
        mkspell(s_handdust, {"Hand of Dust", 2, 5, 5, 2, 2});
        mkspell(s_ritual, {"Small Ritual", 0, 0, 0, 1, 10001});
        fxcommon::basemon(mon_cloudmage, "Cloud Mage", monstats{}, 0);
        fxcommon::basemon(mon_conjurer, "Conjurer", monstats{}, 0);
        fxcommon::basemon(mon_soldier, "Soldier", monstats{}, 0);
    }
    void TearDown() override
    {
        // The nation table is shared with other suites, so attributes set by a test must not stay
        // behind.
        for (int n : {nat, other, indep}) setnationattrs(n, {});
    }
    // A god of the nation with path levels (paths 0..8).
    void godpaths(int n, std::initializer_list<int> lv)
    {
        // Writes just the levels listed and leaves later paths as they were, so a caller that
        // needs a clean god clears pathbyte first.
        int p = 0;
        for (int l : lv) kingdom[n].pathbyte[p++] = uint8_t(l);
    }
    static bool has(const vector<int> &b, int s) { return std::find(b.begin(), b.end(), s) != b.end(); }
    static const vector<int> basics;
    // Sets up a unit and its commander with one level in path 1, which is what makes cispellbook
    // count it as a mage. Each mage needs its own unit and commander number.
    void mage(int unr, int cnr, int mnr, int owner)
    {
        fxcommon::baseunit(unr, mnr, 10, prov, owner);
        fxcommon::basecom(cnr, unr).path[1] = 1;
    }
};

// Listed in table order because the tests compare whole books, not sets.
const vector<int> Spellbook::basics = {s_fire1, s_air1, s_water1, s_earth1, s_astral1,
                                       s_death1, s_nature1, s_glamour1, s_blood1};

// Compares the complete book for several gods, so a spell too many, a missing one or a changed
// order all fail. s_holy_barred appears in no row since its 278 names nation 30.
TEST_F(Spellbook, DefaultContentsFollowTheGod)
{
    struct row {
        const char *why;
        std::initializer_list<int> paths;
        vector<int> priests;
    } rows[] = {
        {"no path above 3", {3, 3, 0, 3}, {s_holy_any, s_holy_nodom, s_holy_own}},
        {"fire strongest", {5, 0, 0, 4}, {s_holy_any, s_holy_fire, s_holy_earth, s_holy_own}},
        {"earth strongest", {0, 0, 0, 6}, {s_holy_any, s_holy_earth, s_holy_own}},
        {"tie: the lower path", {0, 0, 0, 5, 0, 0, 0, 5}, {s_holy_any, s_holy_earth, s_holy_own}},
    };
    for (const row &r : rows) {
        for (int p = 0; p < 10; p++) kingdom[nat].pathbyte[p] = 0;
        godpaths(nat, r.paths);
        defaultspellbook(nat);
        vector<int> want = basics;
        want.insert(want.end(), r.priests.begin(), r.priests.end());
        want.push_back(s_national12);
        EXPECT_EQ(book(nat), want) << r.why;
    }
    // Own priest spells only: the unrestricted ones go.
    setnationattrs(nat, {{156, 1}});
    // With all paths at 0, s_holy_nodom would qualify again, so its absence here comes from
    // attribute 156 alone.
    for (int p = 0; p < 10; p++) kingdom[nat].pathbyte[p] = 0;
    defaultspellbook(nat);
    vector<int> want = basics;
    want.push_back(s_holy_own);
    want.push_back(s_national12);
    EXPECT_EQ(book(nat), want);
    // The independents have no god and no national spell of nation 12.
    defaultspellbook(indep);
    want = basics;
    // s_holy_own is missing because its 278 names nation 12, while s_holy_nodom stays because no
    // path is above 3.
    want.insert(want.end(), {s_holy_any, s_holy_nodom});
    EXPECT_EQ(book(indep), want);
}

TEST_F(Spellbook, NationalRestrictions)
{
    // Nation attribute 289 holds the home realm that spell attribute 602 asks for. Both are 4
    // here, so s_realm opens for nation 30 and stays barred for nation 12, which has no such
    // attribute.
    setnationattrs(other, {{289, 4}});
    struct row {
        const char *why;
        int spell, nation, barred;
    } rows[] = {
        {"open to all", s_conj0, nat, 0},
        {"restricted to 12 and 30: 12", s_restr12_30, nat, 0},
        {"restricted to 12 and 30: 30", s_restr12_30, other, 0},
        {"restricted to 12 and 30: 5", s_restr12_30, 5, 1},
        {"restricted to 12 and 30: no nation", s_restr12_30, -1, 1},
        {"not for 30 wins over the restriction", s_notfor30, other, 1},
        {"not for 30 leaves 12 alone", s_notfor30, nat, 0},
        {"restricted to 0: only the independents", s_restr0, nat, 1},
        {"restricted to 0: the independents", s_restr0, indep, 0},
        {"home realm held", s_realm, other, 0},
        {"home realm not held", s_realm, nat, 1},
    };
    for (const row &r : rows) EXPECT_EQ(spellrestricted(r.spell, r.nation), r.barred) << r.why;
}

TEST_F(Spellbook, ResearchFillsTheBook)
{
    godpaths(nat, {0});
    // reslevel is indexed by school and the limit is inclusive: 3 admits s_conj3, while 4 in
    // school 2 stops short of s_evo5 and s_handdust at level 5.
    spellstuff[nat].reslevel[0] = 3;
    spellstuff[nat].reslevel[2] = 4;
    spellstuff[nat].reslevel[1] = 8;
    spellstuff[nat].reslevel[7] = 9;
    // School 1 stands at 8, so both level 9 spells are out of reach. The epic one must be
    // registered before the rebuild to get in; s_alt9 shows that its neighbour does not follow.
    addepicspell(nat, s_alt9epic);
    updspellbook(nat);
    const vector<int> b = book(nat);
    for (int s : {s_conj0, s_conj3, s_restr12_30, s_notfor30, s_grasp, s_dust, s_alt9epic, s_ritual})
        EXPECT_TRUE(has(b, s)) << s;
    // Each is kept out for its own reason: too high a level, a missing path, a restriction or a
    // realm not held. s_div9 stays out although school 7 has reached its level 9.
    for (int s : {s_evo5, s_alt9, s_div9, s_nopath, s_restr0, s_realm, s_handdust})
        EXPECT_FALSE(has(b, s)) << s;
    // Every spell stands once, in the order it was added.
    vector<int> sorted = b;
    std::sort(sorted.begin(), sorted.end());
    // s_fire1 qualifies twice, as a basic spell and as level 0 of school 2, so a repeat is
    // possible. Sorting puts equal numbers side by side, where unique would find them.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(spellbookindex(nat, s_fire1), 0);
    EXPECT_EQ(spellbookindex(nat, s_evo5), -1);
    // Names are matched without regard to case.
    EXPECT_EQ(knowsspell(nat, "big SUMMONS"), 1);
    EXPECT_EQ(knowsspell(nat, "Fire Storm"), 0);
    // The four are s_conj0, s_conj3, s_alt9epic and s_ritual. The count with 0 must give the rest,
    // so the two kinds together cover the book.
    EXPECT_EQ(countbookspells(nat, 1), 4) << "rituals";
    EXPECT_EQ(countbookspells(nat, 0), int(b.size()) - 4);
    setgamernd(3);
    const int r = grbs(nat);
    EXPECT_TRUE(r == s_conj0 || r == s_conj3 || r == s_alt9epic || r == s_ritual) << r;
    EXPECT_EQ(grbs(other), 0) << "an empty book has no ritual";
}

TEST_F(Spellbook, AddingToTheBook)
{
    spellbook[nat][0] = -1;
    // The result is the slot of the spell, also when it was there before; a repeat adds nothing,
    // so slot 2 still holds the end mark.
    EXPECT_EQ(addtospellbook(s_conj3, nat), 0);
    EXPECT_EQ(addtospellbook(s_conj0, nat), 1);
    EXPECT_EQ(addtospellbook(s_conj3, nat), 0) << "already there";
    EXPECT_EQ(spellbook[nat][2], -1);
    EXPECT_EQ(addtospellbook(-1, nat), -1);
    EXPECT_EQ(addtospellbookname("dust to dust", nat), 2);
    EXPECT_EQ(addtospellbookname("No Such Spell", nat), -1);
    // A full book: the last slot holds a spell and no end mark.
    for (int i = 0; i < SPELLBOOKLEN - 1; i++) spellbook[other][i] = int16_t(3000 + i);
    spellbook[other][SPELLBOOKLEN - 1] = -1;
    EXPECT_EQ(addtospellbook(s_fire1, other), SPELLBOOKLEN - 1);
    EXPECT_EQ(addtospellbook(s_air1, other), -1);
    // With no end mark left, the search has to stop at the array length.
    EXPECT_EQ(spellbookindex(other, s_fire1), SPELLBOOKLEN - 1);
    EXPECT_DEATH(addtospellbook(1, MAXNATIONS), "addtospellbook: bad player");
}

TEST_F(Spellbook, ArenaBookByLevel)
{
    const int n = arenaspellbook(nat, 0);
    const vector<int> b = book(nat);
    EXPECT_EQ(int(b.size()), n);
    // Holds for the basics too: s_blood1 at level 1 is not slipped in as it is by
    // defaultspellbook.
    for (int s : b) EXPECT_EQ(spell[s].reslevel, 0) << s;
    EXPECT_TRUE(has(b, s_restr0)) << "a first restriction of 0 counts as none";
    EXPECT_TRUE(has(b, s_notfor30)) << "not-for is not consulted";
    // Nation 12 lacks realm 4, so spellrestricted would bar this spell; the arena fill applies a
    // looser rule.
    EXPECT_TRUE(has(b, s_realm)) << "nor the home realm";
    EXPECT_FALSE(has(b, s_nopath));
    EXPECT_FALSE(has(b, s_holy_any)) << "level 1";
    EXPECT_FALSE(has(b, s_national12)) << "level 12";
    EXPECT_TRUE(has(book(nat), s_fire1));
    arenaspellbook(5, 0);
    EXPECT_FALSE(has(book(5), s_restr12_30)) << "restricted to others";
}

TEST_F(Spellbook, IndependentMagesRewriteTheBook)
{
    defaultspellbook(indep);
    const vector<int> plain = book(indep);
    cispellbook(indep, prov);
    EXPECT_EQ(book(indep), plain) << "no mage: the default contents";

    // A soldier is no mage; a cloud mage knows level 3 and its named spells.
    fxcommon::baseunit(1, mon_soldier, 10, prov, indep);
    mage(2, 0, mon_cloudmage, indep);
    cispellbook(indep, prov);
    vector<int> b = book(indep);
    EXPECT_TRUE(has(b, s_conj3));
    EXPECT_FALSE(has(b, s_evo5));
    EXPECT_FALSE(has(b, s_glamour1)) << "the level rewrite drops the default contents";
    // s_mistform is level 4, above the mage's 3, so it can only have come in by name.
    EXPECT_EQ(b.back(), s_mistform) << "named spells follow the level fill";

    // A second mage rewrites again: the first mage's named spells beyond
    // level 3 are cut, and the list ends with the conjurer's names.
    mage(3, 1, mon_conjurer, indep);
    cispellbook(indep, prov);
    b = book(indep);
    EXPECT_FALSE(has(b, s_mistform));
    EXPECT_TRUE(has(b, s_grasp)) << "level 2, refilled";
    EXPECT_EQ(b.back(), s_handdust);

    // A negative level keeps the default contents and appends the names.
    fxcommon::clearfixturerows(10, 10);
    mage(2, 0, mon_cloudmage, indep);
    // Attribute 480 overrides the level the mage type would give. At -1 there is no level fill, so
    // s_grasp and s_mistform land behind the untouched default contents.
    setmonattr(mon_cloudmage, static_cast<ukey>(480), -1);
    cispellbook(indep, prov);
    vector<int> want = plain;
    want.insert(want.end(), {s_grasp, s_mistform});
    EXPECT_EQ(book(indep), want);
    setmonattr(mon_cloudmage, static_cast<ukey>(480), 0);
}

TEST_F(Spellbook, RebuildOrderDoesNotMatter)
{
    for (int n : {5, 6, nat, other}) {
        kingdom[n].controller = 1;
        kingdom[n].nationnr = int16_t(n);
        // Gives the four nations different research: nation 6 gets levels 1 and 6, nation 12 gets
        // 2 and 5.
        spellstuff[n].reslevel[0] = int16_t(n % 5);
        spellstuff[n].reslevel[2] = int16_t(n % 7);
    }
    godpaths(6, {0, 5});
    kingdom[other].nationnr = 6;  // a disciple prays like its leader
    for (int n = 0; n < MAXNATIONS; n++) updspellbook(n);
    vector<vector<int>> forward;
    for (int n = 0; n < MAXNATIONS; n++) forward.push_back(book(n));
    // Backwards, nation 30 is rebuilt before nation 6, whose god it shares. The books are also
    // still full from the first pass, so leftovers would show up as a difference.
    for (int n = MAXNATIONS - 1; n >= 0; n--) updspellbook(n);
    for (int n = 0; n < MAXNATIONS; n++) EXPECT_EQ(book(n), forward[n]) << n;
    // Guards against a hollow pass in which all books are alike.
    EXPECT_NE(forward[other], forward[nat]);
}

}  // namespace
