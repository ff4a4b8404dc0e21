// The nation screens under the recording mode: the Hall of Fame, the
// Pretenders of the World, the Temple, the Global Enchantments, the Thrones
// of Ascension and the Statistics menu that opens them. Each runs against a
// script; the record is compared with its golden text and the answers with
// what the world says.
#include "tests/screens/turn/screenfix.h"

#include "events/diplomacy/warlevel.h"
#include "newgame/create/gameinfo.h"
#include "screens/nations/nations.h"
#include "tests/screens/turn/recsetup.h"
#include "world/nations/natvalues.h"
#include "world/provinces/sites.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitflags.h"

using namespace turnfx;

namespace nationstest {

void setnatattr(int nat, int key, int64_t value)
{
    nationrec &r = nation[nat];
    int i = 0;
    while (i < NATIONATTRS - 1 && r.attrkey[i] != 0) i++;
    r.attrkey[i] = key;
    r.attrval[i] = value;
    r.attrkey[i + 1] = 0;
}

// The gui areas of a frame (the record lists each text once more among
// the box's items).
std::string areas(const std::string &frame)
{
    std::string out;
    size_t p = 0;
    while (p < frame.size()) {
        size_t e = frame.find('\n', p);
        if (e == std::string::npos) e = frame.size();
        if (frame.compare(p, 8, "guiarea ") == 0) out += frame.substr(p, e + 1 - p);
        p = e + 1;
    }
    return out;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

// The first frame of a record, where the screen stands as it opened.
std::string firstframe(const std::string &rec)
{
    const size_t second = rec.find("\nframe ");
    return second == std::string::npos ? rec : rec.substr(0, second + 1);
}

// The record's frames, each from its "frame" line.
std::vector<std::string> frames(const std::string &rec)
{
    std::vector<std::string> out;
    for (size_t p = rec.find("frame "); p != std::string::npos;) {
        const size_t next = rec.find("\nframe ", p + 1);
        out.push_back(rec.substr(p, next == std::string::npos ? std::string::npos : next + 1 - p));
        p = next == std::string::npos ? next : next + 1;
    }
    return out;
}

class NationScreens : public TurnWorld {
protected:
    void SetUp() override
    {
        TurnWorld::SetUp();
        screenrecstart();
        setmonname(mon_mage, "Hedge Mage");
        std::snprintf(nation[nat_a].name, sizeof nation[nat_a].name, "Emberfold");
        std::snprintf(nation[nat_b].name, sizeof nation[nat_b].name, "Saltmarch");
        std::snprintf(kingdom[nat_a].godname, sizeof kingdom[nat_a].godname, "The Ember Mother");
    }
    void TearDown() override
    {
        for (int a : {nat_a, nat_b})
            for (int b : {nat_a, nat_b}) warmatrix[a][b] = 0;
        screenrecstop();
        TurnWorld::TearDown();
    }
};

int answer = -9;

// ---- Hall of Fame ----

TEST_F(NationScreens, AHeroWhoBecameAGodOrDiedShowsNone)
{
    gameinfo.hofsize = 4;
    mkcom(1, homeprov);
    std::snprintf(com[1].name, sizeof com[1].name, "Ilsa Brandt");
    unit[101].kills = 12;
    unit[101].xp = 60;
    mkcom(2, homeprov);
    unit[102].flags2 |= ufbit(uf2_god);  // became the nation's god
    mkcom(3, homeprov);
    unit[103].hp = 0;  // fell
    hoflist[0] = 1, hoflist[1] = 2, hoflist[2] = 3, hoflist[3] = -1;
    const std::string rec = recordscreen([] { hof(nat_a); }, "-\nkey esc\n");
    const std::string first = areas(firstframe(rec));
    EXPECT_EQ(count(first, "text'None'"), 3);
    EXPECT_NE(first.find("text'Ilsa Brandt'"), std::string::npos);
    EXPECT_NE(first.find("is a follower of"), std::string::npos);
    expectrecord("nations_hof.txt", rec);
}

TEST_F(NationScreens, OnlyHeroesOfTheTeamOpenTheirBox)
{
    gameinfo.hofsize = 5;
    mkcom(1, homeprov);
    mkcom(2, rivalprov, mon_mage, nat_b);
    hoflist[0] = 1, hoflist[1] = 2;
    // The rival's hero stays closed; the own hero's box opens (and is left).
    const std::string rec =
        recordscreen([] { hof(nat_a); }, "-\nclickid 100102\n-\nclickid 100101\n-\nkey esc\n-\nkey esc\n");
    // Frames: shown, rival clicked, shown again, own clicked, his box.
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 5u);
    EXPECT_NE(f[2].find("title'Hall of Fame'"), std::string::npos);
    EXPECT_EQ(f[4].find("title'Hall of Fame'"), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
}

// ---- Pretenders of the World ----

TEST_F(NationScreens, HiddenForeignInformationLeavesOneLine)
{
    gameinfo.gameflags |= gf_nonationinfo;
    const std::string rec = recordscreen([] { viewpretenders(nat_a); }, "-\nkey esc\n");
    const std::string first = firstframe(rec);
    EXPECT_NE(first.find("No info on other nations is available"), std::string::npos);
    EXPECT_EQ(first.find("Relation"), std::string::npos);
    EXPECT_EQ(first.find("Saltmarch"), std::string::npos);
}

struct relcase {
    const char *name;
    int level;
    const char *shown;
};

TEST_F(NationScreens, PactsCountDownOrGiveNotice)
{
    const relcase cases[] = {
        {"a pact running out", -10, "NAP-10*"},
        {"a pact of one month's notice", -11, "NAP-1'"},
        {"a pact of nine months' notice", -19, "NAP-9'"},
        {"the last month of a pact", -1, "NAP-1*"},
    };
    for (const relcase &c : cases) {
        SCOPED_TRACE(c.name);
        warmatrix[nat_a][nat_b] = static_cast<uint8_t>(static_cast<int8_t>(c.level));
        const std::string rec = recordscreen([] { viewpretenders(nat_a); }, "-\nkey esc\n");
        EXPECT_NE(firstframe(rec).find(c.shown), std::string::npos);
    }
}

TEST_F(NationScreens, PretendersMarkTheOwnBlessingKnownAndListTeams)
{
    kingdom[nat_a].kset2[nat_a] = 0;
    const std::string rec = recordscreen([] { viewpretenders(nat_a); }, "-\nkey esc\n");
    EXPECT_EQ(kingdom[nat_a].kset2[nat_a], 5);
    const std::string first = areas(firstframe(rec));
    // Both players, each once; their lands touch and the rival is at peace.
    EXPECT_EQ(count(first, "| id 1008 "), 2);  // flag and title
    EXPECT_EQ(count(first, "| id 1009 "), 2);
    EXPECT_NE(first.find("text'apprehensive' | id 3009 "), std::string::npos);
    EXPECT_NE(first.find("text'known'"), std::string::npos);  // the own blessing
    expectrecord("nations_pretenders.txt", rec);
}

TEST_F(NationScreens, ARelationOpensTheMissiveUnlessDiplomacyIsOff)
{
    const std::string rec =
        recordscreen([] { viewpretenders(nat_a); }, "-\nclickid 3009\n-\nkey esc\n-\nkey esc\n");
    EXPECT_NE(rec.find("text'Send Missive'"), std::string::npos);
    EXPECT_NE(rec.find("text'Declare War'"), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    gameinfo.gameflags |= gf_nodiplo;
    const std::string first = areas(firstframe(recordscreen([] { viewpretenders(nat_a); }, "-\nkey esc\n")));
    EXPECT_NE(first.find("text'apprehensive' | id 0 "), std::string::npos);
    EXPECT_EQ(first.find("| id 3009 "), std::string::npos);
}

TEST_F(NationScreens, ControllersByName)
{
    struct ctlcase {
        int controller;
        const char *shown;  // null: the nation is not listed
    };
    const ctlcase cases[] = {{1, "text'Human'"}, {2, "text'AI'"}, {-1, "text'Defeated'"},
                             {-2, "text'Defeated'"}, {5, "text'???'"}, {0, nullptr}, {3, nullptr}};
    for (const ctlcase &c : cases) {
        SCOPED_TRACE(c.controller);
        kingdom[nat_b].controller = static_cast<int16_t>(c.controller);
        const std::string first = areas(firstframe(recordscreen([] { viewpretenders(nat_a); }, "-\nkey esc\n")));
        const size_t row = first.find("| id 1009 ");
        if (!c.shown) {
            EXPECT_EQ(row, std::string::npos);
            continue;
        }
        // The rival's row is the last: nations are listed in their order.
        ASSERT_NE(row, std::string::npos);
        EXPECT_NE(first.find(c.shown, row), std::string::npos);
    }
}

TEST_F(NationScreens, AnInvalidViewerLeavesAtOnce)
{
    const std::string rec = recordscreen([] { viewpretenders(-1); }, "-\nkey esc\n");
    EXPECT_EQ(rec.find("frame 0"), std::string::npos);
}

// ---- Temple ----

class TempleScreen : public NationScreens {
protected:
    void SetUp() override
    {
        NationScreens::SetUp();
        mkcom(1, homeprov);
        unit[101].flags2 |= ufbit(uf2_god);
        kingdom[nat_a].god = 1;
        mkcom(2, homeprov);
        unit[102].flags |= ufbit(uf1_prophet);
        kingdom[nat_a].prophet = 2;
        kingdom[nat_a].capital = homeprov;
        land[homeprov].temple = 1;
        land[4].temple = 1;
        land[4].fortowner = nat_a;
        for (int l : {1, 2, 4}) land[l].domnation = nat_a, land[l].domstr = 2;
        clearinfocache();
    }
};

TEST_F(TempleScreen, FiguresOfAPlainNation)
{
    const templefigs f = templefigures(nat_a);
    EXPECT_EQ(f.temples, 2);
    EXPECT_EQ(f.converted, 3);
    EXPECT_EQ(f.god, 3);
    EXPECT_EQ(f.prophet, 1);
    EXPECT_EQ(f.home, 1);
    EXPECT_EQ(f.disciple, 0);
    EXPECT_EQ(f.total(), 3 + 1 + 1 + 2);
    const std::string rec = recordscreen([] { vt(nat_a); }, "-\nkey esc\n");
    const std::string first = firstframe(rec);
    EXPECT_NE(first.find("text'God: 3 (one with 100% success rate)'"), std::string::npos);
    EXPECT_NE(first.find("text'Total: 7'"), std::string::npos);
    expectrecord("nations_temple.txt", rec);
}

TEST_F(TempleScreen, AWitheringDominionCountsNoTemplesProphetOrHome)
{
    setnatattr(nat_a, 703, 1);
    const templefigs f = templefigures(nat_a);
    EXPECT_EQ(f.temples, 0);
    EXPECT_EQ(f.god, 1);
    EXPECT_EQ(f.prophet, 0);
    EXPECT_EQ(f.home, 0);
    const std::string first = firstframe(recordscreen([] { vt(nat_a); }, "-\nkey esc\n"));
    EXPECT_NE(first.find("text'Temples: 0'"), std::string::npos);
    EXPECT_EQ(first.find("Prophet:"), std::string::npos);
    EXPECT_EQ(first.find("Disciple:"), std::string::npos);
    EXPECT_EQ(first.find("Home province:"), std::string::npos);
    EXPECT_NE(first.find("text'Total: 1'"), std::string::npos);
}

TEST_F(TempleScreen, TempleGemsAreCappedByTheDominionStrength)
{
    setnatattr(nat_a, 308, 9);  // holy gems
    setnatattr(nat_a, 427, 1);
    const std::string first = firstframe(recordscreen([] { vt(nat_a); }, "-\nkey esc\n"));
    char want[60];
    std::snprintf(want, sizeof want, "Holy Gems per month: %d", std::min(2, getdomspread(nat_a)));
    EXPECT_NE(first.find(want), std::string::npos);
    EXPECT_NE(first.find("Holy Recruitment Point Bonus: 2"), std::string::npos);
}

TEST(TempleDeath, ANationPastTheTableStopsTheProgram)
{
    EXPECT_EXIT(vt(500), testing::ExitedWithCode(1), "vt: bad p");
    EXPECT_EXIT(viewench(500), testing::ExitedWithCode(1), "viewench: bad player");
}

// ---- Global Enchantments ----

class EnchScreen : public NationScreens {
protected:
    spellrec kept[2]{};
    static constexpr int spells[2] = {60, 61};
    void SetUp() override
    {
        NationScreens::SetUp();
        for (int i = 0; i < 2; i++) kept[i] = spell[spells[i]];
        mkspell(60, "Ashen Sky", 0, 5, 10081);
        mkspell(61, "Long Thaw", 2, 5, 10081);
        spell[60].damage = 3901;
        spell[61].damage = 3902;
        castench(0, 3901, nat_a, homeprov);
        castench(1, 3902, nat_b, -1);
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; i++) spell[spells[i]] = kept[i];
        NationScreens::TearDown();
    }
    static void castench(int slot, int enchnr, int by, int origin)
    {
        ench[slot] = enchrec{};
        ench[slot].enchnr = static_cast<int16_t>(enchnr);
        ench[slot].castnation = static_cast<int16_t>(by);
        ench[slot].target = static_cast<int16_t>(origin);
        ench[slot].known = 1;
        highestench = std::max(highestench, slot);
    }
};

TEST_F(EnchScreen, EmptySlotsFillTheListUpToTheMaximum)
{
    ASSERT_EQ(ench2spell(3901), 60);
    struct slotcase {
        int slots, empty;
    };
    for (const slotcase c : {slotcase{4, 2}, slotcase{2, 0}, slotcase{1, 0}}) {
        SCOPED_TRACE(c.slots);
        gameinfo.globslots = static_cast<uint8_t>(c.slots);
        const std::string first = areas(firstframe(recordscreen([] { answer = viewench(nat_a); }, "-\nkey esc\n")));
        EXPECT_EQ(count(first, "This slot does not contain any global enchantment yet."), c.empty);
        EXPECT_NE(first.find("text'Ashen Sky'"), std::string::npos);
        EXPECT_EQ(answer, 0);
    }
    EXPECT_EQ(countallench(), 2);
}

TEST_F(EnchScreen, AClickedOriginIsReturned)
{
    ASSERT_EQ(ench2spell(3901), 60);
    gameinfo.globslots = 3;
    answer = -9;
    const std::string rec = recordscreen([] { answer = viewench(nat_a); }, "-\nclickid 10002\n");
    EXPECT_EQ(answer, homeprov);
    EXPECT_NE(rec.find("text'---'"), std::string::npos);  // the origin of the world-wide one
    expectrecord("nations_ench.txt", rec);
}

// ---- Thrones ----

class ThroneScreen : public NationScreens {
protected:
    static constexpr int firstsite = 3990;
    siterec kept[6]{};
    void SetUp() override
    {
        NationScreens::SetUp();
        for (int i = 0; i < 6; i++) kept[i] = site[firstsite + i];
        // Three thrones of levels 1 to 3 with dominion 2, 5 and 2, and a
        // site that claims nothing.
        mkthrone(0, "Seat of Ash", 11, 2, 1);
        mkthrone(1, "Seat of Tides", 13, 5, 4);
        mkthrone(2, "Seat of Stone", 12, 2, 5);
        mkthrone(3, "Quiet Well", 0, 0, 6);
        land[4].claimed = nat_b;
        gameinfo.victory = vc_thrones;
        gameinfo.victoryval = 6;
        gameinfo.cataclysm = static_cast<int16_t>(turn + 10);
    }
    void TearDown() override
    {
        for (int i = 0; i < 6; i++) site[firstsite + i] = kept[i];
        NationScreens::TearDown();
    }
    static void mkthrone(int k, const char *name, int rarity, int dom, int lnr)
    {
        const int s = firstsite + k;
        clearsite(s);
        setsitename(s, name);
        site[s].rarity = static_cast<int16_t>(rarity);
        if (rarity > 10) {
            setsiteattr(s, static_cast<nkey>(276), 1, 1);
            setsiteattr(s, static_cast<nkey>(277), dom, 1);
        }
        land[lnr].sites[0] = static_cast<int16_t>(s);
    }
};

TEST_F(ThroneScreen, ThronesByDominionThenSiteGroup)
{
    const std::string first = firstframe(recordscreen([] { viewthrones(nat_a); }, "-\nkey esc\n"));
    const size_t tides = first.find("Seat of Tides"), ash = first.find("Seat of Ash"), stone = first.find("Seat of Stone");
    ASSERT_NE(tides, std::string::npos);
    // Dominion 5 first; of the two of dominion 2 the lower site group
    // (3990 % 16 = 6 before 3992 % 16 = 8).
    EXPECT_LT(tides, ash);
    EXPECT_LT(ash, stone);
    EXPECT_EQ(first.find("Quiet Well"), std::string::npos);
    EXPECT_NE(first.find("6 ascension points required to become the new god"), std::string::npos);
    EXPECT_NE(first.find("The cataclysm is expected in about 1 year'"), std::string::npos);
    expectrecord("nations_thrones.txt", recordscreen([] { viewthrones(nat_a); }, "-\nkey esc\n"));
}

TEST_F(ThroneScreen, TheCataclysmLineByTheMonthsLeft)
{
    struct catcase {
        int away;
        const char *line;
    };
    for (const catcase c : {catcase{9, "in about 9 months"}, catcase{1, "in about 1 month"},
                            catcase{0, "The cataclysm is here"}, catcase{-3, "The cataclysm is here"}}) {
        SCOPED_TRACE(c.away);
        gameinfo.cataclysm = static_cast<int16_t>(turn + c.away);
        const std::string first = firstframe(recordscreen([] { viewthrones(nat_a); }, "-\nkey esc\n"));
        EXPECT_NE(first.find(c.line), std::string::npos);
    }
}

// ---- Statistics ----

TEST_F(NationScreens, TheStatisticsMenuPassesOnAProvinceChosenInTheOverview)
{
    answer = -9;
    const std::string rec =
        recordscreen([] { answer = viewstatistics(nat_a); }, "-\nkey 328\n-\nclickid 20004\n");
    EXPECT_EQ(answer, 4);
    const std::string first = firstframe(rec);
    // Thrones are offered only in a game won by them; their key works always.
    EXPECT_EQ(first.find("Thrones of Ascension"), std::string::npos);
    EXPECT_NE(first.find("(F3) The most famous heroes of this era"), std::string::npos);
    expectrecord("nations_statistics.txt", rec);
}

TEST_F(NationScreens, StatisticsOpensTheThronesByKeyAndLeaves)
{
    gameinfo.victory = vc_thrones;
    answer = -9;
    const std::string rec =
        recordscreen([] { answer = viewstatistics(nat_a); }, "-\nkey 336\n-\nkey esc\n-\nkey esc\n");
    EXPECT_EQ(answer, 0);
    EXPECT_NE(firstframe(rec).find("text'Thrones of Ascension'"), std::string::npos);
    EXPECT_NE(rec.find("title'Thrones of Ascension'"), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
}

}  // namespace nationstest
