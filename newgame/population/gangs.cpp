// The gang calls and the squads added to the current commander.
#include "newgame/gangs.h"

#include "battle/units/battlecreate.h"
#include "units/commander.h"
#include "units/create.h"
#include "host/mounts/groups.h"
#include "magic/summon.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/tables/monster.h"
#include "world/units/monshape.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"
#include "world/units/unitindex.h"

int curcom = -1;
int cursquad = -1;
int gangnation = 0;
int curland = 0;
int cursquads = 0;

namespace {

// Attribute keys the placement reads.
constexpr ukey k_loosefighter = static_cast<ukey>(359);  // fights in loose formation
constexpr ukey k_frontleader = static_cast<ukey>(360);   // leads from the front of his troops

// Above this many units game creation and the host step are close to the end
// of the table; every unit after it may be lost.
constexpr int manyunits = 599950;

// Missile troops stand behind the line: a squad whose type shoots 20 or
// further is set back.
constexpr int farshot = 20;

bool berserkorimmortal(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return false;
    return monattr(mnr, ukey::berserk) > 0 || (monster[mnr].flags & mf_immortal) != 0;
}

// The first squad number of a new gang: none without a leader or a count,
// and a count of 0 when the nation has no free squad number.
int gangsquad(bool lead, int &count, int nation)
{
    if (!lead) return -1;
    if (count < 1) {
        count = 0;
        return -1;
    }
    const int sq = newsquadnr(nation);
    if (sq < 0) count = 0;
    return sq;
}

}  // namespace

int popgang(int squadtype, int leadertype, int count, int nation, int lnr)
{
    dbg("popgang %d %d %d\n", squadtype, leadertype, count);
    if (leadertype < -1) leadertype = getsummonmnr(nation, -1, lnr, leadertype, nullptr);
    // Row 0 is nobody: a summon code that found no type leads no one.
    const bool lead = leadertype >= 1;
    const int sq = gangsquad(lead, count, nation);
    cursquad = sq;
    gangnation = nation;
    curland = lnr;
    cursquads = sq >= 0 && count > 0 ? 1 : 0;
    // The troops exist before their leader.
    if (count > 0) newunits(squadtype, nation, count, lnr, sq);
    if (!lead) return -1;
    const int c = newcom(leadertype, nation, lnr);
    if (c < 0) return -1;
    curcom = c;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) fatal("popgang: bad u%d c%d m%d", u, c, leadertype);
    comrec &cm = com[c];
    if (berserkorimmortal(leadertype)) {
        cm.comorder = static_cast<uint8_t>(haspaths(c) ? bo_advancespells : bo_attack);
        cm.comtarget = 0;
    }
    int x = 0, y = 0;
    if (count > 0) {
        cm.squad[0] = sq;
        comsquadschanged();
        x = rndn(27) - 13;
        y = rndn(27) - 13;
        cm.batorder[0] = static_cast<uint8_t>(squadpreord(sq));
        cm.battarget[0] = 0;
        if (comattr(c, k_loosefighter, 1) > 0) {
            cm.squadflag[0] = fm_loose;
        } else if (cuaf(c)) {
            cm.squadflag[0] = count <= 40 ? fm_close : fm_closebig;
            x = rndn(13);
            y = rndn(13) - 6;
        }
        if (monfirstrange(squadtype) >= farshot) x = -rndn(13);
        cm.squadx[0] = static_cast<int8_t>(x);
        cm.squady[0] = static_cast<int8_t>(y);
    }
    // An independent warrior who leads from the front stands with his troops.
    if (nation == 0 && !haspaths(c) && getitemfx(c, k_frontleader, 1) > 0) {
        cm.comx = static_cast<int8_t>(x);
        cm.comy = static_cast<int8_t>(y);
        cm.comorder = bo_attack;
        cm.comtarget = 0;
    }
    if (highestunit > manyunits) dbg("*** Warning: popgang, many units %d\n", highestunit);
    return c;
}

int popgangfit(int squadtype, int leadertype, int count, int nation, int lnr)
{
    if (squadtype >= 0 && !monfitsland(squadtype, lnr)) {
        squadtype = -1;
        count = 0;
    }
    if (leadertype >= 0 && !monfitsland(leadertype, lnr)) leadertype = -1;
    return popgang(squadtype, leadertype, count, nation, lnr);
}

namespace {

int tempgang(int squadtype, int leadertype, int count, int nation, int lnr, int leaderxp, int unitxp,
             int temp, bool withxp)
{
    const bool lead = leadertype >= 0;
    const int sq = gangsquad(lead, count, nation);
    cursquad = sq;
    gangnation = nation;
    curland = lnr;
    cursquads = count > 0 ? 1 : 0;
    if (count > 0) newsquadunits2(squadtype, nation, count, lnr, sq, unitxp, temp, -2, -2);
    if (!lead) return -1;
    const int c = newcom(leadertype, nation, lnr);
    if (c < 0) return -1;
    curcom = c;
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "poptempgang: bad u");
    unit[u].lnr = static_cast<int16_t>(lnr);
    unitplaced(u);
    unit[u].batstate = static_cast<uint8_t>(temp);
    if (withxp) unit[u].xp = static_cast<int16_t>(leaderxp);
    if (leadertype < monstercap &&
        (monattr(leadertype, ukey::berserk) > 0 ||
         ((monster[leadertype].flags & mf_immortal) != 0 && !haspaths(c)))) {
        com[c].comorder = bo_attack;
        com[c].comtarget = 0;
    }
    if (count > 0) {
        com[c].squad[0] = sq;
        comsquadschanged();
    }
    return c;
}

}  // namespace

int poptempgang(int squadtype, int leadertype, int count, int nation, int lnr, int temp)
{
    return tempgang(squadtype, leadertype, count, nation, lnr, 0, 0, temp, false);
}

int poptempgang2(int squadtype, int leadertype, int count, int nation, int lnr, int leaderxp,
                 int unitxp, int temp)
{
    return tempgang(squadtype, leadertype, count, nation, lnr, leaderxp, unitxp, temp, true);
}

int popcom(int leadertype, int lnr)
{
    fatalif(lnr < 1 || lnr > 1989, "popcom: bad lnr");
    popgang(0, leadertype, 0, 0, lnr);
    return curcom;
}

namespace {

// The checks shared by addunits and addsquad: the new squad number, or -1
// when no squad is to be made.
int nextsquad(int count)
{
    const int sq = newsquadnr(gangnation);
    // The fifth slot is never filled here: it stays free for the player.
    if (count <= 0 || cursquads >= 4 || sq < 0) return -1;
    return sq;
}

}  // namespace

int addunits(int unittype, int count)
{
    if (curcom < 0) return -1;
    fatalif(curcom >= MAXCOMS, "addunits: bad cnr");
    gangnation = comnation(curcom);
    if (gangnation < 0) return -1;
    const int sq = nextsquad(count);
    if (sq < 0) return -1;
    newunits(unittype, gangnation, count, curland, sq);
    comrec &cm = com[curcom];
    const int slot = cursquads;
    cm.squadflag[slot] = fm_none;
    cm.squad[slot] = sq;
    comsquadschanged();
    cm.batorder[slot] = static_cast<uint8_t>(squadpreord(sq));
    cm.battarget[slot] = 0;
    int x = rndn(20) - 10;
    int y = rndn(20) - 10;
    if (getitemfx(curcom, k_loosefighter, 1) > 0) {
        cm.squadflag[slot] = fm_loose;
    } else if (cuaf(curcom)) {
        cm.squadflag[slot] = count <= 40 ? fm_close : fm_closebig;
        x = rndn(10);
        y = rndn(10) - 5;
    }
    if (monfirstrange(unittype) >= farshot) x = -rndn(20);
    cm.squadx[slot] = static_cast<int8_t>(x);
    cm.squady[slot] = static_cast<int8_t>(y);
    cursquads++;
    return sq;
}

int addtosquad(int unittype, int count)
{
    if (count > 0) newunits(unittype, gangnation, count, curland, cursquad);
    return cursquad;
}

int addsquad(int unittype, int count)
{
    if (curcom < 0) return -1;
    fatalif(curcom >= MAXCOMS, "addsquad: bad cnr");
    const int sq = nextsquad(count);
    if (sq < 0) return -1;
    newsquadunits(unittype, gangnation, count, curland, sq, -2, -2);
    comrec &cm = com[curcom];
    cm.squadflag[cursquads] = fm_none;
    cm.squad[cursquads] = sq;
    comsquadschanged();
    cursquads++;
    return sq;
}

int squadpreord(int squad)
{
    if (squad < 0) return bo_none;
    int k = 0, arc = 0, fly = 0, last = -1;
    // Riders' mounts and other attached members go with their master.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.squad != squad || r.master >= 0) continue;
        k++;
        if (getitemweapon(u, 0) > 0) arc++;
        if (canflymounted(u, 1)) fly++;
        last = u;
    }
    int order = bo_none;
    if (arc > k / 2) order = bo_fire;
    else if (fly > k / 2) order = bo_flyattack;
    else if (arc > k / 4) order = bo_fire;
    else if (k > 0) order = bo_attack;
    // The squad may be new under a number a gone squad had: ask afresh.
    dropsquadcache(squad);
    if (squadundisciplined(squad) != 0) order = bo_none;
    const int mnr = last >= 0 ? unit[last].mnr : 0;
    dbg("squad with '%s' (k %d, arc %d, fly %d) got preord %d\n",
        mnr >= 0 && mnr < monstercap ? monster[mnr].name : "", k, arc, fly, order);
    return order;
}

int addbodyguards(int unittype, int count)
{
    if (count <= 0 || curcom < 0) return -1;
    fatalif(curcom >= MAXCOMS, "addbodyguards: bad cnr");
    const int u = com[curcom].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    if (count > 5) count = 5;
    comrec &cm = com[curcom];
    for (int s = 0; s < COMSQUADS; s++) {
        if (cm.squad[s] < 0 || cm.batorder[s] != bo_guardcom) continue;
        const int sq = cm.squad[s];
        newunits(unittype, unit[u].owner, count, unit[u].lnr, sq);
        enforcesquadcomp(curcom);
        return sq;
    }
    const int sq = addunits(unittype, count);
    if (sq >= 0) {
        const int slot = comsquadslot(curcom, sq);
        if (slot >= 0 && slot < COMSQUADS) cm.batorder[slot] = bo_guardcom;
        enforcesquadcomp(curcom);
    }
    return sq;
}

int popcom(int leadertype, int nation, int lnr)
{
    return popgang(0, leadertype, 0, nation, lnr);
}
