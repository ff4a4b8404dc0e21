/*
 * Answers questions about the running battle by scanning the square lists and the unit and
 * commander tables. Most functions only read; addsquadmrl and flagspecialunit write to unit
 * records, and hitresulttext builds its answer in a buffer shared by all its calls. Scans of a
 * square stop at the first -1, and scans of the tables stop at the highest number in use.
 */
#include "battle/engine/batlookup.h"

#include <algorithm>
#include <cstring>

#include "world/battle/battlefield.h"
#include "units/unitfx.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr int ORDER_RETREAT = 3;
constexpr int ORDER_ROUT = 5;
// Small enough that the capped sum still fits the int16_t field it is stored in.
constexpr int MORALEPROBLEMCAP = 25000;
constexpr int HITTEXTLEN = 100;

char hittext[HITTEXTLEN];

// Leadership of magic beings (magic set) or undead of the nation's
// commanders on the field who still hold their ground.
int hasleader(int nation, bool magic)
{
    if (batland < 0) return 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.lnr != batland || r.hp <= 0 || r.owner != nation) continue;
        if (r.order == ORDER_RETREAT || r.order == ORDER_ROUT) continue;
        int und = 0, mag = 0;
        maxcomunits(c, &und, &mag);
        // The first fitting commander settles it: the answer is 1, not the amount of leadership.
        if ((magic ? mag : und) > 0) return 1;
    }
    return 0;
}

void addtext(const char *t)
{
    const size_t n = std::strlen(hittext);
    // A full buffer drops the text. This can matter: limp, blind, mute and feebleminded take 89
    // characters, so a further text is handed just 11 bytes of room.
    if (n + 1 >= sizeof hittext) return;
    mystrcpy(hittext + n, t, static_cast<int>(sizeof hittext - n));
}

}  // namespace

int corpseroom(int x, int y)
{
    if (!onfield(x, y)) return 0;
    int r = 0;
    for (int i = 0; i < BFCORPSES; i++) {
        if (battlefield.corpse[x][y][i] <= 0) break;
        r += CORPSEROOM;
    }
    return r;
}

int sqminattr(int x, int y, ukey key)
{
    if (!onfield(x, y)) return 0;
    int r = 0;
    bool first = true;
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = battlefield.unit[x][y][i];
        if (u == -1) break;
        // Other negative entries are skipped without ending the list; only -1 ends it.
        if (u < 0) continue;
        const int v = static_cast<int>(unitattr(u, key, 1));
        // The first unit sets the result outright. Starting the minimum from 0 would hide positive
        // values: 7 and 4 must give 4, not 0.
        r = first ? v : std::min(r, v);
        first = false;
    }
    return r;
}

int hasmagicleader(int nation)
{
    return hasleader(nation, true);
}

int hasundeadleader(int nation)
{
    return hasleader(nation, false);
}

const char *hitresulttext(int unr, uint64_t affbefore, int eyesbefore, int armsbefore)
{
    hittext[0] = 0;
    if (unr < 0) return hittext;
    fatalif(unr >= MAXUNITS, "hitresulttext: bad unr");
    const unitrec &u = unit[unr];
    // Only afflictions new since affbefore are told, so the caller must save that word before the
    // blow.
    const uint64_t gained = u.affl & ~affbefore;
    auto bit = [&](int b) { return (gained & (uint64_t{1} << b)) != 0; };
    // Death, and then a lost head, are told alone; lesser harm is not listed beside them.
    if (u.hp <= 0) {
        addtext("(target was killed)");
        return hittext;
    }
    if (bit(31)) {
        addtext("(target lost a head)");
        return hittext;
    }
    if (bit(18)) addtext("(target got a permanent limp)");
    if (bit(12)) addtext("(target got blind)");
    if (bit(22)) addtext("(target got mute)");
    if (bit(25)) addtext("(target got feebleminded)");
    if (bit(23)) addtext("(target got a permanent chest wound)");
    // Arms and eyes are running counts, not bits, so a loss shows as a number above the one saved
    // before the blow.
    if (getunitfx(unr, ukey::armslost) > armsbefore) addtext("(target lost an arm)");
    if (getunitfx(unr, ukey::eyeslost) > eyesbefore) addtext("(target lost an eye)");
    return hittext;
}

int tramplesound(int mnr)
{
    if (mnr < 0) return 45;
    // The name is tried before the number, so a type with one of these names gets the sound
    // whatever its number.
    if (mnr < monstercap &&
        (std::strcmp(monster[mnr].name, "Elephant") == 0 || std::strcmp(monster[mnr].name, "War Elephant") == 0))
        return 120 + rnd(3);
    switch (mnr) {
    case 419: return 120 + rnd(3);
    case 452: case 624: return 49;
    case 463: case 924: return 51;
    case 490: case 567: case 568: case 569: case 570: case 571: case 572: case 661: return 52;
    case 531: return 86;
    case 927: case 978: case 979: case 1078: case 1079: case 1080: case 1081: case 1089:
    case 1290: case 1358: case 1365: case 1366: case 1534: case 1535: return 1;
    case 2159: return 18;
    default: return 45;
    }
}

int randombfunit(uint64_t monflags, uint64_t afflictions)
{
    if (batland < 0) return -1;
    // A mask of 0 asks for nothing, so two zeros match every living unit in the battle.
    auto pass = [&](int i) {
        const unitrec &u = unit[i];
        return u.hp > 0 && u.lnr == batland && (getmonflags2(i) & monflags) == monflags &&
               (u.affl & afflictions) == afflictions;
    };
    int n = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++)
        if (pass(i)) n++;
    if (n == 0) return -1;
    // Counting first gives each match the same chance: with 4 matches and k at 2, the second walk
    // returns the third. k goes down only on a match.
    int k = rndn(n);
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++)
        if (pass(i) && k-- == 0) return i;
    return -1;
}

int randomillusion()
{
    int t = rndn(2) == 0 ? 297 : 298;
    // Ten of the hundred rolls replace the first pick, so 297 and 298 come up 45 times in 100
    // each, 695 and 696 five times each.
    if (rndn(100) <= 9) t = rndn(2) == 0 ? 695 : 696;
    return t;
}

int randomwalk(int n)
{
    int s = 0;
    for (int i = 0; i < n; i++) s += rndn(3) - 1;
    return s;
}

int addsquadmrl(int squad, int amount)
{
    // A squad of -1 means none, as for a unit swallowed away; without this line all units outside
    // a squad would be changed.
    if (squad == -1) return 1;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        unitrec &u = unit[i];
        if (u.squad != squad || u.hp <= 0) continue;
        // Only the top is limited: 24990 plus 20 gives 25000, while a negative amount has no floor
        // here.
        u.moraleproblems = static_cast<int16_t>(std::min(u.moraleproblems + amount, MORALEPROBLEMCAP));
    }
    return 1;
}

void flagspecialunit(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "flagspecialunit: bad unr");
    if (hasironarmor(unr) || hasironweapon(unr)) unit[unr].affl |= uint64_t{1} << 41;
}

int sqnbrunits(int x, int y)
{
    if (!onfield(x, y)) return 0;
    int n = 0;
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = battlefield.unit[x][y][i];
        if (u == -1) break;
        if (u >= 0) n++;
    }
    return n;
}
