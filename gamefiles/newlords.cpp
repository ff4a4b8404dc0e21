#include "gamefiles/newlords.h"

#include <cstring>

#include "units/mounts.h"  // starts: a god read from a design gets his mount group
#include "gamefiles/crc.h"
#include "gamefiles/filebounds.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/nationio.h"
#include "gamefiles/passhash.h"
#include "gamefiles/unitio.h"
#include "runtime/boxmsg.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/units/unit.h"
#include "world/armies/squad.h"

namespace {

const char *const NEWLORDS = "newlords";

// One walk over a design's body. With gfdryrun set it only reads and checks;
// otherwise it loads the god into commander cnr and unit unr and the design
// into the nation's dominion. 1 when the body is whole.
int designbody(FILE *f, int nation, int cnr, int unr, int *godtype)
{
    const bool dry = gfdryrun;
    int gt = rdint(f);
    if (rdint(f) != NEWLORDMARK1) {
        gfrefuse("corrupt newlord file 1");
        return 0;
    }
    get_unit(unr, f, GET_FULL, -1);
    get_com_nu(cnr, f);
    if (gfrefusal[0])
        return 0;
    if (!dry) {
        if (unr > highestunit)
            highestunit = unr;
        if (cnr > highestcom)
            highestcom = cnr;
        com[cnr].unr = unr;
        comsquadschanged();
        unit[unr].cnr = cnr;
    }
    get_dom(nation, f);
    if (gfrefusal[0])
        return 0;
    if (rdint(f) != NEWLORDMARK2) {
        gfrefuse("corrupt newlord file 2");
        return 0;
    }
    if (fileversion >= NEWLORDPATHS) {
        dbg("Load newlord: new file\n");
        uint8_t paths[10];
        getmany(paths, 1, 10, f);
        if (rdint(f) != NEWLORDMARK3) {
            gfrefuse("corrupt newlord file 3");
            return 0;
        }
        if (!dry)
            std::memcpy(kingdom[nation].pathbyte, paths, sizeof paths);
    } else {
        dbg("Load newlord: old file\n");
        if (!dry)
            std::memcpy(kingdom[nation].pathbyte, com[cnr].path, sizeof com[cnr].path);
    }
    if (godtype)
        *godtype = gt;
    return 1;
}

// Why the header reader refused a design that is there: its edition when
// the version was read, else damage (a foreign magic, nation, game or turn,
// a bad record check).
int headerrefusal()
{
    if (rfhresult == RFH_BADMAGIC)
        return NL_DAMAGED;
    if (fileversion > FILEVERSION)
        return NL_NEWER;
    if (fileversion > 0 && fileversion < OLDESTVERSION)
        return NL_TOOOLD;
    return NL_DAMAGED;
}

// Opens design slot `slot` and checks it whole: its header, its checksum and
// a reading of its body that stores nothing. The stream at the body, or null
// with the reason in *answer. A design may come from another player, so a
// damaged one is refused, never the end of the program.
FILE *opendesign(const char *gname, int nation, int slot, char *hdrstr1, int *godtype,
                 int *answer)
{
    *answer = NL_MISSING;
    char path[2600];
    if (!gamefilepath(path, sizeof path, gname, 0, nation, slot) || !fileexists(path))
        return nullptr;
    // A design is small: one beyond any design's size is refused unread, in
    // a game's folder (where it is named like an order file) as in the
    // stored designs' folder.
    if (!fitsbound(path, filekind::design)) {
        *answer = NL_DAMAGED;
        return nullptr;
    }
    newlordslot = slot;
    int t = 0;
    // The header reader leaves the version it read; a file it cannot open
    // keeps this one and counts as damaged.
    setfileversion(FILEVERSION);
    FILE *f = rfh(gname, -1, 0, 0, nation, &t, hdrstr1, 1, nullptr, nullptr);
    if (!f) {
        *answer = headerrefusal();
        return nullptr;
    }
    *answer = NL_DAMAGED;
    if (!checkcrc(path)) {
        dbg("Load newlord: %s fails its checksum\n", path);
        fclose(f);
        return nullptr;
    }
    long body = ftell(f);
    const int soft = gfsoftrefuse, dry = gfdryrun;
    gfsoftrefuse = 1;
    gfdryrun = 1;
    gfclearrefusal();
    int ok = designbody(f, nation, 0, 0, godtype) && !gfrefusal[0];
    if (!ok)
        dbg("Load newlord: %s refused (%s)\n", path, gfrefusal);
    gfclearrefusal();
    gfsoftrefuse = soft;
    gfdryrun = dry;
    if (!ok || body < 0 || fseek(f, body, SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    *answer = 1;
    return f;
}

}  // namespace

int snl(const char *gname, int nation, int domplayer, int cnr, const char *password,
        int godtype)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "snl1");
    if (cnr < 0 || cnr >= MAXCOMS)
        return 0;
    int unr = com[cnr].unr;
    fatalif(unr < 0 || unr >= MAXUNITS, "snl2");
    // Checked before the file is made, so a refused call leaves no empty
    // design behind.
    fatalif(nation < 1 || nation >= MAXNATIONS, "snl: bad natnbr");
    fatalif(domplayer < 0 || domplayer >= MAXNATIONS, "snl: bad domplayer");
    if (unr < 0 || unr >= MAXUNITS || nation < 1 || nation >= MAXNATIONS || domplayer < 0 ||
        domplayer >= MAXNATIONS)
        return 0;

    // The design's password is kept only as a salted hash; a hash handed
    // back from a loaded design is stored as it is.
    char hash[HDRSTRLEN] = "";
    if (password && password[0]) {
        if (ispasswordhash(password))
            snprintf(hash, sizeof hash, "%s", password);
        else if (!hashpassword(password, hash))
            fatalerror("snl: can't protect the password");
    }
    FILE *f = createfileheader(gname, -1, 0, 0, nation, hash, 0, 0);
    if (!f)
        return 0;
    wrint(godtype, f);
    wrint(NEWLORDMARK1, f);
    put_unit(unr, f);
    put_com(cnr, f);
    put_dominion(domplayer, f);
    wrint(NEWLORDMARK2, f);
    putmany(kingdom[nation].pathbyte, 1, 10, f);
    wrint(NEWLORDMARK3, f);
    if (closegamefile(f, 1) < 0) {
        fatalerror("snl: error closing file");
        return 0;
    }
    dbg("Created newlord file here: %s (godtype %d)\n", lastcreatedfile, godtype);
    return 1;
}

int lnl(const char *gname, int nation, int cnr, int unr, char *hdrstr1, int slot,
        int *godtype)
{
    dbg("Load newlord (%s) p%d cnr%d unr%d %d\n", gname ? gname : "", nation, cnr, unr, slot);
    bool bad = cnr < 0 || cnr >= MAXCOMS || unr < 0 || unr >= MAXUNITS || nation < 0 ||
               nation >= MAXNATIONS || !gname;
    fatalif(bad, "lnl");
    if (bad)
        return -1;
    char s1[HDRSTRLEN];
    int answer = NL_MISSING;
    FILE *f = opendesign(gname, nation, slot, s1, nullptr, &answer);
    if (!f) {
        // The player chose this design: say why it does not come.
        char text[200];
        newlordtext(answer, nation, text, sizeof text);
        if (text[0])
            boxmsg("%s", text);
        return answer;
    }
    if (hdrstr1)
        std::memcpy(hdrstr1, s1, sizeof s1);
    int gt = 0;
    // The body was read whole once already; this reading stores it.
    designbody(f, nation, cnr, unr, &gt);
    fclose(f);
    if (godtype)
        *godtype = gt;
    createmounts(unr, 0);
    const uint8_t *p = kingdom[nation].pathbyte;
    dbg("Load newlord: godtype %d [%d %d %d %d  %d %d %d %d  %d]\n", gt, p[0], p[1], p[2],
        p[3], p[4], p[5], p[6], p[7], p[8]);
    return 1;
}

int newlordname(const char *gname, int nation, int slot, char *buf, int n)
{
    if (n < 1)
        return NL_MISSING;
    buf[0] = 0;
    if (!gname || nation < 0 || nation >= MAXNATIONS)
        return NL_MISSING;
    int answer = NL_MISSING;
    FILE *f = opendesign(gname, nation, slot, nullptr, nullptr, &answer);
    if (!f)
        return answer;
    // The god's unit comes first, then his commander, whose name leads.
    const int dry = gfdryrun;
    gfdryrun = 1;
    rdint(f);
    rdint(f);
    get_unit(0, f, GET_FULL, -1);
    getnstring(buf, f, n < COMNAMELEN ? n : COMNAMELEN);
    gfdryrun = dry;
    fclose(f);
    return 1;
}

void newlordtext(int answer, int nation, char *buf, int n)
{
    if (n < 1)
        return;
    buf[0] = 0;
    const char *name = nation >= 0 && nation < MAXNATIONS ? ::nation[nation].name : "";
    switch (answer) {
    case NL_TOOOLD:
        snprintf(buf, n, "God for %s is from an old version of Vrn.", name);
        break;
    case NL_DAMAGED:
        snprintf(buf, n, "2h God-file for %s is corrupted", name);
        break;
    case NL_NEWER:
        snprintf(buf, n, "Varnholde version is too old, please update.");
        break;
    default:
        break;
    }
}

int freenewlordslot(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS)
        return -1;
    char path[2600];
    for (int s = 0; s < NEWLORDSLOTS; s++) {
        if (!gamefilepath(path, sizeof path, NEWLORDS, 0, nation, s))
            return -1;
        if (!fileexists(path))
            return s;
    }
    return -1;
}

int countnewlords(int nation, int godtype)
{
    if (nation < 0 || nation >= MAXNATIONS)
        return 0;
    // Each design is checked whole without being loaded, so counting leaves
    // the world's commander and unit slots as they were.
    int count = 0;
    char path[2600];
    for (int s = 0; s < NEWLORDSLOTS; s++) {
        if (s > 50 && count == 0)
            return 0;
        if (!gamefilepath(path, sizeof path, NEWLORDS, 0, nation, s) || !fileexists(path))
            continue;
        int gt = -1, answer = NL_MISSING;
        FILE *f = opendesign(NEWLORDS, nation, s, nullptr, &gt, &answer);
        if (!f) {
            char text[200];
            newlordtext(answer, nation, text, sizeof text);
            if (text[0])
                mess("*** warning: stored design %s passed over: %s\n", path, text);
            continue;
        }
        fclose(f);
        if (godtype == -1 || gt == godtype)
            count++;
    }
    return count;
}
