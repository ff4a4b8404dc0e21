// A small army for the battle set-up rules: nation NAT's provinces 1 and 2
// (2 next to 1) and a rival's province 3, soldiers of four kinds, commanders
// on the soldiers' type with their squad keys laid out by slot, and a few
// spells for the single-round scripts. Rebuilt before every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace batfix {

constexpr int NAT = 5;
constexpr int RIVAL = 6;
constexpr int HOME = 1, NEAR = 2, ABROAD = 3;
constexpr int FOOT = 1;      // ordinary soldier, ordinary leader
constexpr int STATUE = 2;    // fixed morale
constexpr int KNIGHT = 3;    // rides HORSE
constexpr int HORSE = 4;
constexpr int GIANT = 5;     // only a commander of size 4 may lead it
constexpr int WILD = 6;      // undisciplined
constexpr int SHADE = 7;     // needs undead leadership
constexpr int NOBODY = 8;    // leads nobody
constexpr int SPELL_A = 60;  // Fire 1, 3 gems
constexpr int SPELL_B = 61;  // Fire 1, 5 gems
constexpr int SPELL_BOOST = 62;  // Fire 1, no gems, raises Fire for what follows
constexpr int SPELL_HIGH = 63;   // Fire 2, 1 gem

inline int keyof(int cnr, int slot) { return NAT * SQUADKEYSPAN + 100 * cnr + slot; }

class BatFix : public ::testing::Test {
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        nocrashbox = 1;
        savedlevel = debuglevel;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        monstats s;
        s.hp = 10;
        s.enc = 0;
        fxcommon::basemon(FOOT, "Footman", s, 0);
        fxcommon::basemon(STATUE, "Statue", s, 0);
        monster[STATUE].mor = 50;
        fxcommon::basemon(KNIGHT, "Knight", s, 0);
        fxcommon::basemon(HORSE, "Horse", s, 0);
        fxcommon::basemon(GIANT, "Giant", s, 0);
        addmonattr(GIANT, static_cast<ukey>(644), 4);
        fxcommon::basemon(WILD, "Wild one", s, 0);
        addmonattr(WILD, ukey::undisciplined, 1);
        fxcommon::basemon(SHADE, "Shade", s, 0);
        monster[SHADE].flags2 |= m2_almostundead;
        fxcommon::basemon(NOBODY, "Hermit", s, 0);
        monster[NOBODY].flags2 |= m2_noleader;
        setmonend(NOBODY + 1);
        lastmonster = NOBODY;
        highestland = 3;
        for (int l = 1; l <= 3; l++) {
            land[l].owner = l == ABROAD ? RIVAL : NAT;
            land[l].fortowner = 0;
        }
        fxcommon::linkprovs(HOME, NEAR);
        kingdom[NAT].controller = 1;
        mkspell(SPELL_A, "Ember", 1, 300, 0, 0);
        mkspell(SPELL_B, "Flare", 1, 500, 0, 0);
        mkspell(SPELL_BOOST, "Kindle", 1, 0, 23, 1 << 18);
        mkspell(SPELL_HIGH, "Blaze", 2, 100, 0, 0);
        clearsquadcache();
        setgamernd(5);
    }
    void TearDown() override { debuglevel = savedlevel; }

    static void mkspell(int snr, const char *name, int level, int fatigue, int effect, int64_t value)
    {
        clearspell(snr);
        setspellname(snr, name);
        spell[snr].path[0] = 0;
        spell[snr].path[1] = -1;
        spell[snr].pathlevel[0] = static_cast<int8_t>(level);
        spell[snr].fatigue = static_cast<int16_t>(fatigue);
        spell[snr].effect = effect;
        spell[snr].damage = value;
    }
    static int unitat(int unr, int mnr, int lnr = HOME, int owner = NAT)
    {
        fxcommon::baseunit(unr, mnr, 10, lnr, owner);
        fxcommon::unlinkunit(unit[unr]);
        unit[unr].homelnr = static_cast<int16_t>(lnr);
        return unr;
    }
    // A commander in slot cnr on unit unr; with keys, every slot holds
    // squad keyof(cnr, slot), else every slot is empty.
    static int comat(int cnr, int unr, int mnr = FOOT, int lnr = HOME, bool keys = false)
    {
        unitat(unr, mnr, lnr);
        comrec &c = fxcommon::basecom(cnr, unr);
        std::snprintf(c.name, sizeof c.name, "Captain %d", cnr);
        for (int s = 0; s < COMSQUADS; s++) {
            c.squad[s] = keys ? keyof(cnr, s) : -1;
            c.batorder[s] = c.battarget[s] = 0;
            c.squadflag[s] = 0;
            c.squadx[s] = c.squady[s] = 0;
            c.squadval[s] = -1;
        }
        std::memset(c.path, 0, sizeof c.path);
        std::memset(c.gems, 0, sizeof c.gems);
        c.comorder = c.comtarget = 0;
        c.comx = c.comy = 0;
        c.hostorder = 0;
        std::memset(c.orderarg, 0, sizeof c.orderarg);
        return cnr;
    }
    static int insquad(int unr, int key)
    {
        unit[unr].squad = key;
        clearsquadcache();
        return unr;
    }
};

}  // namespace batfix
