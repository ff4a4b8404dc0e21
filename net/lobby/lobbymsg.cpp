/*
 * Packs lobby games, settings and schedules into the outgoing packet and unpacks them from the
 * incoming one. The functions come in build and read pairs; the packet carries no field names, so
 * both halves of a pair must keep the same order and widths. Only the game information builder
 * writes its own type byte; for the others that is left to the caller. Game information and the
 * list go straight between the packet and the shared game table, while settings and schedules work
 * on the object passed in.
 */
#include "net/lobby/lobbymsg.h"

#include <algorithm>
#include <cstring>

#include "net/packet/packet.h"
#include "runtime/log.h"

namespace {

// An id of 0 and the viewer's own id go out unchanged, as do all ids when no alias function is
// given.
int64_t shown(int64_t id, int64_t viewer, int64_t (*alias)(int64_t))
{
    if (id == 0 || id == viewer || !alias) return id;
    return alias(id);
}

int32_t floatbits(float v)
{
    // Copying the bytes keeps the exact value and avoids reading a float through an integer
    // pointer, which the language does not allow.
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float bitsfloat(int32_t bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

void buildlginfo(int lg, int64_t viewer, int64_t (*alias)(int64_t id))
{
    const lobbygame &g = lobbyrec(lg);
    tcp_pb(lmsg::INFO);
    tcp_pi(lg);
    // The status goes out early because it decides what follows: slots for a game in setup, turn
    // and nation states for one playing, hosting or finished, and nothing more for the rest. The
    // reader branches on it in the same way.
    tcp_ps(g.status);
    tcp_pi64(shown(g.creator, viewer, alias));
    tcp_pstr(g.name);
    tcp_pstr(g.message);
    tcp_pb(g.set.era);
    tcp_pi(g.timeleft);
    tcp_ps(g.flags);
    if (g.status == LGST_SETUP) {
        tcp_ps(g.lastslot);
        for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) {
            // Removed slots are sent too, unlike in the configuration file, because the reader
            // expects last + 1 entries and keeps their positions.
            tcp_ps(g.sctrl[s]);
            tcp_ps(g.snat[s]);
            tcp_ps(g.steam[s]);
            tcp_ps(g.sflags[s]);
            tcp_pstr(g.spret[s]);
            tcp_pi64(shown(g.suploader[s], viewer, alias));
        }
        tcp_pi(g.set.gameflags);
        return;
    }
    if (g.status != LGST_PLAYING && g.status != LGST_HOSTING && g.status != LGST_FINISHED) return;
    tcp_ps(g.turn);
    tcp_pi(g.turnkey);
    // Nation 0 cannot be listed, since a 0 in its place ends the list.
    for (int n = 1; n < LGNATIONS; n++) {
        if (g.nctrl[n] == 0) continue;
        tcp_ps(n);
        tcp_ps(g.nctrl[n]);
        tcp_ps(g.nturn[n]);
        tcp_pi(g.ncrc[n]);
        tcp_pi(g.nstate[n]);
    }
    tcp_ps(0);
}

int readlginfo()
{
    const int lg = getint();
    // Tested first because lobbyrec treats an index outside the table as fatal. After -1 the rest
    // of the message is still unread.
    if (lg < 0 || lg >= MAXLOBBYGAMES) return -1;
    lobbygame &g = lobbyrec(lg);
    g.status = (int16_t)getshort();
    g.creator = getint64();
    getstring(g.name, sizeof g.name);
    getstring(g.message, sizeof g.message);
    g.set.era = (uint8_t)getbyte();
    g.timeleft = getint();
    g.flags = (int16_t)getshort();
    if (g.status == LGST_SETUP) {
        const int last = getshort();
        g.lastslot = -1;
        for (int s = 0; s <= last; s++) {
            const int ctrl = getshort(), nat = getshort(), team = getshort(), flags = getshort();
            char pret[36];
            getstring(pret, sizeof pret);
            const int64_t up = getint64();
            if (s >= LGSLOTS) continue;  // read and dropped
            g.sctrl[s] = (int8_t)ctrl;
            g.snat[s] = (int16_t)nat;
            g.steam[s] = (int8_t)team;
            g.sflags[s] = (uint8_t)flags;
            // The buffer has the same 36 bytes as the record's field, so the whole of it is
            // copied.
            std::memcpy(g.spret[s], pret, sizeof pret);
            g.suploader[s] = up;
            g.lastslot = (int16_t)s;
        }
        const int32_t gf = getint();
        // A value of -1 leaves the flags already in the record alone.
        if (gf != -1) g.set.gameflags = gf;
        return lg;
    }
    if (g.status != LGST_PLAYING && g.status != LGST_HOSTING && g.status != LGST_FINISHED) return lg;
    g.turn = (int16_t)getshort();
    g.turnkey = getint();
    // Only nations with a non-zero controller are sent, so the old ones must be cleared or they
    // would seem to be still in play.
    std::memset(g.nctrl, 0, sizeof g.nctrl);
    // The loop ends at the 0 mark, at the end of the packet or after LGNATIONS entries, so a
    // missing mark cannot keep it running.
    for (int guard = 0; guard < LGNATIONS && tcp_remaining() > 0; guard++) {
        const int n = getshort();
        if (n <= 0) break;
        const int ctrl = getshort(), turn = getshort();
        const int32_t crc = getint();
        const int state = getint();
        // The entry's fields have been read by now, so skipping it leaves the next one in step.
        if (n >= LGNATIONS) {
            dbg("game information for nation %d left out\n", n);
            continue;
        }
        g.nctrl[n] = (int8_t)ctrl;
        g.nturn[n] = (int16_t)turn;
        g.ncrc[n] = crc;
        g.nstate[n] = (uint8_t)state;
    }
    return lg;
}

void buildlgsettings(const lgsettings &st, const char *masterpass)
{
    const uint8_t bytes[9] = {st.indep, st.magicsites, st.eventrarity, st.research, st.startprov,
                              st.globals, st.hofsize, (uint8_t)st.newailvl, st.mercsize};
    for (uint8_t b : bytes) tcp_pb(b);
    // Here cataclysm comes before recruitment; the configuration file has them the other way
    // round. The two lists cannot be swapped for each other.
    const int16_t shorts[8] = {st.victory, st.ascpoints, st.richness, st.resources,
                               st.supplies, st.cataclysm, st.recruitment, st.yearning};
    for (int16_t v : shorts) tcp_ps(v);
    tcp_pi(st.gameflags);
    tcp_ps(st.mapsize);
    tcp_pstr(st.mapfile);
    tcp_ps(st.maplayout);
    for (uint8_t t : st.thrones) tcp_ps(t);
    tcp_pstr(masterpass ? masterpass : "");
    tcp_ps(st.cavelayout);
}

void readlgsettings(lgsettings &st, char *masterpass, int cap)
{
    uint8_t *bytes[9] = {&st.indep, &st.magicsites, &st.eventrarity, &st.research, &st.startprov,
                         &st.globals, &st.hofsize, (uint8_t *)&st.newailvl, &st.mercsize};
    for (uint8_t *b : bytes) *b = (uint8_t)getbyte();
    int16_t *shorts[8] = {&st.victory, &st.ascpoints, &st.richness, &st.resources,
                          &st.supplies, &st.cataclysm, &st.recruitment, &st.yearning};
    for (int16_t *v : shorts) *v = (int16_t)getshort();
    st.gameflags = getint();
    st.mapsize = (uint8_t)getshort();
    getstring(st.mapfile, sizeof st.mapfile);
    st.maplayout = (int16_t)getshort();
    for (uint8_t &t : st.thrones) t = (uint8_t)getshort();
    char scratch[32];
    // The password text is in the message even when the caller does not want it, so it is read
    // into a scratch buffer to reach the field after it.
    if (masterpass && cap > 0) getstring(masterpass, cap);
    else getstring(scratch, sizeof scratch);
    st.cavelayout = (int16_t)getshort();
}

// Works on a copy, so the stored settings stay as they are: a map size of 60 is sent as 50 and a
// start province value of 0 as 1.
lgsettings clampedlgsettings(const lgsettings &st)
{
    lgsettings c = st;
    c.indep = std::min<uint8_t>(c.indep, 9);
    c.startprov = std::clamp<uint8_t>(c.startprov, 1, 9);
    c.mapsize = std::clamp<uint8_t>(c.mapsize, 5, 50);
    c.maplayout = std::clamp<int16_t>(c.maplayout, 0, 7);
    c.cavelayout = std::clamp<int16_t>(c.cavelayout, 0, 5);
    return c;
}

void buildlglist(int64_t viewer, int64_t (*alias)(int64_t id))
{
    int count = 0;
    // The count goes ahead of the entries, so the games are counted first. Both loops must skip
    // the same records, or the reader would expect the wrong number.
    for (int i = 0; i <= lastlobbygame(); i++)
        if (lobbyrec(i).status != LGST_EMPTY) count++;
    tcp_pi(count);
    for (int i = 0; i <= lastlobbygame(); i++) {
        const lobbygame &g = lobbyrec(i);
        if (g.status == LGST_EMPTY) continue;
        tcp_ps(g.status);
        tcp_ps(g.flags);
        tcp_pi((int32_t)g.gameid);
        tcp_pi64(shown(g.creator, viewer, alias));
        tcp_pi(g.age);
        tcp_pstr(g.name);
        tcp_pstr(g.message);
    }
}

int readlglist()
{
    const int count = getint();
    // A count outside the table's size answers 0 and leaves the table and its last index
    // untouched.
    if (count < 0 || count > MAXLOBBYGAMES) return 0;
    int read = 0;
    for (; read < count && tcp_remaining() > 0; read++) {
        // Entries fill the table from record 0 without gaps. Fields that the list does not carry
        // keep their earlier values.
        lobbygame &g = lobbyrec(read);
        g.status = (int16_t)getshort();
        g.flags = (int16_t)getshort();
        g.gameid = getint();
        g.creator = getint64();
        g.age = getint();
        getstring(g.name, sizeof g.name);
        getstring(g.message, sizeof g.message);
    }
    // Records past the list drop out of later scans; with no games read the last index becomes -1.
    setlastlobbygame(read - 1);
    return read;
}

void buildlgschedule(const lobbygame &g)
{
    for (uint8_t b : g.schedule) tcp_pb(b);
    tcp_pb(g.quickhost);
    tcp_pi(floatbits(g.interval));
    tcp_pb(g.holdups);
}

// Values are stored as they come. lgschedof later turns hour bytes outside 1 to 24 into no fixed
// hour and a non-finite interval into 0.
void readlgschedule(lobbygame &g)
{
    for (uint8_t &b : g.schedule) b = (uint8_t)getbyte();
    g.quickhost = (uint8_t)getbyte();
    g.interval = bitsfloat(getint());
    g.holdups = (uint8_t)getbyte();
}
