/*
 * Tallies hits made one after another and turns the result into a sentence on the fallen
 * commanders. The caller resets the tally, puts dc_beforehit and dc_afterhit around each hit on
 * the same unit, and asks dc_imptomsg for the text at the end. There is one tally with room for
 * one noted victim, so the pairs must not be nested or interleaved.
 */
#include "host/reports/damagetally.h"

#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/nations/names.h"
#include "world/units/unit.h"

damagetally dctally;

void dc_reset()
{
    dbg2("dc_reset\n");
    // Zero is also a valid commander number, so the top entries mean nothing until tops counts
    // them.
    std::memset(&dctally, 0, sizeof dctally);
}

void dc_beforehit(int u)
{
    if (u < 0 || u >= MAXUNITS) return;
    dctally.notedhp = unit[u].hp;
    const int c = unit[u].cnr;
    if (c >= 0 && c < MAXCOMS) {
        dctally.notedvalue = comvalue(c);
        dctally.notedmnr = unit[u].mnr;
    } else {
        dctally.notedvalue = 0;
    }
}

void dc_afterhit(int u)
{
    if (u < 0 || u >= MAXUNITS) return;
    damagetally &t = dctally;
    // A unit killed by losing hit points counts as wounded as well as killed.
    if (unit[u].hp < t.notedhp) t.wounded++;
    if (unit[u].hp > 0) return;
    t.killed++;
    const int c = unit[u].cnr;
    if (c < 0 || c >= MAXCOMS) {
        t.unitskilled++;
        return;
    }
    t.comskilled++;
    for (int i = 0; i < 3; i++) {
        // Equal values keep the earlier victim ahead, and a value of 0 never enters. With 50, 30,
        // 10 in the list, a new 40 moves 30 down and drops 10.
        if (t.topvalue[i] >= t.notedvalue) continue;
        for (int k = 2; k > i; k--) {
            t.topvalue[k] = t.topvalue[k - 1];
            t.topcom[k] = t.topcom[k - 1];
            t.topmnr[k] = t.topmnr[k - 1];
        }
        t.topvalue[i] = t.notedvalue;
        t.topcom[i] = c;
        t.topmnr[i] = t.notedmnr;
        if (t.tops < 3) t.tops++;
        break;
    }
}

namespace {

// The commander's name as it was when he fell (his unit may have changed
// shape or gone since).
void fallenname(int i, char *buf, int n)
{
    const int c = dctally.topcom[i];
    const int u = c >= 0 && c < MAXCOMS ? com[c].unr : -1;
    if (u < 0 || u >= MAXUNITS) {
        snprintf(buf, n, "no unit");
        return;
    }
    // The unit's type is swapped for the noted one just while unitname builds the name, and must
    // be put back before returning.
    const int16_t keep = unit[u].mnr;
    unit[u].mnr = (int16_t)dctally.topmnr[i];
    snprintf(buf, n, "%s", unitname(u));
    unit[u].mnr = keep;
}

}  // namespace

void dc_imptomsg(char *text, int n)
{
    const damagetally &t = dctally;
    if (t.tops == 0 || !text || n <= 0) return;
    dbg("dc_imptomsg: %d (%d %d %d)\n", t.tops, t.topcom[0], t.topcom[1], t.topcom[2]);
    char a[100], b[100], c[100], s[400];
    fallenname(0, a, sizeof a);
    if (t.tops == 1) {
        snprintf(s, sizeof s, "Among the killed was %s. ", a);
    } else if (t.tops == 2) {
        fallenname(1, b, sizeof b);
        snprintf(s, sizeof s, "Among the killed were %s and %s. ", a, b);
    } else {
        fallenname(1, b, sizeof b);
        fallenname(2, c, sizeof c);
        snprintf(s, sizeof s, "Among the killed were %s, %s and %s. ", a, b, c);
    }
    // The text must already be terminated. A sentence too long for the space left is cut, and a
    // full buffer stays as it is.
    const size_t len = strlen(text);
    if (len + 1 < (size_t)n) snprintf(text + len, n - len, "%s", s);
}
