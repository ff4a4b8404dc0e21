/*
 * Answers questions about squads by key: who leads one, how large, disciplined and steady it is,
 * and which types it holds. Leader searches go through squad2com, which tries its last answer,
 * then the index or a walk of the commanders, and leaves the slot in squadslot to be read at once.
 * Member questions walk units and test each for life and key. Size, discipline, morale and supply
 * can be kept in caches that do not notice changes to units or slots, so whoever makes such a
 * change must drop or clear them.
 */
#include "world/armies/squad.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "world/tables/plural.h"
#include "runtime/english.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/units/combatval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/tables/lastrow.h"
#include "world/tables/monster.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

namespace {

constexpr ukey k_skirmisher = static_cast<ukey>(641);
constexpr int bo_guardcommander = 4;
constexpr int form_sparseline = 2, form_skirmish = 3;
constexpr uint64_t f2_nosquadcount = uint64_t{1} << 50;
constexpr uint64_t f2_countifmount = uint64_t{1} << 49;

// The three values are filled separately, each on its first question, so one may be known while
// the others still read -1.
struct squadentry {
    int32_t key;
    int32_t undis;    // -1 unknown
    int32_t sizesum;
    int32_t size;
};
squadentry squadcache[SQUADCACHE];
// The array starts zeroed, and entry 0 would then pass for a known squad 0 of size 0; readycache
// clears it before the first use.
bool squadcacheready = false;

struct moraleentry {
    int32_t key;
    int32_t morale;
};
moraleentry moralecache[SQUADMORALECACHE];

int32_t supplycache[MAXCOMS];
int supplycacheon = 0;

// The last successful search. It is only a hint: squad2com checks it against the commander's slots
// before trusting it.
int memokey = -1;
int memocom = -1;

// The squad index: every key held in a slot of a commander with a body, up
// to highestcom, with the lowest commander and slot holding it; open
// addressing over a power-of-two table at most half full.
struct keyholder {
    int32_t key;   // -1 empty
    int32_t com;
    int32_t slot;
};
bool indexon = false;
bool indexstale = true;
int indexhigh = -1;  // highestcom when the index was built
std::vector<keyholder> keyindex;

// The multiplier is odd, so keys that differ in the low bits kept by the mask still differ there
// after hashing; unsigned arithmetic makes the overflow well defined.
uint32_t keyhash(int32_t key) { return static_cast<uint32_t>(key) * 2654435761u; }

// Linear probing that ends at the key or at the first empty entry, which exists because the table
// is at most half full. Never ask for -1: it would match an empty entry and return it as a holder.
const keyholder *findkey(int32_t key)
{
    if (keyindex.empty()) return nullptr;
    const uint32_t mask = static_cast<uint32_t>(keyindex.size()) - 1;
    for (uint32_t i = keyhash(key) & mask;; i = (i + 1) & mask) {
        const keyholder &h = keyindex[i];
        if (h.key == key) return &h;
        if (h.key == -1) return nullptr;
    }
}

void buildindex()
{
    const int top = std::min(highestcom, MAXCOMS - 1);
    // Counts all slots of a commander with a body, filled or not, so the table can only be roomier
    // than needed. With five slots each, 100 commanders give 500, and the size doubles from 64 to
    // 1024, the first power of two not below 1000.
    size_t held = 0;
    for (int c = 0; c <= top; c++)
        if (com[c].unr >= 0) held += COMSQUADS;
    size_t size = 64;
    while (size < 2 * held) size *= 2;
    keyindex.assign(size, keyholder{-1, -1, -1});
    const uint32_t mask = static_cast<uint32_t>(size) - 1;
    // Commanders and slots in the walk's order: the first holder found
    // keeps the key.
    for (int c = 0; c <= top; c++) {
        if (com[c].unr < 0) continue;
        for (int i = 0; i < COMSQUADS; i++) {
            const int32_t key = com[c].squad[i];
            if (key == -1) continue;
            for (uint32_t j = keyhash(key) & mask;; j = (j + 1) & mask) {
                keyholder &h = keyindex[j];
                if (h.key == key) break;
                if (h.key == -1) {
                    h = keyholder{key, c, i};
                    break;
                }
            }
        }
    }
    // Keeps highestcom itself, not the clamped top, because indexfresh compares with highestcom; a
    // clamped value could differ for good and force a rebuild on every question.
    indexhigh = highestcom;
    indexstale = false;
}

bool indexfresh() { return !indexstale && indexhigh == highestcom; }

// The walk's answer without touching the memo: the commander, and through
// slot its slot.
int walkfor(int key, int *slot)
{
    *slot = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].unr < 0) continue;
        for (int i = 0; i < COMSQUADS; i++)
            if (com[c].squad[i] == key) {
                *slot = i;
                return c;
            }
    }
    return -1;
}

// The index's answer, built afresh first when due; a holder found no longer
// holding the key (a write left unsaid) has the index built again.
int indexfor(int key, int *slot)
{
    // A found holder is checked against the live slots, and a mismatch earns one rebuild. A key
    // missing from the index is believed at once, so a key newly written to a slot without
    // comsquadschanged() can go unfound.
    for (int pass = 0; pass < 2; pass++) {
        if (!indexfresh()) buildindex();
        const keyholder *h = findkey(key);
        if (h == nullptr) {
            *slot = -1;
            return -1;
        }
        if (com[h->com].unr >= 0 && com[h->com].squad[h->slot] == key) {
            *slot = h->slot;
            return h->com;
        }
        indexstale = true;
    }
    return walkfor(key, slot);
}

void readycache()
{
    if (squadcacheready)
        return;
    clearsquadcache();
}

// Needs a key of 0 or more. The entry is shared by all keys with the same remainder: 5 and 4005
// both use entry 5, and asking for one wipes what was kept for the other.
squadentry &entryfor(int key)
{
    readycache();
    squadentry &e = squadcache[key % SQUADCACHE];
    if (e.key != key) {
        // Another squad with the same residue held it: none of its values
        // answer for this one.
        e.key = key;
        e.undis = e.sizesum = e.size = -1;
    }
    return e;
}

bool alive(int u) { return unit[u].hp > 0; }

// A living member that stands in the battle line: group members are counted
// with their master.
bool inline_member(int u, int key)
{
    const unitrec &r = unit[u];
    return r.hp > 0 && r.squad == key && r.master < 0;
}

// Whether the unit's type has any of the monster flags.
bool typeflagged(const unitrec &r, uint64_t flags)
{
    return r.mnr >= 0 && r.mnr < monstercap && (monster[r.mnr].flags & flags) != 0;
}

}  // namespace

int squadslot = -1;
int squadmoraleon = 0;

void clearsquadmorale()
{
    for (moraleentry &e : moralecache) {
        e.key = -1;
        e.morale = -1;
    }
}

int squadmoraleholds = 1;

// Only the hold that turns the cache on sets mine, so a nested hold neither clears the values nor
// switches them off early. Clearing here keeps morale from an earlier stretch from answering now.
squadmoralehold::squadmoralehold()
{
    if (squadmoraleon || !squadmoraleholds)
        return;
    mine = true;
    squadmoraleon = 1;
    clearsquadmorale();
}

squadmoralehold::~squadmoralehold()
{
    if (mine)
        squadmoraleon = 0;
}

void clearsquadcache()
{
    for (squadentry &e : squadcache)
        e = {-1, -1, -1, -1};
    squadcacheready = true;
}

// The entry is emptied only if it still belongs to this key; another squad with the same remainder
// keeps its values. The morale and supply caches are not touched.
void dropsquadcache(int key)
{
    if (key < 0)
        return;
    readycache();
    squadentry &e = squadcache[key % SQUADCACHE];
    if (e.key == key)
        e = {-1, -1, -1, -1};
}

void dropcomsquads(int cnr)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "dropcomsquads: bad cnr");
    // Empty slots hold -1, which dropsquadcache passes over.
    for (int i = 0; i < COMSQUADS; i++)
        dropsquadcache(com[cnr].squad[i]);
}

int comsquadslot(int cnr, int key)
{
    // An empty slot holds -1, so without this test a search for "no squad" would find the first
    // empty slot.
    if (cnr < 0 || key == -1)
        return -1;
    fatalif(cnr >= MAXCOMS, "comsquadslot: bad cnr");
    for (int i = 0; i < COMSQUADS; i++)
        if (com[cnr].squad[i] == key)
            return i;
    return -1;
}

int squad2com2(int key)
{
    if (key == -1)
        return -1;
    int slot = -1;
    // The slot found goes to a local, so squadslot and the memo keep what the last squad2com left
    // in them.
    return walkfor(key, &slot);
}

int squad2com(int key)
{
    // Returns before squadslot is written, so after a question about -1 it still holds the slot of
    // the search before.
    if (key == -1)
        return -1;
    if (key == memokey && memocom >= 0 && memocom < MAXCOMS && com[memocom].unr >= 0) {
        int s = comsquadslot(memocom, key);
        if (s >= 0) {
            squadslot = s;
            return memocom;
        }
    }
    int slot = -1;
    const int c = indexon ? indexfor(key, &slot) : walkfor(key, &slot);
    squadslot = slot;
    // A failed search leaves the memo alone; the earlier key it holds may well be asked for again.
    if (c >= 0) {
        memokey = key;
        memocom = c;
    }
    return c;
}

void squadindexstart()
{
    indexon = true;
    // Building is put off until the first question, so starting costs nothing if none comes.
    indexstale = true;
}

void squadindexstop()
{
    indexon = false;
    indexstale = true;
    keyindex.clear();
}

void comsquadschanged() { indexstale = true; }

int squadindexholds = 1;

squadindexhold::squadindexhold()
{
    if (indexon || !squadindexholds) return;
    mine = true;
    squadindexstart();
}

squadindexhold::~squadindexhold()
{
    if (mine) squadindexstop();
}

int squadindexverify(const int32_t *units, int n)
{
    // An index due for a rebuild is expected to differ from the slots, so comparing it would
    // report misses that mean nothing.
    if (!indexon || !indexfresh()) return 0;
    int misses = 0;
    auto check = [&misses](int key) {
        if (key == -1) return;
        int ws = -1, is = -1;
        const int wc = walkfor(key, &ws);
        // Looks in the table directly: indexfor would rebuild on a stale holder and so hide the
        // very difference being counted.
        const keyholder *h = findkey(key);
        const int ic = h ? h->com : -1;
        is = h ? h->slot : -1;
        if (wc != ic || ws != is) misses++;
    };
    const int top = std::min(highestcom, MAXCOMS - 1);
    for (int c = 0; c <= top; c++)
        for (int i = 0; i < COMSQUADS; i++) check(com[c].squad[i]);
    for (int k = 0; k < n; k++)
        if (units[k] >= 0 && units[k] < MAXUNITS) check(unit[units[k]].squad);
    return misses;
}

int getunitsquad(int unr)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "getunitsquad: bad unr");
    return unit[unr].squad;
}

int getsquadcom(int unr)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "getsquadcom: bad unr");
    // The dead have no commander here, even if their squad field still names one. The search that
    // follows moves squadslot.
    if (unit[unr].hp <= 0 || unit[unr].squad < 0)
        return -1;
    return squad2com(unit[unr].squad);
}

// Asks whether this commander holds the unit's squad key, not whether squad2com would name him.
// The commander is not part of his own army, and the unit must share his lnr and owner.
int unitinarmy(int unr, int cnr)
{
    if (unr < 0 || cnr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "unitinarmy: bad unr");
    fatalif(cnr >= MAXCOMS, "unitinarmy: bad cnr");
    const unitrec &r = unit[unr];
    int cu = com[cnr].unr;
    if (r.hp <= 0 || cu < 0 || cu == unr || r.squad < 0)
        return 0;
    if (comsquadslot(cnr, r.squad) < 0)
        return 0;
    return r.lnr == unit[cu].lnr && r.owner == unit[cu].owner ? 1 : 0;
}

int squadsize(int key)
{
    if (key < 0)
        return -1;
    squadentry &e = entryfor(key);
    // 0 is a real answer and is kept; only -1 means the squad has yet to be counted.
    if (e.size != -1)
        return e.size;
    int n = 0;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
        if (!inline_member(u, key))
            continue;
        uint64_t f2 = unit[u].flags2;
        if (f2 & f2_nosquadcount)
            continue;
        // Such a unit counts only while its mountmnr attribute is not 0.
        if ((f2 & f2_countifmount) && unitattr_nofx(u, ukey::mountmnr, 0) == 0)
            continue;
        n++;
    }
    e.size = n;
    return n;
}

// Adds the mounted sizes of the members in line. The two flags that keep a unit out of squadsize
// are not looked at, so a squad of size 0 can still have a sum above 0.
int squadsizesum(int key)
{
    if (key < 0)
        return -1;
    squadentry &e = entryfor(key);
    if (e.sizesum != -1)
        return e.sizesum;
    int n = 0;
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (inline_member(u, key))
            n += getmountedsize(u);
    e.sizesum = n;
    return n;
}

// The undisciplined value without the cache.
static int undisciplined(int key)
{
    int r = 0;
    // The first member in line with a value above 0 decides, not the highest: values 0, 2, 5 in
    // walk order give 2.
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
        if (!inline_member(u, key))
            continue;
        int64_t v = unitattr(u, ukey::undisciplined, 1);
        if (v > 0) {
            r = (int)v;
            break;
        }
    }
    if (r <= 0)
        return r;
    int c = squad2com(key);
    if (c < 0)
        return r;
    if (getitemfx(c, ukey::undisleader, 1) > 0)
        return 0;
    if (getitemfx(c, ukey::undisleader2, 1) > 0) {
        // The leader keeps the squad in order only when every wild member
        // answers to him.
        for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u)) {
            // Tests life and key only, so group members with a master must answer to the leader as
            // well, though they were passed over in the first walk.
            if (!alive(u) || unit[u].squad != key)
                continue;
            if (unitattr(u, ukey::undisciplined, 1) <= 0)
                continue;
            if (unitattr(u, ukey::undisleader3, 1) < 1)
                return r;
        }
        return 0;
    }
    return r;
}

int squadundisciplined(int key)
{
    if (key < 0)
        return 0;
    squadentry &e = entryfor(key);
    if (e.undis != -1)
        return e.undis;
    int r = undisciplined(key);
    e.undis = r;
    return r;
}

// Measures against a base of 2: an mxs of 1 gives -1 and an mxs of 4 gives +2.
int commoralebonus(int cnr)
{
    if (cnr < 0)
        return 0;
    return mxs(cnr) - 2;
}

namespace {

// The parts of a squad's morale bonus, shared by the value and its text.
struct moraleparts {
    int com = -1;
    int slot = -1;
    int formation = 0;
    int nsquads = 0;
    int mxs = 0;
    int standard = 0;
    int inspire = 0;
    int mixed = 0;  // undead or demons beside the living
};

// Without a commander the parts keep their defaults and com stays -1, which callers must test
// before using the rest.
moraleparts moraleof(int key)
{
    moraleparts p;
    p.com = squad2com(key);
    if (p.com < 0)
        return p;
    // Taken straight after squad2com, since any later leader search overwrites squadslot.
    p.slot = squadslot;
    if (p.slot >= 0)
        p.formation = com[p.com].squadflag[p.slot];
    p.nsquads = comnbrsquads(p.com, 0);
    p.mxs = mxs(p.com);
    // The best standard among the living members and how many of them are
    // undead or demons, in one walk of the squad: what squadattr and
    // squadunholycount answer.
    int64_t standard = 0;
    int unholy = 0;
    auto member = [&](int u) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.squad != key)
            return;
        standard = std::max(standard, unitattr(u, ukey::standard, 0));
        if (typeflagged(r, mf_undead | mf_demon))
            unholy++;
    };
    if (key >= 0)
        eachsquadunit(key, member);
    p.standard = std::max(static_cast<int>(standard), 0);
    p.inspire = (int)getitemfx(p.com, ukey::inspirational, 1);
    // Mixed means at least one undead or demon, yet fewer than squadsize counts: 3 against a size
    // of 10 is mixed, 10 against 10 is not.
    p.mixed = unholy > 0 && unholy < squadsize(key);
    return p;
}

}  // namespace

int squadmorale(int key)
{
    if (key == -1)
        return 0;
    moraleentry *e = nullptr;
    if (squadmoraleon && key >= 0) {
        // The mask works as a remainder because the cache size is a power of two; keys 5 and 133
        // share entry 5, and the later one replaces the earlier.
        e = &moralecache[key & (SQUADMORALECACHE - 1)];
        if (e->key == key)
            return e->morale;
    }
    int m = 0;
    int c = squad2com(key);
    // A squad without a commander, or one ordered to guard him, keeps morale 0 and gets none of
    // the parts below.
    if (c >= 0 && !(squadslot >= 0 && com[c].batorder[squadslot] == bo_guardcommander)) {
        moraleparts p = moraleof(key);
        // Squads beyond mxs cost 1 each, while spare room gives nothing. With mxs 3, five squads,
        // a standard of 1 and no inspiration: 3 - 2 + 1 + 0 - 2 = 0.
        m = p.mxs - 2 + p.standard + p.inspire - std::max(0, p.nsquads - p.mxs);
        // The least skilled living member sets the formation's effect: a lowest value of 0 costs
        // 1, 1 changes nothing and 3 adds 2.
        if (p.formation == form_sparseline || p.formation == form_skirmish)
            m += squadminattr(key, k_skirmisher, 0) - 1;
        if (p.mixed)
            m -= 1;
    }
    // The 0 of a squad with no leader is kept too, so it is not searched for again while the cache
    // is on.
    if (e) {
        e->key = key;
        e->morale = m;
    }
    return m;
}

// Writes one phrase for each part that counts, each ending in a comma and space, and returns buf.
// The parts are worked out anew on every call, without the morale cache.
char *squadmoraletext(int key, char *buf, int size)
{
    if (buf == nullptr || key == -1 || size <= 0)
        return buf;
    buf[0] = '\0';
    moraleparts p = moraleof(key);
    // No commander leaves the text empty, whereas a led squad with nothing to report reads "None".
    if (p.com < 0)
        return buf;
    char line[100];
    if (p.mxs != 2) {
        snprintf(line, sizeof line, "Commander morale bonus +%d, ", p.mxs - 2);
        mystrcat(buf, line, size);
    }
    if (p.nsquads - p.mxs > 0) {
        snprintf(line, sizeof line, "Too many squads -%d, ", p.nsquads - p.mxs);
        mystrcat(buf, line, size);
    }
    if (p.standard > 0) {
        snprintf(line, sizeof line, "Standard +%d, ", p.standard);
        mystrcat(buf, line, size);
    }
    if (p.inspire > 0) {
        snprintf(line, sizeof line, "Inspirational commander +%d, ", p.inspire);
        mystrcat(buf, line, size);
    }
    if (p.formation == form_skirmish) {
        int s = squadminattr(key, k_skirmisher, 0);
        if (s != 1) {
            snprintf(line, sizeof line, "Formation modifier +%d, ", s - 1);
            mystrcat(buf, line, size);
        }
    } else if (p.formation == form_sparseline) {
        mystrcat(buf, "Formation modifier +-1, ", size);
    }
    if (p.mixed)
        mystrcat(buf, "Undead/demons and living in the same squad -1, ", size);
    fixtext(buf, size, 0);
    if (buf[0] == '\0')
        mystrcpy(buf, "None", size);
    return buf;
}

// Mode 0 switches the cache off; 1 switches it on but keeps the values if it was on already; -1
// empties it and leaves the switch alone; any other mode empties it and switches it on.
void armysupplycache(int mode)
{
    if (mode == 0) {
        supplycacheon = 0;
        return;
    }
    if (mode == 1 && supplycacheon)
        return;
    for (int32_t &v : supplycache)
        v = -1;
    if (mode != -1)
        supplycacheon = 1;
}

int armysupply(int cnr)
{
    if (cnr < 0)
        return 0;
    fatalif(cnr >= MAXCOMS, "armysupply: bad cnr");
    int cu = com[cnr].unr;
    if (cu < 0)
        return 0;
    if (supplycacheon && supplycache[cnr] >= 0)
        return supplycache[cnr];
    int sum = us(cu);
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        // The short look through this commander's own slots comes first, sparing most units the
        // wider leader search.
        if (r.hp <= 0 || r.squad < 0 || comsquadslot(cnr, r.squad) < 0)
            continue;
        // If two commanders hold the same key, its units count only for the one squad2com names,
        // so they are not supplied twice.
        if (squad2com(r.squad) == cnr)
            sum += us(u);
    }
    // Halved once at the end so that odd shares are not lost unit by unit: three units of 3 give 9
    // / 2 = 4, not 1 + 1 + 1 = 3.
    int v = sum / 2;
    if (supplycacheon)
        supplycache[cnr] = v;
    return v;
}

// Group members with a master count here too, unlike in squadsize, so the result can exceed the
// squad's size.
int squadarmedcount(int key)
{
    if (key < 0)
        return 0;
    int n = 0;
    eachsquadunit(key, [&](int u) {
        if (alive(u) && unit[u].squad == key && getitemweapon(u, 0) > 0)
            n++;
    });
    return n;
}

int squadtypecount(int key, int mnr)
{
    if (key < 0)
        return 0;
    int n = 0;
    eachsquadunit(key, [&](int u) {
        if (alive(u) && unit[u].squad == key && unit[u].mnr == mnr)
            n++;
    });
    return n;
}

static int squadflagcount(int key, uint64_t flags)
{
    if (key < 0)
        return 0;
    int n = 0;
    eachsquadunit(key, [&](int u) {
        const unitrec &r = unit[u];
        // A type with several of the flags still counts once, so squadunholycount does not count
        // an undead demon twice.
        if (r.hp > 0 && r.squad == key && typeflagged(r, flags))
            n++;
    });
    return n;
}

int squadundeadcount(int key)
{
    return squadflagcount(key, mf_undead);
}

int squadunholycount(int key)
{
    return squadflagcount(key, mf_undead | mf_demon);
}

// Returns the members with fixed morale and gives the number in line through count, which may be
// null. A negative key gives 0 for both.
int countsquadunits(int key, int *count)
{
    int fixed = 0, n = 0;
    if (key >= 0)
        eachsquadunit(key, [&](int u) {
            if (!inline_member(u, key))
                return;
            n++;
            if (isfixedmorale(u))
                fixed++;
        });
    if (count)
        *count = n;
    return fixed;
}

int squadattr(int key, ukey attr, int sum)
{
    if (key < 0 || keynr(attr) < 1)
        return 0;
    // The highest value is sought from 0 up, so a squad whose values are all negative answers 0; a
    // sum can go below 0.
    int64_t r = 0;
    eachsquadunit(key, [&](int u) {
        if (!alive(u) || unit[u].squad != key)
            return;
        int64_t v = unitattr(u, attr, sum);
        if (sum)
            r += v;
        else
            r = std::max(r, v);
    });
    return (int)r;
}

// floor is both the answer when no member qualifies and the least that can be returned: values 3,
// 1, 2 give 1 with floor 0, but 2 with floor 2.
static int minattr(int key, ukey attr, int floor, bool undisonly)
{
    if (key < 0)
        return floor;
    // Needed beside low, because 0 is a possible value and could not mark that nothing was seen
    // yet.
    bool any = false;
    int64_t low = 0;
    eachsquadunit(key, [&](int u) {
        if (!alive(u) || unit[u].squad != key)
            return;
        if (undisonly && unitattr(u, ukey::undisciplined, 1) <= 0)
            return;
        int64_t v = unitattr(u, attr, 1);
        if (!any || v < low)
            low = v;
        any = true;
    });
    if (!any)
        return floor;
    return (int)std::max<int64_t>(floor, low);
}

int squadminattr(int key, ukey attr, int floor)
{
    return minattr(key, attr, floor, false);
}

int squadminattrundis(int key, ukey attr, int floor)
{
    return minattr(key, attr, floor, true);
}

namespace {

// Per-type counts of the members of one squad; the screens ask from the
// main thread, the battle thread never.
struct typecounts {
    int count[monstercap];
    int touched[monstercap];
    int ntouched = 0;

    void add(int mnr)
    {
        // A type is listed only when its count leaves 0, so it appears once and the list cannot
        // outgrow monstercap.
        if (count[mnr]++ == 0)
            touched[ntouched++] = mnr;
    }
    void reset()
    {
        // Clears just the types met, not the whole table. This relies on every nonzero count being
        // listed in touched.
        for (int i = 0; i < ntouched; i++)
            count[touched[i]] = 0;
        ntouched = 0;
    }
};

typecounts tc{};

// Does u count for the squad (key -1: no squad and not a commander) and
// stand where asked?
bool sqmember(int u, int key, int lnr, bool anywhere)
{
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.master >= 0)
        return false;
    if (!anywhere && r.lnr != lnr)
        return false;
    // Units with no squad share the key -1 with commanders, so those are sorted out through u2c.
    if (key == -1)
        return r.squad == -1 && u2c(u) < 0;
    return r.squad == key;
}

}  // namespace

// Returns the number of units found, including those of types past the third. Any output pointer
// may be null, and the others are set to 0 first, so unused places read 0. lnr is ignored when
// anywhere is above 0.
int sqc(int lnr, int anywhere, int key, int *type1, int *count1, int *type2,
        int *count2, int *type3, int *count3)
{
    int *types[3] = {type1, type2, type3};
    int *counts[3] = {count1, count2, count3};
    for (int i = 0; i < 3; i++) {
        if (types[i])
            *types[i] = 0;
        if (counts[i])
            *counts[i] = 0;
    }
    if (lnr < 1 && anywhere < 1)
        return 0;
    tc.reset();
    int total = 0;
    for (int u = 0; u <= lastunit(); u++) {
        if (!sqmember(u, key, lnr, anywhere > 0))
            continue;
        int m = unit[u].mnr;
        fatalif(m < 0 || m >= monstercap, "sqc: bad m");
        tc.add(m);
        total++;
    }
    // Types that read the same to the player are one type on the screen.
    for (int i = 0; i < tc.ntouched; i++) {
        int a = tc.touched[i];
        if (tc.count[a] == 0)
            continue;
        for (int j = 0; j < tc.ntouched; j++) {
            int b = tc.touched[j];
            // Merging only upward pairs joins each group under its lowest type number: types 12
            // and 40 with one name and counts 3 and 2 become 5 and 0.
            if (b <= a || tc.count[b] == 0)
                continue;
            if (strcmp(monster[a].name, monster[b].name) == 0) {
                tc.count[a] += tc.count[b];
                tc.count[b] = 0;
            }
        }
    }
    for (int k = 0; k < 3; k++) {
        int best = -1;
        for (int i = 0; i < tc.ntouched; i++) {
            int t = tc.touched[i];
            if (tc.count[t] <= 0)
                continue;
            // The larger count wins and a tie goes to the lower type number, so the result does
            // not depend on the order of the units.
            if (best < 0 || tc.count[t] > tc.count[best] ||
                (tc.count[t] == tc.count[best] && t < best))
                best = t;
        }
        if (best < 0)
            break;
        if (types[k])
            *types[k] = best;
        if (counts[k])
            *counts[k] = tc.count[best];
        // Takes the chosen type out of the running for the next round.
        tc.count[best] = 0;
    }
    tc.reset();
    return total;
}

int sqde(int lnr, int key, char *buf, int size)
{
    if (lnr < 1 || buf == nullptr || size <= 0)
        return 0;
    tc.reset();
    int total = 0, best = -1;
    for (int u = 0; u <= lastunit(); u++) {
        if (!sqmember(u, key, lnr, false))
            continue;
        int m = unit[u].mnr;
        fatalif(m < 0 || m >= monstercap, "sqde: bad m");
        tc.add(m);
        total++;
        // Checked as each unit is added, so best always has the highest count so far; on a tie the
        // type that reached that count first stays.
        if (best < 0 || tc.count[m] > tc.count[best])
            best = m;
    }
    if (total == 0) {
        mystrcpy(buf, "no one", size);
        tc.reset();
        return 0;
    }
    char name[80];
    int n = tc.count[best];
    pluralname(n, monster[best].name, name);
    char text[200];
    if (n == total)
        snprintf(text, sizeof text, "%d %s", n, name);
    else
        snprintf(text, sizeof text, "%d %s and %d other units", n, name, total - n);
    mystrcpy(buf, text, size);
    tc.reset();
    return total;
}
