// A small map for the host's army phases: provinces 1..6 in a row, each the
// neighbour of the next, and the two fixture nations' armies placed on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "units/commander.h"
#include "units/create.h"
#include "host/hostbattle.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "tests/battle/engine/runfix.h"
#include "runtime/folders.h"
#include "tests/host/consistent.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"
#include "world/units/unit.h"

namespace armiesfix {

using runfix::ATT;
using runfix::DEF;
constexpr int ALLY = 12;     // on ATT's team
constexpr int ROW = 6;       // provinces 1..6
constexpr int GODLAND = 30;  // where the gods wait, far from every battle

inline void row()
{
    for (int l = 1; l <= ROW; l++) {
        landrec &x = land[l];
        snprintf(x.name, sizeof x.name, "Row %d", l);
        x.owner = x.fortowner = DEF;
        x.population = 5000;
        x.fortnr = 0;
        x.pd = 0;
        landmap[l].terrain = 0;
        landmap[l].mapint = 4242 + l;
        for (int16_t &n : landmap[l].nbr) n = 0;
        int k = 0;
        if (l > 1) landmap[l].nbr[k++] = static_cast<int16_t>(l - 1);
        if (l < ROW) landmap[l].nbr[k++] = static_cast<int16_t>(l + 1);
    }
    std::strcpy(land[GODLAND].name, "Far away");
    highestland = GODLAND;
}

// A commander of the nation in lnr leading `troops` soldiers in one squad.
inline int army(int nation, int lnr, int troops)
{
    const int c = newcom(runfix::mon_captain, nation, lnr);
    const int sq = newsquadnr(nation);
    com[c].squad[0] = sq;
    com[c].batorder[0] = 1;
    com[c].comorder = 1;
    if (troops > 0) newunits(runfix::mon_soldier, nation, troops, lnr, sq);
    return c;
}

inline void order(int c, int code, int step, int dest = 0)
{
    com[c].hostorder = static_cast<uint8_t>(code);
    com[c].orderarg[0] = step;
    com[c].orderarg[1] = dest;
    com[c].orderarg[2] = 0;
}

inline int where(int c) { return unit[com[c].unr].lnr; }

inline std::vector<std::string> texts(int nation)
{
    std::vector<std::string> out;
    for (const msgrec &m : msg)
        if (m.msgtype != MSGFREE && m.player == nation) out.push_back(m.text);
    return out;
}

inline bool said(int nation, const std::string &part)
{
    for (const std::string &t : texts(nation))
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// The type tables as a test found them: the fixture types are written over
// rows of the game's data when it is loaded, and tests change more rows
// and the last row, and the fort types their forts are built of; all of it
// goes back when the test ends, so the tests after find the game's data as
// loaded. Held once for the program: the monster table is large.
struct keptrows {
    std::vector<monrec> mons = std::vector<monrec>(monstercap);
    std::vector<weaprec> weaps = std::vector<weaprec>(weaponcap);
    std::vector<monpathrow> paths = std::vector<monpathrow>(MONPATHROWS);
    std::array<fortrec, MAXFORTS> forts{};
    std::array<std::string, MAXFORTS> fortnames;
    int last = -1;

    void keep()
    {
        std::copy(monster, monster + monstercap, mons.begin());
        std::copy(weapon, weapon + weaponcap, weaps.begin());
        std::copy(monpathlist, monpathlist + MONPATHROWS, paths.begin());
        forts = fort;
        for (int f = 0; f < MAXFORTS; f++) fortnames[f] = fort[f].name ? fort[f].name : "";
        last = lastmonster;
    }
    void putback() const
    {
        std::copy(mons.begin(), mons.end(), monster);
        std::copy(weaps.begin(), weaps.end(), weapon);
        std::copy(paths.begin(), paths.end(), monpathlist);
        fort = forts;
        // A row's name lies in the fort table's own text store.
        for (int f = 0; f < MAXFORTS; f++) setfortname(f, fortnames[f].c_str());
        lastmonster = last;
        resetmonpathcache();
    }
    static keptrows &held()
    {
        static keptrows k;
        return k;
    }
};

// The fixture's own types have no magic: a row of the game's data under
// them keeps its paths in the separate path list.
inline void nofixturepaths()
{
    const auto fixture = [](int mnr) { return mnr >= runfix::mon_soldier && mnr <= runfix::mon_rider; };
    monpathrow *end = std::remove_if(monpathlist, monpathlist + MONPATHROWS,
                                     [&](const monpathrow &r) { return r.mnr >= 0 && fixture(r.mnr); });
    for (monpathrow *r = end; r < monpathlist + MONPATHROWS; r++) r->mnr = -1;
    resetmonpathcache();
}

class Armies : public ::testing::Test {
protected:
    int savedlevel = 0;
    scratchdir tmp;  // the world parked during a battle
    bool kept = false;  // some tests set up again for each of their cases
    void SetUp() override
    {
        if (!kept) keptrows::held().keep();
        kept = true;
        snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
        savedlevel = debuglevel;
        debuglevel = 0;
        runfix::world(31337);
        nofixturepaths();
        row();
        for (int n : {ATT, DEF, ALLY}) kingdom[n].controller = 2;
        kingdom[ALLY].nationnr = ATT;
        settings.nothread = 1;
        gameinfo.gmode = 0;
        for (int &p : provbattles) p = 0;
        consistent::makeconsistent(runfix::mon_captain, GODLAND);
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        settings.nothread = 0;
        seamunfix();
        keptrows::held().putback();
    }
};

}  // namespace armiesfix
