// The small world of the month's tests: eight provinces in a row, three
// playing nations (NAT leads ALLY's team, RIVAL plays alone), a plain
// creature type, an undead one and a god type, and helpers that place units
// and commanders.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace mfix {

constexpr int NAT = 5;
constexpr int ALLY = 6;
constexpr int RIVAL = 7;
constexpr int LANDS = 8;
constexpr int MAN = 1;
constexpr int GHOUL = 2;  // undead
constexpr int GODTYPE = 3;
constexpr int BEAST = 4;

class Month : public ::testing::Test {
    scratchdir parked;  // the world parked while a battle is fought
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        std::snprintf(temppath, sizeof temppath, "%s", parked.path.c_str());
        nocrashbox = 1;
        savedlevel = debuglevel;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        monstats s{};
        s.hp = 10;
        fxcommon::basemon(MAN, "Fixture Man", s, 0);
        fxcommon::basemon(GHOUL, "Fixture Ghoul", s, mf_undead);
        fxcommon::basemon(GODTYPE, "Fixture God", s, 0);
        fxcommon::basemon(BEAST, "Fixture Beast", s, 0);
        setmonend(BEAST + 1);
        lastmonster = 3000;
        highestplane = 0;
        plane[0].first = 1;
        plane[0].last = LANDS;
        highestland = LANDS;
        for (int l = 1; l <= LANDS; l++) {
            std::snprintf(land[l].name, sizeof land[l].name, "Vale %d", l);
            land[l].domnation = -1;
            land[l].population = 1000;
        }
        for (int l = 1; l < LANDS; l++) fxcommon::linkprovs(l, l + 1);
        for (int n : {NAT, ALLY, RIVAL}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
            kingdom[n].capital = -1;
            kingdom[n].god = -1;
            kingdom[n].prophet = -1;
            std::snprintf(nation[n].name, sizeof nation[n].name, "Nation%d", n);
            nation[n].attrkey[0] = 0;
            dominion[n] = dominionrec{};
        }
        kingdom[ALLY].nationnr = NAT;
        settings.endturn = -1;
        turn = 10;
        remmsg(1, 1);
        clearallscales();
        setgamernd(5);
    }
    void TearDown() override { debuglevel = savedlevel; }
    // The fixture rewrites the monster and nation rows; the suites after
    // these find the game's own data again.
    static void TearDownTestSuite() { loadbuiltindata(); }

    static int mkunit(int unr, int mnr, int lnr, int owner, int hp = 10)
    {
        fxcommon::baseunit(unr, mnr, hp, lnr, owner);
        fxcommon::unlinkunit(unit[unr]);
        unit[unr].homelnr = int16_t(lnr);
        unit[unr].age = 20;
        return unr;
    }
    // A commander on a new unit, with the host order.
    static int mkcom(int cnr, int unr, int mnr, int lnr, int owner, int order = 0)
    {
        mkunit(unr, mnr, lnr, owner);
        comrec &c = fxcommon::basecom(cnr, unr);
        std::snprintf(c.name, sizeof c.name, "Leader%d", cnr);
        for (int s = 0; s < COMSQUADS; s++) {
            c.squad[s] = -1;
            c.squadval[s] = -1;
        }
        c.hostorder = uint8_t(order);
        return cnr;
    }
    static void natattr(int nat, int key, int64_t value)
    {
        nationrec &r = nation[nat];
        for (int i = 0; i < NATIONATTRS; i++) {
            if (r.attrkey[i] == 0 || r.attrkey[i] == key) {
                // A new last pair ends the list behind it: what an earlier
                // test left there is not this nation's.
                if (r.attrkey[i] == 0 && i + 1 < NATIONATTRS) r.attrkey[i + 1] = 0;
                r.attrkey[i] = key;
                r.attrval[i] = value;
                return;
            }
        }
    }
    static std::string msgs(int nat)
    {
        std::string all;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == nat) all += std::string(msg[m].text) + "|";
        return all;
    }
    static int countmsgs(const std::string &text)
    {
        int n = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && std::strstr(msg[m].text, text.c_str())) n++;
        return n;
    }
};

}  // namespace mfix
