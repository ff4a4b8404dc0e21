/*
 * Saves one lobby game record to a binary stream and reads it back, field by field in a fixed
 * order with no tags, so the writer and the reader must change together. The writer puts out the
 * newest layout; the reader takes the version first and uses it to leave out fields that older
 * files lack. The slots form a list closed by a negative controller, and an end mark after the
 * last field shows whether the reader stayed in step. Both passwords go through one helper on the
 * way in, which turns typed text into a hash.
 */
#include "net/lobby/lobbycfg.h"

#include <cctype>
#include <cstring>

#include "runtime/binio.h"

namespace {

void lowercase(char *s)
{
    for (; *s; s++) *s = (char)std::tolower((unsigned char)*s);
}

// Before version 9 the passwords were kept as they were typed: they are
// hashed as they are read, and the caller writes the file back at once.
// From version 9 a stored text that is not a hash is hashed too, so a file
// edited by hand never leaves a password readable in the record.
int readpass(char (&out)[PWHASHLEN], int version, int lower, FILE *f)
{
    char plain[PWHASHLEN];
    if (!trygetnstring(plain, f, version < 9 ? 32 : PWHASHLEN)) return -7;
    // Only typed text is lowered; a stored hash has to keep its exact characters.
    if (lower && !ispasswordhash(plain)) lowercase(plain);
    // An empty text stays empty, which means no password, and a hash is copied as it is. Both
    // arrays are PWHASHLEN long, so the whole buffer can be copied.
    if (!plain[0] || ispasswordhash(plain)) {
        std::memcpy(out, plain, sizeof out);
        return 1;
    }
    return hashpassword(plain, out) ? 1 : -6;
}

}  // namespace

int writelgcfg(const lobbygame &g, FILE *f)
{
    wrshort(LGCFGVERSION, f);
    put_string(g.message, f);
    put_string(g.joinpass, f);
    put_string(g.masterpass, f);
    wrint((int32_t)g.gameid, f);
    wrint64(g.creator, f);
    wrshort(g.status, f);
    wrshort(g.flags, f);
    wrbyte(g.set.era, f);
    wrint(g.timeleft, f);
    for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
        // A removed slot's negative controller would end the list for the reader, so it is left
        // out. The gaps close up: slots 0 and 2 are read back as slots 0 and 1.
        if (g.sctrl[s] == LGC_REMOVED) continue;
        wrshort(g.sctrl[s], f);
        wrshort(g.snat[s], f);
        wrshort(g.steam[s], f);
        wrshort(g.sflags[s], f);
        wrint64(g.suploader[s], f);
    }
    wrshort(-1, f);
    const lgsettings &st = g.set;
    // The order of these two arrays is the file's layout; readlgcfg lists the same fields in the
    // same order.
    const uint8_t bytes[9] = {st.indep, st.magicsites, st.eventrarity, st.research, st.startprov,
                              st.globals, st.hofsize, (uint8_t)st.newailvl, st.mercsize};
    for (uint8_t b : bytes) wrbyte(b, f);
    const int16_t shorts[8] = {st.victory, st.ascpoints, st.richness, st.resources,
                               st.supplies, st.recruitment, st.cataclysm, st.yearning};
    for (int16_t v : shorts) wrshort(v, f);
    wrint(st.gameflags, f);
    for (uint8_t t : st.thrones) wrbyte(t, f);
    wrbyte(st.mapsize, f);
    put_string(st.mapfile, f);
    wrshort(st.maplayout, f);
    wrshort(st.cavelayout, f);
    for (uint8_t b : g.schedule) wrbyte(b, f);
    wrbyte(g.quickhost, f);
    int32_t bits;
    // The float is stored as its raw 32 bits, so it comes back exactly.
    std::memcpy(&bits, &g.interval, sizeof bits);
    wrint(bits, f);
    // A filler byte, which the reader takes and drops from version 4 on.
    wrbyte(0, f);
    wrbyte(g.holdups, f);
    putarray(g.missed, 1, LGNATIONS, f);
    wrshort(LGCFGENDMARK, f);
    // The stream's error flag stays set once a write has failed, so one test covers the writes
    // above.
    return std::ferror(f) ? 0 : 1;
}

int readlgcfg(lobbygame &g, FILE *f, int *what)
{
    int dummy = 0;
    if (!what) what = &dummy;
    const int version = rdshort(f);
    *what = version;
    if (version < 1 || version > 100) return -1;
    if (!trygetnstring(g.message, f, sizeof g.message)) return -7;
    // The join password is lowered before hashing (1); the master password keeps its case (0).
    int got = readpass(g.joinpass, version, 1, f);
    if (got < 0) return got;
    got = readpass(g.masterpass, version, 0, f);
    if (got < 0) return got;
    g.gameid = rdint(f);
    g.creator = rdint64(f);
    g.status = rdshort(f);
    *what = g.status;
    if (g.status > 10) return -2;
    g.flags = rdshort(f);
    g.set.era = (uint8_t)rdbyte(f);
    *what = g.set.era;
    if (g.set.era < 1 || g.set.era > 3) return -3;
    g.timeleft = rdint(f);
    g.lastslot = -1;
    // The file holds only slots in use, so the others must already read as removed.
    for (int s = 0; s < LGSLOTS; s++) g.sctrl[s] = LGC_REMOVED;
    // A cut file ends the list as its end would, and then fails its end mark.
    for (int s = 0;; s++) {
        const int ctrl = rdshort_def(f, -1);
        if (ctrl < 0) break;
        int nat = rdshort(f);
        const int team = rdshort(f);
        const int flags = version >= 3 ? rdshort(f) : 0;
        const int64_t uploader = version >= 8 ? rdint64(f) : 0;
        // A negative nation becomes 995. Numbers 0 to 499 and 990 to 999 pass; 600, for example,
        // refuses the file with -4.
        if (nat < 0) nat = 995;
        if (nat >= LGNATIONS && (nat < 990 || nat > 999)) {
            *what = nat;
            return -4;
        }
        // Slots past the table are still read, to stay in step with the file, but not kept.
        if (s >= LGSLOTS) continue;
        g.sctrl[s] = (int8_t)ctrl;
        g.snat[s] = (int16_t)nat;
        g.steam[s] = (int8_t)(team >= 0 && team <= 15 ? team : 0);
        g.sflags[s] = (uint8_t)flags;
        g.suploader[s] = uploader;
        g.lastslot = (int16_t)s;
    }
    lgsettings &st = g.set;
    uint8_t *bytes[9] = {&st.indep, &st.magicsites, &st.eventrarity, &st.research, &st.startprov,
                         &st.globals, &st.hofsize, (uint8_t *)&st.newailvl, &st.mercsize};
    for (uint8_t *b : bytes) *b = (uint8_t)rdbyte(f);
    int16_t *shorts[8] = {&st.victory, &st.ascpoints, &st.richness, &st.resources,
                          &st.supplies, &st.recruitment, &st.cataclysm, &st.yearning};
    for (int16_t *v : shorts) *v = rdshort(f);
    st.gameflags = rdint(f);
    for (uint8_t &t : st.thrones) t = (uint8_t)rdbyte(f);
    st.mapsize = (uint8_t)rdbyte(f);
    st.mapfile[0] = 0;
    if (version >= 5 && !trygetnstring(st.mapfile, f, sizeof st.mapfile)) return -7;
    st.maplayout = rdshort(f);
    st.cavelayout = version >= 7 ? rdshort(f) : 2;
    // A version 1 file has no schedule, so these fields keep what the caller's record already
    // held.
    if (version >= 2) {
        for (uint8_t &b : g.schedule) b = (uint8_t)rdbyte(f);
        g.quickhost = (uint8_t)rdbyte(f);
        const int32_t bits = rdint(f);
        std::memcpy(&g.interval, &bits, sizeof bits);
    }
    if (version >= 4) rdbyte(f);
    if (version >= 6) {
        g.holdups = (uint8_t)rdbyte(f);
        // A damaged array refuses the file instead of ending the server.
        binreadfailed = 0;
        // The soft-read switch is shared with other readers, so its earlier value is put back
        // after the array.
        const int soft = binsoftread;
        binsoftread = 1;
        getarray(g.missed, 1, LGNATIONS, f);
        binsoftread = soft;
    }
    const int mark = rdshort(f);
    *what = mark;
    if (mark != LGCFGENDMARK || (version >= 6 && binreadfailed)) return -5;
    // The flag follows from whether there is a join password, whatever the file's flags said.
    g.flags = (int16_t)(g.joinpass[0] ? (g.flags | LGF_PASSWORD) : (g.flags & ~LGF_PASSWORD));
    return version;
}
