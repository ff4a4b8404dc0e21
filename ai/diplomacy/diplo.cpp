// Diplomacy of computer nations: answers to pacts and declarations, wars
// started by personality and turn, wars on those who hold too many thrones,
// wars that cool down and peace offers on too many fronts.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "events/diplomacy/warlevel.h"
#include "host/units/sensing.h"
#include "newgame/setup/thrones.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/aivalues.h"
#include "world/armies/moveflags.h"
#include "world/messages/msgfields.h"
#include "world/messages/pmsg.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"

namespace {

// Clamps the highest province number to the last valid index, so loops up to and including top()
// stay inside land and landmap.
int top() { return std::min(highestland, MAXLAND - 1); }

double persfactor(int nation)
{
    // Scales two tests in aidiplo: at 1.25 a nation goes to war with a smaller army and holds out
    // longer before it offers peace, at 0.75 the reverse. An army figure of 100 against an income
    // of 300 gives 312.5 at 1.25, enough, but 250 at 1.0, too little.
    const int p = aiget(nation, ai_personality);
    return p == 2 ? 0.75 : p == 3 ? 1.25 : 1.0;
}

// 1 when a province of the nation's team borders one owned by a playing
// nation off the team, or by no one.
bool bordersplayer(int nation)
{
    for (int l = 1; l <= top(); l++) {
        if (!sameteam(land[l].owner, nation)) continue;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[l].nbr[i];
            // A neighbour list ends at its first entry of 0 or less; a number past the table is
            // only skipped, so later entries still count.
            if (b <= 0) break;
            if (b >= MAXLAND) continue;
            const int o = land[b].owner;
            if (!sameteam(o, nation) && (o < 0 || playing(o))) return true;
        }
    }
    return false;
}

}  // namespace

int otsw(int nation)
{
    fatalif(nation < 0, "otsw: bad p");
    const int p = aiget(nation, ai_personality), t = turn;
    if (p <= 0 || t >= 40) return 1;
    switch (p) {
    case 1:
        return t >= 13 && rndn(200) < t;
    case 2: {
        // Personality 2 needs a turn past 24 and a draw below the turn number, and must then be
        // hemmed in: it says yes only when at most one of its provinces still has a neighbour that
        // passes the filter below and is owned by 0. The inner break counts a province once,
        // however many such neighbours it has.
        if (t <= 24 || rndn(500) >= t) return 0;
        int room = 0;
        for (int l = 1; l <= top(); l++) {
            if (land[l].owner != nation) continue;
            for (int i = 0; i < MAXNBR; i++) {
                const int b = landmap[l].nbr[i];
                if (b <= 0) break;
                if (b >= MAXLAND || nbrblocked(l, b) || !samekind(l, b) || (nbrflags(l, b) & 0x22)) continue;
                if (land[b].owner == 0) {
                    room++;
                    break;
                }
            }
        }
        return room <= 1;
    }
    case 3:
        return rndn(100) < t;
    default:
        return 0;
    }
}

int aistartwar(int nation, int target)
{
    if (isdisciple(nation)) return -1;
    if (target == -1) {
        int best = -1, bestscore = 0;
        for (int i = 5; i < MAXNATIONS; i++) {
            if (i == nation || !playing(i) || sameteam(i, nation) || aiwarlevel(nation, i) != 0) continue;
            const int b = teamborders(nation, i, 0, 0);
            int score = -2;
            // Candidates without a shared border keep -2 and drop out. With a border count of 3, a
            // roll of 4 and controller 1 the score is 4 + 3 + 2 = 9; the roll lets a neighbour
            // with a shorter border win at times.
            if (b >= 1) score = drn(6) + b + (kingdom[i].controller == 1 ? 2 : 0);
            if (score <= 0) continue;
            if (score > bestscore || (score == bestscore && rndn(100) < 50)) {
                best = i;
                bestscore = score;
            }
        }
        if (best < 0) return -1;
        target = best;
    }
    if (teamborders(nation, target, 0, 0) <= 0) return -1;
    dbg("Player %d started war with player %d\n", nation, target);
    increasewarlevel(nation, target, 10, 10, 2);
    declarewar(nation, target);
    // Zero restarts the count that aidiplo raises by one per call, while negdiplo counts down
    // there. Both hold back peace offers to a fresh enemy, and negdiplo also makes the nation
    // refuse his pacts.
    lastdiplo[nation][target] = 0;
    negdiplo[nation][target] = static_cast<uint8_t>(dnsum(4, 2));
    return target;
}

// Works in a fixed order: age the counters, answer messages, start wars, cool the existing ones,
// then perhaps offer one peace. A war begun here leaves lastdiplo at 0, so the last step cannot
// offer that enemy peace in the same call.
void aidiplo(int nation)
{
    if (isdisciple(nation)) return;
    int first = -1, count = 0;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        if (msg[m].msgtype == MSGFREE || msg[m].player != nation) continue;
        if (first < 0) first = m;
        count++;
    }
    dbg2("aidiplo: p %d, hm %d,  (rt %d, to %d, from %d)\n", nation, count,
         first < 0 ? -1 : msg[first].msgtype, first < 0 ? -1 : msg[first].player,
         first < 0 ? -1 : msgfrom(msg[first]));
    for (int o = 0; o < MAXNATIONS; o++) {
        uint8_t &ld = lastdiplo[nation][o];
        // Ageing stops at 100, so it never produces 255 and leaves that value as it is; the peace
        // step accepts 255 as well as anything above 12.
        if (ld < 100) ld++;
        if (negdiplo[nation][o] > 0) negdiplo[nation][o]--;
    }
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (r.msgtype == MSGFREE || r.player != nation) continue;
        const int s = msgfrom(r);
        if (s < 5 || s >= MAXNATIONS) continue;
        const int w = getwarlevel(nation, s);
        if (r.msgtype == 20) {
            dbg2("aidiplo: got nap msg from %d (wl %d)\n", s, w);
            bool accept = false;
            if (negdiplo[nation][s] == 0) {
                accept = true;
                // Half the draws refuse at once, unless at least two border wars press the nation
                // and this war level is under 40. The second roll then passes less often the
                // higher the level is.
                if (rndn(100) < 50 && !(borderwars(nation) >= 2 && w < 40)) accept = false;
                if (accept) accept = drn(50) >= w;
            }
            if (accept) {
                dbg2("aidiplo: accepted nap\n");
                acceptnap(nation, s);
            } else {
                dbg2("aidiplo: declined nap\n");
                declinenap(nation, s);
                if (w >= 1) increasewarlevel(nation, s, 3, 3, 2);
            }
        } else if (r.msgtype == 21) {
            dbg2("aidiplo: got war msg from %d (wl %d)\n", s, w);
            increasewarlevel(nation, s, 3, 10, 2);
            increasewarlevel(s, nation, 3, 10, 2);
            negdiplo[nation][s] = static_cast<uint8_t>(dnsum(4, 2));
            const int slot = newpmsg(nation, s);
            if (slot >= 0) t2pmsg(nation, slot, "Let the war begin!");
        }
    }
    const double f = persfactor(nation);
    if (borderwars(nation) == 0) {
        bool done = false;
        if (countrivals(nation) <= 1 && bordersplayer(nation)) {
            dbg2("aidiplo: player %d is starting the final war\n", nation);
            aistartwar(nation, -1);
            // Set even when aistartwar found no target, so the branch below does not try again in
            // this call.
            done = true;
        }
        if (!done && otsw(nation) && bordersplayer(nation)) {
            const int army = nationarmystr(nation), inc = getkinc0(nation);
            if (2.5 * f * army > inc || rndn(100) < 5) {
                dbg2("aidiplo: player %d is taking the opportunity to start a war (upk %d, inc %d)\n",
                     nation, army, inc);
                aistartwar(nation, -1);
            }
        }
    }
    const int total = sumthrones();
    // With 10 thrones in all the margin is 2, so a nation holding 8 draws a war. The v <= 0 test
    // matters with a single throne, where total less margin is 0 and a nation without thrones
    // would otherwise pass.
    const int margin = total >= 15 ? 3 : total < 7 ? 1 : 2;
    for (int o = 5; o < MAXNATIONS; o++) {
        if (o == nation || !playing(o) || isdisciple(o) || aiwarlevel(nation, o) != 0) continue;
        const int v = nationthrones(o);
        if (v < total - margin || v <= 0) continue;
        dbg2("aidiplo: %d got too many ap %d/%d\n", o, v, total);
        aistartwar(nation, o);
    }
    for (int o = 5; o < MAXNATIONS; o++) {
        if (o == nation || !playing(o) || aiwarlevel(nation, o) <= 0) continue;
        if (sameteam(o, nation)) {
            warmatrix[nation][o] = static_cast<uint8_t>(static_cast<int8_t>(-99));
            continue;
        }
        if (increasewarlevel(nation, o, -1, 0, 2) == 0)
            dbg2("aidiplo: %d got a truce with %d\n", nation, o);
    }
    if (borderwars(nation) < 2) return;
    const int fl = teamlands(nation, lc_all), el = threatlands(nation, 1, lc_all);
    dbg2("aidiplo: wars %d, fl %d, el %d\n", borderwars(nation), fl, el);
    // Peace is sought only when the threatening land exceeds the team's own times the factor: with
    // 20 lands of its own, more than 25 at 1.25 but more than 15 at 0.75.
    if (el <= fl * f) return;
    for (int o = 5; o < MAXNATIONS; o++) {
        if (rndn(100) >= 10) continue;
        const int w = aiwarlevel(nation, o);
        if (o == nation || !playing(o) || w < 0 || w > 39 || isdisciple(o)) continue;
        if (borderwars(nation) < 2) break;
        const int ld = lastdiplo[nation][o];
        if (!(ld == 255 || ld > 12) || negdiplo[nation][o] != 0) continue;
        lastdiplo[nation][o] = 0;
        proposenap(nation, o);
        // At most one offer goes out per call.
        break;
    }
}
