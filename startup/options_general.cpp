// General, hosting and list options: batch hosting and verification, files
// written after each host step, debugging switches, a few interface
// preferences, and the listings that print a table and end the program.
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "runtime/log.h"
#include "startup/cmdline.h"
#include "runtime/exit.h"
#include "startup/listings.h"
#include "startup/options.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"

namespace {

constexpr progsettings &s = settings;

constexpr int unitcapacity = 600000;
constexpr int lastevent = 12999;
constexpr int lastprovince = 1989;

// Listings end the program on the spot: later words are never read.
void dolistnations() { listnations(); std::exit(0); }
void dolistevents() { listevents(); std::exit(0); }
void dolistspells() { listspells(); std::exit(0); }
void dolistbless() { listbless(); std::exit(0); }
void doliststartarmy() { liststartarmy(); std::exit(0); }
// These two read the world tables, so they start from an empty world.
void docomsumrits()
{
    clearworld(1);
    comsumrits();
    std::exit(0);
}

void docheck()
{
    settings.textonly = 1;
    clearworld(1);
    // Names only the check whose work can be counted; the world
    // consistency trap speaks only by stopping the program.
    const int events = startcheck();
    if (events < 0)
        std::printf("Nothing checked: --nobugcheck skips the event check.\n");
    else
        std::printf("Event check: %d built-in events, none fires too often.\n", events);
    std::exit(0);
}

// --forceevent EVENT COUNT PROVINCE CHANCE. The host fires the event in the
// province (below 1: a random one) while its count lasts, when a draw of
// 0..99 does not exceed the chance. Refused here rather than at the host
// step, where a bad event or province would stop a running game.
bool forceeventarg(const optentry &, int argi, const char *word)
{
    int v;
    const bool given = readint(word, &v);
    if (argi == 0) {
        if (++s.lastforcedevt >= maxforcedevents) fatalerror("too many forced events");
        if (!given) v = s.forcedevtnr[s.lastforcedevt];
        if (v < -1 || v > lastevent) fatal("bad forcedevent number (%d)", v);
        s.forcedevtnr[s.lastforcedevt] = v;
        return true;
    }
    const int slot = s.lastforcedevt;
    if (!given) return true;
    if (argi == 1) {
        s.forcedevtcount[slot] = v;
    } else if (argi == 2) {
        if (v > lastprovince) fatal("bad forcedevent province (%d)", v);
        s.forcedevtprov[slot] = v;
    } else {
        if (v > 101 || v < 0) fatalerror("bad forcedevent chance");
        s.forcedevtchance[slot] = v;
    }
    return true;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::run("--version", printversion),
    opt::run("-v", printversion),
    opt::raise("-d", &debuglevel),
    opt::store("--host", &s.hostmode, 1),
    opt::store("-g", &s.hostmode, 1),
    opt::store("--verify", &s.verifymode, 1),
    opt::store("--statfile", &s.statfile, 1),
    opt::store("--scoredump", &s.scoredump, 1),
    opt::store("--finalhost", &s.hostmode, 2),
    opt::store("--nocredits", &s.showcredits, 0),
    opt::store("-c", &s.showcredits, 0),
    opt::store("--noedgescroll", &s.edgescroll, 0),
    opt::store("--edgescroll", &s.edgescroll, 1),
    opt::store("--winedgescroll", &s.edgescroll, 2),
    opt::store("--askifplayed", &s.askifplayed, 1),
    opt::store("--noshowscouts", &s.showscouts, 0),
    opt::store("--autoorder", &s.autoorder, 1),
    opt::store("--multimove", &s.multiturnmove, 1),
    opt::num("--maxunits", &s.maxunits, opt::refused(0, unitcapacity, "bad maxunits (%d), 0-600000 allowed")),
    opt::run("--listnations", dolistnations),
    opt::num("--forcereqap", &s.forcereqap, opt::clamped(0, 999)),
    opt::num("--forcecattrn", &s.forcecattrn, opt::clamped(0, 999)),
    opt::store("--nothread", &s.nothread, 1),
    opt::store("--nomappopups", &s.mappopups, 0),
    opt::store("--nosteam", &s.usesteam, 0),
    opt::store("--nocrashbox", &nocrashbox, 1),
    opt::accepted("--useolddata"),
    opt::store("--gamepad", &s.gamepad, 1),
    opt::store("--nogamepad", &s.gamepad, 0),
    // not in the usage text
    opt::run("--help", printusage),
    opt::run("-h", printusage),
    opt::store("--hostack", &s.hostackfile, 1),
    opt::store("--superhost", &s.superhost, 100),
    opt::prefixint("--superhost=", &s.superhost),
    opt::store("--nobugcheck", &s.nobugcheck, 1),
    opt::store("--dbgfile", &logtofile, 1),
    opt::store("--repair", &s.repair, 1),
    opt::store("--backup", &s.backup, 1),
    opt::store("--dumpfights", &s.dumpfights, 1),
    opt::store("--comptrn", &s.comptrn, 1),
    opt::store("--indeptrn", &s.indeptrn, 1),
    opt::num("--endturn", &s.endturn),
    opt::custom("--forceevent", 4, nullptr, forceeventarg),
    opt::store("--forcecataclysm", &s.forcecataclysm, 1),
    opt::store("--showscouts", &s.showscouts, 1),
    opt::store("--mappopups", &s.mappopups, 1),
    opt::store("--noautoorder", &s.autoorder, 0),
    opt::store("--nomultimove", &s.multiturnmove, 0),
    opt::accepted("--nouseolddata"),
    opt::store("--steam", &s.usesteam, 1),
    opt::run("--listevents", dolistevents),
    opt::run("--listspells", dolistspells),
    opt::run("--listbless", dolistbless),
    opt::run("--liststartarmy", doliststartarmy),
    opt::run("--comsumrits", docomsumrits),
    opt::run("--check", docheck),
    // Any word beginning with these nine letters; computer players in child
    // processes when the number is 0 or more.
    [] {
        optentry e = opt::num("--multiai", &s.multiai, opt::within(0, INT_MAX));
        e.prefix = true;
        return e;
    }(),
};

}  // namespace

constinit const optgroup generaloptions = {table, static_cast<int>(std::size(table))};
