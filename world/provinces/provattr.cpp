// Totals of an attribute over the units of a province, a team or a nation,
// and the neighbourhood counts of the battlefield.
#include "world/battle/battlefield.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"

namespace {

constexpr int objectnation = 135;  // the owner of battlefield objects

// One province's last answer. While the cache is on, a phase that asks the
// same province total for many units in a row pays for it once; it does not
// notice units that die or move before the phase switches it off.
struct provcache {
    int32_t key = 0;  // 0: empty
    int8_t sum = 0;
    int16_t nation = 0;
    int32_t result = 0;
};
provcache pcache[MAXLAND];
int pcacheon = 0;

void checklnr(int lnr, const char *msg)
{
    fatalif(lnr >= MAXLAND, msg);
}

}  // namespace

int provattr(int lnr, int nation, ukey key, int sum)
{
    if (lnr < 0 || keynr(key) < 1) return 0;
    checklnr(lnr, "provattr: bad lnr");
    int8_t sflag = sum ? 1 : 0;
    provcache &e = pcache[lnr];
    if (pcacheon && e.key == keynr(key) && e.sum == sflag && e.nation == nation) return e.result;
    int64_t total = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &m = unit[u];
        if (m.hp <= 0) continue;
        if (nation != -1 && m.owner != nation) continue;
        int64_t v = unitattr(u, key, 1);
        if (sum) total += v;
        else if (v > total) total = v;
    }
    if (pcacheon) e = {keynr(key), sflag, int16_t(nation), int32_t(total)};
    return int32_t(total);
}

void provattrcache(int on)
{
    if (on && !pcacheon)
        for (auto &e : pcache) e.key = 0;
    pcacheon = on ? 1 : 0;
}

int provattrmin(int lnr, int nation, ukey key, int negsum)
{
    if (lnr < 0 || keynr(key) < 1) return 0;
    checklnr(lnr, "provattrmin: bad lnr");
    int64_t total = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &m = unit[u];
        if (m.hp <= 0) continue;
        if (nation != -1 && m.owner != nation) continue;
        int64_t v = unitattr(u, key, 1);
        if (negsum) {
            if (v < 0) total += v;
        } else if (v < total) {
            total = v;
        }
    }
    return int32_t(total);
}

int teamprovattr(int lnr, int team, ukey key, int sum)
{
    if (lnr < 0 || keynr(key) < 1) return 0;
    checklnr(lnr, "teamprovattr: bad lnr");
    int64_t total = 0;
    for (const int u : provunitsnow(lnr)) {
        const unitrec &m = unit[u];
        if (m.hp <= 0) continue;
        if (team != -1 && !sameteam(m.owner, team)) continue;
        int64_t v = unitattr(u, key, 1);
        if (sum) total += v;
        else if (v > total) total = v;
    }
    return int32_t(total);
}

int nationunitattr(int nation, ukey key, int sum)
{
    if (keynr(key) < 1) return 0;
    int64_t total = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &m = unit[u];
        if (m.hp <= 0 || m.lnr < 0) continue;
        if (nation != -1 && m.owner != nation) continue;
        int64_t v = unitattr(u, key, 1);
        if (sum) total += v;
        else if (v > total) total = v;
    }
    return int32_t(total);
}

namespace {

// Living units around a unit's square that pass the test.
template <class Pred>
int bfcount(int unr, int r, Pred want)
{
    if (unr < 0 || r < 0) return 0;
    fatalif(unr >= MAXUNITS, "bfcount: bad unr");
    const unitrec &me = unit[unr];
    int w = battlefield.width < BFMAX ? battlefield.width : BFMAX;
    int h = battlefield.height < BFMAX ? battlefield.height : BFMAX;
    int n = 0;
    for (int x = me.batx - r; x <= me.batx + r; x++) {
        if (x < 0 || x >= w) continue;
        for (int y = me.baty - r; y <= me.baty + r; y++) {
            if (y < 0 || y >= h) continue;
            for (int i = 0; i < BFSQUNITS; i++) {
                int o = battlefield.unit[x][y][i];
                if (o < 0) break;
                if (o >= MAXUNITS || unit[o].hp <= 0) continue;
                if (want(unit[o].owner, me.owner)) n++;
            }
        }
    }
    return n;
}

}  // namespace

int bfenemycount(int unr, int radius)
{
    return bfcount(unr, radius, [](int owner, int mine) {
        return owner != mine && owner != objectnation;
    });
}

int bffriendcount(int unr, int radius)
{
    return bfcount(unr, radius, [](int owner, int mine) { return owner == mine; });
}
