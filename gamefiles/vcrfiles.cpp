#include "gamefiles/vcrfiles.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "world/battle/battlefield.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/gfread.h"
#include "gamefiles/landio.h"
#include "gamefiles/nationio.h"
#include "gamefiles/smallrecs.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/unitio.h"
#include "world/units/mounts.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/orders/infolevel.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

vcrsetuprec vcrsetup;

namespace {

constexpr char VCRMARK[8] = {'_', 'v', 'c', 'r', '_', 'V', 'C', 'R'};

// The battle-count block the host step writes after the checksum table:
// "BCD", two tag bytes and a version byte, records of eight compact
// integers ended by -1, then 556.
constexpr uint8_t COUNTMARK[5] = {66, 67, 68, 23, 25};
constexpr int COUNTCHECK = 556;

// "<digits>_<digits>.vcr" and nothing else.
bool isreplayname(const char *s)
{
    auto digits = [&s]() {
        const char *from = s;
        while (*s >= '0' && *s <= '9') s++;
        return s > from;
    };
    if (*s == '-') s++;
    if (!digits() || *s++ != '_') return false;
    if (*s == '-') s++;
    return digits() && !std::strcmp(s, ".vcr");
}

// A list index of a replay: -1 ends the list, 0..max is a slot. A cut file
// reads the default and is refused as truncated; anything else outside the
// table is refused with the list's message.
int vcrindex(FILE *f, int max, const char *badmsg)
{
    return gflistindex(f, max, "readvcr: file is truncated", badmsg);
}

// The encounter map is opened from the data folder by name, so only a bare
// ".zemp" name read from a file may stand; anything else means no map.
bool goodmapname(const char *s)
{
    size_t n = std::strlen(s);
    if (n == 0)
        return true;
    if (n < 6 || std::strcmp(s + n - 5, ".zemp") != 0 || s[0] == '.')
        return false;
    return !std::strchr(s, '/') && !std::strchr(s, '\\') && !std::strstr(s, "..");
}

// A stored array longer than its table, or a text longer than its field,
// was cut on the way in (binreadfailed): such a replay is none this game
// wrote, and is refused like any other damage. 1 when nothing was cut.
int nothingcut(const char *who)
{
    if (!binreadfailed)
        return 1;
    gfrefuse("%s: corrupt replay (a field exceeds its table)", who);
    return 0;
}

// What the replay's opening part holds (items after the marker).
struct vcrhead {
    int version;
    int lnr, defn, attn;
    int val1, seed, val2, val3, val4;
    int setting, turnnbr, mode;
    char mapname[VCRMAPNAMELEN];
    int extra;
};

// Reads "_VCR" and the opening part. who names the reader in its refusals.
// 0 when the marker is wrong (nothing refused), 1 when read; a bad version
// or seed is refused.
int readhead(vcrhead *h, FILE *f, const char *badver, const char *zeroseed, int markfatal)
{
    char mark[4];
    if (fread(mark, 1, 4, f) != 4 || std::memcmp(mark, VCRMARK + 4, 4) != 0) {
        if (markfatal) {
            gfrefuse("bad vcr header");
            return 0;
        }
        dbg("bad vcr header\n");
        return 0;
    }
    std::memset(h, 0, sizeof *h);
    h->version = rdint(f);
    if (h->version < 1 || h->version > VCRVERSION) {
        gfrefuse("%s", badver);
        return 0;
    }
    h->lnr = rdint(f);
    h->defn = rdint(f);
    h->attn = rdint(f);
    h->val1 = rdint(f);
    h->seed = rdint(f);
    h->val2 = rdint(f);
    h->val3 = rdint(f);
    h->val4 = rdint(f);
    if (h->seed == 0) {
        gfrefuse("%s", zeroseed);
        return 0;
    }
    h->setting = rdint(f);
    h->turnnbr = rdint(f);
    h->mode = rdint(f);
    if (h->version >= 2)
        gfgetstr(h->mapname, f, VCRMAPNAMELEN);
    if (h->version >= 3)
        h->extra = rdint(f);
    return !gfrefusal[0] || !gfsoftrefuse;
}

// The world part after the battle provinces: game settings, the nations in
// play with their designs and research, the living units, the commanders,
// the enchantments in force and the far-kill queue, closed by the check.
// With gfdryrun set nothing is stored. 1 when read.
int readworldpart(FILE *f)
{
    const bool dry = gfdryrun;
    get_gameinfo(f);
    dbg("gameinfo\n");
    int count = 0;
    for (;;) {
        int k = vcrindex(f, MAXNATIONS - 1, "readvcr: bad kdm");
        if (k < 0)
            break;
        get_kingdom(k, f);
        get_dom(k, f);
        count++;
    }
    dbg("kingdoms %d ", count);
    count = 0;
    for (;;) {
        int k = vcrindex(f, MAXNATIONS - 1, "readvcr: bad kdm2");
        if (k < 0)
            break;
        get_splstf(k, f);
        count++;
    }
    dbg("Spellbooks %d ", count);

    if (!dry)
        highestunit = -1;
    count = 0;
    for (;;) {
        int u = vcrindex(f, MAXUNITS - 1, "readvcr: bad unr");
        if (u < 0)
            break;
        get_unit(u, f, GET_FULL, -1);
        if (!dry && u > highestunit)
            highestunit = u;
        count++;
    }
    if (!dry)
        relinkallmounts();
    dbg("units %d ", count);

    if (!dry)
        highestcom = -1;
    count = 0;
    for (;;) {
        int c = vcrindex(f, MAXCOMS - 1, "readvcr: bad cnr");
        if (c < 0)
            break;
        get_com(c, f, GET_FULL);
        if (!dry && c > highestcom)
            highestcom = c;
        count++;
    }
    dbg("coms %d ", count);

    if (!dry)
        highestench = -1;
    for (;;) {
        int e = vcrindex(f, MAXENCH - 1, "readvcr: bad ench");
        if (e < 0)
            break;
        get_ench(e, f);
        if (!dry && e > highestench)
            highestench = e;
    }
    get_fkrlist(f);

    if (rdint(f) != VCRCHECK) {
        gfrefuse("readvcr: bad CHECK");
        return 0;
    }
    if (!dry)
        clearallscales();
    return !gfrefusal[0] || !gfsoftrefuse;
}

// The battle provinces. With gfdryrun set nothing is stored.
void readlands(FILE *f)
{
    for (;;) {
        int l = vcrindex(f, MAXLAND - 1, "readvcr: bad lnr");
        if (l < 0)
            break;
        get_land(l, f, 0);
        dbg("readvcr: got land %d, own %d, frtown %d, pd %d, ass %d\n", l, land[l].owner,
            land[l].fortowner, land[l].pd, land[l].lbyte1);
    }
}

// Reads past the battle-count block when one follows; 1 when it was
// there and whole or absent, 0 when it is damaged.
int skipbattlecounts(FILE *f)
{
    long at = ftell(f);
    uint8_t mark[6];
    if (at < 0)
        return 0;
    if (fread(mark, 1, 6, f) != 6 || std::memcmp(mark, COUNTMARK, 5) != 0) {
        // No block (replays of remote-attack battles may lack it): the next
        // replay, or the file's end, starts here.
        return fseek(f, at, SEEK_SET) == 0;
    }
    for (;;) {
        int side = rdcompact(f);
        if (side < 0 || side > 5)
            break;
        for (int k = 0; k < 7; k++)
            rdcompact(f);
        if (feof(f))
            return 0;
    }
    return rdint(f) == COUNTCHECK;
}

// Reads one whole replay after its "_vcr" marker without storing anything:
// the opening part, the world part, the checksum table and the battle
// counts. 1 when the replay was whole.
int skipreplay(FILE *f)
{
    vcrhead h;
    binreadfailed = 0;
    if (!readhead(&h, f, "bad vcr ver", "rv: 0 seed", 1))
        return 0;
    readlands(f);
    if (gfrefusal[0] || !readworldpart(f) || !nothingcut("findvcr"))
        return 0;
    if (readchecksums(f) < 0 || gfrefusal[0])
        return 0;
    return skipbattlecounts(f);
}

void setout(int *p, int v)
{
    if (p)
        *p = v;
}

}  // namespace

FILE *crvcr(int nation, int lnr, int defnation, int attnation, int val1, int seed,
            int val2, int val3, int val4)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "crvcr: bad vcrgod");
    fatalif(seed == 0, "crvcr: bad seed");
    fatalif(lnr < 0 || lnr >= MAXLAND, "crvcr: bad lnr");
    if (nation < 0 || nation >= MAXNATIONS || seed == 0 || lnr < 0 || lnr >= MAXLAND)
        return nullptr;
    ensuretempdir();

    char path[folderlen + 40];
    int n = 0;
    for (; n < MAXVCR; n++) {
        snprintf(path, sizeof path, "%s/%d_%d.vcr", temppath, nation, n);
        if (!fileexists(path))
            break;
    }
    if (n >= MAXVCR) {
        dbg("crvcr: no free replay number for nation %d\n", nation);
        return nullptr;
    }
    FILE *f = fopen(path, "wb");
    if (!f) {
        fatalerror("crvcr: can't open file");
        return nullptr;
    }

    fwrite(VCRMARK, 1, sizeof VCRMARK, f);
    wrint(VCRVERSION, f);
    wrint(lnr, f);
    wrint(defnation, f);
    wrint(attnation, f);
    wrint(val1, f);
    wrint(seed, f);
    wrint(val2, f);
    wrint(val3, f);
    wrint(val4, f);
    wrint(vcrsetup.setting, f);
    wrint(turn, f);
    wrint(vcrsetup.mode, f);
    vcrsetup.mapname[VCRMAPNAMELEN - 1] = 0;
    put_string(vcrsetup.mapname, f);
    wrint(vcrsetup.extra, f);

    dbg("crvcr: put land %d, owner %d, fortowner %d, pd %d\n", lnr, land[lnr].owner,
        land[lnr].fortowner, land[lnr].pd);
    wrint(lnr, f);
    put_land(-1, lnr, 0, f);
    // The capitals come along: a battle reads values of the sides' homes.
    for (int side : {attnation, defnation}) {
        if (side < 0 || side >= MAXNATIONS)
            continue;
        int cap = kingdom[side].capital;
        if (cap < 1 || cap >= MAXLAND)
            continue;
        wrint(cap, f);
        put_land(-1, cap, 0, f);
    }
    wrint(-1, f);

    put_gameinfo(f);
    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller == 0)
            continue;
        wrint(k, f);
        put_kingdom(k, f);
        put_dominion(k, f);
    }
    wrint(-1, f);
    for (int k = 0; k < MAXNATIONS; k++) {
        if (kingdom[k].controller == 0)
            continue;
        wrint(k, f);
        put_spellstuff(k, f);
    }
    wrint(-1, f);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0)
            continue;
        wrint(u, f);
        put_unit(u, f);
    }
    wrint(-1, f);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].unr < 0)
            continue;
        wrint(c, f);
        put_com(c, f);
    }
    wrint(-1, f);
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr <= 0)
            continue;
        wrint(e, f);
        // Every watcher sees other casters' secrets only as far as anyone.
        put_ench(-2, e, f);
    }
    wrint(-1, f);
    put_fkrlist(f);
    if (wrint(VCRCHECK, f) != 4 || ferror(f)) {
        fclose(f);
        fatalerror("Write error! Disc full???");
        return nullptr;
    }
    return f;
}

int rvcri(int *lnr, int *val4, int *defnation, int *attnation, int *seed, int *mode,
          char *mapname, int mapcap, FILE *f)
{
    if (mapname && mapcap > 0)
        mapname[0] = 0;
    setfileversion(FILEVERSION);
    binreadfailed = 0;
    vcrhead h;
    if (!readhead(&h, f, "rvcri: bad ver", "rvcri: 0 seed", 1) || !nothingcut("rvcri"))
        return 0;
    setout(lnr, h.lnr);
    setout(val4, h.val4);
    setout(defnation, h.defn);
    setout(attnation, h.attn);
    setout(seed, h.seed);
    setout(mode, h.mode);
    if (mapname && mapcap > 0)
        snprintf(mapname, mapcap, "%s", h.mapname);
    return 1;
}

int readvcr(int *lnr, int *defnation, int *attnation, int *val1, int *seed, int *val2,
            int *val3, int *val4, int world, FILE *f)
{
    setfileversion(FILEVERSION);
    // A replay read with its world replaces the one the fog was asked of.
    if (world) clearinfocache();
    binreadfailed = 0;
    vcrhead h;
    if (!readhead(&h, f, "bad vcr ver", "rv: 0 seed", 0) || !nothingcut("readvcr"))
        return 0;
    setout(lnr, h.lnr);
    setout(defnation, h.defn);
    setout(attnation, h.attn);
    setout(val1, h.val1);
    setout(seed, h.seed);
    setout(val2, h.val2);
    setout(val3, h.val3);
    setout(val4, h.val4);
    if (!gfdryrun) {
        vcrsetup.setting = h.setting;
        vcrsetup.mode = h.mode;
        vcrsetup.extra = h.extra;
        if (goodmapname(h.mapname)) {
            snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", h.mapname);
        } else {
            dbg("readvcr: battle map '%s' refused, none used\n", h.mapname);
            vcrsetup.mapname[0] = 0;
        }
        turn = h.turnnbr;
    }
    dbg("readvcr, lnr %d, seed %d\n", h.lnr, h.seed);
    readlands(f);
    if (!nothingcut("readvcr"))
        return 0;
    if (!world)
        return 1;
    return readworldpart(f) && nothingcut("readvcr");
}

void putchecksums(FILE *f)
{
    int n = 0;
    while (n < BATCHECKSUMS && battlefield.crctab[n] != 0)
        n++;
    wrint(VCRSUMMARK, f);
    // Counts of 30000 and more would need the long form; the table is
    // smaller, but the form is kept for readers of both.
    if (n >= 30000) {
        wrshort(30000, f);
        wrint(n, f);
    } else {
        wrshort(n, f);
    }
    for (int k = 0; k < n; k++)
        wrint((int32_t)battlefield.crctab[k], f);
    wrint(VCRSUMEND, f);
}

int readchecksums(FILE *f)
{
    const bool dry = gfdryrun;
    int mark = rdint(f);
    dbg("readchecksum %d\n", mark);
    if (mark != VCRSUMMARK) {
        if (!dry)
            std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
        return -1;
    }
    int count = rdushort(f);
    if (count == 30000)
        count = rdint(f);
    dbg("readchecksum %d checksums\n", count);
    int n = 0;
    for (; n < count && n < BATCHECKSUMS; n++) {
        int v = rdint(f);
        dbg3("  checksum %d = %d\n", n, v);
        if (!dry)
            battlefield.crctab[n] = (uint32_t)v;
    }
    if (!dry)
        for (int k = n; k < BATCHECKSUMS; k++)
            battlefield.crctab[k] = 0;
    // A count above the table's size leaves a checksum where the end mark
    // should be, and is refused here.
    if (rdint(f) != VCRSUMEND) {
        gfrefuse("readchecksums: bad check");
        return -1;
    }
    return n;
}

int findvcr(int n, FILE *f)
{
    dbg("  findvcr %d (start %ld)\n", n, trnvcrstart);
    long at = ftell(f);
    if (at < 0) {
        fatal("findvcr: ftell failed (%d)", errno);
        return 0;
    }
    // The turn file's own body lies before its replays and is no replay.
    if (trnvcrstart >= 0 && at < trnvcrstart) {
        if (fseek(f, trnvcrstart, SEEK_SET) != 0) {
            fatal("findvcr: fseek %ld failed (%d)", trnvcrstart, errno);
            return 0;
        }
    }

    // Each replay is read whole with the replay readers, storing nothing and
    // refusing softly, so bytes inside a replay are never taken for the
    // next one's marker.
    const int soft = gfsoftrefuse, dry = gfdryrun, cut = binreadfailed;
    const int keepversion = fileversion;
    gfsoftrefuse = 1;
    gfdryrun = 1;
    int found = 0;
    for (int k = 0;; k++) {
        long start = ftell(f);
        char mark[4];
        if (start < 0 || fread(mark, 1, 4, f) != 4 || std::memcmp(mark, VCRMARK, 4) != 0)
            break;
        if (k == n) {
            found = 1;
            break;
        }
        gfclearrefusal();
        setfileversion(FILEVERSION);
        if (!skipreplay(f))
            break;
    }
    gfclearrefusal();
    gfsoftrefuse = soft;
    gfdryrun = dry;
    binreadfailed = cut;
    if (!found) {
        setfileversion(keepversion);
        dbg("  findvcr %d, fail\n", n);
        return 0;
    }
    // The replay reader that follows reads in the replays' own version.
    setfileversion(FILEVERSION);
    dbg2("  findvcr %d, success\n", n);
    return 1;
}

int vcrwhole(FILE *f)
{
    const long at = ftell(f);
    if (at < 0) return 0;
    const int soft = gfsoftrefuse, dry = gfdryrun, cut = binreadfailed;
    const int keepversion = fileversion;
    gfsoftrefuse = 1;
    gfdryrun = 1;
    gfclearrefusal();
    setfileversion(FILEVERSION);
    const int whole = skipreplay(f);
    gfclearrefusal();
    gfsoftrefuse = soft;
    gfdryrun = dry;
    binreadfailed = cut;
    setfileversion(keepversion);
    if (fseek(f, at, SEEK_SET) != 0) return 0;
    return whole;
}

int clearvcrfiles()
{
    if (!temppath[0]) return 0;
    DIR *d = opendir(temppath);
    if (!d) return 0;
    int count = 0;
    while (dirent *e = readdir(d)) {
        if (!isreplayname(e->d_name)) continue;
        char path[folderlen + 300];
        std::snprintf(path, sizeof path, "%s/%s", temppath, e->d_name);
        if (std::remove(path) == 0) count++;
    }
    closedir(d);
    return count;
}
