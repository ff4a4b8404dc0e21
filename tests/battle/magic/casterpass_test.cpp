// A caster's scoring pass takes the spell's value for him once for all its
// targets: every unit's score inside a pass must be what it is outside one,
// for every mage, every spell of his nation's book and every living unit of
// mixed armies, at many moments of battles over several seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "battle/magic/spellscore.h"
#include "bench/battlefield_fix.h"
#include "magic/spells/spellbook.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/armies/commagic.h"
#include "world/tables/spell.h"

namespace {

class CasterPass : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    void SetUp() override
    {
        savedlevel = debuglevel;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        seamunfix();
    }
};

struct tally {
    long scores = 0;   // scores compared
    long nonzero = 0;  // of them not 0
    int passes = 0;    // casters and spells
};

// The spells whose score on a unit holds a draw of its own are left out.
bool drawsinscore(int s) { return spell[s].effect == 165 || spell[s].effect == 166; }

void compareall(tally &t)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || !haspaths(c)) continue;
        for (int s = 1; s < MAXSPELLS && !isspellend(s); s++) {
            if (spellbookindex(unit[cu].owner, s) < 0 || drawsinscore(s)) continue;
            std::vector<int> alone, mounted;
            for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
                alone.push_back(spellunitscore(c, s, u, batround));
                mounted.push_back(spellunitmountscore(c, s, u, batround));
            }
            const casterpass pass(c, s);
            t.passes++;
            for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
                SCOPED_TRACE(testing::Message() << "caster " << c << " spell " << s << " unit " << u << " tick "
                                                << batticks);
                ASSERT_EQ(spellunitscore(c, s, u, batround), alone[u]);
                ASSERT_EQ(spellunitmountscore(c, s, u, batround), mounted[u]);
                t.scores++;
                if (alone[u] != 0) t.nonzero++;
            }
        }
    }
}

TEST_F(CasterPass, ScoresInsideAPassAreTheScoresOutside)
{
    using namespace benchfield;
    tally t;
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(testing::Message() << "seed " << 1000 + 7 * k);
        mixed(30, 1000 + 7 * k);
        initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
        setupbtl(LAND, DEF, ATT);
        batticks = 0;
        compareall(t);
        for (int call = 1; call <= 3000; call++) {
            const int w = TickBattle(10);
            if (call % 400 == 0 || w != -1) compareall(t);
            if (w != -1 || testing::Test::HasFatalFailure()) break;
        }
        cleanupbattle();
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(t.passes, 50);
    EXPECT_GT(t.nonzero, 1000);
}

}  // namespace
