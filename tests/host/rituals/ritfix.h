// A small world for rituals cast from a commander's order: six provinces in
// a row, a caster of one nation in the first and the other nation's
// commanders where a test puts them, and ritual rows of the tests' own. The
// game's spell and monster tables are put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "units/commander.h"
#include "host/rituals/labspell.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace ritfix {

constexpr int CASTNAT = 6;   // the casting nation
constexpr int ENEMY = 8;     // the other nation
constexpr int HOME = 1;      // the caster's province
constexpr int ROW = 6;       // provinces 1..6
constexpr int mon_mage = 60;
constexpr int mon_soldier = 61;
constexpr int s_first = 100;  // the tests' ritual rows start here

inline std::vector<spellrec> &keptspells()
{
    static std::vector<spellrec> v;
    return v;
}
inline std::vector<monrec> &keptmonsters()
{
    static std::vector<monrec> v;
    return v;
}

class Ritual : public ::testing::Test {
protected:
    scratchdir parked;  // the world parked while a battle is fought
    int caster = -1;  // commander
    int savedlevel = 0;

    void SetUp() override
    {
        std::snprintf(temppath, sizeof temppath, "%s", parked.path.c_str());
        // Kept once per test, however often a test starts afresh.
        if (keptspells().empty()) keptspells().assign(spell, spell + MAXSPELLS);
        if (keptmonsters().empty()) keptmonsters().assign(monster, monster + monstercap);
        savedlevel = debuglevel;
        debuglevel = 0;
        nocrashbox = 1;
        clearworld(1);
        setgamernd(4711);
        gameinfo.era = 1;
        spellfx::emptytable();
        monstats s;
        s.hp = 10;
        s.mr = 10;
        s.mor = 10;
        fxcommon::basemon(mon_mage, "Fixture Mage", s, 0);
        fxcommon::basemon(mon_soldier, "Fixture Soldier", s, 0);
        for (int n : {CASTNAT, ENEMY}) {
            kingdom[n].controller = 2;
            kingdom[n].nationnr = static_cast<int16_t>(n);
        }
        highestland = ROW;
        for (int l = 1; l <= ROW; l++) {
            landrec &x = land[l];
            std::snprintf(x.name, sizeof x.name, "Ritual Row %d", l);
            x.owner = x.fortowner = static_cast<int16_t>(l == HOME ? CASTNAT : ENEMY);
            x.population = 1000;
            x.domnation = -1;
            for (int8_t &c : x.scale) c = 0;
            for (int8_t &c : x.scalecache) c = -99;
            landmap[l].terrain = 0;
            for (int16_t &n : landmap[l].nbr) n = 0;
            int k = 0;
            if (l > 1) landmap[l].nbr[k++] = static_cast<int16_t>(l - 1);
            if (l < ROW) landmap[l].nbr[k++] = static_cast<int16_t>(l + 1);
        }
        caster = commander(CASTNAT, HOME);
        com[caster].path[0] = 3;  // Fire 3
    }
    void TearDown() override
    {
        std::copy(keptspells().begin(), keptspells().end(), spell);
        std::copy(keptmonsters().begin(), keptmonsters().end(), monster);
        keptspells().clear();
        keptmonsters().clear();
        debuglevel = savedlevel;
    }

    // A commander of the nation standing in the province.
    static int commander(int nation, int lnr, int mnr = mon_mage)
    {
        const int c = newcom(mnr, nation, lnr);
        EXPECT_GE(c, 0);
        return c;
    }
    // A ritual row of Fire 1 costing one gem.
    static int ritual(int snr, const char *name, int effect, std::initializer_list<spellfx::kv> attrs = {})
    {
        spellfx::mkspell(snr, {name, 0, 1, 0, 1, effect, attrs});
        spell[snr].fatigue = 100;
        return snr;
    }
    void order(int target) { com[caster].orderarg[2] = target; }
    void cast(int snr, int gems = 1) { castlabspell(caster, snr, gems); }

    static std::vector<std::string> texts(int nation)
    {
        std::vector<std::string> out;
        for (const msgrec &m : msg)
            if (m.msgtype != MSGFREE && m.player == nation) out.push_back(m.text);
        return out;
    }
    static int said(int nation, const std::string &part)
    {
        int n = 0;
        for (const std::string &t : texts(nation))
            for (size_t p = t.find(part); p != std::string::npos; p = t.find(part, p + 1)) n++;
        return n;
    }
    // The ritual message of the caster's nation (the first one), -1 none.
    static int ritualmsg()
    {
        for (int m = 0; m < MAXMSG; m++)
            if (msg[m].msgtype != MSGFREE && msg[m].player == CASTNAT &&
                std::strstr(msg[m].text, " has cast ") != nullptr)
                return m;
        return -1;
    }
    // Units of the type and owner standing in the province.
    static int units(int mnr, int owner, int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].mnr == mnr && unit[u].owner == owner && unit[u].lnr == lnr) n++;
        return n;
    }
};

}  // namespace ritfix
