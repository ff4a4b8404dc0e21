// A unit's round reads the keys its steps ask in one walk (its lasting
// conditions and its fatigue steps) and leaves a unit with nothing to heal
// or summon it alone: the battles fought that way are the battles fought
// asking every key where its step reads it, checksum for checksum, over
// mixed armies, the spearmen and arena battles of random armies.
#include <gtest/gtest.h>

#include "battle/engine/roundfx.h"
#include "tests/battle/magic/choicebattles.h"

namespace {

using namespace choicebattles;

class RoundWalk : public roadtest {
protected:
    RoundWalk() : roadtest(roundfxmode) {}
};

TEST_F(RoundWalk, MixedBattlesAreThePlainOnes) { mixedareplain(roundfxmode); }

TEST_F(RoundWalk, ArenaBattlesAreThePlainOnes) { arenaisplain(roundfxmode); }

TEST_F(RoundWalk, SpearmenBattlesAreThePlainOnes) { spearmenareplain(roundfxmode); }

}  // namespace
