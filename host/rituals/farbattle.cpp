// The battle of the remote attacks on one province: the province's
// defenders against the spells of the distant casters, fought with the rest
// of the world parked, with replays for every nation that may watch.
//
// A ritual that sets a battle going calls up into the battle and the host
// step here: the parking, the replays, the world check and the seed are
// the host's, the battle run is the battle's.
#include <cstdio>
#include <cstring>

#include "battle/engine/batrun.h"
#include "gamefiles/tmpbattle.h"
#include "gamefiles/vcrfiles.h"
#include "host/check/bugtrap.h"
#include "host/hostbattle.h"
#include "battle/engine/battlecount.h"
#include "battle/view/encmap.h"
#include "units/seasonshape.h"
#include "host/rituals/farkill.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/armies/armyval.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/nations/names.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

// Fights one province's waiting far-kill entries of one attacking nation as a single battle. While
// the world is still whole, farkill settles the defender and the watching nations. It then marks
// the casters, takes outsiders off the field and parks the remaining units in a temporary file.
// The battle runs on the thinned unit and commander tables, under one seed that the replays and
// the messages share. Afterwards the file is read back, the marks come off, messages go out and
// the units set aside return to the province.
constexpr int PLACE_OUTOFBATTLE = -8;
constexpr uint64_t remotecaster = uint64_t{1} << 52;  // flags2: stays in the tables
constexpr uint64_t tb_fieldrandom = uint64_t{1} << 24;
constexpr int castle_atfort = 5;

// The range test on the caster must come before com is read with his number. An entry counts only
// while its value is above 0 and his slot still has a unit of this nation.
bool entryfor(int i, int lnr, int nation)
{
    const int c = fkr[i][fkr_caster];
    return fkr[i][fkr_value] > 0 && fkr[i][fkr_target] == lnr && c >= 0 && c < MAXCOMS && com[c].unr >= 0 &&
           comnation(c) == nation;
}

// Controller 1 may get a replay, controller 2 only with settings.comptrn on, and any other value
// is refused.
bool canreceive(int n)
{
    const int ctl = kingdom[n].controller;
    return ctl == 1 || (ctl == 2 && settings.comptrn);
}

// Units that are not the defender's, and sneakers, watch from outside; the
// dead are gone.
void clearfield(int lnr, int def)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &x = unit[u];
        if (x.lnr != lnr || x.mnr <= 0) continue;
        // The dead are tested first so that they get -1. The last loop of farkill brings back only
        // living units at PLACE_OUTOFBATTLE, so the two values must stay apart.
        if (x.hp <= 0) {
            dbg("  dead %s removed from combat\n", unitname(u));
            x.lnr = -1;
            unitplaced(u);
        } else if (x.owner != def) {
            dbg("  creature %s removed from combat\n", unitname(u));
            x.lnr = PLACE_OUTOFBATTLE;
            unitplaced(u);
        } else if (issneaking(u)) {
            dbg("  sneaker %s removed from combat\n", unitname(u));
            x.lnr = PLACE_OUTOFBATTLE;
            unitplaced(u);
        }
    }
}

// Leaves the file's name in the caller's buffer, because readback needs the same path once the
// battle is over.
void parkworld(int lnr, char *path, int size)
{
    dbg("  saving unused units\n");
    std::snprintf(path, size, "%s/tmp_fl", temppath);
    FILE *f = std::fopen(path, "wb");
    if (!f) fatal("Can't create temp file: %s/tmp_fl", temppath);
    // The save has to come before the clearing below, which wipes unit and commander slots in
    // place.
    parkfor(lnr, f);
    std::fclose(f);
    dbg("  erase non participating units\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &x = unit[u];
        if (x.mnr <= 0 && x.hp <= 0) continue;
        // Casters usually stand in other provinces, so without this test the next line would clear
        // them and the battle would have no attackers.
        if (x.flags2 & remotecaster) continue;
        if (x.lnr != lnr || x.hp <= 0) clearunit(u);
    }
    dbg("  erase non participating coms\n");
    // Runs after the unit loop because it judges a commander by his unit's hp and type, and that
    // unit may just have been cleared.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && (unit[u].flags2 & remotecaster)) continue;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].mnr <= 0) clearcom(c);
    }
    // Only the top ends shrink and gaps below them stay: with units 4 and 900 left, highestunit is
    // 900.
    dbg("  recalc highcom highunit\n");
    while (highestunit >= 0 && unit[highestunit].hp <= 0 && unit[highestunit].mnr <= 0) highestunit--;
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
    dbg("  recalc highcom highunit -> %d %d\n", highestcom, highestunit);
}

// Deletes the file once it is loaded, so each parkworld allows one readback. A file that can't be
// opened is fatal.
void readback(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (!f) fatal("h_b: Cannot open tmp file");
    loadfor(f);
    std::fclose(f);
    std::remove(path);
}

}  // namespace

void farkill(int lnr, int attacker)
{
    fatalif(lnr < 1 || lnr >= MAXLAND, "farkill: bad lnr");
    const int n = countfarkill(lnr);
    dbg("farkill: resolving %d rits in %d\n", n, lnr);
    if (n == 0) return;
    landrec &l = land[lnr];
    int def = l.fortowner;
    // A fort held by the attacker's own team does not defend against him; the province owner does
    // instead.
    if (def >= 0 && attacker >= 0 && sameteam(def, attacker)) def = l.owner;
    // Castle mode needs a fort and a defender who owns it, so falling back to a different province
    // owner gives 0.
    const int castlemode = def == l.fortowner && l.fortnr >= 1 ? castle_atfort : 0;
    const bool fieldbit = rndn(100) < 30;
    if (fieldbit) landmap[lnr].terrain |= tb_fieldrandom;

    // One entry with a view of 1 or more is enough to let the attacker's whole team watch.
    int attview = 0;
    for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++) {
        if (!entryfor(i, lnr, attacker) || farkillview(i) < 1) continue;
        dbg("farkill: caster %s view %d\n", comname(fkr[i][fkr_caster]), farkillview(i));
        attview = 1;
    }
    static uint8_t viewer[MAXNATIONS];
    std::memset(viewer, 0, sizeof viewer);
    for (int v = 5; v < MAXNATIONS; v++) {
        if (!canreceive(v)) continue;
        // Settled before clearfield and parkworld alter the unit tables. Watching the province, or
        // being on the team of the attacker (if he has a view), the defender or the battle's
        // causer, is enough.
        const bool sees = (infolevel(lnr, v) & il_watch) != 0 || (attview && sameteam(v, attacker)) ||
                          (def >= 0 && sameteam(v, def)) || (battlecauser >= 0 && sameteam(v, battlecauser));
        if (sees) viewer[v] = 1;
    }
    dbg("farkill: attacker %d, defender %d, attvcr %d (attview %d)\n", attacker, def,
        attacker >= 0 && attacker < MAXNATIONS ? viewer[attacker] : 0, attview);

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0) seasonshape(u);
    bugtrap(3, "before farkillbat");

    farkillbattle = 1;
    for (int i = 0; i <= highfarkillrit && i < MAXFKR; i++) {
        if (!entryfor(i, lnr, attacker)) continue;
        const int c = fkr[i][fkr_caster];
        dbg("farkill: remote caster '%s'\n", comname(c));
        // The marks must be set before parkworld, which spares units and commanders by them.
        unit[com[c].unr].flags2 |= remotecaster;
    }
    clearfield(lnr, def);
    char parked[folderlen + 16];
    parkworld(lnr, parked, sizeof parked);

    // This seed drives the battle's random numbers, goes into each replay and is the reference of
    // the messages below, so all three must use the same one.
    const int seed = newbattleseed();
    setgamernd(seed);
    encmaptovcr();
    FILE *vcr[MAXNATIONS] = {};
    for (int v = 5; v < MAXNATIONS; v++) {
        if (!viewer[v]) continue;
        dbg("  createvcr to%d lnr%d (own %d/%d) def%d att%d cstlmode%d seed%d\n", v, lnr, l.owner, l.fortowner, def,
            attacker, castlemode, seed);
        vcr[v] = crvcr(v, lnr, def, attacker, castlemode, seed, 0, 0, lnr);
    }
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    dbg("farkill: setup battle lnr %d, hfseed %d\n", lnr, landmap[lnr].mapint);
    initbtl(lnr, def, attacker, castlemode, 0, 0, lnr);
    dobatl2(def, attacker, 1, 1, 0, lnr);
    if (debuglevel >= 2) dbg("farkill: setup done, checksum %d\n", static_cast<int>(battlefield.crctab[0]));
    // The replays stay open through the battle because the checksums and counts are complete only
    // after it.
    for (int v = 5; v < MAXNATIONS; v++) {
        if (!vcr[v]) continue;
        putchecksums(vcr[v]);
        putbattlecounts(vcr[v]);
        std::fclose(vcr[v]);
    }

    readback(parked);
    // Done after readback so that the mark also comes off records that were loaded from the file
    // with it.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) unit[u].flags2 &= ~remotecaster;
    dbg("bc, after farkill battle\n");
    bugtrap(3, "after farkillbat");

    for (int v = 5; v < MAXNATIONS; v++) {
        // Attacker and defender are told even without a replay, other nations only if one was made
        // for them.
        const bool gets = v == attacker || v == def || vcr[v];
        if (!gets || kingdom[v].controller == 0) continue;
        const int m = newmsg(-1, v, 4, seed);
        if (m < 0) continue;
        t2msg(m, "There was an incident in %s.\n\n", landname(lnr, v, 1));
        msg[m].ref[1] = lnr;
        // A remote attack's report names no attacking army: its attacker
        // side reads 1, which the battle summary shows without that side.
        msg[m].val[0] = 1;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == PLACE_OUTOFBATTLE) {
            // Undoes clearfield for the living foreigners and sneakers, who would otherwise stay
            // in no real province.
            unit[u].lnr = static_cast<int16_t>(lnr);
            unitplaced(u);
        }
    initgamernd();
    farkillbattle = 0;
    if (fieldbit) landmap[lnr].terrain &= ~tb_fieldrandom;
}
