// The events the world enchantments bring: each row that asks for an
// enchantment can happen only once a ritual of the game's own has made it,
// and then does what it says; one of them is hosted through the forced
// events of the month. The hurricanes the gate of gales queues have their
// row by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "events/engine/global.h"
#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/valid.h"
#include "events/evtlookup.h"
#include "mods/core/builtindata.h"
#include "tests/data/builtinritual.h"
#include "tests/host/rituals/ritfix.h"
#include "world/game/evtstate.h"
#include "world/game/settings.h"
#include "world/magic/enchquery.h"
#include "world/tables/event.h"
#include "world/provinces/terrain.h"

namespace {

constexpr int enchkeys[] = {int(rk::ench), int(rk::enchdom), int(rk::myench), int(rk::friendlyench),
                            int(rk::hostileench), int(rk::enchhere)};

// The enchantment a province event asks for, 0 none.
int enchasked(int e)
{
    for (int k : enchkeys)
        if (const int n = evtreq(e, k, 0); n > 0) return n;
    return 0;
}

// The game's ritual that makes the world enchantment, -1 none.
int ritualmaking(int n)
{
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
        if (spell[s].effect == 10081 && int32_t(spell[s].damage) == n && spell[s].school >= 0) return s;
    return -1;
}

struct EnchEvents : ritfix::BuiltinRitual {
    void SetUp() override
    {
        BuiltinRitual::SetUp();
        for (int p = 0; p < NPATHS; p++) com[caster].path[p] = 9;
        // The caster's home and the enemy province beside it are forested
        // coasts in the caster's dominion.
        landmap[1].terrain = tmask(tb_forest);
        landmap[2].terrain = tmask(tb_forest);
        landmap[3].terrain = tmask(tb_sea);
        landmap[6].terrain = tmask(tb_sea);
        landmap[1].nbr[1] = 6;
        landmap[6].nbr[1] = 1;
        for (int l : {1, 2}) {
            land[l].domnation = int16_t(ritfix::CASTNAT);
            land[l].domstr = 5;
            land[l].population = 5000;
        }
        kingdom[ritfix::CASTNAT].god = commander(ritfix::CASTNAT, ritfix::HOME);
        kingdom[ritfix::ENEMY].god = commander(ritfix::ENEMY, 3);
        turn = 20;
    }
    // Living units standing in the province.
    static std::vector<int> standing(int lnr)
    {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == lnr) v.push_back(u);
        return v;
    }
    // The province (1 or 2) where the row may happen now, 0 none.
    static int where(int e)
    {
        for (int l : {1, 2})
            if (validevent(l, e, em_forced) > 0) return l;
        return 0;
    }
};

// The event rows that ask for an enchantment, by the rituals that make it.
std::vector<int> enchrows()
{
    std::vector<int> rows;
    for (int e = 1; e < MAXEVENTS && event[e].rarity != evtrare_end; e++)
        if (event[e].rarity < 10 && event[e].rarity != -9 && enchasked(e) > 0) rows.push_back(e);
    return rows;
}

TEST_F(EnchEvents, EachEnchantmentsEventsComeOnlyWhileItLasts)
{
    const std::vector<int> rows = enchrows();
    ASSERT_GE(rows.size(), 12u);
    std::vector<int> enchs;
    for (int e : rows) {
        const int n = enchasked(e);
        SCOPED_TRACE(std::to_string(e) + " " + event[e].text);
        const int s = ritualmaking(n);
        ASSERT_GT(s, 0) << "no ritual makes enchantment " << n;
        enchs.push_back(n);
        SetUp();
        EXPECT_EQ(where(e), 0) << "happens without its enchantment";
        cast(s, spell[s].fatigue / 100);
        ASSERT_GE(findench(n, -1, -1), 0);
        const int l = where(e);
        ASSERT_GT(l, 0) << "never happens while its enchantment lasts";
        const int before = int(standing(l).size());
        processevent(l, e);
        EXPECT_GE(evtuses(e), 1);
        // Whoever the enchantment calls up serves its caster.
        if (const int m = evteff(e, ef::units1d6, 0) + evteff(e, ef::units1d3, 0); m > 0) {
            EXPECT_GT(units(int(m), ritfix::CASTNAT, l), 0) << monster[m].name;
            EXPECT_GT(int(standing(l).size()), before);
        }
    }
    std::sort(enchs.begin(), enchs.end());
    EXPECT_GE(std::unique(enchs.begin(), enchs.end()) - enchs.begin(), 12) << "one enchantment for many rows";
}

// Hosted: the forced event of the month is refused while the forests
// sleep, and brings the vine men once the ritual has woken them.
TEST_F(EnchEvents, TheGreenDominionsRowIsHostedOnceTheRitualIsCast)
{
    int row = -1;
    for (int e : enchrows())
        if (evtreq(e, rk::enchdom, 0) == 24) row = e;
    ASSERT_GT(row, 0);
    settings.lastforcedevt = 0;
    settings.forcedevtnr[0] = row;
    settings.forcedevtprov[0] = ritfix::HOME;
    settings.forcedevtchance[0] = 100;
    settings.forcedevtcount[0] = 5;
    forcedevent();
    EXPECT_EQ(units(361, ritfix::CASTNAT, ritfix::HOME), 0);
    const int s = ritualmaking(24);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    forcedevent();
    EXPECT_GT(units(361, ritfix::CASTNAT, ritfix::HOME), 0);
    EXPECT_GE(said(ritfix::CASTNAT, "men of living vine"), 1);
    settings.lastforcedevt = -1;
}

// Every kind of event a world enchantment queues has its row: a missing
// one would stop the month.
TEST_F(EnchEvents, TheGateOfGalesHurricanesHaveTheirRow)
{
    const int e = eventbyid(7);
    ASSERT_GT(e, 0);
    EXPECT_GT(ritualmaking(49), 0);
    processevent(2, e);
    EXPECT_GE(evtuses(e), 1);
}

}  // namespace
