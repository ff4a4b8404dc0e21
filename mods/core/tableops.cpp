#include "mods/core/tableops.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "world/tables/event.h"
#include "world/tables/merctempl.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "world/tables/spell.h"
#include "mods/core/modbackup.h"
#include "mods/core/modtext.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/tables/dscr.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

int basedescrend = -1;
int evtfreshfrom = -1;
int basespelldescrend = -1;

namespace {

// Names the mods put into the name lists; the restore frees them.
std::vector<char *> modnames;
// The game data's copy in each name slot. Reading the data again writes
// every list afresh, and the copy a slot held before is given back then.
char *datanames[NAMETYPES][NAMESPERTYPE];

char *heapcopy(const char *s, int maxlen)
{
    int n = static_cast<int>(std::strlen(s));
    if (n > maxlen) n = maxlen;
    char *p = static_cast<char *>(mymalloc(n + 1));
    std::memcpy(p, s, static_cast<size_t>(n));
    p[n] = 0;
    return p;
}

bool isend(const char *s) { return !s || std::strcmp(s, "end") == 0; }

template <typename Pair, int N>
void shiftdown(Pair (&list)[N], int from)
{
    for (int j = from; j + 1 < N; j++) list[j] = list[j + 1];
    list[N - 1] = Pair{};
}

// Equal texts, compared in line.
bool sametext(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// A short sum of a text's first characters: equal texts have equal sums,
// so a slot whose sum differs need not be compared at all.
uint32_t textsum(const char *s)
{
    uint32_t h = 2166136261u;
    for (int i = 0; i < 32 && s[i]; i++) h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
    return h;
}

// The sums of the description slots, each kept with the text it was taken
// of: a slot that holds another text than its sum was taken of gets a new
// sum when next looked at. Each new description is held against every
// entry added before it, which made the data's descriptions the slowest
// part of its read.
struct slotsums {
    const char **text;
    uint32_t *sum;
};
const char *dscrsumtext[DSCRCAP];
uint32_t dscrsum[DSCRCAP];
const char *spelldscrsumtext[SPELLDSCRCAP];
uint32_t spelldscrsum[SPELLDSCRCAP];

void takesum(const slotsums &sums, int idx, const char *text)
{
    sums.text[idx] = text;
    sums.sum[idx] = text ? textsum(text) : 0;
}

// The first key slot from idx on (idx, idx + 2, ...: the slots between
// hold texts) that holds the end or the key, cap when none. A text that
// reads ":end" or a key is only a text.
int findslot(const char **tab, const slotsums &sums, int cap, int idx, const char *key)
{
    const uint32_t endsum = textsum(dscrend);
    const uint32_t keysum = textsum(key);
    constexpr int block = 16;
    while (idx < cap) {
        // A block at a time while every key slot of it holds the text its
        // sum was taken of and no sum is the end's or the key's.
        if (idx + block <= cap) {
            uintptr_t changed = 0;
            uint32_t hit = 0;
            for (int j = idx; j < idx + block; j += 2) {
                changed |= reinterpret_cast<uintptr_t>(tab[j]) ^ reinterpret_cast<uintptr_t>(sums.text[j]);
                hit |= static_cast<uint32_t>(sums.sum[j] == endsum) | static_cast<uint32_t>(sums.sum[j] == keysum);
            }
            if (!changed && !hit) {
                idx += block;
                continue;
            }
        }
        const char *t = tab[idx];
        if (sums.text[idx] != t) takesum(sums, idx, t);
        if (t && ((sums.sum[idx] == endsum && sametext(t, dscrend)) || (sums.sum[idx] == keysum && sametext(t, key))))
            return idx;
        idx += 2;
    }
    return cap;
}

void adddescr(const char **tab, bool *heap, const slotsums &sums, int cap, int &base, const char *key, const char *text,
              bool spells)
{
    if (!key || !text) return;
    if (base < 0) {
        base = cap;
        for (int i = 0; i < cap; i++)
            if (tab[i] && std::strcmp(tab[i], dscrend) == 0) {
                base = i;
                break;
            }
    }
    const int idx = findslot(tab, sums, cap, base, key);
    const bool atend = idx < cap && std::strcmp(tab[idx], dscrend) == 0;
    if (!spells && idx < cap && !atend) dbg2("mods: replacing index %d with '%s' (ode %d)\n", idx, key, base);
    if (spells) dbg2("mods: Adding spelldescr%d (%s) originalspelldescrend %d\n", idx, key, base);
    if (idx < cap - 2) {
        char *k = heapcopy(key, 51);
        char *t = heapcopy(text, 1999);
        if (atend) {
            tab[idx + 2] = dscrend;
            heap[idx + 2] = false;
        }
        for (int j = idx; j <= idx + 1; j++)
            if (heap[j] && tab[j]) myfree(const_cast<char *>(tab[j]));
        tab[idx] = k;
        tab[idx + 1] = t;
        heap[idx] = heap[idx + 1] = true;
        // Freed texts' memory comes back for later ones, at the same address
        // as a text a slot's sum was once taken of: the slots written here
        // take the sums of their new texts at once.
        takesum(sums, idx, k);
        takesum(sums, idx + 1, t);
    }
    if (!spells) dbg2("mods: Added descr%d (%s) originaldescrend %d\n", idx, key, base);
}

}  // namespace

// ---- Attribute lists ----

int setmonattr(int mnr, int64_t key, int64_t value, int replace)
{
    if (mnr < 0 || mnr >= monstercap || key <= 0) return -1;
    monattrpair (&a)[monattrcap] = monster[mnr].attr;
    if (replace) {
        for (int i = 0; i < monattrcap && a[i].key != 0; i++) {
            if (a[i].key != key) continue;
            a[i].value = value;
            if (value == 0) shiftdown(a, i);
            return i;
        }
    }
    if (value == 0) return -1;
    for (int i = 0; i < monattrcap; i++) {
        if (a[i].key != 0 && a[i].value != 0) continue;
        const bool wasend = a[i].key == 0;
        a[i] = {key, value};
        if (wasend && i + 1 < monattrcap) a[i + 1].key = 0;
        return i;
    }
    return -1;
}

int replacemonattr(int mnr, int64_t key, int64_t value) { return setmonattr(mnr, key, value, 1); }

int removeres(int mnr, int bit)
{
    fatalif(mnr < 0 || mnr >= monstercap, "removeres: bad mnr");
    if (bit < 0 || bit > 63) return 0;
    const uint64_t b = uint64_t{1} << bit;
    if (!(monster[mnr].flags & b)) return 0;
    monster[mnr].flags &= ~b;
    return 1;
}

void clearleader(int mnr) { monrow(mnr).flags2 &= ~m2_leaders; }
void clearmagicleader(int mnr) { monrow(mnr).flags2 &= ~m2_magicleaders; }
void clearundeadleader(int mnr) { monrow(mnr).flags2 &= ~m2_undeadleaders; }

void setitemattr(int inr, int64_t key, int64_t value, int replace)
{
    if (inr < 0 || inr >= MAXITEMS) return;
    itemattrpair (&a)[itemattrcap] = item[inr].attr;
    for (int i = 0; i < itemattrcap; i++) {
        if (replace && a[i].key == key && key != 0) {
            a[i].value = value;
            if (value == 0) shiftdown(a, i);
            return;
        }
        if (a[i].key != 0) continue;
        if (value == 0) return;
        a[i] = {key, value};
        if (i + 1 < itemattrcap) a[i + 1].key = 0;
        return;
    }
}

void clearitemattr(int inr, int64_t key)
{
    if (inr < 0 || inr >= MAXITEMS) return;
    for (auto &p : item[inr].attr)
        if (p.key == key) {
            p.value = 0;
            return;
        }
}

int setnatattr(int nat, int key, int64_t value, int replace)
{
    if (nat < 0 || nat >= MAXNATIONS || key <= 0) return -1;
    nationrec &n = nation[nat];
    int i = 0;
    while (i < NATIONATTRS && n.attrkey[i] != 0 && !(replace && n.attrkey[i] == key)) i++;
    if (i >= NATIONATTRS) return -1;
    const bool wasfree = n.attrkey[i] == 0;
    n.attrkey[i] = key;
    n.attrval[i] = value;
    if (wasfree && i < NATIONATTRS - 1) n.attrkey[i + 1] = 0;
    return i;
}

void remnatattr(int nat, int key)
{
    if (nat < 0 || nat >= MAXNATIONS) return;
    nationrec &n = nation[nat];
    int i = 0;
    while (i < NATIONATTRS && n.attrkey[i] != 0) {
        if (key != -1 && n.attrkey[i] != key) {
            i++;
            continue;
        }
        for (int j = i; j + 1 < NATIONATTRS; j++) {
            n.attrkey[j] = n.attrkey[j + 1];
            n.attrval[j] = n.attrval[j + 1];
        }
        n.attrkey[NATIONATTRS - 1] = 0;
    }
}

// ---- Description texts ----

void setdescr(const char *key, const char *text)
{
    modtouch(modtab::dscr);
    adddescr(dscrtab, dscrheap, {dscrsumtext, dscrsum}, DSCRCAP, basedescrend, key, text, false);
}

void setspelldescr(const char *key, const char *text)
{
    modtouch(modtab::spelldscr);
    adddescr(spelldscrtab, spelldscrheap, {spelldscrsumtext, spelldscrsum}, SPELLDSCRCAP, basespelldescrend, key, text, true);
}

// ---- Free rows ----

namespace {

template <typename Row, int N>
int firstnameless(const Row (&tab)[N], int from)
{
    for (int i = from; i < N; i++)
        if (!tab[i].name[0]) return i;
    return -1;
}

}  // namespace

int freeweaponnbr() { return firstnameless(weapon, 800); }
int freearmornbr() { return firstnameless(armor, 300); }
int freemonnbr()
{
    if (monfreshfrom < 0) return firstnameless(monster, firstnewmonster);
    // Rows still waiting to be made free have no name either; the end row
    // at the bottom has one.
    for (int i = firstnewmonster; i < monfreshfrom; i++)
        if (!monster[i].name[0]) return i;
    const int r = std::max(monfreshfrom, firstnewmonster);
    return r < monstercap - 1 ? r : -1;
}
int freesitenbr() { return firstnameless(site, 1500); }

int freenationnbr()
{
    for (int i = 120; i < MAXNATIONS; i++)
        if (!nation[i].name[0]) return i;
    return -1;
}

int freeitemnbr()
{
    for (int i = 500; i < MAXITEMS; i++) {
        if (item[i].constlevel == itemlevel_end) return -1;
        if (item[i].constlevel == itemlevel_free) return i;
    }
    return -1;
}

int freemercnbr()
{
    for (int i = 0; i < MERCTEMPLS; i++)
        if (merctempl[i].level == merclevel_end) return i;
    return MERCTEMPLS;
}

// ---- Row resets ----

void clearweapon(int wnr, int clearname)
{
    weaprec &w = weaprow(wnr);
    if (clearname) std::memset(w.name, 0, sizeof w.name);
    w.dmg = 2;
    w.att = 0;
    w.def = 0;
    w.effect = 2;
    w.len = 1;
    w.range = 0;
    w.nratt = 1;
    w.ammo = 0;
    w.flags = wf_fullstr | wf_mundane;
    w.secondary = 0;
    w.flyspr[0] = -1;
    w.flyspr[1] = 0;
    w.explspr[0] = -1;
    w.explspr[1] = 0;
    w.aoe = 0;
    w.sound = 7;
    for (auto &p : w.attr) p = {};
}

void cleararmor(int anr, int clearname)
{
    armrec &a = armrow(anr);
    if (clearname) std::memset(a.name, 0, sizeof a.name);
    for (auto &p : a.prot) p = {};
    a.def = 0;
    a.enc = 0;
    a.type = armtype_body;
    for (int i = 0; i < armattrcap; i++) {
        a.attrkey[i] = 0;
        a.attrval[i] = 0;
    }
}

void clearmonster(int mnr, int stats, int gear, int name)
{
    monrec &m = monrow(mnr);
    if (name) std::memset(m.name, 0, sizeof m.name);
    if (stats) {
        m.ap = 12;
        m.mapmove = 2;
        m.size = 3;
        m.hp = 10;
        m.prot = 0;
        m.str = 10;
        m.enc = 3;
        m.prec = 10;
        m.att = 10;
        m.def = 10;
        m.mr = 10;
        m.mor = 10;
        m.gcost = 10;
        m.rcost = 1;
        m.flags2 = 0;
        m.shape = shape_humanoid;
    }
    if (gear) {
        for (auto &w : m.weapon) w = 0;
        for (int i = 0; i < modmonarmors; i++) m.armor[i] = 0;
    }
    m.flags = 0;
    for (auto &p : m.attr) p = {};
}

void modclearitem(int inr)
{
    itemrec &it = itemrow(inr);
    putname(it.name, "an item");
    it.constlevel = 0;
    it.mainpath = 0;
    it.path2 = -1;
    it.mainlevel = 1;
    it.level2 = 0;
    it.type = it_misc;
    it.spr = 0;
    it.weapon = 0;
    it.armor = 0;
    std::memset(it.spell, 0, sizeof it.spell);
    std::memset(it.autospell, 0, sizeof it.autospell);
    for (auto &p : it.attr) p = {};
    it.flags = 0;
    it.flags2 = 0;
    it.affl = 0;
}

void modclearspell(int snr)
{
    fatalif(snr < 0 || snr >= MAXSPELLS, "clearspell");
    clearspell(snr);
    spellrec &s = spell[snr];
    setspellname(snr, "new spell");
    s.school = -1;
    s.reslevel = 0;
    s.path[0] = 0;
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.pathlevel[1] = 0;
    s.fatigue = 20;
    s.aoe = 0;
    s.effect = 2;
    s.range = 5025;
    s.prec = 0;
    s.damage = 10;
    s.nbr = 1;
    s.sflags = 0;
    s.nextspell = 0;
    // A spell that names no look of its own still flies as a fireball and
    // bursts as one: without these it would fly as blast sprite 0.
    s.flightspr[0] = 10073;
    s.explspr[0] = 10113;
    s.sound = 0;
}

void modclearsite(int snr)
{
    fatalif(snr < 0 || snr >= MAXSITES, "clearsite: bad site");
    std::memset(&site[snr], 0, sizeof site[snr]);
    site[snr].loc = 197631;
    site[snr].rarity = -1;
}

void clearevent(int evt)
{
    fatalif(evt < 0 || evt >= MAXEVENTS, "clearevent: bad event");
    std::memset(&event[evt], 0, sizeof event[evt]);
    mystrcpy(event[evt].text, "Insert event message here", EVTTEXTLEN);
    event[evt].rarity = evtrare_free;
}

// ---- Preparing free rows ----

namespace {

void freemonrow(int mnr)
{
    clearmonster(mnr, 1, 1, 1);
    monster[mnr].spr = 0;
}

}  // namespace

void prepfreemonsters()
{
    int first = -1;
    for (int i = 0; i < monstercap; i++)
        if (monster[i].spr == -1) {
            first = i;
            break;
        }
    if (first < 0) return;
    // As with the events: on the fresh read only the rows the data reaches.
    const int upto = modbuiltin && modfreshstart && first < monstercap - 1 ? first + 1 : monstercap;
    for (int i = first; i < upto; i++) freemonrow(i);
    monfreshfrom = upto < monstercap - 1 ? upto : -1;
    if (upto < monstercap) freemonrow(monstercap - 1);
    putname(monster[monstercap - 1].name, "end");
    monster[monstercap - 1].spr = -1;
}

void readymonsters(int mnr)
{
    if (monfreshfrom < 0 || mnr < monfreshfrom) return;
    const int upto = mnr < monstercap - 1 ? mnr + 1 : monstercap - 1;
    for (int i = monfreshfrom; i < upto; i++) freemonrow(i);
    monfreshfrom = upto < monstercap - 1 ? upto : -1;
}

void prepfreeitems()
{
    int first = -1;
    for (int i = 0; i < MAXITEMS; i++)
        if (item[i].constlevel == itemlevel_end) {
            first = i;
            break;
        }
    if (first < 0) return;
    for (int i = first; i < MAXITEMS; i++) {
        modclearitem(i);
        item[i].constlevel = itemlevel_free;
    }
    putname(item[MAXITEMS - 1].name, "end");
    item[MAXITEMS - 1].constlevel = itemlevel_end;
}

void prepfreespells()
{
    int first = -1;
    for (int i = 0; i < MAXSPELLS; i++)
        if (spell[i].reslevel == spellres_end) {
            first = i;
            break;
        }
    if (first < 0) return;
    for (int i = first; i < MAXSPELLS; i++) {
        modclearspell(i);
        spell[i].reslevel = spellres_free;
    }
    spellrec &e = spell[MAXSPELLS - 1];
    setspellname(MAXSPELLS - 1, "end");
    e.school = -1;
    e.reslevel = spellres_end;
    e.effect = -1;
}

void prepfreeevents()
{
    int first = -1;
    for (int i = 0; i < MAXEVENTS; i++)
        if (event[i].rarity == evtrare_end) {
            first = i;
            break;
        }
    if (first < 0) return;
    // The 25 MB of free rows are made as the game's data reaches them: most
    // of them would be zeroed by the re-basing right behind the data.
    const int upto = modbuiltin && modfreshstart && first < MAXEVENTS - 1 ? first + 1 : MAXEVENTS;
    for (int i = first; i < upto; i++) clearevent(i);
    evtfreshfrom = upto < MAXEVENTS - 1 ? upto : -1;
    if (upto < MAXEVENTS) clearevent(MAXEVENTS - 1);
    mystrcpy(event[MAXEVENTS - 1].text, "end", EVTTEXTLEN);
    event[MAXEVENTS - 1].rarity = evtrare_end;
}

void readyevents(int evt)
{
    if (evtfreshfrom < 0 || evt < evtfreshfrom) return;
    const int upto = evt < MAXEVENTS - 1 ? evt + 1 : MAXEVENTS - 1;
    for (int i = evtfreshfrom; i < upto; i++) clearevent(i);
    evtfreshfrom = upto < MAXEVENTS - 1 ? upto : -1;
}

void prepfreeweapons()
{
    int first = -1;
    for (int i = 0; i < weaponcap; i++)
        if (weapon[i].dmg == weapend_dmg) {
            first = i;
            break;
        }
    if (first < 0) return;
    for (int i = first; i < weaponcap; i++) clearweapon(i, 1);
    putname(weapon[weaponcap - 1].name, "end");
    weapon[weaponcap - 1].dmg = weapend_dmg;
}

void prepfreearmors()
{
    int first = -1;
    for (int i = 0; i < armorcap; i++)
        if (armor[i].def == armend_def) {
            first = i;
            break;
        }
    if (first < 0) return;
    for (int i = first; i < armorcap; i++) cleararmor(i, 1);
    putname(armor[armorcap - 1].name, "end");
    armor[armorcap - 1].def = armend_def;
}

void prepfreesites()
{
    int first = -1;
    for (int i = 0; i < MAXSITES; i++)
        if (site[i].path == sitepath_end) {
            first = i;
            break;
        }
    if (first < 0) return;
    for (int i = first; i < MAXSITES; i++) modclearsite(i);
    siterec &e = site[MAXSITES - 1];
    putname(e.name, "end");
    e.path = sitepath_end;
    e.level = sitepath_end;
    e.rarity = sitepath_end;
}

// ---- Rows and lists ----

void copymonster(int to, int from)
{
    if (to < 0 || to >= monstercap || from < 0 || from >= monstercap || to == from) return;
    const int32_t spr = monster[to].spr;
    monster[to] = monster[from];
    monster[to].spr = spr;
    remsa(to);
    // The source's rows first: newsa appends behind them as it goes.
    int paths[MONPATHROWS > 64 ? 64 : MONPATHROWS][2];
    int n = 0;
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0 && n < 64; i++)
        if (monpathlist[i].mnr == from) {
            paths[n][0] = monpathlist[i].code;
            paths[n][1] = monpathlist[i].level;
            n++;
        }
    for (int i = 0; i < n; i++) newsa(to, paths[i][0], paths[i][1]);
}

void remsa(int mnr)
{
    dbg2("  remsa\n");
    int i = 0;
    while (i < MONPATHROWS && monpathlist[i].mnr >= 0) {
        if (monpathlist[i].mnr != mnr) {
            i++;
            continue;
        }
        dbg2("   %d %d %d %d\n", i, mnr, monpathlist[i].code, monpathlist[i].level);
        for (int j = i; j + 1 < MONPATHROWS; j++) monpathlist[j] = monpathlist[j + 1];
        monpathlist[MONPATHROWS - 1].mnr = -1;
    }
}

void newsa(int mnr, int path, int level)
{
    dbg2("  newsa\n");
    if (mnr < 0 || path < 0 || level < 1) return;
    int end = 0;
    while (end < MONPATHROWS && monpathlist[end].mnr >= 0) {
        if (path < 25 && monpathlist[end].mnr == mnr && monpathlist[end].code == path) {
            monpathlist[end].level = static_cast<int16_t>(level);
            dbg2("   %d %d %d %d\n", end, mnr, path, level);
            return;
        }
        end++;
    }
    if (end >= MONPATHROWS - 1) {
        dbg("*** Warning: out of spellab\n");
        return;
    }
    monpathlist[end] = {static_cast<int16_t>(mnr), path, static_cast<int16_t>(level)};
    monpathlist[end + 1] = {-1, -1, -1};
    dbg2("   %d %d %d %d\n", end, mnr, path, level);
}

namespace {

int findentry(const int32_t *list, int n, int v)
{
    for (int i = 0; i < n; i++)
        if (list[i] == v) return i;
    return -1;
}

void insertat(int32_t *list, int n, int at, int v)
{
    for (int j = n - 1; j > at; j--) list[j] = list[j - 1];
    list[at] = v;
}

}  // namespace

int addnatrec(int nat, int mnr, int section)
{
    if (nat < 0 || nat >= MAXNATIONS || mnr < 0) return 0;
    int32_t *rec = nation[nat].rec;
    // The list ends at its first -1, which must stay inside it: the last
    // entry is always that -1, so one entry fewer takes inserts. Whatever
    // lies behind the end (what a cleared list held before) is not looked
    // at: a marker found there would take the insert out of the list.
    auto end = [&] { return findentry(rec, NATRECS, -1); };
    auto inlist = [&](int v) {
        const int e = end();
        return e < 0 ? -1 : findentry(rec, e, v);
    };
    if (end() < 0) return 0;  // no list at all: no section to insert into
    int need = 1;
    for (int marker : {-3, -4, -5, -6})
        if (inlist(marker) < 0) need++;
    if (end() + need > NATRECS - 1) return -1;
    for (int marker : {-3, -4, -5, -6}) {
        if (inlist(marker) >= 0) continue;
        insertat(rec, NATRECS, end(), marker);
        rec[NATRECS - 1] = -1;
    }
    int marker = -1;
    switch (section) {
    case 0: marker = -2; break;
    case -2: marker = -3; break;
    case -3: marker = -4; break;
    case -4: marker = -5; break;
    case -5: marker = -6; break;
    default: marker = -1; break;
    }
    const int at = marker == -1 ? end() : inlist(marker);
    if (at < 0) return 0;
    insertat(rec, NATRECS, at, mnr);
    rec[NATRECS - 1] = -1;
    return 1;
}

void addnatgod(int nat, int entry)
{
    if (nat < 0 || nat >= MAXNATIONS) return;
    int32_t *god = nation[nat].god;
    int i = 0;
    while (i < NATGODS && god[i] != 0) {
        if (god[i] == entry) return;
        i++;
    }
    if (i >= NATGODS - 1) return;
    god[i] = entry;
    god[i + 1] = 0;
}

int addpoprec(int pop, int mnr, int marker)
{
    if (pop < 0 || pop >= MAXPOPTYPES || mnr < 0) return -1;
    const int at = findentry(poptype[pop], POPRECS, marker);
    if (at < 0) return -1;
    insertat(poptype[pop], POPRECS, at, mnr);
    return at;
}

void addnametypename(int list, const char *name)
{
    if (list < 0 || list >= NAMETYPES || !name) return;
    int i = 0;
    while (i < NAMESPERTYPE - 1 && !isend(nametype[list][i])) i++;
    if (i >= NAMESPERTYPE - 1) {
        dbg("Namelist %d is full\n", list);
        return;
    }
    char *copy = heapcopy(name, 35);
    if (!modbuiltin) {
        modnames.push_back(copy);
    } else {
        if (datanames[list][i]) myfree(datanames[list][i]);
        datanames[list][i] = copy;
    }
    nametype[list][i] = copy;
    nametype[list][i + 1] = "end";
}

void clearnametype(int list)
{
    if (list < 0 || list >= NAMETYPES) return;
    nametype[list][0] = "end";
}

void initmodnametypes()
{
    for (int l = 67; l < NAMETYPES; l++) nametype[l][0] = "end";
}

void freemodnames()
{
    for (char *p : modnames) myfree(p);
    modnames.clear();
}
