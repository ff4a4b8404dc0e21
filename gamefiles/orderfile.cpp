/*
 * Writes a nation's orders as one body and merges such a body back into the world. The writer p2hd
 * and the reader walk2h must keep the same order of sections: provinces, the nation's own records,
 * units, commanders, messages, password block and a closing RECCHECK. get2hdata sends walk2h over
 * the same bytes twice, first with gfdryrun set to check them, then with it clear to store them.
 * Both walks share the global reader flags, the refusal text and the static scratch copies, so two
 * merges cannot run at once.
 */
#include "gamefiles/orderfile.h"

#include <cstring>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/landio.h"
#include "gamefiles/msgio.h"
#include "gamefiles/nationio.h"
#include "gamefiles/unitio.h"
#include "runtime/busy.h"
#include "runtime/binio.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/units/unit.h"

char pwnew[MAXNATIONS][PWCHANGELEN];
char pwold[MAXNATIONS][PWCHANGELEN];

namespace {

// Lies below -1, the lowest index a good file holds, so a failed read cannot pass for the end of a
// list.
constexpr int TRUNCATED = -999;

int ingame(int nat)
{
    // Values above 0 and the value -2 are in the game; for 0, -1 or -3 the answer is no, and p2hd
    // then writes no body at all.
    int c = kingdom[nat].controller;
    return c > 0 || c == -2;
}

int ownsunit(int nat, int u)
{
    // The range test must come before the array reads. A unit with no hp left counts as nobody's
    // here.
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == nat;
}

const char *natname(int nat)
{
    // One buffer serves every call, so a second call overwrites the first name; use it only once
    // in a message.
    static char buf[40];
    snprintf(buf, sizeof buf, "%.35s", nation[nat].name);
    return buf;
}

// Keeps the reader flags of one order-file read and puts them back.
struct softread {
    // The initialisers take the flags as they stand when the object is made, so it has to be
    // declared before the flags are changed. The destructor then covers every return.
    int soft = gfsoftrefuse;
    int dry = gfdryrun;
    int bin = binsoftread;
    ~softread()
    {
        gfsoftrefuse = soft;
        gfdryrun = dry;
        binsoftread = bin;
    }
};

// Reads one record with nothing stored: another nation's record, or a
// province the nation does not hold.
template <typename F>
void dropread(F read)
{
    // The old value is put back rather than 0: in the checking walk the flag is already 1 and must
    // stay so. The record still has to be read, or the next index would be taken from the middle
    // of it.
    int dry = gfdryrun;
    gfdryrun = 1;
    read();
    gfdryrun = dry;
}

// The world's values of a province that no order screen sets; an order file
// that differs in them is not believed.
struct landgeo {
    landmaprec map;
    int8_t scale[NSCALES];
    int16_t eventval;
    int16_t landattrkey[LANDATTRS];
    int32_t landattrval[LANDATTRS];
};

void savegeo(int l, landgeo &g)
{
    g.map = landmap[l];
    memcpy(g.scale, land[l].scale, sizeof g.scale);
    g.eventval = land[l].eventval;
    memcpy(g.landattrkey, land[l].landattrkey, sizeof g.landattrkey);
    memcpy(g.landattrval, land[l].landattrval, sizeof g.landattrval);
}

// The event text is a separate argument because landgeo has no field for it. The buffer must hold
// at least as many bytes as the province's eventtext.
void restoregeo(int l, const landgeo &g, const char *eventtext)
{
    landmap[l] = g.map;
    memcpy(land[l].scale, g.scale, sizeof g.scale);
    land[l].eventval = g.eventval;
    memcpy(land[l].landattrkey, g.landattrkey, sizeof g.landattrkey);
    memcpy(land[l].landattrval, g.landattrval, sizeof g.landattrval);
    memcpy(land[l].eventtext, eventtext, sizeof land[l].eventtext);
}

// Scratch copies of what a merge may not change; static so the host's
// stack stays small.
landgeo geo;
char geotext[EVENTTEXTLEN];
kingdomrec oldkdm;
spellstuffrec oldres;
int16_t oldbook[SPELLBOOKLEN];

// One walk over the body. With gfdryrun set it only reads and checks (every
// refusal is recorded by gfrefuse); otherwise it merges. Answers 0 when the
// walk found the file broken.
int walk2h(int nat, FILE *f)
{
    const int dry = gfdryrun;
    // Answers 0..max for a record, -1 for the end of a list and -2 after a refusal. Loops stop on
    // any negative answer and then ask broken() which of the two it was. With max 9, a 9 is
    // returned, 10 is a bad index and -5 is reported as truncated.
    auto index = [&](int max) {
        int idx = rdint_def(f, TRUNCATED);
        if (idx == TRUNCATED || idx < -1) {
            gfrefuse("2h file for %s is truncated", natname(nat));
            return -2;
        }
        if (idx > max) {
            gfrefuse("2h file for %s: bad index %d", natname(nat), idx);
            return -2;
        }
        return idx;
    };
    auto broken = [] { return gfrefusal[0] || binreadfailed; };

    // Provinces: only those the nation holds in the world are taken, and
    // then without their geography.
    for (;;) {
        int l = index(MAXLAND - 1);
        if (l < 0 || broken())
            break;
        dbg2("  get lnr %d\n", l);
        if (land[l].owner != nat || l > highestland) {
            if (!dry)
                dbg("***** get2h lands: p%d getting land over lnr %d p%d\n", nat, l,
                    land[l].owner);
            dropread([&] { get_land(l, f, 1); });
            continue;
        }
        // The copies must be made before get_land writes over the province; the checking walk
        // stores nothing and needs none.
        if (!dry) {
            savegeo(l, geo);
            memcpy(geotext, land[l].eventtext, sizeof geotext);
        }
        get_land(l, f, 1);
        if (!dry)
            restoregeo(l, geo, geotext);
    }
    if (broken())
        return 0;

    // The nation's own records, and nobody else's.
    dbg("  get kingdom %d\n", nat);
    int k = index(MAXNATIONS - 1);
    if (broken())
        return 0;
    // A -1 here, meaning no record at all, is refused too.
    if (k != nat) {
        gfrefuse("2h file for %s: holds nation %d", natname(nat), k);
        return 0;
    }
    if (!dry) {
        oldkdm = kingdom[nat];
        oldres = spellstuff[nat];
        memcpy(oldbook, spellbook[nat], sizeof oldbook);
    }
    get_kingdom(nat, f);
    get_splstf(nat, f);
    if (broken())
        return 0;
    if (!dry) {
        // A player may hand the nation to the computer, nothing more.
        int16_t c = kingdom[nat].controller;
        // With 1 in the world, a 2 from the file stands. A change from 1 to 0 or from 2 to 1 is
        // undone.
        if (c != oldkdm.controller && !(oldkdm.controller == 1 && c == 2))
            kingdom[nat].controller = oldkdm.controller;
        // Research is the host's sum; the player only orders the queue.
        int16_t q[RESQUEUE];
        // The queue is lifted out first, since the next line puts the whole old record back over
        // it.
        memcpy(q, spellstuff[nat].resqueue, sizeof q);
        spellstuff[nat] = oldres;
        memcpy(spellstuff[nat].resqueue, q, sizeof q);
        memcpy(spellbook[nat], oldbook, sizeof oldbook);
    }
    if (index(MAXNATIONS - 1) != -1) {
        gfrefuse("2h file for %s: more than its own nation", natname(nat));
        return 0;
    }

    dbg("  get units\n");
    for (;;) {
        int u = index(MAXUNITS - 1);
        if (u < 0 || broken())
            break;
        if (unit[u].owner != nat || u > highestunit) {
            if (!dry)
                dbg("***** get2h units: p%d getting unit over unr %d p%d (%s)\n", nat, u,
                    unit[u].owner, natname(nat));
            get_unit(u, f, GET_SKIP, nat);
            continue;
        }
        // Noted before the merge: with 7 hp in the world, 12 in the file ends as 7, while 5 stays
        // 5.
        int16_t hp = unit[u].hp;
        get_unit(u, f, GET_MERGE, nat);
        // Wounds heal in the host step, never by order.
        if (!dry && unit[u].hp > hp)
            unit[u].hp = hp;
    }
    if (broken())
        return 0;

    dbg("  get coms\n");
    for (;;) {
        int c = index(MAXCOMS - 1);
        if (c < 0 || broken())
            break;
        // The unit number comes from the world's commander, not from the file, so a file cannot
        // claim a commander by naming another unit.
        int u = com[c].unr;
        if (c > highestcom || u < 0 || u >= MAXUNITS || unit[u].owner != nat) {
            if (!dry)
                dbg("***** get2h coms: p%d getting com over cnr %d p%d (%s)\n", nat, c,
                    (u >= 0 && u < MAXUNITS) ? unit[u].owner : -1, natname(nat));
            get_com(c, f, GET_SKIP);
            continue;
        }
        get_com(c, f, GET_MERGE);
    }
    if (broken())
        return 0;

    dbg("  get pmsg\n");
    for (;;) {
        // A failed read gives -1 and so ends the list like a real end marker; the password block
        // and RECCHECK still have to be right after it.
        int s = rdint_def(f, -1);
        if (s < 0)
            break;
        if (s >= PMSGSLOTS) {
            gfrefuse("get_pmess: msgnr");
            return 0;
        }
        get_pmess(nat, s, f);
        if (broken())
            return 0;
    }

    // Both start empty, so a file with byte 0 clears any change that pwold and pwnew still held.
    char oldpw[PWCHANGELEN] = "";
    char newpw[PWCHANGELEN] = "";
    int b = rdbyte_eof(f);
    if (b == 1) {
        if (!trygetlcstring(oldpw, f, PWCHANGELEN) || !trygetlcstring(newpw, f, PWCHANGELEN)) {
            gfrefuse("getlcstring failed");
            return 0;
        }
    } else if (b != 0) {
        gfrefuse("2h file for %s: bad password block", natname(nat));
        return 0;
    }
    // This stores before RECCHECK is read, which relies on the checking walk having already passed
    // the same bytes.
    if (!dry) {
        memcpy(pwold[nat], oldpw, PWCHANGELEN);
        memcpy(pwnew[nat], newpw, PWCHANGELEN);
    }

    if (rdint(f) != RECCHECK) {
        gfrefuse("get2hdata: bad CHECK");
        return 0;
    }
    return !broken();
}

}  // namespace

void p2hd(int nat, FILE *f)
{
    fatalif(nat < 0 || nat >= MAXNATIONS, "p2hd: bad knr");
    if (!ingame(nat))
        return;

    // Province 0 is not written; the walk starts at 1.
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (land[l].owner != nat)
            continue;
        wrint(l, f);
        put_land(nat, l, 0, f);
    }
    wrint(-1, f);

    wrint(nat, f);
    put_kingdom(nat, f);
    put_spellstuff(nat, f);
    wrint(-1, f);

    put_unitlists(f, ownsunit, nat);

    for (int s = 0; s < PMSGSLOTS; s++) {
        // The slot number goes with each message, so gaps survive: slots 0 and 3 in use give 0,
        // record, 3, record, -1.
        if (pmsg[nat][s].to == -1)
            continue;
        wrint(s, f);
        put_pmess(nat, s, f);
    }
    wrint(-1, f);

    // The new password alone decides; an old one without a new one is not written.
    if (pwnew[nat][0]) {
        wrbyte(1, f);
        pcs(pwold[nat], f);
        pcs(pwnew[nat], f);
    } else {
        wrbyte(0, f);
    }
    wrint(RECCHECK, f);
}

int save2hfile(int nat, const char *gname, int turnnbr, int gnumber, int turnkey,
               const char *hdrpass)
{
    busymark busy;
    FILE *f = createfileheader(gname, gnumber, turnnbr, 0, nat, hdrpass ? hdrpass : "", 0,
                               turnkey);
    if (!f) {
        fatal("ppt: error creating turn file");
        return 0;
    }
    p2hd(nat, f);
    // A negative answer means the write failed; otherwise it is the checksum handed to the caller.
    int crc = closegamefile(f, 1);
    if (crc < 0) {
        fatal("Can't write to file! Disc full???");
        return 0;
    }
    return crc;
}

int get2hdata(int nat, FILE *f, int duringhost)
{
    fatalif(nat < 0 || nat >= MAXNATIONS, "get2hdata: bad knr");
    dbg("get 2h data for player %d(%s) (duringhost %d)\n", nat, natname(nat), duringhost);
    if (!f)
        return 0;
    softread keep;
    gfsoftrefuse = 1;
    binsoftread = 1;

    // First the whole file is read and checked with nothing stored, so a
    // broken file changes nothing at all.
    long start = ftell(f);
    if (start < 0)
        return 0;
    // broken() looks at both of these, so a leftover from an earlier file would refuse a good one.
    gfclearrefusal();
    binreadfailed = 0;
    gfdryrun = 1;
    int ok = walk2h(nat, f);
    if (!ok || gfrefusal[0] || binreadfailed) {
        mess("2h file of %s refused: %s\n", natname(nat),
             gfrefusal[0] ? gfrefusal : "a field exceeds its table");
        return 0;
    }

    // Up to this point the world is untouched, so a failed seek still changes nothing.
    if (fseek(f, start, SEEK_SET) != 0)
        return 0;
    gfdryrun = 0;
    walk2h(nat, f);
    dbg2("  get 2h done\n");
    return 1;
}
