/*
 * Tallies how many units and commanders of each monster type took part in a battle and what they
 * killed, and carries those tallies through a replay. battlecount fills one slot of batcounts from
 * the unit table, and writebattlecounts stores the entries that are not all zero as a marked block
 * closed by a check number. Reading fills the separate readcounts: getbattlecount finds the replay
 * by its seed, getbattlecountfromvcr decodes the block, and dumpbattlecount prints one slot of it.
 * Reading therefore leaves the counts of the current battle alone.
 */
#include "battle/engine/battlecount.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rowfill.h"
#include "world/provinces/fortvals.h"
#include "world/battle/battlefield.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

bccounts batcounts[BCSLOTS][BCTYPES];
bccounts readcounts[BCSLOTS][BCTYPES];

namespace {

// The five values all differ, so after a mismatch the search in getbattlecountfromvcr needs to
// look back no further than the failing byte.
constexpr uint8_t MARK[5] = {66, 67, 68, 23, 25};
constexpr int MOUNTLESSBIT = 49;
constexpr int CHARGEDTYPE = 1063;   // unit effect: the type its numbers count as
constexpr int MOUNTMEMBERS = 9;

// Follows firstshape for at most two steps, so types that name each other cannot loop here. If
// type 500 names 400 and 400 names none, the unit counts as 400.
int countedtype(int u)
{
    int m = unit[u].mnr;
    fatalif(m < 0, "bac: bad m");
    for (int step = 0; step < 2 && m >= 0 && m < monstercap; step++) {
        const int f = getmonattr(m, ukey::firstshape, 0, 0);
        if (f <= 0) break;
        m = f;
    }
    fatalif(m >= BCTYPES, "batc: bad firstshape");
    return m;
}

bool allzero(const bccounts &c)
{
    return !c.units && !c.coms && !c.mountlessunits && !c.mountlesscoms && !c.unitkills &&
           !c.comkills;
}

void clear(bccounts (*t)[BCTYPES]) { std::memset(t, 0, sizeof(bccounts) * BCSLOTS * BCTYPES); }

}  // namespace

void clearbattlecounts() { clear(batcounts); }

// Refills the whole slot, so a second call for it replaces the first count instead of adding to
// it.
void battlecount(int nat, int, int slot, int side, int side2)
{
    fatalif(slot < 0 || slot >= BCSLOTS, "battlecount: bad slot");
    if (slot < 0 || slot >= BCSLOTS) return;
    // A battle counts a few types: the slot mostly reads zero already.
    zerolines(batcounts[slot], sizeof batcounts[slot]);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &x = unit[u];
        // Units with a master of 0 or more get no entry of their own.
        if (x.owner != nat || x.master >= 0) continue;
        if (x.batside != side && (side2 < 0 || x.batside != side2)) continue;
        int m = countedtype(u);
        int kills = 0;
        if (slot % 2) {
            kills = x.batkills;
            // With master -2 the unit also takes the kills of its group members 1 to 9.
            if (x.master == -2)
                for (int k = 1; k <= MOUNTMEMBERS; k++) {
                    const int g = mountgroupmbr(u, k);
                    if (g >= 0 && g < MAXUNITS) kills += unit[g].batkills;
                }
        }
        // A value from 1 to 19999 books the unit's kills under that type, and any value but 0
        // keeps it out of the head count below.
        const int64_t charged = getunitfx(u, static_cast<ukey>(CHARGEDTYPE));
        if (charged > 0 && charged < BCTYPES) m = (int)charged;
        if (m < 0 || m >= BCTYPES) continue;
        bccounts &c = batcounts[slot][m];
        const bool commander = x.cnr >= 0;
        if (commander) {
            c.comkills += kills;
            dbg("battlecount %s, kills %d\n", monster[m].name, kills);
        } else {
            c.unitkills += kills;
        }
        // The kills are already added at this point, so a dead unit still reports them without
        // being counted as present.
        if (x.hp > 0 && charged == 0 && !offmapplace(x.lnr)) {
            const bool mountless = (x.flags2 >> MOUNTLESSBIT) & 1;
            if (commander) {
                c.coms++;
                if (mountless) c.mountlesscoms++;
            } else {
                c.units++;
                if (mountless) c.mountlessunits++;
            }
        }
    }
}

void writebattlecounts(FILE *f)
{
    if (!f) return;
    for (uint8_t b : MARK) wrbyte(b, f);
    wrbyte(BCVERSION, f);
    for (int s = 0; s < BCSLOTS; s++)
        for (int m = 0; m < BCTYPES; m++) {
            const bccounts &c = batcounts[s][m];
            if (allzero(c)) continue;
            // The reader relies on this order: it takes the slot first and the other seven values
            // as one group.
            const int32_t v[8] = {s, m, c.units, c.coms, c.mountlessunits, c.mountlesscoms,
                                  c.unitkills, c.comkills};
            for (int32_t x : v) wrcompact(x, f);
        }
    // No slot is negative, so -1 ends the entries and the reader goes on to the check number.
    wrcompact(-1, f);
    wrint(BCCHECK, f);
}

int getbattlecountfromvcr(FILE *f)
{
    dbg("getbattlecountfromvcr\n");
    clear(readcounts);
    if (!f) return 0;
    int matched = 0;
    for (;;) {
        const int b = getc(f);
        if (b == EOF) return 0;
        if (b == MARK[matched]) {
            if (++matched == 5) break;
        } else {
            // The failing byte may itself begin a marker: in 66, 67, 66, 67, 68, 23, 25 the second
            // 66 counts as a first match and the block is found.
            matched = b == MARK[0] ? 1 : 0;
        }
    }
    const int version = getc(f);
    if (version != BCVERSION) {
        dbg("*** old vcr\n");
        return 1;
    }
    for (;;) {
        const int side = rdcompact(f);
        if (side < 0 || side >= BCSLOTS || feof(f)) break;
        int32_t v[7];
        for (int32_t &x : v) x = rdcompact(f);
        if (feof(f)) break;
        const int m = v[0];
        dbg("  %d:  %d+%d %d+%d %s (%d %d)\n", side, v[2], v[4], v[1], v[3],
            m >= 0 && m < monstercap ? monster[m].name : "?", v[5], v[6]);
        // All seven values are off the stream by now, so skipping a type outside the table keeps
        // the next entry aligned.
        if (m < 0 || m >= BCTYPES) continue;
        bccounts &c = readcounts[side][m];
        c.units = (int16_t)v[1];
        c.coms = (int16_t)v[2];
        c.mountlessunits = (int16_t)v[3];
        c.mountlesscoms = (int16_t)v[4];
        c.unitkills = v[5];
        c.comkills = v[6];
    }
    // A damaged block, in a turn file that came from elsewhere, counts as
    // none: the report shows no numbers and the game goes on.
    const int check = rdint_def(f, 0);
    if (check != BCCHECK) {
        dbg("*** gbcfvcr bad check %d\n", check);
        clear(readcounts);
        return 0;
    }
    return 1;
}

int getbattlecount(int nat, const char *gname, int seed)
{
    dbg("getbattlecount p%d seed%d\n", nat, seed);
    clear(readcounts);
    int t = -1;
    FILE *f = gname ? rfh(gname, 0, -1, 1, nat, &t, nullptr, 1, nullptr, nullptr) : nullptr;
    if (!f || trnvcrstart < 0) {
        if (f) fclose(f);
        dbg("*** gbc: failed to open trn file\n");
        dbg(" getbattlecount %d %d failed\n", nat, seed);
        return 0;
    }
    for (int n = 0; n < MAXTRNVCR; n++) {
        // Each search starts from the head of the file, since reading the previous header moved
        // the stream position.
        if (fseek(f, 0, SEEK_SET) != 0 || !findvcr(n, f)) break;
        int lnr = 0, val4 = 0, def = 0, att = 0, s = 0, mode = 0;
        char map[VCRMAPNAMELEN];
        if (!rvcri(&lnr, &val4, &def, &att, &s, &mode, map, sizeof map, f)) break;
        dbg(" getbattlecount: seed %d, def %d, att %d, wanted %d, lnr %d, sl %d\n", s, def, att, seed,
            lnr, n);
        if (s != seed) continue;
        // The stream stands behind the header of the wanted replay, so the marker search runs on
        // from there.
        const int ok = getbattlecountfromvcr(f);
        fclose(f);
        if (!ok) dbg(" getbattlecount %d %d failed\n", nat, seed);
        return ok;
    }
    fclose(f);
    clear(readcounts);
    dbg(" getbattlecount %d %d failed\n", nat, seed);
    return 0;
}

void dumpbattlecount(int side)
{
    if (side < 0 || side >= BCSLOTS) return;
    printf("commanders:\n");
    for (int m = 0; m < BCTYPES; m++) {
        const bccounts &c = readcounts[side][m];
        // The second number is a part of the first, not an addition: 5+2 means five commanders,
        // two of them mountless.
        if (c.coms || c.mountlesscoms) printf("%4d+%d %s\n", c.coms, c.mountlesscoms, monster[m].name);
    }
    printf("units:\n");
    for (int m = 0; m < BCTYPES; m++) {
        const bccounts &c = readcounts[side][m];
        if (c.units || c.mountlessunits) printf("%4d+%d %s\n", c.units, c.mountlessunits, monster[m].name);
    }
}

void clearbatchecksums() { std::memset(battlefield.crctab, 0, sizeof battlefield.crctab); }
