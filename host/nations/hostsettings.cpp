/*
 * Applies requests and corrections to world data that the rest of the host step then works from.
 * Password and option requests are one-shot: they are read, acted on and cleared, so a later call
 * finds nothing left to do. The god repair runs only when its setting is on. The diplomacy steps
 * walk nation pairs from slot 5 up with the second index above the first, so each pair is met
 * once; fixwarlevels takes the teammates and expirenap the pairs outside a team.
 */
#include "host/nations/hostsettings.h"

#include <algorithm>
#include <cstring>

#include "units/remove.h"
#include "events/diplomacy/warlevel.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/squad.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

int forcescoregraphsoff = 0;
int forcescoregraphson = 0;

namespace {

constexpr int FIRSTNAT = 5;
constexpr int PLACE_NOWHERE = -1;
constexpr int PLACE_REFORMING = -6;
constexpr int NOCATACLYSM = 999;
constexpr int VICTORY_AP = 6;

bool humanorai(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

// The double cast keeps the bit pattern of a negative level in the unsigned table, so -3 is stored
// as 253. One call writes one direction only; a symmetric pair needs two calls.
void storeraw(int a, int b, int level)
{
    warmatrix[a][b] = static_cast<uint8_t>(static_cast<int8_t>(level));
}

// Removes a god with the units of his army.
void purgegod(int cnr)
{
    const int u = com[cnr].unr;
    // The god's own unit is skipped here and purged last, so his commander entry is still in place
    // while unitinarmy tests the others against it.
    for (int v = 0; v <= highestunit && v < MAXUNITS; v++)
        if (v != u && unit[v].hp > 0 && unitinarmy(v, cnr)) purge(v);
    purge(u);
}

void repairnation(int n)
{
    const int c = kingdom[n].god;
    fatalif(c < 0 || c >= MAXCOMS, "repair: bad c");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "repair: bad u");
    if (unit[u].lnr == PLACE_NOWHERE && getunitfx(u, ukey::reformturn) > 0) {
        unit[u].lnr = PLACE_REFORMING;
        unitplaced(u);
        dbg("repair: %s lnr -1 -> -6\n", com[c].name);
    }
    // Counts the gods the nation owns and remembers the first that is not its recorded god c. Only
    // a count of exactly two leads to a purge; with three or more nothing is removed.
    int gods = 0;
    int extra = -1;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const int v = com[k].unr;
        if (v < 0 || v >= MAXUNITS || unit[v].owner != n || !isgod(v)) continue;
        gods++;
        if (extra < 0 && k != c) extra = k;
    }
    if (gods != 2 || extra < 0) return;
    dbg("repair: purging extra god %s for p %d\n", com[extra].name, n);
    purgegod(extra);
}

}  // namespace

// The reference points into the kingdom record, so assigning to the result changes the world, as
// shareknowledge does.
unsigned char &contactbyte(int nation, int other)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || other < 0 || other >= MAXNATIONS,
            "contactbyte: bad nation");
    return kingdom[nation].kset2[other];
}

void host_passwords()
{
    dbg2("host: host_passwords\n");
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (pwnew[n][0]) {
            char oldpw[PWCHANGELEN];
            std::memcpy(oldpw, pwold[n], PWCHANGELEN);
            // The copied text may fill its whole buffer, so the last byte is forced to zero before
            // it is read as a string.
            oldpw[PWCHANGELEN - 1] = 0;
            // A game without a master password has none to match: an empty
            // old password only opens a nation that has none.
            const bool ok = checkpassword(passwd[n], oldpw) ||
                            (masterhash[0] && checkpassword(masterhash, oldpw));
            char newpw[PWCHANGELEN];
            std::memcpy(newpw, pwnew[n], PWCHANGELEN);
            newpw[PWCHANGELEN - 1] = 0;
            char hash[PWHASHLEN];
            if (ok && hashpassword(newpw, hash)) {
                static_assert(PWHASHLEN <= PASSWDLEN, "a password hash must fit its slot");
                // The whole slot is wiped first, so no tail of a longer earlier value stays behind
                // the new hash.
                std::memset(passwd[n], 0, PASSWDLEN);
                std::memcpy(passwd[n], hash, PWHASHLEN);
                dbg("Change password success for p%d\n", n);
            } else {
                dbg("Change password failed for p %d\n", n);
            }
            std::memset(newpw, 0, sizeof newpw);
            std::memset(oldpw, 0, sizeof oldpw);
        }
        // Both requests are cleared whether granted, refused or absent, so none is tried again in
        // a later step.
        std::memset(pwnew[n], 0, PWCHANGELEN);
        std::memset(pwold[n], 0, PWCHANGELEN);
    }
}

void host_options()
{
    dbg2("host: host_options\n");
    // With both switches raised, the second block has the last word: low flag bits of 3 become 0
    // here and 2 there.
    if (forcescoregraphsoff) {
        gameinfo.gameflags &= ~3;
        forcescoregraphsoff = 0;
    }
    if (forcescoregraphson) {
        gameinfo.gameflags = (gameinfo.gameflags & ~1) | 2;
        forcescoregraphson = 0;
    }
    if (settings.forcereqap > 0) {
        dbg("Changing win condition -> %d AP\n", settings.forcereqap);
        gameinfo.victory = VICTORY_AP;
        gameinfo.victoryval = int16_t(settings.forcereqap);
        settings.forcereqap = 0;
    }
    if (settings.forcecattrn > 0) {
        dbg("Changing cattrn -> %d\n", settings.forcecattrn);
        // 999 switches the cataclysm off by storing 0. Other requests are held to next turn at the
        // earliest: on turn 40, 30 becomes 41 and 60 stays 60.
        if (settings.forcecattrn == NOCATACLYSM)
            gameinfo.cataclysm = 0;
        else
            gameinfo.cataclysm = int16_t(std::max(settings.forcecattrn, turn + 1));
        settings.forcecattrn = 0;
    }
}

void host_repair()
{
    dbg2("host: host_repair\n");
    if (!settings.repair) return;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 1) repairnation(n);
}

void fixwarlevels()
{
    dbg2("host: fixwarlevels\n");
    for (int i = FIRSTNAT; i < MAXNATIONS; i++) {
        if (!humanorai(i)) continue;
        for (int j = i + 1; j < MAXNATIONS; j++) {
            if (!sameteam(i, j)) continue;
            storeraw(i, j, WL_TEAM);
            storeraw(j, i, WL_TEAM);
        }
        storeraw(i, i, WL_TEAM);
    }
    dbg("warmatrix - fix -\n");
    for (int i = FIRSTNAT; i < MAXNATIONS; i++)
        if (rawwarlevel(i, i) != 0) dbg("warmatrix %d-%d = %d\n", i, i, rawwarlevel(i, i));
    dbg("warmatrix - after -\n");
}

void expirenap()
{
    dbg2("host: expirenap\n");
    for (int i = FIRSTNAT; i < MAXNATIONS; i++) {
        if (!humanorai(i)) continue;
        for (int j = i + 1; j < MAXNATIONS; j++) {
            if (!humanorai(j) || sameteam(i, j)) continue;
            const int level = getwarlevel(i, j);
            // Pact levels run from -10 to -1 and move one step per call: -3 goes to -2, then to
            // -1, and the third call sets WL_AFTERPACT. Other levels are left alone.
            if (level < -10 || level > -1) continue;
            dbg("warmatrix, expirenap %d %d\n", i, j);
            setwarlevel(i, j, level == -1 ? WL_AFTERPACT : level + 1);
        }
    }
}

void shareknowledge()
{
    dbg2("host: shareknowledge\n");
    for (int i = FIRSTNAT; i < MAXNATIONS; i++) {
        if (kingdom[i].controller <= 0) continue;
        for (int k = i + 1; k < MAXNATIONS; k++) {
            if (kingdom[k].controller <= 0 || !sameteam(i, k)) continue;
            for (int o = FIRSTNAT; o < MAXNATIONS; o++) {
                // One pass over the pairs is enough for larger teams. Three teammates holding 0, 0
                // and 5 become 5, 0, 5 once the first has met the third, and 5, 5, 5 when the
                // second meets the third.
                const unsigned char v = std::max(contactbyte(i, o), contactbyte(k, o));
                contactbyte(i, o) = v;
                contactbyte(k, o) = v;
            }
        }
    }
}
