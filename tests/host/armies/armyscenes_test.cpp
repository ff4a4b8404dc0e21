// The army phases hosted on small fixtures, one scenario for each thing an
// army does in a month: marches and clashes, a field battle and conquest, a
// fort stormed, a siege, a province reclaimed, a sneaker found, covert
// attacks, a flight into the fort, fallen nations and the victory, patrols,
// pillage, blood hunts, scouts, gateways and raids, relinquishing, spies
// stirring unrest, a fort completed and a raider lost in the mist. Each
// scenario sets up the month's orders and runs the host's own rows of the
// army phases in the step's order (runphases), so every chain starts from
// its order.
//
// Hosted twice from the same start, a scenario gives the same messages,
// outcome and replay files byte for byte; its messages and outcome are the
// golden file tests/fixtures/host/armies/<name>.txt; and every battle replay
// it wrote, played again in a fresh process of this test program
// (playvcrfile), gives the winner the host recorded with no checksum
// warning. A deliberate change of the rules moves the golden files: write
// them anew with
//     VRN_REGOLD=1 build/tests/test_host --gtest_filter='ArmyScenes*'
// and commit them with the change, once the diff is explained.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gamefiles/vcrfiles.h"
#include "mods/core/builtindata.h"
#include "host/armies/battles.h"
#include "host/armies/gateways.h"
#include "host/armies/sieges.h"
#include "host/phases/sequence.h"
#include "magic/items/ench.h"
#include "units/unitfx.h"
#include "tests/host/armies/armiesfix.h"
#include "tests/runtime/selfrun.h"
#include "tests/screens/replaycount.h"
#include "world/armies/hostorder.h"
#include "world/battle/battlefield.h"
#include "world/tables/worldrecs.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"

using namespace armiesfix;

namespace {

constexpr int LOST = 13;                // a nation with land but no dominion
constexpr int mon_temptress = 410;      // a seducer
constexpr int mon_siren = 411;          // a singer in the water
constexpr int mon_merman = 412;         // breathes water
constexpr int GATEIN = 3100, GATEOUT = 3101;
constexpr uint32_t SEAM = 4545;

// The rows of the host step that move and fight armies, in the step's
// order: the automatic search, blood hunts, covert attacks, relinquishing,
// move checks, gateways, movement, the month's battles, pulverised forts,
// patrols, sieges, construction, melting forts, pillage, income, lone
// units, reclaiming, spying, fallen nations, defence, the search's end and
// the aftermath.
constexpr int ARMYROWS[] = {10, 32, 38, 39, 42, 44, 45, 46, 50, 53, 55, 56,
                            57, 58, 60, 62, 85, 86, 89, 90, 96, 102, 103};

// A battle as the host fought it.
struct fought {
    int lnr, mode, seed, winner;
};
std::vector<fought> battles;

int recordingbattle(int lnr, int mode, int withmsgs, int homelnr)
{
    const int r = host_battle(lnr, mode, withmsgs, homelnr);
    if (r > 0) battles.push_back({lnr, mode, r, batwinner});
    return r;
}

void own(int l, int nation)
{
    land[l].owner = land[l].fortowner = static_cast<int16_t>(nation);
}

constexpr int WHOLE = -1;  // walls at the fort's full strength

void fortat(int l, int holder, int walls)
{
    land[l].fortnr = 1;
    land[l].fortowner = static_cast<int16_t>(holder);
    land[l].walls = static_cast<int16_t>(walls == WHOLE ? gfdef(l) : walls);
}

int lone(int nation, int lnr, int mnr)
{
    const int c = newcom(mnr, nation, lnr);
    com[c].comorder = 1;
    return c;
}

// ---- The scenarios: each sets up the month on the row. ----

// Two armies of the same strength march into each other's provinces and
// clash; a sneaker slips into enemy land beside them.
void clash()
{
    own(1, ATT);
    const int a = army(ATT, 1, 79);
    const int d = army(DEF, 2, 79);
    order(a, ho_move, 2);
    order(d, ho_move, 1);
    const int s = lone(ATT, 1, runfix::mon_captain);
    order(s, ho_hide, 2);
}

// A strong army attacks a weak one and takes its province.
void conquest()
{
    own(1, ATT);
    const int a = army(ATT, 1, 30);
    army(DEF, 2, 5);
    order(a, ho_attack, 2);
}

// The walls are down: the besiegers storm the fort.
void storm()
{
    fortat(3, DEF, 0);
    land[3].owner = ATT;
    const int a = army(ATT, 3, 30);
    army(DEF, 3, 4);
    order(a, ho_stormcastle, 0);
}

// Walls standing: the besiegers tear at them, both sides are told.
void siege()
{
    fortat(3, DEF, WHOLE);
    land[3].owner = ATT;
    army(ATT, 3, 8);
    army(DEF, 3, 1);
}

// The fort's holder takes back the land around it when no one guards it.
void reclaim()
{
    fortat(2, ATT, WHOLE);
    land[2].owner = DEF;
    army(ATT, 2, 2);
}

// The militia of a well defended province finds a sneaker.
void sneaker()
{
    land[2].pd = 60;
    const int s = army(ATT, 2, 0);
    order(s, ho_hide, 0);
    army(DEF, 2, 3);
}

// An assassin finds his victim.
void assassination()
{
    const int a = lone(ATT, 2, runfix::mon_captain);
    order(a, ho_assassinate, 0);
    lone(DEF, 2, runfix::mon_captain);
}

// A seducer beside a friendly province tries her charms.
void seduction()
{
    own(2, ATT);
    const int s = lone(ATT, 3, mon_temptress);
    setunitfx(com[s].unr, ukey::seduce, 12);
    order(s, ho_seduce, 0);
    lone(DEF, 3, runfix::mon_captain);
}

// A singer lures a commander who breathes water into the sea.
void sealure()
{
    const int s = lone(ATT, 3, mon_siren);
    setunitfx(com[s].unr, static_cast<ukey>(247), 30);
    order(s, ho_lure, 0);
    lone(DEF, 3, mon_merman);
}

// The garrison of a besieged fort sallies out, is beaten by the besiegers
// and flees back into its fort.
void flight()
{
    fortat(3, DEF, WHOLE);
    land[3].owner = ATT;
    army(ATT, 3, 55);
    for (int i = 0; i < 2; i++) order(army(DEF, 3, 22), ho_breaksiege, 0);
}

// One nation rules nothing but keeps its dominion, another rules land its
// dominion never reached; the last team standing wins.
void vanquished()
{
    for (int l = 1; l <= ROW; l++) own(l, ATT);
    own(GODLAND + 1, ATT);  // the defenders' last land is lost
    land[GODLAND + 3].domnation = -1;  // the lost nation's dominion fades
    land[GODLAND + 3].domstr = 0;
    own(5, LOST);
    land[1].domnation = ATT;
    land[1].domstr = 5;
    land[2].domnation = ALLY;
    land[2].domstr = 3;
    land[4].domnation = DEF;
    land[4].domstr = 4;
    army(LOST, 5, 2);
    // The defenders' god has fallen; its dominion lingers.
    const int g = com[kingdom[DEF].god].unr;
    unit[g].hp = 0;
}

// A patrol among restless people.
void patrol()
{
    land[2].unrest = 90;
    const int p = army(DEF, 2, 20);
    order(p, ho_patrol, 0);
}

// A raider and an army pillage the same province.
void pillage()
{
    land[2].population = 3000;
    const int r = army(ATT, 2, 20);
    const int p = army(ATT, 2, 20);
    order(r, ho_pillage, 777);
    order(p, ho_pillage, 0);
}

// A blood hunter in his own land.
void bloodhunt()
{
    own(2, ATT);
    land[2].population = 8000;
    const int h = army(ATT, 2, 0);
    com[h].path[8] = 3;
    order(h, ho_bloodhunt, 0);
}

// A sneaking scout beside an enemy army; the ally reads the report too.
void spying()
{
    for (int i = 0; i < 2; i++) army(DEF, 3, 6);
    const int s = lone(ATT, 3, runfix::mon_captain);
    order(s, ho_hide, 0);
}

// A gateway to the far end of the row, and two searchers in one province.
void gateway()
{
    for (int l = 1; l <= ROW; l++) own(l, ATT);
    land[2].sites[0] = GATEIN;
    land[5].sites[1] = GATEOUT;
    const int g = army(ATT, 2, 2);
    order(g, ho_entergateway, 0);
    for (int i = 0; i < 2; i++) {
        const int s = lone(ATT, 3, runfix::mon_captain);
        com[s].path[0] = 2;
        order(s, ho_autosearch, 0);
    }
}

// A raid into a province with defence but no patrol.
void raid()
{
    own(1, ATT);
    land[2].pd = 10;
    const int r = army(ATT, 1, 3);
    order(r, ho_raid, 2);
}

// A province handed to an ally who stands there.
void relinquish()
{
    own(2, ATT);
    land[2].pd = 10;
    const int g = army(ATT, 2, 0);
    order(g, ho_relinquish, 0);
    army(ALLY, 2, 2);
}

// Two spies stir the same province: one warning, unrest raised twice.
void uprising()
{
    land[2].unrest = 0;
    for (int i = 0; i < 2; i++) order(lone(ATT, 2, runfix::mon_captain), ho_uprising, 0);
}

// Two builders finish a fort; every other Build fort order there ends.
void construction()
{
    land[2].fortbuild = 1;
    land[2].fortprogress = 2;
    for (int i = 0; i < 2; i++) order(army(DEF, 2, 0), ho_buildfort, 0);
}

// A raider led astray by the mists pillages at home instead.
void mist()
{
    own(1, ATT);
    const int r = army(ATT, 1, 0);
    unit[com[r].unr].moralemod = -100;  // never passes a morale test
    const int e = newench(ench_mist, 2, -2, 5);
    ench[e].castnation = DEF;
    order(r, ho_raid, 2);
}

struct scene {
    const char *name;
    void (*setup)();
    std::vector<const char *> shows;  // what the month must show
};

const scene scenes[] = {
    {"clash", clash, {"battle 2", "of 10 alive at 2 order ", "warlevel 10/11"}},
    {"conquest", conquest, {"battle 2", "land 2: owner 10"}},
    {"storm", storm, {"battle 3", "land 3: owner 10 fort 10"}},
    {"siege", siege, {"We are under siege in Row 3 and our walls are damaged.", "We have started to destroy the gate at the fort in Row 3"}},
    {"reclaim", reclaim, {"land 2: owner 10 fort 10"}},
    {"sneaker", sneaker, {"was discovered and attacked in Row 2", "A sneaking enemy was discovered by the local militia"}},
    {"assassination", assassination, {"tried to assassinate"}},
    {"seduction", seduction, {"seduc"}},
    {"sealure", sealure, {"into the sea"}},
    {"flight", flight, {"battle 3 mode 0", "retreated into the friendly fort"}},
    {"vanquished", vanquished,
     {"now has nowhere to return", "dominion did not touch a single province", "Victory!"}},
    {"patrol", patrol, {"Patrolling troops in Row 2 have killed"}},
    {"pillage", pillage, {"has pillaged in Row 2"}},
    {"bloodhunt", bloodhunt, {"good blood slaves in Row 2"}},
    {"spying", spying, {"[ATT] message 5:\nThe province contains about"}},
    {"gateway", gateway, {"at 5 order 0"}},
    {"raid", raid, {"raiding party was intercepted by an enemy force and combat ensued."}},
    {"relinquish", relinquish, {"Row 2 has been relinquished to you.", "land 2: owner 12 fort 12"}},
    {"uprising", uprising, {"This could be the work of enemy spies."}},
    {"construction", construction, {"The construction of the Stone Keep in Row 2 is completed.", "fort 11/1 walls"}},
    {"mist", mist, {"led astray by the Veil of Perpetual Mists", "tried to pillage Row 1."}},
};

void PrintTo(const scene &s, std::ostream *os) { *os << s.name; }

const scene &findscene(const std::string &name)
{
    for (const scene &s : scenes)
        if (name == s.name) return s;
    static const scene none{"none", nullptr, {}};
    return none;
}

std::string goldenpath(const std::string &name)
{
    return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/host/armies/" + name + ".txt";
}

std::string readfile(const std::string &path)
{
    std::string out;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

void writefile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

const char *who(int n)
{
    return n == ATT ? "ATT" : n == DEF ? "DEF" : n == ALLY ? "ALLY" : n == LOST ? "LOST" : "?";
}

// What the month left: every nation's messages in the order they were
// written, the battles, the provinces, the commanders and the armies.
std::string transcript()
{
    std::string t;
    char line[700];
    for (int n : {ATT, DEF, ALLY, LOST}) {
        for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
            if (msg[m].msgtype == MSGFREE || msg[m].player != n) continue;
            snprintf(line, sizeof line, "[%s] message %d:\n", who(n), msg[m].msgtype);
            t += line;
            t += msg[m].text;
            t += "\n";
        }
    }
    for (const fought &b : battles) {
        snprintf(line, sizeof line, "battle %d mode %d winner %d\n", b.lnr, b.mode, b.winner);
        t += line;
    }
    for (int l = 1; l <= ROW; l++) {
        const landrec &x = land[l];
        snprintf(line, sizeof line, "land %d: owner %d fort %d/%d walls %d pd %d unrest %d population %d\n", l,
                 x.owner, x.fortowner, x.fortnr, x.walls, x.pd, x.unrest, x.population);
        t += line;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].lnr >= GODLAND) continue;
        snprintf(line, sizeof line, "commander %d \"%s\" of %d %s at %d order %d hp %d\n", c, com[c].name,
                 unit[u].owner, unit[u].hp > 0 ? "alive" : "dead", unit[u].lnr, com[c].hostorder, unit[u].hp);
        t += line;
    }
    std::map<std::pair<int, int>, int> troops;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].cnr < 0 && unit[u].lnr < GODLAND) troops[{unit[u].owner, unit[u].lnr}]++;
    for (const auto &[k, n] : troops) {
        snprintf(line, sizeof line, "troops of %d at %d: %d\n", k.first, k.second, n);
        t += line;
    }
    for (int a : {ATT, DEF, ALLY})
        for (int b : {ATT, DEF, ALLY})
            if (a != b && warmatrix[a][b]) {
                snprintf(line, sizeof line, "warlevel %d/%d %d\n", a, b, static_cast<int8_t>(warmatrix[a][b]));
                t += line;
            }
    return t;
}

// The replay files of the temporary folder, by name.
std::map<std::string, std::string> replays()
{
    std::map<std::string, std::string> all;
    DIR *d = opendir(temppath);
    if (!d) return all;
    while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 4 && n.substr(n.size() - 4) == ".vcr") all[n] = readfile(std::string(temppath) + "/" + n);
    }
    closedir(d);
    return all;
}

class ArmyScenesBase : public Armies {
protected:
    // The month is hosted on the game's data as every game has it: the
    // bushes, trees and stones a battlefield is planted with and the names
    // commanders draw are rows of that data. Without it a battle's field
    // and dice followed whatever an earlier test had loaded. Read before
    // the rows are kept, so each scene puts back the data as read; the
    // replay's fresh process reads it the same way.
    void SetUp() override
    {
        static const bool loaded = [] {
            const int level = debuglevel;
            debuglevel = 0;
            loadbuiltindata();
            debuglevel = level;
            return true;
        }();
        (void)loaded;
        Armies::SetUp();
    }
    void TearDown() override
    {
        provincebattle = host_battle;
        for (int s : {GATEIN, GATEOUT}) site[s] = siterec{};
        Armies::TearDown();
    }

    // The world of the month before its orders: the row, two human nations
    // and a computer ally, a fort row, the creatures of the covert scenes
    // and the gateway's two sites.
    static void prepare(const scene &s)
    {
        runfix::world(31337);
        runfix::sharpsword();
        row();
        for (int n : {ATT, DEF}) kingdom[n].controller = 1;
        kingdom[ALLY].controller = 2;
        kingdom[ALLY].nationnr = ATT;
        kingdom[LOST].controller = 2;
        gameinfo.gmode = 1;
        gameinfo.gmode2 = 1;
        settings.nothread = 1;
        for (int &p : provbattles) p = 0;
        battlecauser = -1;
        publicbattle = 0;
        std::fill(std::begin(replayseeds), std::end(replayseeds), 0);
        replayseedidx = 0;
        clearfort(1);
        setfortname(1, "Stone Keep");
        fort[1].walldef = 100;
        fort[1].buildtime = 3;
        monstats st;
        st.hp = 14;
        fxcommon::basemon(mon_temptress, "Temptress", st, mf_female);
        fxcommon::basemon(mon_siren, "Siren", st, mf_female | mf_amphibian);
        st.hp = 18;
        fxcommon::basemon(mon_merman, "Merman", st, mf_aquatic);
        for (int m : {mon_temptress, mon_siren, mon_merman}) addmonweapon(m, runfix::weap_sword);
        site[GATEIN] = siterec{};
        site[GATEIN].attr[0][0] = 651;
        site[GATEIN].attr[0][1] = 4;
        site[GATEOUT] = siterec{};
        site[GATEOUT].attr[0][0] = 652;
        site[GATEOUT].attr[0][1] = 4;
        consistent::makeconsistent(runfix::mon_captain, GODLAND);
        // Each god waits in a far province of its own nation's.
        const int nats[] = {ATT, DEF, ALLY, LOST};
        const char *names[] = {"Ostmark", "Vellgard", "Sunnfold", "Brackwater"};
        for (int i = 0; i < 4; i++) snprintf(nation[nats[i]].name, sizeof nation[nats[i]].name, "%s", names[i]);
        for (int i = 0; i < 4; i++) {
            const int l = GODLAND + i;
            snprintf(land[l].name, sizeof land[l].name, "Far away %d", i + 1);
            own(l, nats[i]);
            land[l].population = 1000;
            land[l].domnation = static_cast<int16_t>(nats[i]);
            land[l].domstr = 3;
            if (kingdom[nats[i]].god >= 0) unit[com[kingdom[nats[i]].god].unr].lnr = static_cast<int16_t>(l);
        }
        highestland = GODLAND + 3;
        seamfix(SEAM);
        setgamernd(SEAM);
        s.setup();
    }

    // The month hosted: the army rows of the step in their order.
    static void hostmonth()
    {
        battles.clear();
        clearvcrfiles();
        provincebattle = recordingbattle;
        for (int r : ARMYROWS) runphases(r, r);
        provincebattle = host_battle;
    }
};

class ArmyScenes : public ArmyScenesBase, public ::testing::WithParamInterface<scene> {};

// Run only by the test below, in a process of its own: sets up the scene
// named in VRN_ASC_SCENE, plays the replay in VRN_ASC_VCR and writes its
// winner and count of checksum warnings to VRN_ASC_OUT.
class ArmyScenesReplay : public ArmyScenesBase {};

TEST_F(ArmyScenesReplay, DISABLED_PlayKeptReplay)
{
    const char *name = std::getenv("VRN_ASC_SCENE"), *vcr = std::getenv("VRN_ASC_VCR"),
               *out = std::getenv("VRN_ASC_OUT");
    ASSERT_TRUE(name && vcr && out);
    const scene &s = findscene(name);
    ASSERT_NE(s.setup, nullptr) << name;
    prepare(s);
    playandcount(vcr, out);
}

// The summary of a kept replay: its province, nations and seed.
struct replayinfo {
    int lnr = -1, def = -1, att = -1, seed = 0;
};

replayinfo readinfo(const std::string &path)
{
    replayinfo r;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return r;
    trnvcrstart = -1;
    if (findvcr(0, f)) {
        int val4 = 0, mode = 0;
        char map[VCRMAPNAMELEN];
        rvcri(&r.lnr, &val4, &r.def, &r.att, &r.seed, &mode, map, sizeof map, f);
    }
    std::fclose(f);
    return r;
}

TEST_P(ArmyScenes, HostedTwiceTheMonthRepeatsMatchesItsGoldenFileAndReplays)
{
    const scene &s = GetParam();
    std::string said[2];
    std::map<std::string, std::string> kept[2];
    std::vector<fought> hosted;
    for (int run = 0; run < 2; run++) {
        prepare(s);
        hostmonth();
        said[run] = transcript();
        kept[run] = replays();
        if (run == 0) hosted = battles;
    }
    EXPECT_EQ(said[0], said[1]) << "the month did not repeat";
    ASSERT_EQ(kept[0].size(), kept[1].size());
    for (const auto &[name, bytes] : kept[0]) EXPECT_TRUE(kept[1][name] == bytes) << name << " differs";

    // Every replay, played in a fresh process, gives the winner the host
    // recorded, and no checksum differs.
    std::string replayed;
    std::map<int, int> winnerbyseed;
    for (const auto &[name, bytes] : kept[0]) {
        SCOPED_TRACE(name);
        const std::string path = std::string(temppath) + "/kept_" + name;
        writefile(path, bytes);
        const replayinfo info = readinfo(path);
        const std::string out = std::string(temppath) + "/played_" + name + ".txt";
        ASSERT_EQ(runselftest("ArmyScenesReplay.DISABLED_PlayKeptReplay",
                              {std::string("VRN_ASC_SCENE=") + s.name, "VRN_ASC_VCR=" + path, "VRN_ASC_OUT=" + out}),
                  0);
        int winner = -9, warnings = -1;
        ASSERT_TRUE(readplayed(out, winner, warnings));
        EXPECT_NE(winner, -3) << "the replay could not be read";
        EXPECT_EQ(warnings, 0) << readfile(out + ".err").substr(0, 400);
        for (const fought &b : hosted) {
            if (b.seed == info.seed) {
                EXPECT_EQ(winner, b.winner) << "province " << b.lnr;
            }
        }
        // Both sides' replays of one battle tell the same end.
        if (winnerbyseed.count(info.seed)) {
            EXPECT_EQ(winnerbyseed[info.seed], winner);
        }
        winnerbyseed[info.seed] = winner;
        char line[300];
        snprintf(line, sizeof line, "replay %s: land %d, %d against %d, winner %d\n", name.c_str(), info.lnr,
                 info.att, info.def, winner);
        replayed += line;
    }
    // A battle the host fought between two human nations left each of them
    // its replay.
    for (const fought &b : hosted) {
        int copies = 0;
        for (const auto &[name, bytes] : kept[0]) copies += readinfo(std::string(temppath) + "/kept_" + name).seed == b.seed;
        EXPECT_GE(copies, 1) << "no replay of the battle in " << b.lnr;
    }

    const std::string got = said[0] + replayed;
    for (const char *part : s.shows) EXPECT_NE(got.find(part), std::string::npos) << "the month does not show: " << part;
    const std::string p = goldenpath(s.name);
    if (std::getenv("VRN_REGOLD")) {
        writefile(p, got);
        return;
    }
    const std::string want = readfile(p);
    ASSERT_FALSE(want.empty()) << "missing golden file " << p;
    EXPECT_EQ(got, want) << "The month differs from the golden file " << p
                         << ". If a deliberate change of the rules moved it, write it anew with\n"
                         << "    VRN_REGOLD=1 build/tests/test_host --gtest_filter='ArmyScenes*'\n"
                         << "and commit the file with the change.";
}

INSTANTIATE_TEST_SUITE_P(Month, ArmyScenes, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<scene> &i) { return std::string(i.param.name); });

}  // namespace
