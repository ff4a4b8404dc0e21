/*
 * Answers from the headers on disk which order files match the world, and vets uploaded bytes in
 * memory before they replace one. The turn, key and game number that readworldhead yields are what
 * the state and upload checks compare against. Nothing is cached, so each question opens the files
 * again. The check functions only give a reason code, and storeorderfile does not run them itself,
 * so a caller has to check first.
 */
#include "net/server/orderfiles.h"

#include <cstdio>

#include "gamefiles/crc.h"
#include "gamefiles/filebounds.h"
#include "gamefiles/fileheader.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

// On failure turn is -1 and key 0, while gamenumber is left as it was; it may be null.
int readworldhead(const char *gname, int *turn, int *key, int *gamenumber)
{
    *turn = -1;
    *key = 0;
    int t = -1, k = 0;
    FILE *f = rfh(gname, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &k);
    if (!f) return 0;
    if (gamenumber) *gamenumber = filegamenumber;
    fclose(f);
    *turn = t;
    *key = k;
    return 1;
}

int orderstate(const char *gname, int nation_, int worldturn, int worldkey)
{
    // The range test comes first because it guards the index into nation[].
    if (nation_ < 0 || nation_ >= MAXNATIONS || !nation[nation_].filestem[0]) return 0;
    int t = -1, k = 0, flags = 0;
    FILE *f = rfh(gname, 0, -1, 0, nation_, &t, nullptr, 1, &flags, &k);
    if (!f) return 0;
    fclose(f);
    // The turn alone is not enough: a file with the right turn number but another key counts as
    // none.
    if (t != worldturn || k != worldkey) return 0;
    // Bit 0 of the flags marks the unfinished save, so flags 3 gives 1 and flags 2 gives 2.
    return (flags & 1) ? 1 : 2;
}

void orderstates(const char *gname, int worldturn, int worldkey, int16_t *out)
{
    // A nation with controller 0 gets 0 without a file being opened; out must have room for
    // MAXNATIONS entries.
    for (int n = 0; n < MAXNATIONS; n++)
        out[n] = static_cast<int16_t>(kingdom[n].controller != 0 ? orderstate(gname, n, worldturn, worldkey) : 0);
}

int currentordercrc(const char *gname, int nation_, int worldturn)
{
    if (nation_ < 0 || nation_ >= MAXNATIONS || !nation[nation_].filestem[0]) return 0;
    int t = -1;
    FILE *f = rfh(gname, 0, -1, 0, nation_, &t, nullptr, 1, nullptr, nullptr);
    if (!f) return 0;
    fclose(f);
    if (t != worldturn) return 0;
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, gname, nation[nation_].filestem);
    if (!fileexists(path)) return 0;
    return static_cast<int>(filechecksum("%s", path));
}

const char *upchecktext(int why)
{
    switch (why) {
    case UP_OK: return "stored";
    case UP_NOHEADER: return "no game file header";
    case UP_WRONGNATION: return "another nation's file";
    case UP_WRONGGAME: return "another game's file";
    case UP_WRONGTURN: return "not this turn's file";
    case UP_BADCRC: return "damaged file";
    case UP_TOOBIG: return "too large";
    }
    return "?";
}

namespace {

int peek(const std::vector<unsigned char> &file, fileheadinfo *h)
{
    if (file.size() < 40) return 0;
    // The cast is harmless because mode "rb" only reads from the buffer.
    FILE *f = fmemopen(const_cast<unsigned char *>(file.data()), file.size(), "rb");
    if (!f) return 0;
    const int ok = peekfileheader(f, h);
    fclose(f);
    return ok;
}

int wholefile(const std::vector<unsigned char> &file)
{
    // The sum is taken in a statement of its own because readcrc is a global: inside one
    // comparison the order of the call and the read would be unspecified.
    const int crc = calccrc(file.data(), static_cast<int64_t>(file.size()), 1);
    return crc == readcrc;
}

}  // namespace

int checkorderupload(const std::vector<unsigned char> &file, int nation_, int gamenumber, int turn, int key)
{
    // The cheap tests come first and the checksum over all the bytes last. The first failure
    // decides the answer, and a file exactly at the bound still passes.
    if (static_cast<int64_t>(file.size()) > filebound(filekind::orders)) return UP_TOOBIG;
    fileheadinfo h;
    if (!peek(file, &h) || h.kind != 0) return UP_NOHEADER;
    if (h.nation != nation_) return UP_WRONGNATION;
    if (h.gamenumber != gamenumber) return UP_WRONGGAME;
    if (h.turn != turn || h.turnkey != key) return UP_WRONGTURN;
    if (!wholefile(file)) return UP_BADCRC;
    return UP_OK;
}

int checkdesignupload(const std::vector<unsigned char> &file, int nation_)
{
    if (static_cast<int64_t>(file.size()) > filebound(filekind::design)) return UP_TOOBIG;
    fileheadinfo h;
    if (!peek(file, &h) || h.kind != 0) return UP_NOHEADER;
    if (h.nation != nation_) return UP_WRONGNATION;
    if (!wholefile(file)) return UP_BADCRC;
    return UP_OK;
}

int storeorderfile(const char *gname, int nation_, const std::vector<unsigned char> &file)
{
    if (nation_ < 0 || nation_ >= MAXNATIONS || !nation[nation_].filestem[0]) return 0;
    char path[folderlen + 200];
    snprintf(path, sizeof path, "%s/%s", savepath, gname);
    mkdirs(path);
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, gname, nation[nation_].filestem);
    const int64_t n = static_cast<int64_t>(file.size());
    // A short write counts as a failure, so anything but the full length answers 0.
    if (trysavefile(path, file.data(), n) != n) {
        dbg("storeorderfile: %s not written, the old file is kept\n", path);
        return 0;
    }
    return 1;
}
