/*
 * Runs the month's religious orders: the host_ functions walk the commander slots for their own
 * order and change province dominion, throne claims, prophets or the calling of gods. Preaching
 * and heresy read a province's domstr and domnation and pass the change to weardown or grow, so
 * commanders in later slots meet what earlier ones left. Dominion from preaching and throne claims
 * are stored under the team leader's nation, not the commander's own. Calling takes two passes:
 * host_reb first gathers the callers' points in kingdom.rebirth, then rebirth spends them nation
 * by nation and endcalls stops the callers.
 */
#include "host/world/faith.h"

#include <algorithm>
#include <cstdio>

#include "units/batitems.h"
#include "units/conditions.h"
#include "host/mounts/groups.h"
#include "battle/units/monchange.h"
#include "magic/spells/research.h"
#include "magic/summon.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/messages/newmsg.h"
#include "world/nations/bless.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/units/mounts.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

namespace {

constexpr int HOLY = 9;
constexpr int DEATH = 5;
constexpr int NATURE = 6;
constexpr int ASTRAL = 4;
constexpr int BLOOD = 8;
constexpr int MAXDOM = 10;
constexpr int GODPARTS = 10;
// A god with hit points but at this place still counts as away, so rebirth may bring him back like
// a dead one.
constexpr int PLACE_DORMANT = -7;
constexpr int PLACE_LOST = -11;

constexpr ukey uk_inquisitor = static_cast<ukey>(211);
constexpr ukey uk_elegist = static_cast<ukey>(411);
constexpr ukey uk_prophetshape = static_cast<ukey>(516);
constexpr ukey uk_triplegod = static_cast<ukey>(622);
constexpr ukey uk_rebirthshape = static_cast<ukey>(636);
constexpr nkey nk_tartarian = static_cast<nkey>(36);
constexpr nkey nk_heresy = static_cast<nkey>(167);
constexpr nkey nk_claim = static_cast<nkey>(276);
constexpr nkey nk_freerebirth = static_cast<nkey>(268);
constexpr nkey nk_rebirthbonus = static_cast<nkey>(369);

// highestcom is itself a slot that may be in use, so loops run up to and including this value; the
// clamp keeps them inside com.
int lastcomslot() { return std::min(highestcom, MAXCOMS - 1); }

// The commander's unit when it lives in a province of the map, else -1.
int preacherunit(int c)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    const unitrec &r = unit[u];
    // Places of 0 or below are not provinces, so a unit with such an lnr must be dropped before
    // its lnr indexes land. The owner is checked too, because callers hand it on to teamleader and
    // nation lookups.
    if (r.hp <= 0 || r.lnr <= 0 || r.lnr >= MAXLAND || r.owner < 0 || r.owner >= MAXNATIONS) return -1;
    return u;
}

int preachside(int nat)
{
    const int side = teamleader(nat);
    bugcheck(side < 0, "bad teamleader %d for %d\n", side, nat);
    return side;
}

// Keeps strength and nation in step: when the last point goes, the province belongs to no
// dominion, and the next preacher of any side finds it free.
void weardown(landrec &l)
{
    l.domstr--;
    if (l.domstr <= 0) {
        l.domstr = 0;
        l.domnation = -1;
    }
}

// Overwrites domnation without looking at it, so callers must first make sure that the province is
// empty or already this side's. Otherwise a foreign dominion's strength would change hands whole.
// Strength stops at MAXDOM.
void grow(landrec &l, int side)
{
    l.domnation = int16_t(side);
    l.domstr = int8_t(std::min(l.domstr + 1, MAXDOM));
}

// The first site of the province known to its fort's holder whose list
// carries a claim value; 0 when none. The claim key itself is read from the
// raw list: the site sums stop at it while the throne is unclaimed.
int claimablesite(int lnr)
{
    const landrec &l = land[lnr];
    const int holder = l.fortowner;
    if (holder < 0 || holder >= LANDNATIONS) return 0;
    for (int s = 0; s < LANDSITES; s++) {
        const int snr = l.sites[s];
        // Knowledge is tested for the fort's holder, not for the nation of whoever wants to claim.
        if (snr <= 0 || snr >= MAXSITES || !l.siteknown[holder][s]) continue;
        for (int i = 0; i < siteattrcap && site[snr].attr[i][0] != 0; i++)
            if (site[snr].attr[i][0] == keynr(nk_claim) && site[snr].attr[i][1] != 0) return snr;
    }
    return 0;
}

void tellall(const char *text)
{
    // The finished text goes through "%s" so that a percent sign in a commander's or site's name
    // is not read as a format.
    for (int n = 0; n < MAXNATIONS; n++) t2msg(newmsg(-1, n, 0, 0), "%s", text);
}

// The special side of a heresy: the last nation in play with the key (its
// team leader for the ordinary heresy), -1 when none.
int heresyside(nkey key, bool team)
{
    int side = -1;
    for (int n = 0; n < MAXNATIONS; n++)
        if (ishumanorai(n) && nationdefattr(n, key) > 0) side = team ? teamleader(n) : n;
    return side;
}

// The numbers of one kind of heresy. With d the heretic's level in path and e the province's
// strength, wearing down has a chance of wearmul * d + wearadd - 5 * e percent, growth a chance of
// growmul * d + growadd percent, and growth stops at strength limitmul * d + limitadd. The log
// text must take two strings, the commander's name and the province's.
struct heresyrule {
    int order;
    int path;          // the heretic's level that counts
    int wearmul, wearadd;
    int limitmul, limitadd;
    int growmul, growadd;
    const char *logtext;
};

// A level 2 heretic here grows dominion with 90 percent up to strength 6, and wears a foreign
// strength of 6 down with 60 - 30 + 30 = 60 percent.
constexpr heresyrule HERESY = {ho_cultrite, HOLY, 30, 30, 2, 2, 30, 30, "  %s fhtagn in %s\n"};
// The flatter rule: level 2 gives 75 percent growth up to strength 5, and even level 0 still has
// 45 percent up to strength 3.
constexpr heresyrule TARTARIAN = {ho_deathrite, DEATH, 15, 45, 1, 3, 15, 45, "  %s tartarian in %s\n"};

void heresy(const heresyrule &h, int side)
{
    for (int c = 0; c <= lastcomslot(); c++) {
        if (com[c].hostorder != h.order) continue;
        const int u = preacherunit(c);
        if (u < 0) continue;
        landrec &l = land[unit[u].lnr];
        const int d = gm(c, h.path);
        const int e = l.domstr;
        dbg(h.logtext, com[c].name, l.name);
        // Against a foreign dominion the heretic can only wear down; the continue keeps him from
        // also planting his own in the same month, even if he took the last point. With side -1 a
        // province under any nation's dominion counts as foreign, so heretics still erode when no
        // nation gains by it.
        if (e != 0 && l.domnation != side) {
            // At least 1 percent remains however strong the dominion: tartarian level 0 against
            // strength 10 gives 45 - 50 = -5, raised to 1.
            if (rndn(100) < std::max(1, h.wearmul * d - 5 * e + h.wearadd)) weardown(l);
            continue;
        }
        // With no nation to profit, growing would give the empty province strength under nation
        // -1.
        if (e == 0 && side < 0) continue;
        if (e < h.limitmul * d + h.limitadd && rndn(100) < h.growmul * d + h.growadd) grow(l, side);
    }
}

// The god of the nation that the call reaches: the first dead part among
// its first ten, else its pretender.
int calledgod(int nat)
{
    // The list of god parts ends at the first negative entry. A dead part goes before the
    // pretender, so calls bring back the missing parts one by one; the result may be negative when
    // the kingdom has no god.
    for (int i = 0; i < GODPARTS; i++) {
        const int g = nationgodcom(nat, i);
        if (g < 0) break;
        const int u = com[g].unr;
        if (u >= 0 && u < MAXUNITS && unit[u].hp <= 0) return g;
    }
    return kingdom[nat].god;
}

// Order arguments from 5 up name the nation whose god is called; anything else means the caller's
// own nation. The fatal check is on the owner fallback, so callers test the unit's owner first.
int calltarget(int c, int owner)
{
    const int a = com[c].orderarg[0];
    const int t = a >= 5 && a < MAXNATIONS ? a : owner;
    fatalif(t < 0 || t >= MAXNATIONS, "host_reb: bad p");
    return t;
}

// Gives the returned god his mount again: his own old one when it still
// waits for him, else a new one. The mount's name, or "" when none came.
const char *returnmount(int gu, const char *logtext)
{
    // Looks for a living unit of the god's remembered mount type under the same owner. It must not
    // be lost and must have no master or already have this god as master, so another rider's mount
    // is not taken.
    const int mmnr = int(unitattr(gu, ukey::mountmnr, 0));
    if (mmnr > 0) {
        for (int m = 0; m <= std::min(highestunit, MAXUNITS - 1); m++) {
            unitrec &r = unit[m];
            if (m == gu || r.mnr != mmnr || r.hp <= 0 || r.owner != unit[gu].owner) continue;
            if (r.lnr == PLACE_LOST || (r.master != -1 && r.master != gu)) continue;
            dbg(logtext, unitname(m));
            r.master = gu;
            r.lnr = unit[gu].lnr;
            unitplaced(m);
            r.flags2 |= f2_mount;
            unit[gu].master = -2;
            sidechanged();
            relinkmounts(gu);
            return unitname(m);
        }
    }
    // Reached when no old mount type is recorded or no such unit is left. The name is then read
    // back from the god's mount slots, which end at the first negative one.
    regainmount(gu);
    for (int i = 0; i < MOUNTSLOTS; i++) {
        const int m = unit[gu].mount[i];
        if (m < 0) break;
        if (unit[m].flags2 & f2_mount) return unitname(m);
    }
    return "";
}

// Ends the orders of callers from any nation that aim at this god, not just his own people's, so
// that they don't go on calling after he is back. The owner is checked before calltarget, which
// would otherwise stop the program on a bad one.
void endcalls(int nat)
{
    for (int c = 0; c <= lastcomslot(); c++) {
        if (com[c].hostorder != ho_callgod) continue;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].owner < 0 || unit[u].owner >= MAXNATIONS) continue;
        if (calltarget(c, unit[u].owner) == nat) com[c].hostorder = ho_defend;
    }
}

// What dying cost the god and what it taught him, written into the message.
void priceofdying(int nat, int g, char *out, size_t size)
{
    comrec &cr = com[g];
    const int gu = cr.unr;
    const char *title = nationtitle(nat, 1, 0);
    int n = std::snprintf(out, size, "The nation rejoices. %s has risen from the dead in order to kill more heathens.\n\n",
                          title);
    // snprintf returns the length it wanted, so n can pass size once the text is cut; the test
    // then turns later additions into no-ops instead of writing beyond the buffer.
    auto add = [&](const char *fmt, auto... args) {
        if (n >= 0 && size_t(n) < size) n += std::snprintf(out + n, size - n, fmt, args...);
    };
    // Such a nation gets only the opening lines: no loss, but no chance of a new magic level
    // either.
    if (nationdefattr(nat, nk_freerebirth) > 0) return;
    // The percent chance that dying costs a magic level rather than dominion strength. Nature 3
    // gives (3 + 5) * 10 = 80, and from nature 5 it is certain. The next line halves the distance
    // to 100 for uk_triplegod, so 80 becomes 90.
    int p = (cr.path[NATURE] + 5) * 10;
    if (unitattr(gu, uk_triplegod, 0) > 0) p += (100 - p) / 2;
    int lost = -1;
    bool spared = false, domlost = false;
    // Disciples and gods with dominion strength 1 or less pay in magic whatever the roll, so this
    // price never pushes dominion strength below 1.
    if (isdisciple(nat) || cr.domstr <= 1 || rndn(100) < p) {
        bool found = false;
        // Draws until it hits a path the god has. The limit of 1000 ends the search for a god with
        // no levels in the drawable paths.
        for (int t = 0; t < 1000 && !found; t++) {
            // Nature is picked outright half the time. Otherwise paths 0 to 8 are equally likely,
            // so the holy level is never at stake, and death must come up twice running, a chance
            // of 1 in 162 per draw.
            int path = rndn(100) < 50 ? NATURE : rndn(9);
            if (path == DEATH) path = rndn(9);
            if (cr.path[path] <= 0) continue;
            found = true;
            // Knowledge of death can cancel the loss: death 6 does so in 6 of 12 cases, and from
            // 10 up it stays at 10 of 12. The search is over either way.
            if (path == DEATH && rndn(12) < std::min<int>(cr.path[DEATH], 10)) {
                spared = true;
            } else {
                cr.path[path]--;
                lost = path;
            }
        }
        // With no magic level to give, dominion strength pays instead, and at strength 1 nothing
        // is lost.
        if (!found && cr.domstr > 1) {
            cr.domstr--;
            domlost = true;
        }
    } else if (cr.domstr > 1) {
        cr.domstr--;
        domlost = true;
    }
    if (lost >= 0) add("%s lost one level of %s magic in the process.\n", title, pathname(lost));
    else if (domlost) add("%s lost one point of dominion strength in the process.\n", title);
    else if (spared) add("%s knowledge of death magic prevented any bad effects from dying.\n", title);
    int gained = -1;
    // At most one path is gained, only below level 4, and not the one just lost, which would undo
    // the price. Death has 15 percent; astral and then blood have 1 percent each when the ones
    // before failed.
    if (cr.path[DEATH] < 4 && rndn(100) < 15 && lost != DEATH) gained = DEATH;
    else if (cr.path[ASTRAL] < 4 && rndn(100) == 0 && lost != ASTRAL) gained = ASTRAL;
    else if (cr.path[BLOOD] < 4 && rndn(100) == 0 && lost != BLOOD) gained = BLOOD;
    if (gained >= 0) {
        cr.path[gained]++;
        add("%s gained one level of %s magic from the experience of dying.\n", title, pathname(gained));
    }
}

// Spends one nation's gathered points. For a living god who is available they buy back his mount;
// for a dead or dormant one they bring him back once the threshold is reached. Points short of a
// threshold are kept for the next month, while a success resets them to 0 and drops any surplus.
void rebirth(int nat)
{
    kingdomrec &k = kingdom[nat];
    const int g = calledgod(nat);
    fatalif(g >= MAXCOMS, "host_reb: bad god cnr");
    const int gu = g >= 0 ? com[g].unr : -1;
    bugcheck(gu >= MAXUNITS, "host_reb: _bad god unr %d (p %d)", gu, nat);
    // Without a god, or with an imprisoned one, the month's calls are wasted rather than saved up.
    if (gu < 0 || dominion[nat].prison > 0) {
        k.rebirth = 0;
        return;
    }
    unitrec &u = unit[gu];
    const int gods = countgods(nat, -1, -1);
    if (godavail(nat, nat) == 2 && u.hp > 0) {
        dbg("rebirth: p%d (rebirth %d, prison %d) has god %s (hp %d)\n", nat, k.rebirth, dominion[nat].prison,
            com[g].name, u.hp);
        // A mount costs 25 points, or 12 when the nation has three or more gods.
        if (k.rebirth < (gods >= 3 ? 12 : 25)) return;
        k.rebirth = 0;
        const char *mount = returnmount(gu, "rebirth-mount: old mount %s\n");
        t2msg(newmsg(-1, nat, 2, g), "The nation rejoices. %s has returned from the dead to serve %s once again.\n",
              mount, nationtitle(nat, 1, 0));
        endcalls(nat);
        return;
    }
    if (k.controller <= 0) return;
    dbg("rebirth: p%d (rebirth %d, prison %d) has god %s\n", nat, k.rebirth, dominion[nat].prison, com[g].name);
    if (k.rebirth < 1) return;
    // A god who lives and is not dormant needs no calling, so points can't be stored up against a
    // later death.
    if (u.hp > 0 && u.lnr != PLACE_DORMANT) {
        dbg("rebirth: already alive and well, resetting rebirth\n");
        k.rebirth = 0;
        return;
    }
    // The price is 50 points, or 75 where disciples are involved. Three or more gods halve it to
    // 25, or to 37 since the division drops the fraction.
    int threshold = isdisciple(nat) || hasdisciples(nat) ? 75 : 50;
    if (gods >= 3) threshold /= 2;
    if (k.rebirth < threshold) return;
    const int cap = k.capital;
    // Checked before the points are spent: a nation without a capital keeps them until there is a
    // place for the god to appear.
    if (cap <= 0 || cap >= MAXLAND) {
        dbg("rebirth: no capital for %d\n", nat);
        return;
    }
    dbg("rebirth: happening for %s\n", com[g].name);
    k.rebirth = 0;
    u.lnr = int16_t(cap);
    unitplaced(gu);
    const int shape = int(getunitfx(gu, uk_rebirthshape));
    if (shape > 0 && shape < monstercap && shape != u.mnr && monster[shape].spr >= 0) {
        dbg("rebirth: shape changed form %d to %d\n", u.mnr, shape);
        // Hit points of 1 come first so that the change of shape works on a living unit; the full
        // amount is set below, for the new shape.
        u.hp = 1;
        setunitmonster(gu, shape, 1);
    }
    u.hploss = 0;
    u.hp = 1;
    u.hp = int16_t(std::max(1, getmaxhp(gu)));
    decayconditions(gu);
    clearbateffects(gu);
    dominion[nat].prison = 0;
    returnmount(gu, "rebirth: old mount %s\n");
    char text[2000];
    // Done after the god is placed and healed, as the loss and gain change his paths and dominion
    // strength for good.
    priceofdying(nat, g, text, sizeof text);
    t2msg(newmsg(-1, nat, 2, g), "%s", text);
    endcalls(nat);
}

}  // namespace

// Indexes unit without a check, so the commander must have passed preacherunit or the like. A
// level 3 priest in his team's temple province has 2 * 3 + 1 = 7; an undead one there has just the
// 1.
int preachpower(int cnr, int lnr)
{
    const int u = com[cnr].unr;
    int p = monster[unit[u].mnr].flags & mf_undead ? 0 : 2 * gm(cnr, HOLY);
    const landrec &l = land[lnr];
    if (l.temple > 0 && sameteam(l.fortowner, unit[u].owner)) p++;
    return p;
}

// Power 4 against strength 6 gives 60 - 30 = 30 percent. Power 1 against strength 10 would give
// -35 and is raised to 5, so even a hopeless preacher has some chance.
int preachwearchance(int p, int s) { return std::max(5, 15 * p - 5 * s); }

void host_preach()
{
    dbg2("host: preach\n");
    int successes = 0;
    for (int c = 0; c <= lastcomslot(); c++) {
        if (com[c].hostorder != ho_preach && com[c].hostorder != ho_preach2) continue;
        const int u = preacherunit(c);
        if (u < 0) continue;
        const int side = preachside(unit[u].owner);
        landrec &l = land[unit[u].lnr];
        int p = preachpower(c, unit[u].lnr);
        dbg("  %s is preaching in %s for %s\n", com[c].name, l.name, nationname(side, 0));
        if (l.domstr != 0 && l.domnation != side) {
            // The doubling counts only against a foreign dominion. Power 4 against strength 6
            // rises from 30 to 120 - 30 = 90 percent.
            if (unitattr(u, uk_inquisitor, 0) > 0) {
                p *= 2;
                dbg("  (using inquisition)\n");
            }
            if (rndn(100) < preachwearchance(p, l.domstr)) {
                weardown(l);
                successes++;
            }
        } else if (l.domstr < p && rndn(100) < 15 * p) {
            // Power is both the ceiling and the chance: power 4 raises the side's own dominion
            // with 60 percent, but not beyond strength 4. Power 0 can't raise it at all.
            grow(l, side);
            successes++;
        }
    }
    dbg("  %d successful preachings\n", successes);
}

void host_heresy()
{
    dbg2("host: fhtagn\n");
    heresy(HERESY, heresyside(nk_heresy, true));
}

void host_tartarianheresy()
{
    dbg2("host: tartarian heresy\n");
    heresy(TARTARIAN, heresyside(nk_tartarian, false));
}

void host_claim()
{
    dbg2("host: claim\n");
    for (int c = 0; c <= lastcomslot(); c++) {
        if (com[c].hostorder != ho_claimthrone) continue;
        const int u = preacherunit(c);
        if (u < 0) continue;
        const int nat = unit[u].owner;
        const int side = preachside(nat);
        const int lnr = unit[u].lnr;
        const int snr = claimablesite(lnr);
        if (snr < 1) {
            dbg("*** nothing to be claimed here\n");
            continue;
        }
        // A priest of too low a rank keeps his order, as does one with nothing to claim; only a
        // high priest at a claimable throne is set to defend.
        if (!ishighpriest(c)) continue;
        dbg("%s claiming a throne\n", com[c].name);
        // When the side already holds the claim, nothing is announced again, but the order still
        // ends.
        if (land[lnr].claimed != side) {
            land[lnr].claimed = int16_t(side);
            char text[1000];
            // Only the team leader's own god claims in his own name. Anyone else, a teammate's god
            // included, claims in the name of the leader's god.
            if (c == kingdom[side].god)
                std::snprintf(text, sizeof text, "%s has claimed %s.", nationtitle(side, 1, 0), site[snr].name);
            else
                std::snprintf(text, sizeof text, "%s has claimed %s in the name of %s.", comname(c), site[snr].name,
                              nationtitle(side, 1, 0));
            tellall(text);
        }
        com[c].hostorder = ho_defend;
    }
}

// k.prophet holds the prophet's commander slot, or a negative count. A dead prophet sets it to -6,
// and each run moves it up by one until it rests at -1. The run that notices the death already
// counts, so the message that a new prophet can be appointed comes in the fifth run.
void host_app()
{
    dbg2("host: app\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.prophet >= 0 && countprophets(n) < 1) {
            dbg("  Prophet for kingdom %d has died unexpectedly\n", n);
            k.prophet = -6;
        }
        int chosen = -1;
        // Every living candidate of the nation loses the order, and the one in the highest slot
        // becomes the prophet.
        for (int c = 0; c <= lastcomslot(); c++) {
            if (com[c].hostorder != ho_prophet) continue;
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].owner != n || unit[u].hp <= 0) continue;
            com[c].hostorder = ho_defend;
            chosen = c;
        }
        if (chosen >= 0) {
            const int u = com[chosen].unr;
            dbg("appointing %d as prophet\n", chosen);
            fatalif(unit[u].hp <= 0, "host_app: prophet is dead");
            const char *who = com[chosen].name;
            const char *type = monster[unit[u].mnr].name;
            char text[1500];
            if (com[chosen].heroability < 1)
                std::snprintf(text, sizeof text,
                              "A proclamation from %s!\n\n%s the %s shall hereby be known as the prophet of %s.",
                              nationname(n, 0), who, type, nationtitle(n, 1, 0));
            else if (n == 54 || unitattr(u, ukey::fear, 0) > 4 || unit[u].kills > 25)
                std::snprintf(text, sizeof text,
                              "A proclamation from %s!\n\n%s the %s, the world's most feared killer of men, shall "
                              "hereby be known as the prophet of %s.",
                              nationname(n, 0), who, type, nationtitle(n, 1, 0));
            else
                std::snprintf(text, sizeof text,
                              "A proclamation from %s!\n\n%s the %s, the world's most beloved hero, shall hereby be "
                              "known as the prophet of %s.",
                              nationname(n, 0), who, type, nationtitle(n, 1, 0));
            tellall(text);
            unit[u].flags |= ufbit(uf1_prophet);
            // A holy level of 0 to 2 becomes 3; from 3 up it rises by one, so 3 becomes 4.
            com[chosen].path[HOLY] = uint8_t(std::max(com[chosen].path[HOLY] + 1, 3));
            k.prophet = int16_t(chosen);
            int shape = int(unitattr(u, uk_prophetshape, 0));
            // A negative shape is a summoning code that getsummonmnr turns into a monster type for
            // this nation and province; 0 leaves the form as it is.
            if (shape < 0) shape = getsummonmnr(n, -1, unit[u].lnr, shape, nullptr);
            if (shape > 0) setunitmonster(u, shape, 1);
            // Comes after the change of shape because the maximum depends on the new form.
            unit[u].hp = int16_t(std::max(1, getmaxhp(u)));
        }
        if (k.prophet < -1) {
            const int was = k.prophet;
            k.prophet++;
            if (was == -2)
                t2msg(newmsg(-1, n, 0, 0),
                      "The remnants of the dead prophet's power have left this world. You can now appoint a new "
                      "prophet among your followers.");
        }
    }
}

void host_reb()
{
    dbg2("host: rebirth\n");
    // The points are all gathered before any god is tried, since callers may serve another
    // nation's god and their slot order must not matter.
    for (int c = 0; c <= lastcomslot(); c++) {
        if (com[c].hostorder != ho_callgod) continue;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner < 0 || unit[u].owner >= MAXNATIONS)
            continue;
        const int owner = unit[u].owner;
        const int t = calltarget(c, owner);
        // The last part is a swing of -1 to 1, so a level 3 priest without bonuses adds 2 to 4. A
        // sum of 0 or less is ignored and takes nothing away.
        const int add = gm(c, HOLY) + nationdefattrsum(owner, nk_rebirthbonus, 1, 0) +
                        int(unitattr(u, uk_elegist, 1)) + rndn(3) - 1;
        // The total is stored in 16 bits, so it is held at 32767 instead of wrapping to a negative
        // number.
        if (add > 0) kingdom[t].rebirth = int16_t(std::min(32767, kingdom[t].rebirth + add));
    }
    for (int n = 0; n < MAXNATIONS; n++) rebirth(n);
}
