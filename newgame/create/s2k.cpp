#include <cstring>

#include "map/reader/mapfile.h"
#include "newgame/create/participants.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

participant participants[MAXPARTROWS];
int highestparticipant = -1;
int32_t newteam[500];
int32_t newdisciple[500];

namespace {

constexpr int MAXTEAM = 15;

bool emptyrow(int k) { return nation[k].rowstate <= NATROW_EMPTY; }

// The participant's controller and its eight computer-player fields, in the
// order the kingdom keeps them. A human seat takes none of them: a row
// cycled from a computer to a human keeps its level in the list, and the
// list's template value 0 would name the first pretender template, so a
// human handing the nation to the computer later would play by another
// nation's template. It gets the fields of a nation no computer plays, as
// the batch road leaves them.
void seat(int k, const participant &p)
{
    kingdomrec &r = kingdom[k];
    r.controller = p.controller;
    if (p.controller == 1) {
        for (int i = 0; i < 7; i++) r.aiset[i] = 0;
        r.aiset[7] = -1;
        return;
    }
    r.aiset[0] = p.ailevel;
    r.aiset[1] = p.magnet1;
    r.aiset[2] = p.magnet2;
    r.aiset[3] = p.magnet2timer;
    r.aiset[4] = p.aitype;
    r.aiset[5] = p.aival6;
    r.aiset[6] = p.aival7;
    r.aiset[7] = p.templval;
}

int lastrow() { return highestparticipant < MAXPARTROWS ? highestparticipant : MAXPARTROWS - 1; }

}  // namespace

void s2k(int era, int maxland, int maxsea)
{
    for (kingdomrec &k : kingdom)
        if (k.controller != 3) k.controller = 0;

    int pretrow[MAXTEAM + 1];
    for (int &t : pretrow) t = -1;
    for (int r = 0; r <= lastrow(); r++) {
        const participant &p = participants[r];
        if (p.controller > 0 && p.team >= 1 && p.team <= MAXTEAM && p.teamrole == 0) pretrow[p.team] = r;
    }

    int land = 0, sea = 0;
    for (int r = 0; r <= lastrow(); r++) {
        const participant &p = participants[r];
        if (p.controller <= 0 || p.nation < 0) continue;
        const int k = p.nation;
        fatalif(k >= MAXNATIONS, "kia");
        if (k >= MAXNATIONS) return;
        if (kingdom[k].controller != 0) fatalerror("s2k: two players on same nation");
        if (emptyrow(k)) {
            dbg("%d %s\n", k, nation[k].name);
            fatalerror("kingdom not available");
        }
        seat(k, p);
        if (isseanation(k)) sea++;
        else land++;
    }

    for (int r = 0; r <= lastrow(); r++) {
        participant &p = participants[r];
        if (p.controller <= 0 || p.nation >= 0) continue;
        fatalif(p.nation < PART_RANDOMWATER, "kia");
        int k = -1;
        for (int tries = 1;; tries++) {
            if (tries > 50000) {
                fatalerror("no nation available");
                return;
            }
            k = rndn(MAXNATIONS);
            fatalif(k < 0, "sp2k: bad k");
            if (era > 0 && nation[k].era != era) continue;
            if (kingdom[k].controller != 0 || emptyrow(k)) continue;
            const bool wet = isseanation(k);
            if (p.nation == PART_RANDOMLAND && wet && tries < 20000) continue;
            if (maxsea >= 0 && sea >= maxsea && wet && tries < 30000) continue;
            if (p.nation == PART_RANDOMWATER && !wet && tries < 20000) continue;
            if (maxland >= 0 && land >= maxland && !wet && tries < 30000) continue;
            if (hasallowedplayers && !allowedplayer[k]) continue;
            dbg("sp2k: %d (%d) t%d (maxsea %d, maxland %d) -> %s\n", r, p.nation, tries, maxsea, maxland,
                nation[k].name);
            break;
        }
        seat(k, p);
        p.nation = int16_t(k);
        if (isseanation(k)) sea++;
        else land++;
    }

    for (kingdomrec &k : kingdom)
        if (k.controller == 2 && k.aiset[4] == 0) k.aiset[4] = int16_t(rndn(3) + 1);
    for (int n = 0; n < MAXNATIONS; n++) kingdom[n].nationnr = int16_t(n);

    for (int r = 0; r <= lastrow(); r++) {
        const participant &p = participants[r];
        if (p.nation < 0 || p.team <= 0) continue;
        if (p.team > MAXTEAM) {
            fatalerror("sp2k: bt");
            return;
        }
        const int pr = pretrow[p.team];
        if (pr < 0) {
            fatal("sp2k: bad tk %d for %d on team %d", pr, p.nation, p.team);
            return;
        }
        const int leader = participants[pr].nation;
        fatalif(leader < 0 || leader >= MAXNATIONS || p.nation >= MAXNATIONS, "kia");
        kingdom[p.nation].nationnr = int16_t(leader);
    }
}
