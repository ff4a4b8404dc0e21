// Random pretenders: the same seed draws the same god, every design fits the
// budget, and a chassis no design can afford still ends in a god.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "mods/genconst.h"
#include "newgame/pretender/blesslist.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "newgame/pretender/template.h"
#include "world/tables/aitemplate.h"
#include "mods/parsers/parsers.h"
#include "tests/mods/parsers/modrun.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/newgame/pretender/pretenderfix.h"
#include "tests/world/fixture_preds.h"
#include "world/nations/bless.h"
#include "world/nations/nation.h"
#include "world/units/monpath.h"
#include "world/units/unitflags.h"

namespace pfx {
namespace {

// These rows lie among the twenty from mon_spare whose attributes 242 and 243 SetUp zeroes, so the
// chassis have to be built after that loop.
constexpr int mon_god = mon_spare + 4;    // an awake chassis of realm 1, Earth 2
constexpr int mon_mage = mon_spare + 5;   // realm 1, Fire 3 Astral 2, cheap paths
constexpr int mon_small = mon_spare + 6;  // a disciple's chassis: dominion 1

// A copy of a drawn god by value. The next randgod call writes into the same global records, so a
// test that compares two draws must hold the first one here.
struct design {
    int mnr, dom, prison, nbless;
    int8_t scale[6];
    uint8_t path[10];
    int blesses[MAXBLESS];
    // Compares raw bytes, so blessing entries past nbless count too; take zeroes the record first
    // to keep stray bytes out of the result.
    bool operator==(const design &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class Randgod : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        resetblesses();
        countbless();
        // Set again for each test, because the test of the too costly chassis puts it at 0.
        tempscalecap = 3;
        // Makes both nations lead themselves again, which undoes a test that let nat_a follow
        // nat_b.
        for (int n : {nat_a, nat_b}) cleardesign(n, 2);
        // Rows other tests made chassis are no chassis here.
        for (int m = mon_spare; m < mon_spare + 20; m++) {
            setmonattr(m, static_cast<ukey>(242), 0);
            setmonattr(m, static_cast<ukey>(243), 0);
        }
        chassis(mon_god, "Basalt Titan", 200, 1);
        addmonpath(mon_god, 3, 2);
        chassis(mon_mage, "Star Weaver", 150, 1);
        addmonpath(mon_mage, 0, 3);
        addmonpath(mon_mage, 6, 2);
        // Has to follow chassis(), which has just written 40 under the same key.
        setmonattr(mon_mage, static_cast<ukey>(243), 10);
        // The last argument gives dominion 1 in place of the default 3, which is what lets this
        // chassis alone serve a disciple.
        chassis(mon_small, "Hearth Spirit", 120, 1, 1);
    }
    void TearDown() override
    {
        debuglevel = 0;
        for (int n : {nat_a, nat_b}) std::memset(&dominion[n], 0, sizeof dominion[n]);
    }
    // Key 242 takes the chassis's dominion, 243 its price for new paths and 602 its realm. Realm 1
    // matches the home realm cleardesign gives the nations, so the chassis become legal for them
    // without a god list.
    static void chassis(int mnr, const char *name, int gcost, int realm, int dom = 3)
    {
        mkmon(mnr, name, 0, 30);
        monster[mnr].gcost = static_cast<int16_t>(gcost);
        setmonattr(mnr, static_cast<ukey>(242), dom);
        setmonattr(mnr, static_cast<ukey>(243), 40);
        setmonattr(mnr, static_cast<ukey>(602), realm);
    }
    // A design is spread over three records: the unit knows the chassis, the commander the
    // dominion strength and magic, and the nation's dominion record the imprisonment, scales and
    // blessings.
    static design take(int n, int c)
    {
        design d;
        std::memset(&d, 0, sizeof d);
        d.mnr = unit[com[c].unr].mnr;
        d.dom = com[c].domstr;
        d.prison = dominion[n].prison;
        d.nbless = dominion[n].nbless;
        std::memcpy(d.scale, dominion[n].scale, sizeof d.scale);
        std::memcpy(d.path, com[c].path, sizeof d.path);
        std::memcpy(d.blesses, dominion[n].blesses, sizeof d.blesses);
        return d;
    }
    // Seeds the generator right before the draw, so the outcome hangs on the seed and the tables
    // and not on earlier draws. The god stays in the global records, where callers go on to check
    // it with gdp and the like.
    static design draw(int n, int seed, int extra, int godtype)
    {
        setgamernd(seed);
        const int c = randgod(n, extra, godtype);
        EXPECT_GE(c, 0);
        EXPECT_EQ(kingdom[n].god, c);
        return take(n, c);
    }
    // What the randgod call printed at debug level 1.
    static std::string logged(int n, int seed, int extra, int godtype)
    {
        // The level is raised just for this draw and put back at once, so other draws print
        // nothing extra. The drawn design stays in place for the caller, who can check it next to
        // the text.
        debuglevel = 1;
        testing::internal::CaptureStdout();
        draw(n, seed, extra, godtype);
        std::string out = testing::internal::GetCapturedStdout();
        debuglevel = 0;
        return out;
    }
};

TEST_F(Randgod, TheSameSeedDrawsTheSameGodWithinTheBudget)
{
    for (int seed : {1, 7, 4242}) {
        for (int extra : {0, 100}) {
            const design a = draw(nat_a, seed, extra, 0);
            // With 100 extra points the limit is DESIGNPOINTS + 100. The legality check below runs
            // only without extra points, where the plain budget holds; fg gives 0 for a legal
            // design.
            EXPECT_LE(gdp(nat_a, 0), DESIGNPOINTS + extra) << seed;
            if (extra == 0) {
                EXPECT_EQ(fg(nat_a, -1, 0), 0) << "seed " << seed;
            }
            // The second draw starts from the world the first one left, so it also shows that a
            // leftover design does not sway the result.
            const design b = draw(nat_a, seed, extra, 0);
            EXPECT_TRUE(a == b) << "seed " << seed << " extra " << extra;
        }
    }
}

TEST_F(Randgod, ADiscipleChoosesNoDominionScaleOrBlessing)
{
    // A nation whose nationnr names another nation is a disciple; draw is then called with godtype
    // -1 to match.
    kingdom[nat_a].nationnr = nat_b;  // nat_a follows nat_b
    for (int seed = 1; seed <= 8; seed++) {
        const design d = draw(nat_a, seed, 0, -1);
        EXPECT_EQ(d.mnr, mon_small) << "only a chassis of dominion 1 or 2 serves a disciple";
        EXPECT_EQ(d.prison, 0);
        EXPECT_EQ(d.dom, 1) << "the chassis's own dominion";
        for (int s = 0; s < 6; s++) EXPECT_EQ(d.scale[s], 0);
        // The list is not empty for a god without blessings: row 0 fills the first place and is
        // counted in nbless.
        EXPECT_EQ(d.nbless, 1) << "row 0 alone";
        EXPECT_EQ(d.blesses[0], 0);
        EXPECT_LE(gdp(nat_a, 2), DISCIPLEPOINTS);
        // Together with the line above, this holds the spending above DISCIPLEPOINTS - 60 and at
        // most DISCIPLEPOINTS, so a disciple left without magic would fail.
        EXPECT_GT(gdp(nat_a, 2), DISCIPLEPOINTS - 60) << "the points are spent on magic";
    }
}

TEST_F(Randgod, NoExtraPointsNoTurmoilLuckSwap)
{
    for (int seed = 1; seed <= 30; seed++) {
        draw(nat_a, seed, 0, 0);
        const dominionrec &d = dominion[nat_a];
        // Only the opposite pair is refused, in either direction; scale 0 at 5 with scale 4 at 0
        // passes.
        EXPECT_FALSE(d.scale[0] == 5 && d.scale[4] == -5) << seed;
        EXPECT_FALSE(d.scale[0] == -5 && d.scale[4] == 5) << seed;
    }
}

// The nation's least imprisonment raises every draw, its most lowers it
// again, and a disciple stays awake whatever its nation asks.
TEST_F(Randgod, TheNationsImprisonmentBoundsHoldTheDraw)
{
    // A most of 0 means the attribute is not written, and a want of -1 means just the lower bound
    // is checked. In the row {2, 1, 0, 1} the least raises the draw to 2 and the most then brings
    // it down to 1, so the most wins when the two conflict.
    const struct {
        int least, most, godtype, want;
    } rows[] = {
        {2, 0, 0, 2}, {1, 0, 0, -1}, {2, 1, 0, 1}, {1, 1, 0, 1}, {2, 0, 2, 0},
    };
    for (const auto &r : rows) {
        // nationattr appends, so without this the pairs of the row before would still be there. It
        // also sets nationnr back to nat_a, so it must come before the line that may make the
        // nation a disciple.
        cleardesign(nat_a, 2);
        kingdom[nat_a].nationnr = static_cast<int16_t>(r.godtype == 2 ? nat_b : nat_a);
        nationattr(nat_a, 498, r.least);
        if (r.most > 0) nationattr(nat_a, 499, r.most);
        for (int seed = 1; seed <= 12; seed++) {
            SCOPED_TRACE(testing::Message() << "least " << r.least << " most " << r.most << " godtype "
                                            << r.godtype << " seed " << seed);
            const design d = draw(nat_a, seed, 0, r.godtype);
            if (r.want >= 0) {
                EXPECT_EQ(d.prison, r.want);
            } else {
                EXPECT_GE(d.prison, r.least);
            }
        }
    }
    kingdom[nat_a].nationnr = nat_a;
}

TEST_F(Randgod, AnUnreachableMustHavePathTakesTheSeventyFifthAttempt)
{
    nationattr(nat_a, 320, 8);  // Blood 3, which the budget never reaches
    // No chassis can open a new path.
    for (int m : {mon_god, mon_mage, mon_small}) setmonattr(m, static_cast<ukey>(243), 300);
    const std::string out = logged(nat_a, 3, 0, 0);
    // Retries count from 0, so 74 marks the seventy-fifth attempt, and the missing 75 shows that
    // the search ended there.
    EXPECT_NE(out.find("(retries 74,"), std::string::npos);
    EXPECT_EQ(out.find("(retries 75,"), std::string::npos);
    EXPECT_NE(out.find("retry, musthavemag 8"), std::string::npos);
    // The demand for the path is given up in the end, but the budget is not.
    EXPECT_LE(gdp(nat_a, 0), DESIGNPOINTS);
}

TEST_F(Randgod, BlessingsNeverRowZeroAndAlwaysLegal)
{
    int blessed = 0;
    for (int seed = 1; seed <= 20; seed++) {
        // The 150 extra points leave room for blessings; the log is kept to see at which try each
        // one was taken.
        const std::string out = logged(nat_a, seed, 150, 0);
        const dominionrec &d = dominion[nat_a];
        EXPECT_EQ(d.blesses[0], 0);
        for (int i = 1; i < d.nbless; i++) EXPECT_GE(d.blesses[i], 1) << seed;
        EXPECT_LE(blesscost(nat_a, -1), mblp(nat_a, -1, -1));
        EXPECT_GE(magpathok(nat_a), 1);
        EXPECT_EQ(allblessscales(nat_a), 1);
        blessed += d.nbless > 1;
        // Tries below 50 take only rows of 10 or more path points.
        size_t at = 0;
        // Each hit reads like got bless 'NAME' (t N. The 11 skips the opening text up to the name,
        // and the 5 skips from the closing quote to the try number.
        while ((at = out.find("got bless '", at)) != std::string::npos) {
            const size_t q = out.find("' (t ", at + 11);
            const std::string name = out.substr(at + 11, q - at - 11);
            const int t = std::stoi(out.substr(q + 5));
            const int b = findbless(name.c_str());
            ASSERT_GE(b, 1) << name;
            // A negative path1 marks a blessing with a single path, whose second cost must not be
            // counted.
            const int pts = bless[b].cost0 + (bless[b].path1 >= 0 ? bless[b].cost1 : 0);
            // The division is whole, so the floor falls by one every 50 tries: 10 points for tries
            // 0 to 49, 9 from try 50, and 8 at try 120.
            EXPECT_GE(pts, 10 - t / 50) << name << " at try " << t;
            at = q;
        }
    }
    // Without this the loops above could pass with no blessing ever drawn.
    EXPECT_GT(blessed, 0) << "some god should afford a blessing";
}

TEST_F(Randgod, AChassisTooCostlyForAnyDesignEndsInTheCheapest)
{
    // All three chassis are priced out, so no other choice can rescue the draw.
    for (int m : {mon_god, mon_mage, mon_small}) monster[m].gcost = 1000;
    tempscalecap = 0;  // no scale gives points back
    const std::string out = logged(nat_a, 11, 0, 0);
    const int c = kingdom[nat_a].god;
    ASSERT_GE(c, 0);
    EXPECT_GT(gdp(nat_a, 0), DESIGNPOINTS);
    EXPECT_NE(out.find("keeping the cheapest"), std::string::npos);
    // Every redesign was tried, and the god kept is the cheapest of them:
    // a chassis at its least dominion, imprisoned where allowed, no magic bought.
    for (int p = 0; p < 9; p++) EXPECT_EQ(com[c].path[p], monpath(unit[com[c].unr].mnr, p));
    // Magic levels are held by both the commander and the kingdom, and the two must agree after
    // the last redesign.
    EXPECT_EQ(com[c].path[0], kingdom[nat_a].pathbyte[0]);
}

TEST_F(Randgod, FinetuneFitsAnOverBudgetDesign)
{
    setgamernd(5);
    const int c = randgod(nat_a, 0, 0);
    // Spoils a legal design by hand. The path level goes into both the kingdom and the commander,
    // since the two copies are expected to match.
    com[c].domstr = 10;
    kingdom[nat_a].pathbyte[3] = com[c].path[3] = 9;
    EXPECT_GT(gdp(nat_a, 0), DESIGNPOINTS);
    // finetune changes the design in place and returns its new cost, which must equal what gdp
    // then works out.
    const int pts = finetune(nat_a, c, 0, 0);
    EXPECT_EQ(pts, gdp(nat_a, 0));
    EXPECT_LE(pts, DESIGNPOINTS);
    EXPECT_EQ(com[c].path[3], kingdom[nat_a].pathbyte[3]);
}

TEST_F(Randgod, NoLegalChassisStopsTheProgram)
{
    // cleardesign is not run for this nation, so its attributes and god list are wiped here.
    // EXPECT_EXIT makes the call in a child process, so the exit does not end the test program.
    std::memset(nation[nat_b + 1].attrkey, 0, sizeof nation[nat_b + 1].attrkey);
    std::memset(nation[nat_b + 1].god, 0, sizeof nation[nat_b + 1].god);  // no list, no home realm
    EXPECT_EXIT(randgod(nat_b + 1, 0, 0), testing::ExitedWithCode(1), "no legal god chassi");
}

// Templates: the text of a design, read back by the mod parser and laid
// over another random god.
class Templates : public Randgod {
protected:
    std::string file;
    void SetUp() override
    {
        Randgod::SetUp();
        clearaitemplates();
        // The highest template row in use; -1 stands for none, so the first template read lands in
        // row 0.
        haitemplate = -1;
        kingdom[nat_a].aiset[0] = 5;  // 150 extra points
        // ctest runs these tests side by side: one file per process.
        file = testing::TempDir() + "godtemplate_" + std::to_string(getpid()) + ".txt";
        // Names are looked up up to the table's end row: move it behind a
        // mod's rows.
        for (int e = monendrow(); e < 5100 && e < monstercap; e = monendrow()) {
            monster[e].name[0] = 0;
            monster[e].spr = 0;
        }
        setmonend(5100);
    }
    void TearDown() override
    {
        std::remove(file.c_str());
        // Takes away the end mark that SetUp put on this row.
        monster[5100].name[0] = 0;
        monster[5100].spr = 0;
        clearaitemplates();
        Randgod::TearDown();
    }
    std::string written(int c)
    {
        EXPECT_EQ(sgt(c, file.c_str()), 1);
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Returns the row of the template just read. The text must hold exactly one, since haitemplate
    // has to rise by exactly one.
    int readback(const std::string &text)
    {
        const int before = haitemplate;
        runmod(parseaitemplates, text);
        EXPECT_EQ(haitemplate, before + 1);
        return haitemplate;
    }
};

TEST_F(Templates, AWrittenDesignReadBackAndAppliedGivesTheSameDesign)
{
    int checked = 0;
    for (int seed : {2, 9, 31}) {
        const design want = draw(nat_a, seed, aidpbonus(nat_a), 0);
        const int t = readback(written(kingdom[nat_a].god));
        // The generator is not seeded again, so this draw carries on from the one before. The
        // wanted design was copied out first because this call overwrites it.
        const int c = randgod(nat_a, aidpbonus(nat_a), 0);  // another god to lay it over
        adj(nat_a, t, c, 0);
        const design got = take(nat_a, c);
        EXPECT_EQ(got.mnr, want.mnr) << seed;
        EXPECT_EQ(got.prison, want.prison) << seed;
        EXPECT_EQ(got.dom, want.dom) << seed;
        for (int p = 0; p < 9; p++) EXPECT_EQ(got.path[p], want.path[p]) << seed << " path " << p;
        for (int s = 0; s < 6; s++) EXPECT_EQ(got.scale[s], want.scale[s]) << seed << " scale " << s;
        // The template holds the listed blessings but row 0, which is none.
        int k = 0;
        for (int i = 0; i < want.nbless; i++)
            if (want.blesses[i] > 0) {
                // Row 0 is skipped, so later blessings move up: a drawn list of 0, 12, 7 comes
                // back as 12, 7, and k ends at 2, the new nbless.
                EXPECT_EQ(got.blesses[k++], want.blesses[i]) << seed;
            }
        EXPECT_EQ(got.nbless, k);
        EXPECT_LE(gdp(nat_a, 0), DESIGNPOINTS + 150);
        checked += want.nbless > 1;
    }
    EXPECT_GT(checked, 0) << "a design with blessings went through";
}

TEST_F(Templates, OnlyRowZeroWritesNoBlessLine)
{
    kingdom[nat_a].nationnr = nat_b;  // a disciple: row 0 alone
    draw(nat_a, 4, 0, -1);
    const std::string text = written(kingdom[nat_a].god);
    EXPECT_EQ(text.find("#bless"), std::string::npos) << text;
    // rfind with start 0 matches at the very beginning or not at all, so this tests a prefix. A
    // chassis of the base table is written with its row number after the name.
    EXPECT_EQ(text.rfind("#newtemplate 5\n#form \"Hearth Spirit (" + std::to_string(mon_small) + ")\"\n#prison 0\n", 0), 0u)
        << text;
    EXPECT_EQ(text.substr(text.size() - 6), "#end\n\n");
}

TEST_F(Templates, AModsChassisIsWrittenAndFoundByName)
{
    constexpr int modgod = 5001;
    chassis(modgod, "Lantern Colossus", 200, 1);
    draw(nat_a, 6, 0, 0);
    const int c = kingdom[nat_a].god;
    // Puts the mod's chassis under a god already drawn, so the test does not depend on the seed
    // picking it.
    unit[com[c].unr].mnr = modgod;
    const std::string text = written(c);
    EXPECT_NE(text.find("#form \"Lantern Colossus\"\n"), std::string::npos) << text;
    const int t = readback(text);
    EXPECT_EQ(aitemplate[t].form, modgod);
}

TEST_F(Templates, NoFormKeepsTheRandomGodsDesign)
{
    const design want = draw(nat_a, 12, aidpbonus(nat_a), 0);
    // Asks for dominion 7 and level 9 in path 0 but names no form; the checks below show that the
    // magic is not applied without one.
    const int t = readback("#newtemplate 5\n#domstr 7\n#magic 0 9\n#end\n");
    EXPECT_LE(aitemplate[t].form, 0);
    adj(nat_a, t, kingdom[nat_a].god, 0);
    const design got = take(nat_a, kingdom[nat_a].god);
    EXPECT_EQ(got.mnr, want.mnr);
    EXPECT_EQ(got.prison, want.prison);
    EXPECT_EQ(got.nbless, want.nbless);
    for (int i = 0; i < MAXBLESS; i++) EXPECT_EQ(got.blesses[i], want.blesses[i]);
    for (int p = 0; p < 9; p++) EXPECT_EQ(got.path[p], want.path[p]);
}

TEST_F(Templates, ADisciplesDominionDropsToZero)
{
    kingdom[nat_a].nationnr = nat_b;
    draw(nat_a, 5, 0, -1);
    // The template asks for dominion 6, yet a disciple ends with 0, while the level 2 in path 3 is
    // taken over.
    const int t = readback("#newtemplate 5\n#form \"Hearth Spirit\"\n#domstr 6\n#magic 3 2\n#end\n");
    const int c = kingdom[nat_a].god;
    adj(nat_a, t, c, -1);
    EXPECT_EQ(com[c].domstr, 0);
    EXPECT_EQ(com[c].path[3], 2);
    EXPECT_LE(gdp(nat_a, 2), DISCIPLEPOINTS + aidpbonus(nat_a));
}

TEST_F(Templates, OnlyTheFirstHundredOfANationCanBePicked)
{
    // Rows 0 to 149 belong to nat_a and row 150 to nat_b. haitemplate is the last row in use, not
    // a count, so it is 150.
    for (int t = 0; t < 150; t++) aitemplate[t].nation = nat_a;
    aitemplate[150].nation = nat_b;
    haitemplate = 150;
    int highest = -1;
    for (int seed = 1; seed <= 400; seed++) {
        setgamernd(seed);
        highest = std::max(highest, randtemplate(nat_a));
    }
    EXPECT_EQ(highest, 99);
    // The limit of a hundred counts a nation's own templates, not table rows, so row 150 can still
    // be picked as the first of nat_b.
    EXPECT_EQ(randtemplate(nat_b), 150);
    EXPECT_EQ(randtemplate(nat_b + 1), -1);
    EXPECT_EQ(randtemplate(2), -1);
}

TEST_F(Templates, AdjRefusesAnotherNationsTemplateAndAMissingGod)
{
    const design want = draw(nat_a, 8, 0, 0);
    // The number after #newtemplate is the nation, and 6 is not nat_a, which the other texts write
    // as 5.
    const int t = readback("#newtemplate 6\n#domstr 9\n#end\n");
    adj(nat_a, t, kingdom[nat_a].god, 0);
    adj(nat_a, t, -1, 0);
    EXPECT_TRUE(take(nat_a, kingdom[nat_a].god) == want);
    // sgt tells its failures apart: -1 for no god, -2 for a file it cannot open, against 1 when
    // the template was written.
    EXPECT_EQ(sgt(-1, file.c_str()), -1);
    EXPECT_EQ(sgt(kingdom[nat_a].god, "/nonexistent-dir/x/godtemplate.txt"), -2);
}

}  // namespace
}  // namespace pfx
