// Searching for sites, the lost finding their way home and the hunters that
// stay away while one of their kind walks the world.
#include "host/world/sitesearch.h"

#include "host/provinces/landzero.h"
#include "units/unitfx.h"
#include "tests/host/world/monthfix.h"
#include "world/armies/hostorder.h"
#include "world/units/affliction.h"
#include "world/units/unitattr.h"

using namespace mfix;

namespace {

// Places commanders or lone units by hand, runs a whole host step or draws from returnland, and
// then checks the messages, the units or the dice. Vale 4 starts out held by ALLY, NAT's team
// mate, with three sites of path 0: two within reach of a searcher of strength 1 and one beyond
// it. Messages and dice are global, so tests clear or seed them again between runs.
class Search : public Month {
protected:
    void SetUp() override
    {
        // Must come first: it clears the world, and the sites and owner below are laid over that.
        Month::SetUp();
        const char *names[3] = {"Ember Well", "Ash Grove", "Deep Cellar"};
        for (int i = 0; i < 3; i++) {
            clearsite(60 + i);
            setsitename(60 + i, names[i]);
            site[60 + i].path = 0;                 // Fire
            site[60 + i].level = int16_t(i < 2 ? 1 : 3);
            land[4].sites[i] = int16_t(60 + i);
        }
        land[4].owner = land[4].fortowner = ALLY;
    }
    int searcher(int cnr, int fire)
    {
        mkcom(cnr, cnr, MAN, 4, NAT, ho_search);
        com[cnr].path[0] = uint8_t(fire);
        return cnr;
    }
};

TEST_F(Search, TwoSitesFoundInAnAlliesProvinceAreToldToBothNations)
{
    const int c = searcher(0, 1);
    host_se();
    const std::string mine = msgs(NAT), theirs = msgs(ALLY);
    // The bar that msgs puts after each message comes right behind Ash Grove, so the match also
    // proves that the level 3 Deep Cellar stayed hidden.
    EXPECT_NE(mine.find("Leader0 has found 2 magic sites in Vale 4.\n\nThe sites found were:\nEmber Well\nAsh Grove\n|"),
              std::string::npos)
        << mine;
    EXPECT_NE(theirs.find("An allied commander from Nation5 has found 2 magic sites in Vale 4.\n\nThe sites found "
                          "were:\nEmber Well\nAsh Grove\n|"),
              std::string::npos)
        << theirs;
    EXPECT_EQ(com[c].hostorder, ho_search);
}

TEST_F(Search, FailedSearchersGiveOneMessageNamingTheBest)
{
    // With both level 1 sites known, only the level 3 one is left, beyond even Leader1's strength
    // of 2.
    land[4].siteknown[NAT][0] = land[4].siteknown[NAT][1] = 1;
    searcher(0, 1);
    searcher(1, 2);  // the most skilled of the three
    searcher(2, 0);
    host_se();
    EXPECT_EQ(countmsgs("have searched"), 1);
    EXPECT_NE(msgs(NAT).find("Leader1 and 2 more mages have searched Vale 4 for magic sites, but none were found."),
              std::string::npos)
        << msgs(NAT);
    // The first message is cleared, so a count of 1 shows that the standing orders made the
    // searchers go again.
    remmsg(1, 1);
    host_se();
    EXPECT_EQ(countmsgs("have searched"), 1);
}

TEST_F(Search, OneFailedSearcherIsToldAlone)
{
    land[4].siteknown[NAT][0] = land[4].siteknown[NAT][1] = 1;
    searcher(0, 1);
    host_se();
    EXPECT_NE(msgs(NAT).find("Leader0 has searched Vale 4 for magic sites, but none were found.\n\nEither there are no "
                             "more magic sites here, or a more skilled mage is required to reveal them."),
              std::string::npos)
        << msgs(NAT);
}

TEST_F(Search, TheReturnLandsAtHomeByItsChance)
{
    land[6].owner = NAT;
    const struct {
        int chance, lowpct, highpct;
    } rows[] = {{110, 100, 100}, {100, 100, 100}, {90, 84, 100}, {10, 10, 32}};
    for (const auto &r : rows) {
        int home = 0;
        const int trials = 200;
        for (int t = 0; t < trials; t++) {
            setgamernd(t + 1);
            home += returnland(NAT, r.chance) == 6;
        }
        // Scaled up to avoid division: at chance 10, 20 to 64 of the 200 trials must end in Vale
        // 6; at 100 or more, every one must.
        EXPECT_GE(home * 100, r.lowpct * trials) << r.chance;
        EXPECT_LE(home * 100, r.highpct * trials) << r.chance;
    }
}

TEST_F(Search, ALostUnitThatIsNoCommanderComesBackFeebleMindedHalfTheTime)
{
    setmonattr(MAN, static_cast<ukey>(333), 95);  // always finds the way
    land[6].owner = NAT;
    int feeble = 0, back = 0;
    for (int seed = 1; seed <= 100; seed++) {
        // Each seed needs a fresh world, as the step may kill the unit or start a battle. SetUp
        // also resets the monster rows and the dice, so the attribute, the owner and the seed are
        // set again after it.
        SetUp();
        setmonattr(MAN, static_cast<ukey>(333), 95);
        land[6].owner = NAT;
        mkunit(0, MAN, PLACE_VOID, NAT);
        setgamernd(seed);
        host_lostintimeandspace();
        // Killed out there, or still lost; a return into a stranger's
        // province may end in its battle.
        if (unit[0].lnr == PLACE_VOID || unit[0].lnr == -1) continue;
        back++;
        feeble += (unit[0].affl & afflmask(af_feebleminded)) != 0;
    }
    EXPECT_GT(back, 60);
    EXPECT_GT(feeble * 100, 35 * back);
    EXPECT_LT(feeble * 100, 65 * back);
}

TEST_F(Search, WithAnEaterOfGodsAbroadNoPretenderIsHunted)
{
    monstats s{};
    fxcommon::basemon(1148, "Fixture Eater of Gods", s, 0);
    // The end is exclusive, and type 1148 lies far past the one that SetUp gave.
    setmonend(1149);
    mkcom(0, 0, GODTYPE, 2, NAT);
    unit[0].flags2 |= ufbit(uf2_god);
    kingdom[NAT].god = 0;
    setunitfx(0, static_cast<ukey>(261), 50);
    mkunit(1, 1148, 7, RIVAL);
    const gamerndstate before = gamernd;
    host_eaterofgods();
    // Index and state both unchanged mean that not one roll was made, though the eater is RIVAL's
    // and stands five provinces from the god.
    EXPECT_EQ(gamernd.i, before.i);
    EXPECT_EQ(gamernd.x, before.x);
    // Without it, the god is looked at: the generator moves.
    unit[1].hp = 0;
    host_eaterofgods();
    EXPECT_NE(gamernd.i, before.i);
}

}  // namespace
