// The world kept in memory as a world file left it: put back after the world
// changed, it reads byte for byte as the same file read again, header values
// and counts included; it serves only its own game.

#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "gamefiles/worldimage.h"
#include "recfix.h"
#include "richworld.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/calendar.h"
#include "../runtime/scratchdir.h"

namespace {

constexpr const char *IMGGAME = "imaged";
constexpr int IMGGNR = 4711;
constexpr int IMGTURN = 9;
constexpr int IMGKEY = 31415;

template <class T>
std::string bytes(const T &x)
{
    return std::string(reinterpret_cast<const char *>(&x), sizeof x);
}

// The world as the tests compare it, part by part: every byte of the
// records in use and a good way past them (rows a later month fills), the
// counts, the header's values, and the body the world file would get.
using parts = std::map<std::string, std::string>;
parts world()
{
    parts w;
    for (int u = 0; u < 64; u++) w["unit"] += bytes(unit[u]);
    // A commander's reset leaves some fields to the creator that takes the
    // slot, so the free rows keep what the month wrote there, whatever the
    // world is read from: they stand apart.
    for (int c = 0; c < 16; c++) w[c <= highestcom ? "com" : "freecom"] += bytes(com[c]);
    for (int l = 0; l < 16; l++) w["land"] += bytes(land[l]) + bytes(landmap[l]);
    for (int k = 0; k < 16; k++)
        w["kingdom"] += bytes(kingdom[k]) + bytes(dominion[k]) + bytes(spellstuff[k]) + bytes(spellbook[k]);
    for (int m = 0; m < 16; m++) w["msg"] += bytes(msg[m]);
    w["gameinfo"] = bytes(gameinfo);
    w["plane"] = bytes(plane);
    w["passwd"] = bytes(passwd);
    w["tables"] = bytes(merc[0]) + bytes(ench[0]) + bytes(warmatrix) + bytes(negdiplo) + bytes(hoflist) +
                  bytes(gecevt) + bytes(scoretab) + bytes(worldtab1);
    for (int v : {highestunit, highestcom, highestland, highestplane, highmsg, highestench,
                  highestdelayed, highesthero, fileversion, filegamenumber})
        w["counts"] += std::to_string(v) + ",";
    w["masterhash"] = masterhash;
    scratchstream s;
    s.setbytes("");
    putfatherland(s.f);
    w["body"] = s.bytes();
    return w;
}

// The parts that differ: empty when none.
std::string differ(const parts &a, const parts &b)
{
    std::string out;
    for (const auto &[name, v] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != v) out += name + " ";
    }
    return out;
}

// The world read from the game's world file into a cleared world, as the
// host step reads it.
parts readfile(int *t = nullptr, int *k = nullptr)
{
    clearworld(1);
    int tt = -1, kk = 0;
    FILE *f = rfh(IMGGAME, 0, -1, 1, -1, &tt, nullptr, 1, nullptr, &kk);
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    turn = tt;
    getfatherland(f);
    fclose(f);
    if (t) *t = tt;
    if (k) *k = kk;
    return world();
}

// A month's worth of change: units and commanders added past the last,
// records changed, a message, another file version read.
void changeworld()
{
    for (int u = highestunit + 1; u < 40; u++) {
        unit[u].mnr = 20;
        unit[u].hp = 7;
        unit[u].owner = rich::HUMAN;
        unit[u].lnr = 2;
        highestunit = u;
    }
    unit[rich::OWNLIVE].hp = 1;
    com[highestcom + 1].unr = 30;
    snprintf(com[highestcom + 1].name, sizeof com[0].name, "%s", "Newcomer");
    highestcom++;
    kingdom[rich::HUMAN].gold += 1000;
    land[3].population = 1;
    msg[highmsg + 1].player = 5;
    highmsg++;
    gameinfo.gameseed = 1;
    std::memcpy(passwd[rich::ALLY], passwd[rich::HUMAN], sizeof passwd[0]);
    setfileversion(FILEVERSION - 1);
    filegamenumber = 1;
    masterhash[0] = 0;
}

struct worldimagefix : testing::Test {
    scratchdir d;
    char oldsave[sizeof savepath];
    void SetUp() override
    {
        nocrashbox = 1;
        std::memcpy(oldsave, savepath, sizeof savepath);
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        rich::build();
        setmasterpassword("overseer");
        FILE *f = createfileheader(IMGGAME, IMGGNR, IMGTURN, 1, -1, "father", 0, IMGKEY);
        ASSERT_NE(f, nullptr);
        putfatherland(f);
        ASSERT_GE(closegamefile(f, 0), 0);
    }
    void TearDown() override
    {
        dropworldimage();
        setmasterpassword("");
        std::memcpy(savepath, oldsave, sizeof savepath);
    }
};

}  // namespace

TEST_F(worldimagefix, PutBackAfterAMonthItReadsAsTheFileReadAgain)
{
    int t = -1, k = 0;
    const parts fromfile = readfile(&t, &k);
    ASSERT_EQ(t, IMGTURN);
    ASSERT_EQ(k, IMGKEY);
    ASSERT_TRUE(takeworldimage(IMGGAME));
    EXPECT_TRUE(worldimagekept(IMGGAME));
    EXPECT_GT(worldimagebytes(), 0);
    EXPECT_EQ(differ(world(), fromfile), "") << "taking the image leaves the world as read";
    // Twice: the second time from a world the image itself put back.
    for (int round = 0; round < 2; round++) {
        changeworld();
        clearworld(1);
        int it = -1, ik = 0;
        ASSERT_TRUE(putworldimage(IMGGAME, &it, &ik));
        EXPECT_EQ(it, IMGTURN);
        EXPECT_EQ(ik, IMGKEY);
        EXPECT_EQ(differ(world(), fromfile), "") << "round " << round;
    }
    // And the file read after a changed world gives what the image gave.
    changeworld();
    parts again = readfile();
    again.erase("freecom");
    EXPECT_EQ(differ(again, fromfile), "");
}

TEST_F(worldimagefix, ServesOnlyItsOwnGame)
{
    ASSERT_TRUE(takeworldimage(IMGGAME));
    changeworld();
    const parts changed = world();
    int t = -7, k = -7;
    EXPECT_FALSE(worldimagekept("other"));
    EXPECT_FALSE(putworldimage("other", &t, &k));
    EXPECT_FALSE(putworldimage(nullptr, &t, &k));
    EXPECT_EQ(t, -7);
    EXPECT_EQ(k, -7);
    EXPECT_EQ(differ(world(), changed), "") << "a refused image changes nothing";
    dropworldimage();
    EXPECT_FALSE(worldimagekept(IMGGAME));
    EXPECT_EQ(worldimagebytes(), 0);
    EXPECT_FALSE(putworldimage(IMGGAME, &t, &k));
}

TEST_F(worldimagefix, AGameWithoutAWorldFileKeepsNoImage)
{
    ASSERT_TRUE(takeworldimage(IMGGAME));
    EXPECT_FALSE(takeworldimage("nosuchgame"));
    EXPECT_FALSE(worldimagekept("nosuchgame"));
    EXPECT_FALSE(worldimagekept(IMGGAME)) << "a failed take drops the image it replaced";
}
