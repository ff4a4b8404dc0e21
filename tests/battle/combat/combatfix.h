// What the damage, death and morale tests stand on: a small battle in
// province 5 between nations 7 (attackers, left) and 8 (defenders, right),
// a few creature types, units standing on squares, and a reader of the
// battle log.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/combat/damage.h"
#include "battle/combat/death.h"
#include "battle/combat/farkill.h"
#include "world/battle/battlefield.h"
#include "world/battle/batlog.h"
#include "world/battle/sqflags.h"
#include "world/units/batroster.h"
#include "units/unitfx.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "tests/world/fixture_common.h"
#include "world/units/unitflags.h"

namespace combatfix {

using namespace fxcommon;

constexpr int LAND = 5;
constexpr int LEFT = 7;
constexpr int RIGHT = 8;

// Creature types.
constexpr int mon_man = 201;       // 20 hit points, two arms, one head
constexpr int mon_giant = 202;     // 2000 hit points, for many blows
constexpr int mon_husk = 203;      // mindless and inanimate
constexpr int mon_twohead = 204;   // two heads
constexpr int mon_other = 205;     // the shape a unit changes into
constexpr int mon_slave = 326;     // blood slave

inline void mkmon(int mnr, const char *name, int hp, int size = 2, int mor = 10, uint64_t flags = 0)
{
    monstats s;
    s.hp = hp;
    s.size = size;
    s.mor = mor;
    basemon(mnr, name, s, flags);
}

class Combat : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearfixturerows(2000, 200);
        // No battle is under way: a battle a test before left unfinished
        // keeps no roster whose squads would miss the squads set here.
        rosterstop();
        clearbattleglobals();
        batland = LAND;
        leftplayer = LEFT;
        rightplayer = RIGHT;
        batwinner = -1;
        battlefield.width = 20;
        battlefield.height = 10;
        for (int x = 0; x < BFMAX; x++)
            for (int y = 0; y < BFMAX; y++) {
                for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
                for (int i = 0; i < BFCORPSES; i++) battlefield.corpse[x][y][i] = 0;
            }
        clearcellgrid(300, 300);
        landmap[LAND].terrain = 0;
        batlog_reset();
        dmgreclevel = 0;
        dmgcause = -1;
        afflbonus = 0;
        hshapechg = -1;
        farkillstep = 0;
        // A battle fought by a test before points the effects at the
        // battle's own calls; these tests watch the missiles a death
        // leaves, not the looks of every blow.
        resetfxcalls();
        clearms();
        if (lastmonster < 400) lastmonster = 400;  // names read only rows up to it
        mkmon(mon_man, "Man", 20);
        mkmon(mon_giant, "Giant", 2000, 6);
        mkmon(mon_husk, "Husk", 20, 2, 50, mf_inanimate);
        mkmon(mon_twohead, "Twohead", 20);
        // Two hands, a missile slot, two heads, a body and feet.
        setmonattr(mon_twohead, ukey::itemslots, (1 << 1) | (1 << 2) | (1 << 9) | (1 << 13) | (1 << 14) | (1 << 16) | (1 << 17));
        mkmon(mon_other, "Other", 30);
        mkmon(mon_slave, "Slave", 5, 1);
        setgamernd(11);
    }
};

// A living unit of the type at its full hit points, standing on (x, y)
// (x -1 keeps it off the field).
inline int mk(int unr, int mnr, int owner, int x = -1, int y = 0)
{
    unitrec &u = baseunit(unr, mnr, monster[mnr].hp, LAND, owner);
    unlinkunit(u);
    if (x >= 0) {
        // A square whose ten slots are taken refuses the unit, as deployment
        // does: it stays off the field.
        int i = 0;
        while (i < BFSQUNITS && battlefield.unit[x][y][i] >= 0) i++;
        if (i == BFSQUNITS) return unr;
        battlefield.unit[x][y][i] = unr;
        u.batx = x;
        u.baty = y;
    }
    return unr;
}

// The battle log as one text, a line a row.
inline std::string logtext()
{
    std::string s;
    for (int i = 0; i <= batlog_last.load(); i++) {
        s += batloglines[i].text;
        s += '\n';
    }
    return s;
}

inline bool logged(const std::string &needle) { return logtext().find(needle) != std::string::npos; }

// The first seed from which the draws that pred makes come out as it
// wants; the generator is left at that seed.
template <class F>
int seedwhere(F pred)
{
    for (int s = 1; s < 20000; s++) {
        setgamernd(s);
        if (pred()) {
            setgamernd(s);
            return s;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

}  // namespace combatfix
