// Recruitment lists of provinces and the nations' recruitment masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/world/fixture_nation.h"
#include "world/tables/spell.h"
#include "world/provinces/recruit.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/sites.h"

using namespace nfx;

namespace {

// Checks which monsters a nation may recruit and where: the kind and place mask from monreq, the
// yes/no answers of canrecruit, and the province lists that createslist0 leaves in the shared
// slist. The fixture gives nat_a a short recruitment list and a province it holds. Each test then
// adds a fort, temple, population, site or terrain key and rebuilds the list, since the list
// reflects the province as it was when last built. The last test fills the definition rows and
// follows them through syncreclists into the lists the rules read.
constexpr int mon_soldier = 350;
constexpr int mon_archer = 351;
constexpr int mon_captain = 352;
constexpr int mon_priest = 353;  // sacred
constexpr int mon_woodsman = 354;
constexpr int mon_fish = 355;
constexpr int mon_cheap = 356;
constexpr int mon_dear = 357;
constexpr int mon_mid = 358;
constexpr int mon_local = 359;
constexpr int site_grove = 3900;

// Overwrites the row from its first slot and closes it with -1. Callers that already end their
// entries with -1 get a second one behind it, which changes nothing for a reader that stops at the
// first.
void reclist(int nat, std::initializer_list<int> entries)
{
    int i = 0;
    for (int v : entries) natreclist[nat][i++] = v;
    natreclist[nat][i] = -1;
}

// highestslist is the index of the last entry, not a count, hence the + 1; at -1 the result is an
// empty vector.
std::vector<int> slistnow()
{
    return std::vector<int>(slist, slist + highestslist + 1);
}

class Recruit : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        clearreclists();
        for (int m : {mon_soldier, mon_archer, mon_captain, mon_woodsman, mon_cheap, mon_dear, mon_mid,
                      mon_local})
            mkmon(m);
        mkmon(mon_priest, mf_holy);
        mkmon(mon_fish, mf_aquatic);
        monster[mon_cheap].gcost = 5;
        monster[mon_mid].gcost = 20;
        monster[mon_dear].gcost = 60;
        // A capital changes the answer of terrainclass, so these nations start without one and a
        // test sets its own when it needs it.
        for (int n = 5; n < 16; n++) kingdom[n].capital = -1;
        land[prov_plain].fortowner = nat_a;
        land[prov_plain].owner = nat_a;
        // Negative entries split the row into sections. Entries before the first marker are units
        // needing a fort, those after -2 are commanders needing a fort, and those after -3 are
        // units for a province without one.
        reclist(nat_a, {mon_soldier, mon_priest, -2, mon_captain, -3, mon_archer, -1});
        clearsite(site_grove);
    }
    void TearDown() override
    {
        clearreclists();
        clearsite(site_grove);
    }
};

TEST_F(Recruit, MonreqMasksAndKinds)
{
    reclist(nat_b, {mon_soldier, -2, mon_captain, -3, mon_archer, -5, mon_fish, -1});
    nationattr(nat_b, nkey::forestrec, mon_soldier);
    nationattr(nat_b, nkey::forestcom, mon_archer);
    struct row {
        int mnr, kind;
        uint32_t mask;
    } rows[] = {
        {mon_soldier, 1, rq_fort | (1u << 4)},     // fort section merged with the forest key
        {mon_captain, 2, rq_fort},
        {mon_archer, 2, rq_nofort},                // the forest commander key decides the kind
        {mon_fish, 1, rq_coastfort},
        {mon_priest, 0, 0},
    };
    for (const row &r : rows) {
        // The mask starts at 99, so the expected 0 for the priest, who is not on the list of
        // nat_b, proves that monreq writes the mask even when it finds nothing.
        uint32_t mask = 99;
        EXPECT_EQ(monreq(r.mnr, nat_b, &mask), r.kind) << r.mnr;
        EXPECT_EQ(mask, r.mask) << r.mnr;
    }
    EXPECT_EQ(monreq(-1, nat_b, nullptr), 0);
    EXPECT_EQ(monreq(mon_soldier, -1, nullptr), 0);
}

TEST_F(Recruit, UnderwaterNationsRecruitUnderTheSea)
{
    nationattr(nat_b, nkey::uwnation, 1);
    // The sections are the same as for a land nation, but the key turns their places into
    // underwater ones: the leading section gives rq_uwfort and the one after -3 gives rq_uwnofort.
    reclist(nat_b, {mon_fish, -3, mon_archer, -1});
    uint32_t mask = 0;
    EXPECT_EQ(monreq(mon_fish, nat_b, &mask), 1);
    EXPECT_EQ(mask, rq_uwfort);
    EXPECT_EQ(monreq(mon_archer, nat_b, &mask), 1);
    EXPECT_EQ(mask, rq_uwnofort);
    EXPECT_EQ(canrecruit(mon_fish, nat_b, 0), 1);
}

TEST_F(Recruit, CanRecruitOnlyInOrdinaryPlaces)
{
    nationattr(nat_a, nkey::coastrec, mon_woodsman);
    struct row {
        int mnr, flag, want;
    } rows[] = {
        {mon_soldier, 0, 1}, {mon_captain, 0, 2}, {mon_archer, 0, 0}, {mon_archer, 1, 1},
        {mon_woodsman, 0, 0}, {mon_dear, 0, 0},   {-1, 0, 0},
    };
    for (const row &r : rows) EXPECT_EQ(canrecruit(r.mnr, nat_a, r.flag), r.want) << r.mnr;
    EXPECT_EQ(anynationrecruits(mon_captain), 2);
    EXPECT_EQ(anynationrecruits(mon_dear), 0);
    // A type whose recruitment limit is used up is nobody's to recruit.
    setmonattr(mon_soldier, ukey::reclimit, -1);
    EXPECT_EQ(canrecruit(mon_soldier, nat_a, 0), 0);
    EXPECT_EQ(anynationrecruits(mon_soldier), 0);
    // One people is so numerous that the limit leaves it twenty more.
    playnation(33);
    reclist(33, {mon_soldier, -1});
    EXPECT_EQ(canrecruit(mon_soldier, 33, 0), 1);
    EXPECT_EQ(anynationrecruits(mon_soldier), 1);
    setmonattr(mon_soldier, ukey::reclimit, -22);
    EXPECT_EQ(canrecruit(mon_soldier, 33, 0), 0);
    kingdom[33].controller = 0;
}

TEST_F(Recruit, FortProvinceListsSacredOnlyWithTemple)
{
    land[prov_plain].fortnr = 1;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_soldier}));
    // sl_unitsno asks for the units held back. The sacred priest moves from this list to sl_units
    // as soon as the temple stands.
    createslist0(prov_plain, sl_unitsno);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_priest}));
    land[prov_plain].temple = 1;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_soldier, mon_priest}));
    createslist0(prov_plain, sl_coms);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_captain}));
    // With 1 as its last argument createslist puts the commanders in front of the units asked for,
    // so the captain leads the list.
    createslist(prov_plain, sl_units, 1);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_captain, mon_soldier, mon_priest}));
    // The third argument of slisthas asks about commanders and the fourth about units. The priest
    // is a unit, so it is found with 0, 1 and missed with 1, 0.
    EXPECT_EQ(slisthas(mon_priest, prov_plain, 0, 1), 1);
    EXPECT_EQ(slisthas(mon_priest, prov_plain, 1, 0), 0);
    EXPECT_EQ(slisthas(mon_priest, 0, 1, 1), 0);
}

TEST_F(Recruit, UnfortifiedProvinceAndPopulation)
{
    // A population row uses the same -2 marker: the woodsman before it is a unit, the dear one
    // after it a commander. The province has no fort, so the nation itself adds its archer, ahead
    // of the population's recruits.
    popreclist[7][0] = mon_woodsman;
    popreclist[7][1] = -9;  // stray markers are skipped
    popreclist[7][2] = -2;
    popreclist[7][3] = mon_dear;
    popreclist[7][4] = -1;
    land[prov_plain].popnr = 7;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_archer, mon_woodsman}));
    createslist0(prov_plain, sl_coms);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_dear}));
    // Nations that take no foreign recruits ignore the population.
    nationattr(nat_a, nkey::noforeignrec, 1);
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_archer}));
    // poptypeof returns the population type and sets part to 0 for a unit or 1 for a commander. A
    // monster that no population offers gives type 0.
    int part = -1;
    EXPECT_EQ(poptypeof(mon_dear, &part), 7);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(poptypeof(mon_woodsman, &part), 7);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(poptypeof(mon_soldier, &part), 0);
}

TEST_F(Recruit, UnderwaterNationOnLandFortKeepsOtherRecruits)
{
    // The soldier and priest drop out because the leading section of an underwater nation means a
    // fort under the sea. The archer needs a province without a fort, which leaves the forest fort
    // recruit alone.
    nationattr(nat_a, nkey::uwnation, 1);
    nationattr(nat_a, nkey::forestrec, mon_archer);  // without a fort only
    nationattr(nat_a, nkey::forestfortrec, mon_woodsman);
    mkland(prov_plain, {tb_forest});
    land[prov_plain].fortowner = nat_a;
    land[prov_plain].fortnr = 1;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_woodsman}));
}

TEST_F(Recruit, SiteRecruitsSortedNationalSitesChooseByNation)
{
    setsitename(site_grove, "Fixture Grove");
    // The prices are 60, 5 and 20 in the order added, so the expected cheap, mid, dear can only
    // come from sorting.
    setsiteattr(site_grove, nkey::mon, mon_dear, 0);
    setsiteattr(site_grove, nkey::mon, mon_cheap, 0);
    setsiteattr(site_grove, nkey::mon, mon_mid, 0);
    land[prov_plain].sites[0] = site_grove;
    // The holder must know the site in this slot; the same flag is set for nat_b further down,
    // before it takes over the fort.
    land[prov_plain].siteknown[nat_a][0] = 1;
    createslist0(prov_plain, sl_units);
    // The nation's own recruits first, in list order; the site's by price.
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_archer, mon_cheap, mon_mid, mon_dear}));

    clearsite(site_grove);
    // A site bound to a nation serves two lists: its own nation gets the monsters under key 374,
    // and another holder gets those under the ordinary key. Here nat_a sees mon_local and nat_b
    // sees mon_cheap.
    setsiteattr(site_grove, nkey::nat, nat_a, 0);
    setsiteattr(site_grove, nkey::mon, mon_cheap, 0);
    setsiteattr(site_grove, static_cast<nkey>(374), mon_local, 0);
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_archer, mon_local}));
    land[prov_plain].fortowner = nat_b;
    land[prov_plain].siteknown[nat_b][0] = 1;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_cheap}));
}

TEST_F(Recruit, FullListIsCappedNotFatal)
{
    // A modded nation may offer more than one list holds.
    int i = 0;
    // The nation offers 41 fort units of its own plus ten from each of two terrain keys, 61 in
    // all, which is more than slist holds.
    for (int m = 0; m < 41; m++) natreclist[nat_a][i++] = 2000 + m;
    natreclist[nat_a][i] = -1;
    for (int m = 0; m < 41; m++) mkmon(2000 + m);
    for (int j = 0; j < 10; j++) {
        mkmon(2100 + j);
        nationattr(nat_a, nkey::forestfortrec, 2100 + j);
        mkmon(2200 + j);
        nationattr(nat_a, nkey::landrec, 2200 + j);
    }
    mkland(prov_plain, {tb_forest});
    land[prov_plain].fortowner = nat_a;
    land[prov_plain].fortnr = 1;
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(highestslist, SLISTCAP - 1);
    EXPECT_EQ(slist[0], 2000);
    // Terrain recruits take the first of each list, then the second ...
    EXPECT_EQ(slist[41], 2100);
    EXPECT_EQ(slist[42], 2200);
    // The two terrain lists alternate from slot 41, so 2100 + k lands in slot 41 + 2k. 2104
    // therefore sits in slot 49, the last one, and the remaining terrain recruits are dropped.
    EXPECT_EQ(slist[SLISTCAP - 1], 2104);
    for (int m = 0; m < 41; m++) mkmon(2000 + m);  // leave the rows clean
    clearreclists();
}

TEST_F(Recruit, FindByTypeOrBase)
{
    land[prov_plain].fortnr = 1;
    createslist0(prov_plain, sl_units);
    // slistfind searches the list built last and returns an index. The captain is missing because
    // only units were asked for, and monster 0 does not match any entry.
    EXPECT_EQ(slistfind(mon_soldier), 0);
    EXPECT_EQ(slistfind(mon_captain), -1);
    EXPECT_EQ(slistfind(0), -1);
}

TEST_F(Recruit, TerrainClassByTerrainAndLists)
{
    land[prov_plain].fortnr = 1;
    // choice starts at 0 so that the -1 written for a province without a class can be told from an
    // untouched variable.
    int choice = 0;
    EXPECT_EQ(terrainclass(prov_plain, &choice), 0);  // the nation has no class lists
    EXPECT_EQ(choice, -1);
    nationattr(nat_a, static_cast<nkey>(406), mon_woodsman);
    EXPECT_EQ(terrainclass(prov_plain, &choice), 1);
    EXPECT_EQ(choice, 1);
    createslist0(prov_plain, sl_units);
    EXPECT_EQ(slistnow(), (std::vector<int>{mon_soldier, mon_woodsman}));
    // The same province loses its class while it is the nation's capital, although the class list
    // is still there.
    kingdom[nat_a].capital = prov_plain;
    EXPECT_EQ(terrainclass(prov_plain, &choice), 0);
    kingdom[nat_a].capital = -1;
    // Swamp gives class 5 through key 420, where plain land gave class 1 through key 406. The
    // choice differs as well, 0 here against 1 there.
    mkland(prov_other, {tb_swamp});
    land[prov_other].fortowner = nat_a;
    land[prov_other].fortnr = 1;
    nationattr(nat_a, static_cast<nkey>(420), mon_archer);
    EXPECT_EQ(terrainclass(prov_other, &choice), 5);
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(terrainclass(prov_sea, &choice), 0);
}

TEST_F(Recruit, RitualSummons)
{
    // Rituals are looked for from spell 150 up to the table's end row.
    std::vector<spellrec> keep(spell, spell + 400);
    for (int s = 1; s < 400; s++) clearspell(s);
    setspellend(300);
    // Rows 120 and 310 carry summons that must be ignored, one below the first ritual row and one
    // past the end row. Row 210 names the same monster as row 200, and the answer is still 200.
    spell[120].effect = 10001;
    spell[120].damage = mon_mid;
    spell[200].effect = 10037;
    spell[200].damage = mon_dear;
    spell[210].effect = 10038;
    spell[210].damage = mon_dear;
    spell[310].effect = 10031;
    spell[310].damage = mon_cheap;
    struct row {
        int mnr, want;
    } rows[] = {{mon_dear, 200}, {mon_mid, 0}, {mon_cheap, 0}, {mon_soldier, 0}};
    for (const row &r : rows) EXPECT_EQ(ritualsummons(r.mnr), r.want) << r.mnr;
    std::copy(keep.begin(), keep.end(), spell);
}

TEST_F(Recruit, BadProvinceStops)
{
    // EXPECT_EXIT runs each call in a child process, so the exit ends the child only, and it also
    // matches the text printed to stderr.
    EXPECT_EXIT(createslist0(MAXLAND, sl_units), testing::ExitedWithCode(1), "csl: bad lnr");
    EXPECT_EXIT(slau(-1, mon_soldier, sl_units), testing::ExitedWithCode(1), "slau: bad lnr");
    EXPECT_EXIT(slac(-1, mon_soldier, sl_coms), testing::ExitedWithCode(1), "slac: bad lnr");
    land[prov_other].fortowner = -1;
    EXPECT_EXIT(createslist0(prov_other, sl_units), testing::ExitedWithCode(1), "csl: bad player");
}

}  // namespace

namespace {

// The lists the rules read are the definitions' own: what the data or a mod
// put into a nation row or a population type reaches monreq and the
// province lists once they are taken over.
TEST_F(Recruit, DefinitionsReachTheRulesWhenTakenOver)
{
    nationrec &n = nation[nat_b];
    std::fill(std::begin(n.rec), std::end(n.rec), 0);
    // The 0 after -2 is the "no one" entry. The ten values here become the nine of want, and the
    // empty sections -4, -5 and -6 keep their markers.
    const int32_t def[] = {mon_soldier, -2, 0, mon_captain, -3, mon_archer, -4, -5, -6, -1};
    std::copy(std::begin(def), std::end(def), n.rec);
    std::fill(std::begin(poptype[7]), std::end(poptype[7]), 0);
    const int32_t pop[] = {mon_woodsman, -2, mon_captain, -1};
    std::copy(std::begin(pop), std::end(pop), poptype[7]);
    // The definitions are filled but not yet taken over, so the rules still see an empty list and
    // the captain is unknown.
    EXPECT_EQ(monreq(mon_captain, nat_b, nullptr), 0);
    syncreclists();
    // The "no one" entry is left out and the copy ends at -1.
    const std::vector<int> want = {mon_soldier, -2, mon_captain, -3, mon_archer, -4, -5, -6, -1};
    EXPECT_EQ(std::vector<int>(natreclist[nat_b], natreclist[nat_b] + want.size()), want);
    EXPECT_EQ(natreclist[nat_b][RECLISTLEN - 1], -1);
    uint32_t mask = 0;
    EXPECT_EQ(monreq(mon_soldier, nat_b, &mask), 1);
    // Only the fort bit is compared, which leaves room for further place bits in the mask.
    EXPECT_EQ(mask & rq_fort, rq_fort);
    EXPECT_EQ(monreq(mon_captain, nat_b, &mask), 2);
    EXPECT_EQ(monreq(mon_archer, nat_b, &mask), 1);
    EXPECT_EQ(mask & rq_nofort, rq_nofort);
    int part = -1;
    EXPECT_EQ(poptypeof(mon_woodsman, &part), 7);
    EXPECT_EQ(part, 0);
    // A row that was never filled (all zero) offers nothing.
    std::fill(std::begin(n.rec), std::end(n.rec), 0);
    syncreclists();
    EXPECT_EQ(natreclist[nat_b][0], -1);
    EXPECT_EQ(monreq(mon_soldier, nat_b, nullptr), 0);
    clearreclists();
    // Both definition rows are left with markers alone, so a later syncreclists takes no monsters
    // from them.
    poptype[7][0] = -2;
    poptype[7][1] = -1;
    n.rec[0] = -2;
    n.rec[1] = -1;
}

}  // namespace
