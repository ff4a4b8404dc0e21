#include "world/armies/comlinks.h"

#include <cstdio>
#include <vector>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/tables/monster.h"
#include "world/armies/squad.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

// Units led by one commander, kept only while the turn screen is open.
struct comcount {
    int16_t plain = -1;  // -1: not filled
    int16_t undead = 0;
    int16_t magic = 0;
};
comcount comcache[MAXCOMS];
int comcacheon = 0;

const char *monname(int mnr)
{
    return mnr >= 0 && mnr < monstercap ? monster[mnr].name : "?";
}

// Which leadership a unit needs: 0 ordinary, 1 undead, 2 magic.
int leadkind(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    uint32_t f2 = monster[mnr].flags2;
    if (f2 & m2_almostundead) return 1;
    if (f2 & m2_magicbeing) return 2;
    return 0;
}

bool hassquadkey(const comrec &c, int key)
{
    if (key < 0) return false;
    for (int k : c.squad)
        if (k == key) return true;
    return false;
}

}  // namespace

int c2u(int cnr)
{
    if (cnr < 0) return -1;
    fatalif(cnr >= MAXCOMS, "c2u: bad cnr");
    return com[cnr].unr;
}

namespace {

// The two halves of the link disagree: say everything we know of both
// before stopping, since the cause lies in whoever wrote them.
[[gnu::noinline, gnu::cold]] int brokenlink(int unr, int c)
{
    mess("---------- unit2com -----------\n");
    int cu = c < MAXCOMS ? com[c].unr : -1;
    mess("unr%d cnr%d (deaths%d) unr%d\n", unr, c, c < MAXCOMS ? com[c].deaths : 0, cu);
    mess("highestunit %d highestcom %d\n", highestunit, highestcom);
    mess("unr%d (hp%d) type %s -> cnr%d\n", unr, unit[unr].hp, monname(unit[unr].mnr), c);
    if (cu >= 0 && cu < MAXUNITS)
        mess("cnr%d unr%d (hp%d) type %s\n", c, cu, unit[cu].hp, monname(unit[cu].mnr));
    else
        mess("cnr%d unr%d (hp%d) type %s\n", c, cu, 0, "?");
    fatalerror("unit2com inconsistency");
    return -1;
}

}  // namespace

int u2c_rare(int unr)
{
    if (unr < 0) return -1;
    if (unr >= MAXUNITS) fatal("u2c: bad unr %d", unr);
    const int c = unit[unr].cnr;
    if (c < 0) return -1;
    if (c < MAXCOMS && c <= highestcom && com[c].unr == unr) return c;
    return brokenlink(unr, c);
}

int comunits(int cnr, int *undead, int *magic)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "comunits: bad cnr");
    if (comcacheon && comcache[cnr].plain >= 0) {
        if (undead) *undead = comcache[cnr].undead;
        if (magic) *magic = comcache[cnr].magic;
        return comcache[cnr].plain;
    }
    const comrec &c = com[cnr];
    fatalif(c.unr < 0 || c.unr > highestunit || c.unr >= MAXUNITS, "comunits: bad unr");
    int lnr = unit[c.unr].lnr;
    int n[3] = {0, 0, 0};
    // The units of his place; a squad listed twice still counts twice.
    for (const int u : unitswalk(lnr)) {
        const unitrec &m = unit[u];
        if (m.squad == -1 || m.hp <= 0 || m.lnr != lnr || m.master >= 0) continue;
        for (int key : c.squad)
            if (key == m.squad) n[leadkind(m.mnr)]++;
    }
    if (undead) *undead = n[1];
    if (magic) *magic = n[2];
    if (comcacheon) comcache[cnr] = {int16_t(n[0]), int16_t(n[1]), int16_t(n[2])};
    return n[0];
}

int comunits_total(int cnr)
{
    int und = 0, mag = 0;
    int plain = comunits(cnr, &und, &mag);
    return plain + und + mag;
}

void comunits_uncache(int cnr)
{
    if (cnr >= MAXCOMS) return;
    if (cnr >= 0) {
        comcache[cnr].plain = -1;
        return;
    }
    for (auto &e : comcache) e.plain = -1;
}

void comunits_cache(int on)
{
    comcacheon = on;
    if (on) comunits_uncache(-1);
}

int comunits_caching() { return comcacheon ? 1 : 0; }

int hassquads(int cnr)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "comunits: bad cnr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "comunits: bad unr");
    for (int k : com[cnr].squad)
        if (k != -1) return 1;
    return 0;
}

// The lowest unit numbers keep their places: leadership is used up in unit
// order and whoever finds none left steps out of the squad.
void enfll(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return;
    const comrec &c = com[cnr];
    if (c.unr < 0 || c.unr >= MAXUNITS) return;
    int left[3];
    left[0] = maxcomunits(cnr, &left[1], &left[2]);
    bool dropped = false;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &m = unit[u];
        if (m.hp < 1 || !hassquadkey(c, m.squad) || m.cnr >= 0 || m.master >= 0) continue;
        int kind = leadkind(m.mnr);
        if (--left[kind] < 0) {
            m.squad = -1;
            dropped = true;
        }
    }
    if (dropped) {
        comunits_uncache(cnr);
        clearsquadcache();
    }
}

int inarmy(int unr, int cnr)
{
    if (unr < 0 || cnr < 0) return 0;
    fatalif(unr >= MAXUNITS, "inarmy: bad unr");
    fatalif(cnr >= MAXCOMS, "inarmy: bad cnr");
    const comrec &c = com[cnr];
    if (c.unr < 0) return 0;
    if (c.unr == unr) return 1;
    if (unit[unr].squad < 0) return 0;
    return hassquadkey(c, unit[unr].squad) ? 1 : 0;
}

int unitleader(int unr)
{
    if (unr < 0) return -1;
    fatalif(unr >= MAXUNITS, "unitleader: bad unr");
    const unitrec &m = unit[unr];
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].owner != m.owner) continue;
        if (cu == unr || hassquadkey(com[c], m.squad)) return c;
    }
    return -1;
}

int armynrused(int nation, int armynr)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].owner != nation) continue;
        if (com[c].armynr == armynr) return 1;
    }
    return 0;
}

int getfreearmynr(int nation)
{
    for (int tries = 0; tries < 50000; tries++) {
        int a = rndn(30000) + 1;
        if (!armynrused(nation, a)) return a;
    }
    fatalerror("getfreearmynr");
    return -1;
}

int fusedsquadwalkplain = 0;

namespace {

// The squad keys held by a living unit that leads itself, as a walk of the
// table in unit order leaves them (a later key of the same residue writes
// over an earlier one). The table is kept from call to call and only its
// entries written are put back: a fresh one cost its whole size in page
// faults each time.
struct seenkeys {
    static constexpr int TABLEN = 100000;
    std::vector<int> seen = std::vector<int>(TABLEN, -1);
    std::vector<int> written;
    void note(const unitrec &m)
    {
        if (m.squad >= 0 && m.hp > 0 && m.master < 0) {
            seen[m.squad % TABLEN] = m.squad;
            written.push_back(m.squad % TABLEN);
        }
    }
    bool has(int key) const { return seen[key % TABLEN] == key; }
    void putback()
    {
        for (int i : written) seen[i] = -1;
        written.clear();
    }
};

seenkeys &keysseen()
{
    static seenkeys k;
    return k;
}

// The commanders' keys no living unit leading itself holds and no member
// counts for are dropped, and the units still naming them leave them.
int dropunseen(const seenkeys &keys)
{
    int removed = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &cm = com[c];
        if (cm.unr < 0 || cm.unr >= MAXUNITS) continue;
        for (int &k : cm.squad) {
            if (k < 0 || keys.has(k) || squadsize(k) != 0) continue;
            int key = k;
            k = -1;
            comsquadschanged();
            removed++;
            dbg("removed empty squad from %s (hp %d, lnr %d)\n", cm.name, unit[cm.unr].hp,
                unit[cm.unr].lnr);
            for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
                if (unit[u].squad == key) unit[u].squad = -1;
        }
    }
    return removed;
}

// The empty squads dropped from the keys the walk noted, or on the plain
// road from a walk of their own.
void dropempty(const seenkeys &keys)
{
    if (fusedsquadwalkplain) removeemptysquads();
    else dropunseen(keys);
}

struct putbackafter {
    ~putbackafter() { keysseen().putback(); }
};

// Drops the keys of units whose leader is gone, dead, another nation's or
// elsewhere. The same walk notes the keys that stay, as the empty squads'
// walk over the table after it would find them: that walk is then spared.
// always: the empty squads are dropped also when no key was.
int fixkeys(bool always)
{
    seenkeys &keys = keysseen();
    const putbackafter after;
    int cleared = 0;
    {
        // Every squad's leader is asked for: the commanders' keys are
        // indexed once rather than walked for each new key met.
        const squadindexhold index;
        // A squad's members mostly stand one after another: the leader of
        // the key asked last is kept (the walk changes no commander, and
        // the question asked again answers from its memo as it did).
        int lastkey = -1, lastleader = -1;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &m = unit[u];
            // The key first: it shares the record's first line with its
            // neighbours, and most units a large world holds outside armies
            // are passed over reading that line alone.
            if (m.squad < 0 || m.hp <= 0) continue;
            if (m.squad != lastkey || fusedsquadwalkplain) {
                lastkey = m.squad;
                lastleader = squad2com(m.squad);
            }
            int c = lastleader;
            bool keep = false;
            if (c >= 0 && c < MAXCOMS) {
                int cu = com[c].unr;
                // Province 0 is the scratch place of special battles: a
                // leader there does not lose the squad left behind.
                keep = cu >= 0 && cu < MAXUNITS && unit[cu].hp >= 1 &&
                       unit[cu].owner == m.owner &&
                       (unit[cu].lnr == m.lnr || unit[cu].lnr == 0);
            }
            if (!keep) {
                m.squad = -1;
                cleared++;
            }
            if (!fusedsquadwalkplain) keys.note(m);
        }
        if (cleared) {
            dropempty(keys);
            return cleared;
        }
    }
    if (always) dropempty(keys);
    return cleared;
}

}  // namespace

int fixsquadkeys() { return fixkeys(false); }

int fixsquads(int force) { return fixkeys(force != 0); }

int removeemptysquads()
{
    seenkeys &keys = keysseen();
    const putbackafter after;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) keys.note(unit[u]);
    return dropunseen(keys);
}

void (*bug3views)(int unr, const char *msg) = nullptr;

void bug3(int cond, const char *msg, int unr)
{
    if (!cond) return;
    mess("bug3 %d: %s\n", unr, msg);
    if (bug3views) bug3views(unr, msg);
    fatalerror(msg);
}

void checkunit(int unr, const char *prefix)
{
    char buf[200];
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS) {
        snprintf(buf, sizeof buf, "%s: bad unr", prefix);
        fatalerror(buf);
        return;
    }
    snprintf(buf, sizeof buf, "%s: bad owner", prefix);
    bug3(uint16_t(unit[unr].owner) >= 500, buf, unr);
    snprintf(buf, sizeof buf, "%s: unit dead", prefix);
    bug3(unit[unr].hp < 0, buf, unr);
}

void checkcom(int cnr, const char *prefix)
{
    char buf[200];
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
        snprintf(buf, sizeof buf, "%s: bad cnr %d", prefix, cnr);
        fatalerror(buf);
        return;
    }
    int u = com[cnr].unr;
    if (u < 0 || u > highestunit || u >= MAXUNITS) {
        snprintf(buf, sizeof buf, "%s: bad unr", prefix);
        fatalerror(buf);
        return;
    }
    checkunit(u, prefix);
}
