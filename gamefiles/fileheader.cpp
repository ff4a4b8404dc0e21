#include "gamefiles/fileheader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "gamefiles/crc.h"
#include "gamefiles/filebounds.h"
#include "gamefiles/gfread.h"
#include "runtime/gamename.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

int fileversion = FILEVERSION;
int filegamenumber = 0;
char lastheaderstr2[HDRSTRLEN];
int rfhresult = RFH_OK;
char lastcreatedfile[2600];
int newlordslot = 0;
char masterhash[HDRSTRLEN];

namespace {

constexpr uint8_t MAGIC[6] = {1, 2, 4, 'V', 'R', 'N'};
constexpr int PCSMAX = 100000;
const char *NEWLORDS = "newlords";

// Game names become folder names: only plain names pass, the shared design
// folder besides.
bool goodgname(const char *gname)
{
    if (strcmp(gname, NEWLORDS) == 0)
        return true;
    return !badgamename(gname, 1, 0);
}

// A nation's file name comes from the nation table, which mods may change:
// it must stay a bare name inside the game's folder.
bool goodstem(const char *s)
{
    if (!s[0] || s[0] == '.' || s[0] == '~')
        return false;
    for (const char *p = s; *p; p++)
        if (*p == '/' || *p == '\\')
            return false;
    return true;
}

// A game file being written: it grows under a temporary name beside its
// own and takes the own name only when it is complete, so a crash or a full
// disk part-way leaves the previous file as it was.
struct pendingfile {
    FILE *f;
    char temp[2610];
    char path[2600];
};
constexpr int MAXPENDING = 16;
pendingfile pending[MAXPENDING];
std::mutex pendinglock;

// Creates the temporary file for path: "<path>.tmp", left over only by a
// write that never finished, so an old one is removed first. A link planted
// there is removed, never followed.
FILE *opentemp(const char *path, char *temp, int n)
{
    if (snprintf(temp, n, "%s.tmp", path) >= n)
        return nullptr;
    unlink(temp);
    int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp);
    }
    return f;
}

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// Refusals of files written by earlier editions of the game, oldest first.
struct oldedition {
    int below;
    const char *text;
};
constexpr oldedition OLDEDITIONS[] = {
    {150, "This saved game was written by the first edition of Varnholde and cannot be read"},
    {250, "This saved game was written by the second edition of Varnholde and cannot be read"},
    {350, "This saved game was written by the third edition of Varnholde and cannot be read"},
    {450, "This saved game was written by the fourth edition of Varnholde and cannot be read"},
    {575, "This saved game was written by the fifth edition of Varnholde and cannot be read"},
};

}  // namespace

void setmasterpassword(const char *plain)
{
    if (!hashpassword(plain, masterhash))
        fatalerror("Could not protect the master password");
}

int gamefilepath(char *buf, int n, const char *gname, int kind, int nat, int slot)
{
    if (n > 0)
        buf[0] = 0;
    if (!gname || !goodgname(gname) || nat < -1 || nat >= MAXNATIONS)
        return 0;
    int len;
    if (nat < 0) {
        len = snprintf(buf, n, "%s/%s/ftherlnd", savepath, gname);
    } else {
        const char *stem = nation[nat].filestem;
        if (!goodstem(stem))
            return 0;
        if (kind == 0 && strcmp(gname, NEWLORDS) == 0)
            len = snprintf(buf, n, "%s/%s/%s_%d.2h", savepath, NEWLORDS, stem, slot);
        else
            len = snprintf(buf, n, "%s/%s/%s.%s", savepath, gname, stem, kind ? "trn" : "2h");
    }
    if (len < 0 || len >= n) {
        buf[0] = 0;
        return 0;
    }
    return 1;
}

FILE *createfileheader(const char *gname, int gnumber, int turnnbr, int kind,
                       int nation, const char *hdrstr1, int reserved, int turnkey)
{
    dbg("createfileheader: gname %s realm %d turn %d turnfile %d\n",
        gname ? gname : "(null)", nation, turnnbr, kind);
    fatalif(nation < -1 || nation >= MAXNATIONS, "cfh: bad realmnbr");
    // The name is checked before any folder is made from it.
    fatalif(!gname || !gname[0] || !goodgname(gname), "cfh: bad gname");
    fatalif(turnnbr < 0 || turnnbr > MAXTURN, "cfh: bad turnnbr");
    if (nation < -1 || nation >= MAXNATIONS || !gname || !goodgname(gname))
        return nullptr;

    char dir[2600];
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    if (mkdirs(dir) < 0)
        dbg("createdir '%s' failed\n", dir);

    char path[2600];
    bool design = kind == 0 && nation >= 0 && strcmp(gname, NEWLORDS) == 0;
    if (design) {
        int slot = 0;
        for (; slot < NEWLORDSLOTS; slot++) {
            if (!gamefilepath(path, sizeof path, gname, kind, nation, slot))
                break;
            if (!exists(path))
                break;
        }
        fatalif(slot >= NEWLORDSLOTS, "too many saved gods");
        if (slot >= NEWLORDSLOTS)
            return nullptr;
    }
    if (!design)
        gamefilepath(path, sizeof path, gname, kind, nation, 0);
    fatalif(!path[0], "cfh: bad nation file name");
    if (!path[0])
        return nullptr;

    snprintf(lastcreatedfile, sizeof lastcreatedfile, "%s", path);
    FILE *f = nullptr;
    {
        std::lock_guard<std::mutex> hold(pendinglock);
        pendingfile *p = nullptr;
        for (pendingfile &q : pending)
            if (!q.f) {
                p = &q;
                break;
            }
        if (p) {
            f = opentemp(path, p->temp, sizeof p->temp);
            if (f) {
                p->f = f;
                snprintf(p->path, sizeof p->path, "%s", path);
            }
        }
    }
    if (!f) {
        fatalerror("cfh: can't open file");
        return nullptr;
    }
    fwrite(MAGIC, 1, sizeof MAGIC, f);
    wrint(0, f);
    wrint(FILEVERSION, f);
    wrint(turnnbr, f);
    wrint(kind, f);
    wrint(gnumber, f);
    wrint(nation, f);
    wrint(nation >= 0 ? kingdom[nation].kint2 : 0, f);
    wrint(reserved, f);
    put_string(gname, f);
    pcs(hdrstr1 ? hdrstr1 : "", f);
    // Only the host's own world file carries the master password, and only
    // as its hash: players never receive it.
    pcs(nation < 0 ? masterhash : "", f);
    wrint(turnkey, f);
    wrint(RECCHECK, f);
    return f;
}

namespace {

// Files of the host step complete but not yet under their names, and the
// old files to delete with them.
constexpr int MAXHELD = 1100;
struct heldfile {
    char temp[2610];
    char path[2600];
    bool del;   // a deletion: path goes, temp is unused
};
heldfile held[MAXHELD];
int nheld = 0;

// Completes the pending file: flushes, appends the checksum, syncs, closes.
// Answers the checksum or -1 (the temporary file is then removed).
int finishpending(FILE *f, int withcrc, pendingfile &p)
{
    {
        std::lock_guard<std::mutex> hold(pendinglock);
        for (pendingfile &q : pending)
            if (f && q.f == f) {
                p = q;
                q.f = nullptr;
                break;
            }
    }
    if (!p.f) {
        fatalerror("closegamefile: not a game file being written");
        return -1;
    }
    bool ok = fflush(f) == 0 && !ferror(f);
    int crc = 0;
    if (ok && withcrc) {
        // The checksum covers every byte written, read back as it lies on
        // the disk.
        uint8_t *data = (uint8_t *)tryloadmalloc(p.temp);
        ok = data != nullptr;
        if (ok) {
            crc = calccrc(data, myloadsize, 0);
            myfree(data);
            const uint8_t tail[2] = {(uint8_t)(crc & 0xff), (uint8_t)(crc >> 8)};
            ok = fwrite(tail, 1, 2, f) == 2 && fflush(f) == 0;
        }
    }
    ok = ok && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
    if (!ok) {
        unlink(p.temp);
        dbg("closegamefile: %s not written, the old file is kept\n", p.path);
        return -1;
    }
    return crc;
}

bool isworldfile(const char *path)
{
    const char *slash = strrchr(path, '/');
    return strcmp(slash ? slash + 1 : path, "ftherlnd") == 0;
}

bool commitone(const heldfile &h)
{
    if (h.del) {
        if (unlink(h.path) != 0 && exists(h.path)) {
            dbg("commit: could not delete %s\n", h.path);
            return false;
        }
        return true;
    }
    if (rename(h.temp, h.path) != 0) {
        dbg("commit: could not rename %s\n", h.temp);
        return false;
    }
    if (syncfolderof(h.path) != 0)
        dbg("closegamefile: the folder of %s could not be synced\n", h.path);
    return true;
}

}  // namespace

int holdgamefile(FILE *f, int withcrc)
{
    pendingfile p{};
    int crc = finishpending(f, withcrc, p);
    if (crc < 0)
        return -1;
    if (nheld >= MAXHELD) {
        unlink(p.temp);
        dbg("holdgamefile: too many files held, %s not written\n", p.path);
        return -1;
    }
    heldfile &h = held[nheld++];
    snprintf(h.temp, sizeof h.temp, "%s", p.temp);
    snprintf(h.path, sizeof h.path, "%s", p.path);
    h.del = false;
    return crc;
}

int holddelete(const char *path)
{
    if (!path || !path[0] || nheld >= MAXHELD)
        return 0;
    heldfile &h = held[nheld++];
    h.temp[0] = 0;
    snprintf(h.path, sizeof h.path, "%s", path);
    h.del = true;
    return 1;
}

namespace {

// The folder part of path ("." when there is none) and the bare name.
void splitpath(const char *path, char *dir, int n, const char **name)
{
    const char *slash = strrchr(path, '/');
    *name = slash ? slash + 1 : path;
    if (!slash)
        snprintf(dir, n, ".");
    else
        snprintf(dir, n, "%.*s", (int)(slash - path), path);
}

constexpr const char *COMMITHEAD = "Varnholde commit 1";

// Writes the commit record of the held files, in the order they are to be
// put in place. Answers 1 when it is on the disk whole.
bool writecommitrecord(const char *dir, const int *order, int n)
{
    char path[2700], temp[2710];
    snprintf(path, sizeof path, "%s/%s", dir, COMMITRECORD);
    FILE *f = openreplace(path, temp, sizeof temp);
    if (!f)
        return false;
    fprintf(f, "%s\n", COMMITHEAD);
    for (int i = 0; i < n; i++) {
        const heldfile &h = held[order[i]];
        char hdir[2600];
        const char *name;
        splitpath(h.path, hdir, sizeof hdir, &name);
        fprintf(f, "%c %s\n", h.del ? 'D' : 'R', name);
    }
    fprintf(f, "end\n");
    return closereplace(f, temp, path) == 0;
}

// Puts one listed file in place inside dir: a rename of its temporary file
// (already done when that is gone and the file is there) or a deletion.
bool finishone(const char *dir, char what, const char *name)
{
    char path[2700], temp[2710];
    const int n = snprintf(path, sizeof path, "%s/%s", dir, name);
    if (n < 0 || n >= static_cast<int>(sizeof path)) {
        dbg("commit: a name too long for the game folder: %s\n", name);
        return false;
    }
    snprintf(temp, sizeof temp, "%s.tmp", path);
    if (what == 'D') {
        if (unlink(path) != 0 && exists(path)) {
            dbg("commit: could not delete %s\n", path);
            return false;
        }
        return true;
    }
    if (!exists(temp))
        return exists(path);
    if (rename(temp, path) != 0) {
        dbg("commit: could not rename %s\n", temp);
        return false;
    }
    return true;
}

// A name in the record stays a bare name inside the game's folder.
bool goodrecordname(const char *s)
{
    return s[0] && s[0] != '.' && !strchr(s, '/') && !strchr(s, '\\');
}

}  // namespace

int finishcommit(const char *folder)
{
    if (!folder || !folder[0])
        return 0;
    char path[2700];
    snprintf(path, sizeof path, "%s/%s", folder, COMMITRECORD);
    if (regularfile(path) == 0)
        return 0;
    FILE *f = openregular(path);
    if (!f) {
        warn("%s cannot be read: the game's last turn was not completed\n", path);
        return -1;
    }
    // The record is small: one line a nation and the world file.
    char line[300];
    bool ok = freadline(f, line, sizeof line) > 0 && strcmp(line, COMMITHEAD) == 0;
    char what[MAXHELD + 2];
    static char names[MAXHELD + 2][260];
    int n = 0;
    bool ended = false;
    while (ok && freadline(f, line, sizeof line) > 0) {
        if (strcmp(line, "end") == 0) {
            ended = true;
            break;
        }
        ok = n < MAXHELD + 1 && (line[0] == 'R' || line[0] == 'D') && line[1] == ' ' &&
             strlen(line + 2) < sizeof names[0] && goodrecordname(line + 2);
        if (ok) {
            what[n] = line[0];
            snprintf(names[n], sizeof names[n], "%s", line + 2);
            n++;
        }
    }
    fclose(f);
    if (!ok || !ended) {
        warn("%s is damaged: the game's last turn cannot be completed\n", path);
        return -1;
    }
    for (int i = 0; i < n; i++)
        if (!finishone(folder, what[i], names[i])) {
            warn("%s: %s could not be put in place; the game's last turn is not completed\n", path,
                 names[i]);
            return -1;
        }
    syncfolderof(path);
    if (unlink(path) != 0) {
        warn("%s could not be removed\n", path);
        return -1;
    }
    syncfolderof(path);
    dbg("finishcommit: the last turn of %s was completed\n", folder);
    return 1;
}

int commitgamefiles()
{
    if (nheld == 0)
        return 1;
    // Turn files first, then the deletions, the world file last: a reader
    // that meets the world file new knows the turn files are new too.
    static int order[MAXHELD];
    int n = 0;
    for (int pass = 0; pass < 3; pass++)
        for (int i = 0; i < nheld; i++) {
            const heldfile &h = held[i];
            const bool world = !h.del && isworldfile(h.path);
            const int mine = world ? 2 : h.del ? 1 : 0;
            if (mine == pass)
                order[n++] = i;
        }
    char dir[2600];
    const char *name;
    splitpath(held[order[n - 1]].path, dir, sizeof dir, &name);
    for (int i = 0; i < n; i++) {
        char hdir[2600];
        const char *hname;
        splitpath(held[order[i]].path, hdir, sizeof hdir, &hname);
        fatalif(strcmp(hdir, dir) != 0, "commit: the step's files lie in two folders");
    }
    seamstop("commit-record");
    if (!writecommitrecord(dir, order, n)) {
        dbg("commit: the commit record of %s could not be written\n", dir);
        dropgamefiles();
        return 0;
    }
    // From here the record stands for the held files: a fatal end must not
    // remove them, the next reader of the folder puts them in place.
    const int count = nheld;
    nheld = 0;
    for (int i = 0; i < n; i++) {
        char point[40];
        snprintf(point, sizeof point, "commit-rename-%d", i);
        seamstop(point);
        if (!commitone(held[order[i]])) {
            dbg("commit: stopped at %d of %d; the next start completes it\n", i, count);
            return 0;
        }
    }
    seamstop("commit-done");
    char path[2700];
    snprintf(path, sizeof path, "%s/%s", dir, COMMITRECORD);
    if (unlink(path) != 0)
        dbg("commit: %s could not be removed\n", path);
    syncfolderof(path);
    return 1;
}

void dropgamefiles()
{
    for (int i = 0; i < nheld; i++)
        if (!held[i].del && held[i].temp[0])
            unlink(held[i].temp);
    nheld = 0;
}

int heldgamefiles() { return nheld; }

void dropunfinishedfiles()
{
    // May run from the exit routine on another thread while a writer holds
    // the lock: the files still being written are then left to the next
    // write of the same name, which removes an old temporary file first.
    // Nothing half-written or held stays behind otherwise.
    if (pendinglock.try_lock()) {
        for (pendingfile &q : pending)
            if (q.f) {
                fclose(q.f);
                if (q.temp[0])
                    unlink(q.temp);
                q.f = nullptr;
            }
        pendinglock.unlock();
    }
    dropgamefiles();
}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::gamefiles, dropunfinishedfiles), true);
}  // namespace

int closegamefile(FILE *f, int withcrc)
{
    pendingfile p{};
    int crc = finishpending(f, withcrc, p);
    if (crc < 0)
        return -1;
    if (rename(p.temp, p.path) != 0) {
        unlink(p.temp);
        dbg("closegamefile: %s not written, the old file is kept\n", p.path);
        return -1;
    }
    // The rename itself lasts only once the folder is synced too; the file
    // is written whole either way, so a failure here is only logged.
    if (syncfolderof(p.path) != 0)
        dbg("closegamefile: the folder of %s could not be synced\n", p.path);
    if (withcrc)
        dbg2("addcrc: done\n");
    return crc;
}

FILE *rfh(const char *gname, int wantgnr, int wantturn, int kind, int nation,
          int *turnout, char *hdrstr1, int quiet, int *flags, int *turnkey)
{
    fatalif(nation < -1 || nation >= MAXNATIONS, "rfh: bad realmnbr");
    fatalif(!gname || !turnout, "rfh: bad pointer");
    if (nation < -1 || nation >= MAXNATIONS || !gname || !turnout)
        return nullptr;
    rfhresult = RFH_OK;
    lastheaderstr2[0] = 0;
    *turnout = -1;
    if (turnkey)
        *turnkey = 0;
    if (hdrstr1)
        hdrstr1[0] = 0;

    char path[2600];
    if (!gamefilepath(path, sizeof path, gname, kind, nation, newlordslot)) {
        dbg("rfh: refused game name '%s'\n", gname);
        return nullptr;
    }
    // A step killed while it put its files in place left a record: the
    // files of the new turn are completed before any of them is read.
    {
        char dir[2600];
        const char *name;
        splitpath(path, dir, sizeof dir, &name);
        if (finishcommit(dir) < 0) {
            rfhresult = RFH_HALFDONE;
            if (!quiet)
                fatal("The last turn of %s was not completed and cannot be: %s/%s is left", gname, dir,
                      COMMITRECORD);
            return nullptr;
        }
    }
    const bool design = kind == 0 && nation >= 0 && strcmp(gname, NEWLORDS) == 0;
    const filekind fk = nation < 0 ? filekind::world
                        : kind     ? filekind::turn
                        : design   ? filekind::design
                                   : filekind::orders;
    switch (checkfilefit(path, fk)) {
    case filefit::missing:
        return nullptr;
    case filefit::notregular:
        rfhresult = RFH_NOTFILE;
        warn("%s is no regular file and is not read as a %s\n", path, filekindname(fk));
        return nullptr;
    case filefit::toobig:
        rfhresult = RFH_TOOBIG;
        warn("%s is larger than any %s can be (%lld bytes) and is not read\n", path, filekindname(fk),
             (long long)filebound(fk));
        return nullptr;
    case filefit::fits:
        break;
    }
    FILE *f = openregular(path);
    snprintf(gfreadfile, sizeof gfreadfile, "%s", f ? path : "");
    if (!f)
        return nullptr;

    uint8_t magic[6];
    if (fread(magic, 1, 6, f) != 6 || memcmp(magic, MAGIC, 6) != 0) {
        fclose(f);
        dbg("rfh: bad header\n");
        rfhresult = RFH_BADMAGIC;
        return nullptr;
    }
    rdint(f);
    int version = rdint(f);
    int fturn = rdint(f);
    rdint(f);  // the kind is told by the path
    int gnr = rdint(f);
    int fnation = rdint(f);
    int fflags = rdint(f);
    rdint(f);
    fileversion = version;
    if (flags)
        *flags = fflags;

    if (!quiet)
        for (const oldedition &e : OLDEDITIONS)
            if (version < e.below) {
                fclose(f);
                fatalerror(e.text);
                return nullptr;
            }
    if (version > FILEVERSION) {
        fclose(f);
        if (quiet) {
            dbg("Varnholde version too old\n");
            return nullptr;
        }
        fatal("Varnholde version is too old, please update.\nmyversion%d fileversion%d nation%d",
              FILEVERSION, version, nation);
        return nullptr;
    }
    if (version < OLDESTVERSION) {
        fclose(f);
        if (quiet) {
            dbg("Save file too old\n");
            return nullptr;
        }
        fatal("Save file too old\nDelete saved game\nmyversion%d fileversion%d nation%d",
              FILEVERSION, version, nation);
        return nullptr;
    }
    if (fnation != nation) {
        dbg("rfh: wrong nation, got %d, wanted %d\n", fnation, nation);
        fclose(f);
        return nullptr;
    }
    *turnout = fturn;
    if (wantgnr != 0 && gnr != wantgnr) {
        fclose(f);
        dbg("rfh: wrong gnumber\n");
        rfhresult = RFH_WRONGGAME;
        return nullptr;
    }
    if (wantturn >= 0 && nation >= 0 && fturn != wantturn) {
        fclose(f);
        dbg("rfh: wrong turnnbr\n");
        return nullptr;
    }
    filegamenumber = gnr;

    char name[100];
    char s1[HDRSTRLEN];
    int ok = trygetnstring(name, f, sizeof name);
    ok = ok && trygetlcstring(s1, f, sizeof s1);
    ok = ok && trygetlcstring(lastheaderstr2, f, sizeof lastheaderstr2);
    int tk = rdint(f);
    int check = rdint_def(f, 0);
    if (!ok || check != RECCHECK) {
        fclose(f);
        lastheaderstr2[0] = 0;
        if (quiet) {
            dbg("rfh: bad CHECK\n");
            return nullptr;
        }
        fatalerror("rfh: bad CHECK");
        return nullptr;
    }
    if (hdrstr1)
        memcpy(hdrstr1, s1, sizeof s1);
    if (turnkey)
        *turnkey = tk;
    if (nation < 0)
        memcpy(masterhash, lastheaderstr2, sizeof masterhash);
    return f;
}

void pcs(const char *s, FILE *f)
{
    uint8_t key = HEADERKEY;
    for (int n = 0; s[n]; n++) {
        if (n >= PCSMAX) {
            fatalerror("pcs: string too long");
            return;
        }
        putc((uint8_t)s[n] ^ key, f);
        key = (uint8_t)(key + (uint8_t)s[n]);
    }
    if (putc(key, f) == EOF)
        fatalerror("Can't write to file! Disc full???");
}

int trygetlcstring(char *buf, FILE *f, int cap)
{
    if (cap > 0)
        buf[0] = 0;
    uint8_t key = HEADERKEY;
    int len = 0;
    for (;;) {
        int b = getc(f);
        if (b == EOF) {
            if (cap > 0)
                buf[len < cap ? len : cap - 1] = 0;
            return 0;
        }
        uint8_t c = key ^ (uint8_t)b;
        if (len < cap - 1)
            buf[len++] = (char)c;
        if (c == 0)
            break;
        key = (uint8_t)(key + c);
    }
    if (cap > 0)
        buf[len < cap ? len : cap - 1] = 0;
    return 1;
}

void getlcstring(char *buf, FILE *f, int cap)
{
    if (!trygetlcstring(buf, f, cap))
        gfrefuse("getlcstring failed");
}

void setfileversion(int v)
{
    fileversion = v;
}

int peekfileheader(FILE *f, fileheadinfo *h)
{
    if (!f || !h) return 0;
    std::memset(h, 0, sizeof *h);
    uint8_t magic[6];
    if (fread(magic, 1, 6, f) != 6 || memcmp(magic, MAGIC, 6) != 0) return 0;
    rdint(f);
    h->version = rdint(f);
    h->turn = rdint(f);
    h->kind = rdint(f);
    h->gamenumber = rdint(f);
    h->nation = rdint(f);
    h->flags = rdint(f);
    rdint(f);
    char name[100];
    char s2[HDRSTRLEN];
    int ok = trygetnstring(name, f, sizeof name);
    ok = ok && trygetlcstring(h->hdrstr1, f, sizeof h->hdrstr1);
    ok = ok && trygetlcstring(s2, f, sizeof s2);
    h->turnkey = rdint(f);
    const int check = rdint_def(f, 0);
    return ok && check == RECCHECK ? 1 : 0;
}
