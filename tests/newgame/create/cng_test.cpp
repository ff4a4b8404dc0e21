// Creating a new game on a fixture map: every playing nation's start, the
// planes and their gateways, the files on disk against the world in
// memory, random maps, the cave plane's rules, and the batch failures with
// their acknowledgement markers.
#include "cngfx.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "units/create.h"
#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/worldfile.h"
#include "map/graph/graph.h"
#include "newgame/create/nationsetup.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "world/tables/monster.h"
#include "runtime/rng.h"
#include "world/messages/msgstore.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/provinces/pdstart.h"

namespace {

using cngfx::creation;

// The one is widened to 64 bits before the shift, so a terrain bit numbered above 31 would still
// give a valid mask.
constexpr uint64_t SEA = uint64_t{1} << tb_sea;

// Appends an attribute to a nation row, restored by the guard.
struct nationguard {
    int n;
    // A copy of the whole row, taken before a test can touch it; anything altered in nation[n]
    // while the guard lives is undone, not just the attributes.
    nationrec saved;
    explicit nationguard(int nat) : n(nat), saved(nation[nat]) {}
    ~nationguard() { nation[n] = saved; }
    // The attribute list ends at the first zero key. The new pair goes there and the zero moves
    // one entry on, so the row needs room for the pair and for its end mark. A key already present
    // gets a second entry rather than a new value, which is how a nation can be given several
    // start sites.
    void add(int key, int value)
    {
        int i = 0;
        while (nation[n].attrkey[i] != 0) i++;
        nation[n].attrkey[i] = key;
        nation[n].attrval[i] = value;
        // The entry after the old end may hold leftovers, which would become part of the list
        // without a fresh zero here.
        nation[n].attrkey[i + 1] = 0;
    }
    // Packs the kept pairs towards the front in place; j never runs ahead of i, so nothing is
    // overwritten before it is read. Dropping 52 from the keys 52, 90, 52, 7 first leaves 90, 7,
    // 52, 7, and the second loop then zeroes the last two.
    void drop(int key)
    {
        int j = 0;
        for (int i = 0; i < NATIONATTRS && nation[n].attrkey[i] != 0; i++)
            if (nation[n].attrkey[i] != key) {
                nation[n].attrkey[j] = nation[n].attrkey[i];
                nation[n].attrval[j++] = nation[n].attrval[i];
            }
        // Clears what the packing left behind, up to the old end mark. Without it the last entries
        // would still be read as attributes.
        for (; j < NATIONATTRS && nation[n].attrkey[j] != 0; j++) nation[n].attrkey[j] = 0;
    }
};

// Makes the nation live under the sea; the god shapes it may take learn to
// breathe water so that it keeps a chassis. Restored by the guard.
struct seanation {
    nationguard g;
    // Monster number and its complete flags word from before the change, so a shape that already
    // had mf_amphibian keeps it afterwards.
    std::vector<std::pair<int, uint64_t>> flags;
    explicit seanation(int n) : g(n)
    {
        // A shape counts if godchassisok accepts it with either -1 or 0 as the last argument. The
        // shapes are gathered before uwnation is added below, so the answers are those for the
        // nation as it stood.
        for (int m = 1; m < monstercap; m++)
            if (godchassisok(n, m, -1) || godchassisok(n, m, 0)) {
                flags.push_back({m, monster[m].flags});
                monster[m].flags |= mf_amphibian;
            }
        g.add(static_cast<int>(nkey::uwnation), 1);
    }
    // The monsters are put back here; the nation row follows when the member g is destroyed, after
    // this body has run.
    ~seanation()
    {
        for (auto [m, f] : flags) monster[m].flags = f;
    }
};

// Gives commander numbers, not unit numbers: callers go through com[c].unr to reach the unit. The
// result is in rising order and is empty if nobody is there.
std::vector<int> commandersin(int nat, int lnr)
{
    std::vector<int> r;
    for (int c = 0; c <= highestcom; c++) {
        // A commander slot may have a negative unr, so this is tested before it is used as an
        // index into unit.
        const int u = com[c].unr;
        if (u >= 0 && unit[u].hp > 0 && unit[u].owner == nat && unit[u].lnr == lnr) r.push_back(c);
    }
    return r;
}

// Counts living units of the nation with that squad number; highestunit is itself a valid index,
// hence the <=.
int squadsize(int nat, int sq)
{
    int k = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == nat && unit[u].squad == sq) k++;
    return k;
}

// Every playing nation's start as the new game must give it.
void expectstarts()
{
    for (int n = 5; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        // Controller 1 is a human and 2 a computer player; the rest do not take part and have no
        // start to check.
        if (k.controller != 1 && k.controller != 2) continue;
        SCOPED_TRACE(nation[n].name);
        const int cap = k.capital;
        // A failed ASSERT leaves this helper but not the test that called it. It stands before the
        // province is used as an index.
        ASSERT_GT(cap, 0);
        EXPECT_EQ(cap, startland[n]);
        const landrec &l = land[cap];
        EXPECT_EQ(l.owner, n);
        EXPECT_EQ(l.fortowner, n);
        EXPECT_EQ(l.fortnr, nationforttype(n, -1));
        EXPECT_GT(l.fortnr, 0);
        EXPECT_GT(l.lab, 0);
        EXPECT_GT(l.temple, 0);
        EXPECT_EQ(l.pd, 25);
        EXPECT_EQ(pdstart(cap), 25) << "the defence the first month starts from";
        // With a resmult of 0 this comes to 300 gold, with 100 to 600.
        EXPECT_EQ(k.gold, 3 * (gameinfo.resmult[0] + 100));
        ASSERT_GE(k.god, 0);
        const int gu = com[k.god].unr;
        ASSERT_GE(gu, 0);
        EXPECT_TRUE(unit[gu].flags2 & ufbit(uf2_god));
        EXPECT_EQ(unit[gu].hp, getmaxhp(gu));
        // An imprisoned god is kept away from the map, so its place is compared with the capital
        // only when there is no prison time.
        if (dominion[n].prison <= 0) {
            EXPECT_EQ(unit[gu].lnr, cap);
        }
        EXPECT_GE(commandersin(n, cap).size(), 2u) << "the god and a start commander";
        if (isseanation(n)) {
            EXPECT_TRUE(landmap[cap].terrain & SEA) << "a sea nation starts at sea";
        }
    }
}

void expectplanes()
{
    // A negative ucplane means that no cave plane was made, and 0 is the surface; the check must
    // come before the number is used as an index.
    ASSERT_GE(ucplane, 1);
    EXPECT_TRUE(plane[ucplane].pflags & pf_realmbeneath);
    ASSERT_GE(voidplane, 1);
    EXPECT_STREQ(plane[voidplane].name, "The Void");
    // Counts links that lead from a cave province straight to plane 0. A neighbour list stops at
    // its first entry that is not positive.
    int gates = 0;
    for (int l = plane[ucplane].first; l <= plane[ucplane].last; l++)
        for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++)
            if (land2plane(landmap[l].nbr[i]) == 0) gates++;
    EXPECT_GT(gates, 0) << "The Realm Beneath is linked to the surface";
    mapfx::expectsymmetric();
}

// Reads in binary mode so that the bytes can be compared exactly. A file that cannot be opened
// gives an empty string, just like an empty file.
std::string slurpfile(const std::string &path)
{
    std::string s;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char b[65536];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        std::fclose(f);
    }
    return s;
}

// Has the game's own writer put the world into a temporary file and returns the bytes, so two
// states of the world can be compared as strings. The file disappears when it is closed.
std::string worldbytes()
{
    FILE *f = std::tmpfile();
    putfatherland(f);
    std::string s;
    // Besides going back to the start, this is the repositioning C demands between writing to a
    // stream and reading from it.
    std::rewind(f);
    char b[65536];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
    std::fclose(f);
    return s;
}

TEST_F(creation, EveryEraOnAFixtureMapGivesEveryNationItsStart)
{
    // Indexed by era, which counts from 1; the first entry is a filler.
    const int seanat[4] = {0, 44, 59, 104};
    for (int era = 1; era <= 3; era++) {
        SCOPED_TRACE(era);
        // Made inside the loop and before create, so creation sees the sea nation and the tables
        // are restored before the next era begins.
        seanation sea(seanat[era]);
        settings.allai = 1;
        mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
        const std::string g = "era" + std::to_string(era);
        ASSERT_EQ(create(g.c_str(), era), 1);
        int players = 0;
        for (int n = 5; n < MAXNATIONS; n++)
            if (kingdom[n].controller == 2) {
                players++;
                EXPECT_EQ(nation[n].era, era);
            }
        EXPECT_GT(players, 5);
        EXPECT_EQ(kingdom[seanat[era]].controller, 2);
        expectstarts();
        expectplanes();
        EXPECT_TRUE(fileexists(gamefile(g.c_str(), "ftherlnd").c_str()));
        EXPECT_EQ(creatinggame, 0);
    }
}

TEST_F(creation, ANationWithoutStartCommanderGetsTheDefaultArmy)
{
    nationguard g(7);
    g.drop(90);
    settings.nationsetup[7] = 21;
    // A second nation, seated the same way, so that nation 7 has a rival in the game.
    settings.nationsetup[5] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("army", 1), 1);
    const int cap = kingdom[7].capital;
    int friar = -1, troubadour = -1;
    for (int c : commandersin(7, cap)) {
        if (unit[com[c].unr].mnr == 148) friar = c;
        if (unit[com[c].unr].mnr == 2107) troubadour = c;
    }
    // The friar's number is used as an index below, so the test must stop here if none was found;
    // the troubadour's is not.
    ASSERT_GE(friar, 0);
    EXPECT_GE(troubadour, 0);
    EXPECT_EQ(squadsize(7, com[friar].squad[0]), 10);
    EXPECT_EQ(squadsize(7, com[friar].squad[1]), 10);
    // The squads were counted by size above and are now counted by monster type. Ten of ten in
    // both counts means that no other kind of unit is mixed in.
    int pike = 0, bow = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].owner != 7) continue;
        if (unit[u].squad == com[friar].squad[0] && unit[u].mnr == 221) pike++;
        if (unit[u].squad == com[friar].squad[1] && unit[u].mnr == 218) bow++;
    }
    EXPECT_EQ(pike, 10);
    EXPECT_EQ(bow, 10);
}

TEST_F(creation, TheWorldFileHoldsTheWorldInMemoryAndReadsBackTheSame)
{
    settings.nationsetup[5] = 21;
    settings.nationsetup[13] = 23;
    // Makes creation write turn files for computer nations too; the checksum loop at the end needs
    // them.
    settings.comptrn = 1;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("disk", 1), 1);
    // Taken before clearworld, as the later comparisons need the state creation left behind.
    const std::string inmemory = worldbytes();

    // Comes before the reading, so that what is compared afterwards comes from the file and not
    // from what creation left in memory.
    clearworld(1);
    int t = -1;
    FILE *f = rfh("disk", 0, -1, 1, -1, &t, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(t, 1);
    // rfh leaves the stream just behind the header. This offset marks where the world's own bytes
    // begin, and is used below to cut the header off the file.
    const long body = std::ftell(f);
    getfatherland(f);
    std::fclose(f);
    EXPECT_EQ(worldbytes(), inmemory) << "the world read back equals the world after creation";
    EXPECT_EQ(slurpfile(gamefile("disk", "ftherlnd")).substr(static_cast<size_t>(body)), inmemory);
    // Nation 13 was seated with 23 rather than 21; the setting that follows from it must have
    // survived the trip through the file.
    EXPECT_EQ(kingdom[13].aiset[0], 4);
    for (int n : {5, 13}) {
        char path[2600];
        ASSERT_TRUE(gamefilepath(path, sizeof path, "disk", 1, n, 0));
        EXPECT_TRUE(checkcrc(path)) << nation[n].name << " turn file ends with its checksum";
    }
}

TEST_F(creation, ComputerTurnFilesOnlyWithComptrnAndWithoutPassword)
{
    settings.nationsetup[5] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("nocomp", 1), 1);
    char path[2600];
    ASSERT_TRUE(gamefilepath(path, sizeof path, "nocomp", 1, 5, 0));
    EXPECT_FALSE(fileexists(path));
    // The same settings otherwise, under another game name, so the file found now can be put down
    // to comptrn alone.
    settings.comptrn = 1;
    ASSERT_EQ(create("comp", 1), 1);
    ASSERT_TRUE(gamefilepath(path, sizeof path, "comp", 1, 5, 0));
    EXPECT_TRUE(fileexists(path));
    char pass[HDRSTRLEN] = "x";
    int t = 0;
    FILE *f = rfh("comp", 0, -1, 1, 5, &t, pass, 0, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_STREQ(pass, "");
}

TEST_F(creation, RandomMapProvincesFollowTheSizeFactor)
{
    struct tcase {
        const char *map;
        int players;
        float f;
        int want;
    };
    // With eight players the small map goes from 72 provinces at factor 0 to 97 at factor 1, and
    // without players it still gets 10.
    for (const tcase &c : {tcase{"__smallrandommap", 8, 0.0f, 72}, tcase{"__smallrandommap", 8, 1.0f, 97},
                           tcase{"__mediumrandommap", 8, 0.0f, 106}, tcase{"__largerandommap", 2, 1.0f, 51},
                           tcase{"__enormousrandommap", 100, 1.0f, 1985}, tcase{"__smallrandommap", 0, 0.0f, 10}})
        EXPECT_EQ(randmapprovinces(c.map, c.players, c.f), c.want) << c.map << " " << c.players << " " << c.f;
}

TEST_F(creation, ARandomMapGameForEightNations)
{
    const int eight[] = {5, 7, 13, 16, 19, 22, 24, 25};
    // Eight nations on the small size can ask for at most 97 provinces, the figure from the table
    // in the test above.
    for (int n : eight) settings.nationsetup[n] = 21;
    settings.randmap = 10;
    // A smaller picture than the province count would choose, to keep the
    // test quick; the count of provinces is the same.
    settings.mapwidth = 1600;
    settings.mapheight = 1200;
    // The map maker draws from both generators: fixed here, the map is the
    // same whatever ran before. The size factor drawn asks for 97
    // provinces, the most for eight nations; a sea or a dry land that no
    // capital reaches gets one of its own beyond that.
    seamfix(2718);
    setgamernd(2718);
    ASSERT_EQ(create("rg", 1), 1);
    EXPECT_STREQ(plane[0].text1, "__randommap_rg.map");
    // Both ends belong to the plane, hence the one added. The 98 are the 97 asked for and one
    // extra province for a land or sea out of reach.
    EXPECT_EQ(plane[0].last - plane[0].first + 1, 98);
    for (const char *f : {"__randommap_rg.map", "__randommap_rg.zmp", "__under_rg.map", "__under_rg.zmp", "ftherlnd"})
        EXPECT_TRUE(fileexists(gamefile("rg", f).c_str())) << f;
    expectstarts();
    expectplanes();
}

TEST_F(creation, TooManyProvincesLeaveOutTheCavePlane)
{
    // 1000 provinces: twice that and five more pass 1990.
    mapfx::mapfolders::put("big", "big.map", cngfx::gridmap("Big", "big.tga", 40, 25));
    // One white marker in the middle of each 10 by 10 pixel cell, from 5,5 to 395,245: 40 times 25
    // makes the 1000 provinces.
    std::vector<std::pair<int, int>> dots;
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 40; x++) dots.push_back({5 + x * 10, 5 + y * 10});
    mapfx::writepicture(mapdir("big") + "/big.tga", 400, 250, dots);
    settings.nationsetup[5] = 21;
    mystrcpy(settings.mapfile, "big.map", sizeof settings.mapfile);
    ASSERT_EQ(create("big", 1), 1);
    EXPECT_EQ(plane[0].last, 1000);
    EXPECT_LT(ucplane, 0);
    EXPECT_FALSE(fileexists(gamefile("big", "__under_big.map").c_str()));
    // Planes count from 0, so with no caves The Void takes number 1.
    EXPECT_EQ(highestplane, 1) << "the surface and The Void";
}

TEST_F(creation, NoDeepCavesLinksTheCavePlaneToTheFirstPlaneThatAllowsOne)
{
    // In the first round the surface alone refuses caves and they must hang on plane 1; in the
    // second both refuse and no cave plane may appear.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "both planes refuse caves" : "the second plane allows them");
        map("nd", "#nodeepcaves\n");
        put("nd", "nd_plane2.map",
            cngfx::gridmap("Lower", "nd_plane2.tga", 4, 3, second ? "#nodeepcaves\n" : ""));
        mapfx::writepicture(mapdir("nd") + "/nd_plane2.tga", 400, 300, cngfx::markers(4, 3));
        settings.nationsetup[5] = 21;
        mystrcpy(settings.mapfile, "nd.map", sizeof settings.mapfile);
        ASSERT_EQ(create(second ? "nd2" : "nd1", 1), 1);
        if (second) {
            EXPECT_LT(ucplane, 0);
            continue;
        }
        // Numbers 0 and 1 are taken by the two planes of the map, so the caves can come no earlier
        // than 2.
        ASSERT_GE(ucplane, 2);
        int to0 = 0, to1 = 0;
        for (int l = plane[ucplane].first; l <= plane[ucplane].last; l++)
            for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++) {
                const int p = land2plane(landmap[l].nbr[i]);
                to0 += p == 0;
                to1 += p == 1;
            }
        EXPECT_EQ(to0, 0);
        EXPECT_GT(to1, 0);
    }
}

// A stored design of the nation, written into the game's folder; illegal
// raises a path above what the design paid for.
void storedesign(const char *game, int n, bool illegal, int prison, int godtype)
{
    // The god is built in a cleared world and reaches create through the stored file, so this has
    // to run before the game is created, and the game's folder must already exist.
    clearworld(1);
    const int c = randgod(n, 0, godtype);
    ASSERT_GE(c, 0);
    // Done after randgod, which must first have made the commander. Only the commander's path goes
    // up, by three; the kingdom's pathbyte stays, and the gap between the two is what makes the
    // design illegal.
    if (illegal) com[c].path[5] = uint8_t(kingdom[n].pathbyte[5] + 3);
    dominion[n].prison = prison;
    ASSERT_EQ(snl(game, n, n, c, "", godtype), 1);
}

// Counts the cheating reports addressed to player -2, which stands for everyone. Free slots are
// passed over first, since old text in them would not be a message.
int cheatmessages()
{
    int k = 0;
    for (int m = 0; m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == -2 && std::strstr(msg[m].text, "has cheated")) k++;
    return k;
}

TEST_F(creation, AnIllegalDesignIsReportedToEveryoneUnlessDetectionIsOff)
{
    for (int off : {0, 1}) {
        SCOPED_TRACE(off ? "detection off" : "detection on");
        const char *g = off ? "cheatoff" : "cheaton";
        mkdirsf("%s/%s", savepath, g);
        // Nation 5 gets no nationsetup entry: the stored design by itself brings it into the game
        // as a human, whether or not cheating is looked for.
        storedesign(g, 5, true, 0, 0);
        settings.nocheatdet = off;
        settings.nationsetup[7] = 21;
        mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
        ASSERT_EQ(create(g, 1), 1);
        EXPECT_EQ(kingdom[5].controller, 1) << "the design makes the nation human";
        EXPECT_EQ(cheatmessages(), off ? 0 : 1);
        char path[2600];
        ASSERT_TRUE(gamefilepath(path, sizeof path, g, 1, 5, 0));
        EXPECT_TRUE(fileexists(path)) << "the human's turn file";
    }
}

TEST_F(creation, ADiscipleOfAnImprisonedGodWaitsAndComesBackWhole)
{
    const char *g = "team";
    mkdirsf("%s/%s", savepath, g);
    // Nation 5 is the god with prison 2 and nation 7 the disciple with none. Each call begins with
    // clearworld, so the two designs meet again only when create reads them.
    storedesign(g, 5, false, 2, 1);
    storedesign(g, 7, false, 0, 2);
    settings.teamof[5] = 1;
    settings.teamtype[5] = 1;
    settings.teamof[7] = 1;
    settings.teamtype[7] = 2;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create(g, 1), 1);
    EXPECT_TRUE(gameinfo.gameflags & 0x80) << "a disciple game";
    EXPECT_EQ(kingdom[7].nationnr, 5);
    // The disciple's own design asked for no prison; the 12 comes from its god's 2, as in
    // discipleprison(2, 0).
    EXPECT_EQ(dominion[7].prison, 12);
    const int gu = com[kingdom[7].god].unr;
    EXPECT_EQ(unit[gu].lnr, PRISONPLACE);
    EXPECT_EQ(unit[gu].hp, getmaxhp(gu));
}

TEST_F(creation, ExtraStartProvincesLieNextToTheCapital)
{
    // The capital is one of the three, so at most two provinces are added. The test accepts one as
    // well, since the search for a province can come back with nothing.
    settings.startprov = 3;
    for (int n : {5, 7, 13}) settings.nationsetup[n] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("extra", 1), 1);
    EXPECT_EQ(gameinfo.startprov, 3);
    for (int n : {5, 7, 13}) {
        int owned = 0;
        for (int l = 1; l <= highestland; l++) {
            if (land[l].owner != n || l == kingdom[n].capital) continue;
            owned++;
            EXPECT_GE(land[l].pd, 1);
            EXPECT_LE(land[l].pd, 10);
            EXPECT_EQ(pdstart(l), land[l].pd);
            EXPECT_EQ(land[l].lval3 & thronemask, 0) << "no thrones without --startthrones";
        }
        EXPECT_GE(owned, 1) << nation[n].name;
        EXPECT_LE(owned, 2) << nation[n].name;
    }
}

TEST_F(creation, StartThronesAreLevelOneMostOften)
{
    settings.nationsetup[5] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("thr", 1), 1);
    // Provinces count from 1, so the copy runs from land[1] up to and including highestland. The
    // world is created once and each run starts again from this copy.
    std::vector<landrec> saved(land.begin() + 1, land.begin() + highestland + 1);
    int levels[4] = {};
    constexpr int RUNS = 400;
    settings.startthrones = 2;
    // Set straight in gameinfo because nsu_extraprovs is called on its own here, without create to
    // carry the setting over.
    gameinfo.startprov = 3;
    for (int seed = 1; seed <= RUNS; seed++) {
        // Each run hands out provinces and thrones; without the restoring they would pile up from
        // seed to seed and leave fewer free neighbours.
        std::copy(saved.begin(), saved.end(), land.begin() + 1);
        startthronesplaced = 0;
        setgamernd(seed);
        nsu_extraprovs();
        int placed = 0;
        for (int l = 1; l <= highestland; l++)
            if (land[l].owner == 5 && l != kingdom[5].capital && (land[l].lval3 & thronemask)) {
                // The masked bits are the throne's level itself, 1 to 3, so they serve as the
                // index; entry 0 stays unused.
                levels[land[l].lval3 & thronemask]++;
                placed++;
            }
        EXPECT_LE(placed, 2);
        EXPECT_EQ(startthronesplaced, placed);
    }
    const int total = levels[1] + levels[2] + levels[3];
    // More than one throne per run on average, out of a possible 800, so the shares below rest on
    // a fair number of draws.
    ASSERT_GT(total, RUNS);
    // The shares 80, 16 and 4 fit a one in five chance of rising a level, tried twice: 4/5, then
    // 1/5 times 4/5, then 1/5 times 1/5. The seeds are fixed, so the result does not vary between
    // runs.
    EXPECT_NEAR(levels[1] * 100.0 / total, 80, 5);
    EXPECT_NEAR(levels[2] * 100.0 / total, 16, 4);
    EXPECT_NEAR(levels[3] * 100.0 / total, 4, 2.5);
}

TEST_F(creation, MoneySitesAndDisciplePrisons)
{
    // The site number goes up by one for each full hundred of the multiplier: 99 still gives 40,
    // 100 gives 41 and 250 gives 42.
    for (auto [mult, want] : {std::pair{50, 40}, std::pair{99, 40}, std::pair{100, 41}, std::pair{199, 41},
                              std::pair{200, 42}, std::pair{250, 42}})
        EXPECT_EQ(moneysite(40, mult), want) << mult;
    EXPECT_EQ(discipleprison(2, 0), 12);
    // The first value decides when it is not 0: 1 and 3 give 10 + 1, not 13. With a first value of
    // 0 the second is used in the same way, and two zeros mean no prison.
    EXPECT_EQ(discipleprison(1, 3), 11);
    EXPECT_EQ(discipleprison(0, 1), 11);
    EXPECT_EQ(discipleprison(0, 0), 0);
}

// Batch failures end the program with the message, leaving the marker the
// waiting tools read.
TEST_F(creation, BatchFailuresLeaveTheirMarker)
{
    settings.hostackfile = 1;
    // Six provinces, which the crowd case below reports as room for 4 on land and 2 at sea.
    map("tiny", "", 3, 2);
    struct tcase {
        const char *game, *mapfile, *marker, *msg;
        bool allai;
        int nations;  // computer nations seated by option
    };
    for (const tcase &c : {tcase{"np", "fx.map", "hostfin", "no players", false, 0},
                           tcase{"nomap", "nosuch.map", "nwcrash", "Map specified by --mapfile was not found", true, 0},
                           tcase{"crowd", "tiny.map", "nwcrash",
                                 "Number of players \\([0-9]+ 0\\) exceeding max value for map \\(4 2\\)", true, 0},
                           // Four land starts for four nations, but the thrones take some of them.
                           tcase{"nostart", "tiny.map", "nwcrash", "Cannot find a legal start pos", false, 4}}) {
        SCOPED_TRACE(c.game);
        mystrcpy(settings.mapfile, c.mapfile, sizeof settings.mapfile);
        settings.allai = c.allai;
        const int four[] = {5, 7, 13, 16};
        // Seats beyond the case's count are set back to 0, so no case inherits nations from the
        // one before.
        for (int i = 0; i < 4; i++) settings.nationsetup[four[i]] = int16_t(i < c.nations ? 21 : 0);
        mystrcpy(settings.gamename, c.game, sizeof settings.gamename);
        // create runs in a child process, which ends with code 1 while the test lives on; the text
        // is a pattern matched against the child's error output. Files the child wrote stay on
        // disk and can be checked next.
        EXPECT_EXIT(create(c.game, 1), testing::ExitedWithCode(1), c.msg);
        EXPECT_TRUE(fileexists(gamefile(c.game, c.marker).c_str()));
        EXPECT_FALSE(fileexists(gamefile(c.game, "ftherlnd").c_str()));
    }
}

}  // namespace

namespace {

using cngfx::creation;

TEST_F(creation, MoreThanTwelveStartSitesGiveTheFirstTwelve)
{
    nationguard g(5);
    // The nation's own start sites must go first: add appends, so they would otherwise come ahead
    // of the fourteen and take up slots.
    g.drop(52);
    for (int s = 1; s <= 14; s++) g.add(52, 100 + s);
    settings.nationsetup[5] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("sites", 1), 1);
    const landrec &l = land[kingdom[5].capital];
    for (int j = 0; j < LANDSITES; j++) {
        // The sites keep the order of the attributes, 101 first; with twelve slots 113 and 114 are
        // left out.
        EXPECT_EQ(l.sites[j], 101 + j) << j;
        EXPECT_TRUE(l.siteknown[5][j]) << j;
    }
}

TEST_F(creation, AWalkThatFindsNothingTakesNoExtraProvince)
{
    for (int n : {5, 7}) settings.nationsetup[n] = 21;
    mystrcpy(settings.mapfile, "fx.map", sizeof settings.mapfile);
    ASSERT_EQ(create("walk", 1), 1);
    const int cap = kingdom[5].capital;
    // Every way out of the capital leads into a rival's province.
    for (int i = 0; i < MAXNBR && landmap[cap].nbr[i] > 0; i++) land[landmap[cap].nbr[i]].owner = 7;
    // One province beyond the capital is asked for. It is set after create, once the neighbours
    // belong to nation 7, so the walk below is the one under test.
    gameinfo.startprov = 2;
    startthronesplaced = 0;
    nsu_extraprovs();
    int owned = 0;
    for (int l = 1; l <= highestland; l++) owned += land[l].owner == 5;
    EXPECT_EQ(owned, 1) << "the capital alone";
}

}  // namespace
