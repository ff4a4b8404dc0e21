// The event rows of the start-up data check: test and disabled rows, effect
// keys and values, the monsters events create and whether their commanders
// can lead them and they can live where they appear, the balance of good
// and bad effects against the rarity, requirement keys and values, and the
// bracketed site or item name.
#include <cstring>
#include <iterator>

#include "world/tables/event.h"
#include "host/datacheck/checks.h"
#include "world/tables/itempick.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

constexpr int firstmodevent = 3500;
constexpr int64_t fullaffinity = int64_t{1} << 39;  // gainaff that makes any commander lead

// Effect keys.
enum : int {
    e_nation = 1, e_assassin = 2, e_kill = 10, e_emigration = 11, e_unrest = 12, e_lab = 13,
    e_magicitem = 41, e_gold = 42, e_addequip = 44, e_defence = 50, e_temple = 51, e_incscale = 54,
    e_incscale2 = 55, e_incscale3 = 56, e_decscale = 57, e_decscale2 = 58, e_decscale3 = 59,
    e_curse = 61, e_disease = 62, e_incdom = 64, e_addsite = 65, e_hiddensite = 66,
    e_stealthcom = 67, e_worldritrebate = 79, e_revealsite = 82, e_code = 93, e_linger = 97,
    e_flagland = 107, e_gainaff = 108, e_banished = 109, e_notext = 113, e_nolog = 114,
    e_order = 118, e_tempunits = 119, e_findsite = 202,
};
// Requirement keys.
enum : int {
    r_lab = 1, r_coast = 3, r_temple = 4, r_land = 5, r_mountain = 13, r_forest = 14, r_farm = 15,
    r_nation = 18, r_turn = 20, r_notfornation = 23, r_nonation = 24, r_swamp = 25, r_season = 27,
    r_freshwater = 30, r_owncap = 36, r_capital = 37, r_foundsite = 49, r_hiddensite = 50,
    r_site = 51, r_nearbysite = 52, r_mindef = 54, r_maxdef = 55, r_poptype = 56, r_unique = 57,
    r_code = 59, r_nomonster = 60, r_monster = 61, r_claimedthrone = 62, r_unclaimedthrone = 63,
    r_pop0ok = 64, r_maxpop = 65, r_cave = 66, r_anycode = 67, r_fornation = 69, r_story = 70,
    r_indepok = 71, r_nomnr = 100, r_notforally = 106, r_capitalturn = 114, r_ench = 127,
    r_rare = 150, r_targmnr = 220, r_targorder = 221,
};

// Tells whether the key is present, whatever its value; req with a default of 0 cannot tell an
// absent key from one stored as 0.
bool hasreq(int e, int key)
{
    for (const auto &p : event[e].req) {
        if (p[0] == 0) break;
        if (static_cast<int32_t>(p[0]) == key) return true;
    }
    return false;
}

// Any effect pair of the key with the value (first only when first is set).
bool haseff(int e, int key, int64_t v, bool first)
{
    for (const auto &p : event[e].eff) {
        if (p[0] == 0) break;
        if (static_cast<int32_t>(p[0]) != key) continue;
        if (p[1] == v) return true;
        // With first set, the first pair of the key decides: for values 5 and then -1, a search
        // for -1 answers false, and true without it.
        if (first) return false;
    }
    return false;
}

int req(int e, int key, int def) { return evtreq(e, key, def); }

// Key 67 gets the monster checks of a commander, but checkeffects keeps just 150 to 153 as the
// leader of later units.
bool iscom(int k) { return (k >= 150 && k <= 153) || k == e_stealthcom; }
bool isunits(int k) { return k == 155 || k == 156 || (k >= 160 && k <= 175); }

// The leadership the row's commander brings to the units it creates.
void checkleads(int e, int com, int64_t mnr)
{
    int und = 0, mag = 0;
    int ord = monleadership(com, &und, &mag);
    // The exact value replaces the commander's own numbers; the tests below ask just for more than
    // 0, so each kind of unit then passes.
    if (evteff(e, e_gainaff, 0) == fullaffinity) {
        ord = 40;
        und = 60;
        mag = 20;
    }
    const monrec &u = monster[mnr];
    const char *txt = event[e].text;
    // The kinds are tried in order, so a unit with both bits needs undead leadership and is not
    // asked for magic leadership.
    if (u.flags2 & (1u << 2)) {
        if (und <= 0) fatal("com (%s) cannot lead undead units (%s) '%s'\n", monster[com].name, u.name, txt);
    } else if (u.flags2 & 1u) {
        if (mag <= 0) fatal("com (%s) cannot lead magic units (%s) '%s'\n", monster[com].name, u.name, txt);
    } else if (ord <= 0) {
        fatal("com (%s) cannot lead units (%s) '%s'\n", monster[com].name, u.name, txt);
    }
}

// Creatures placed by a row that may fire at sea must be able to live there.
void checkdrowning(int e, int64_t mnr)
{
    if (hasreq(e, r_land) || hasreq(e, r_code)) return;
    constexpr int terrain[] = {r_forest, r_coast, r_mountain, r_swamp, r_hiddensite, r_foundsite, r_foundsite,
                               r_site, r_owncap, r_poptype, r_freshwater, r_claimedthrone, r_farm, r_targmnr};
    int64_t sum = 0;
    // Values are added up, not counted: a listed requirement stored as 0 does not excuse the row,
    // while a single one stored as 1 does.
    for (int k : terrain) sum += req(e, k, 0);
    if (sum != 0) return;
    const uint64_t f = monster[mnr].flags;
    if (f & (1ull << 11)) fatal("event with land drown risk '%s'\n", event[e].text);
    if (!(f & (1ull << 3)) && !(f & (1ull << 26))) fatal("event with drown risk '%s'\n", event[e].text);
}

struct valrange {
    int key;
    int64_t lo, hi;
    const char *msg;
};
// Effect values the effect engine can apply; each outside ends the check.
constexpr valrange effranges[] = {
    {e_incscale, 0, 5, "bad event_incscale '%s'"},   {e_decscale, 0, 5, "bad event_decscale '%s'"},
    {e_incscale2, 0, 5, "bad event_incscale2 '%s'"}, {e_decscale2, 0, 5, "bad event_decscale2 '%s'"},
    {e_incscale3, 0, 5, "bad event_incscale3 '%s'"}, {e_decscale3, 0, 5, "bad event_decscale3 '%s'"},
    {e_worldritrebate, 0, 7, "bad event_worldritrebate '%s'"},
    {e_linger, 0, 50, "bad event_linger '%s'"},
    {e_emigration, 0, 100, "bad event_emigration '%s'"}, {e_kill, 0, 100, "bad event_kill '%s'"},
    {e_curse, 0, 100, "bad event_curse '%s'"},       {e_disease, 0, 100, "bad event_disease '%s'"},
    {e_tempunits, 0, 1, "bad event_tempunits '%s'"}, {e_nolog, 0, 1, "bad event_nolog '%s'"},
    {e_flagland, 0, 1, "bad event_flagland '%s'"},
};

// One effect pair: its key, its value, and the tallies it feeds.
struct rowstate {
    // Fresh for each row: checkeffects fills the tallies pair by pair and checkrow weighs them
    // against the rarity afterwards.
    int good = 0, bad = 0;
    // Stays -1 until a pair with key 150 to 153 is read, then holds that monster number for the
    // unit pairs after it.
    int com = -1;
    int orders = 0;
};

// The limits are strict, so small amounts count on neither side: gold 50 and -50 add nothing, 51
// is good and -51 is bad. One pair may feed both tallies.
void luck(rowstate &s, int k, int64_t v)
{
    if ((k >= 15 && k <= 19) || k == e_magicitem || (k >= 83 && k <= 92)) s.good++;
    if (k == e_gold) {
        if (v > 50) s.good++;
        if (v < -50) s.bad++;
    }
    if (k == 8 || k == 9 || k == e_incdom) {
        if (v > 1) s.good++;
        if (v < -1) s.bad++;
    }
    if (k == e_unrest) {
        if (v > 25) s.bad++;
        if (v < -25) s.good++;
    }
    if (k == e_defence) {
        if (v > 4) s.good++;
        if (v < -4) s.bad++;
    }
    if (k == e_kill && v > 5) s.bad++;
    if (k == e_lab || k == e_temple) (v > 0 ? s.good : s.bad)++;
    if (k == e_assassin || k == e_incscale2 || k == e_incscale3 || k == e_banished) s.bad++;
    if (k == e_decscale2 || k == e_decscale3) {
        s.good++;
        if (v == 2) s.bad++;
    }
    if (k == e_gainaff) (v == fullaffinity ? s.good : s.bad)++;
    // These feed both tallies; the balance tests in checkrow object only when one tally is 0, so
    // such a row passes in both directions.
    if (k == e_nation || k == e_addsite || k == e_revealsite || k == e_code || (k >= 150 && k <= 153)) {
        s.good++;
        s.bad++;
    }
}

void checkvalue(int e, int k, int64_t v)
{
    const char *txt = event[e].text;
    bugcheck(k == e_unrest && v == 0, "bad event_unrest '%s'", txt);
    for (const valrange &r : effranges)
        if (k == r.key) bugcheck(outside(v, r.lo, r.hi), r.msg, txt);
    bugcheck(k == e_notext && v != 1, "bad event_notext '%s'", txt);
    bugcheck(k == e_addsite && v >= 1 && v <= 9, "bad event_newsite '%s'", txt);
    bugcheck(k == e_gainaff && v == 0, "bad event_gainaff '%s'", txt);
    // Besides 0 to 4 the value 9 is allowed; checkbracket takes a 9 here as the use of a bracketed
    // name.
    bugcheck(k == e_magicitem && outside(v, 0, 4) && v != 9, "bad event_magicitem '%s'", txt);
    bugcheck(k == e_assassin && invalidmon(v), "bad event_assassin '%s'", txt);
}

// Pairs are handled in list order, and the order matters: a commander must stand before the units
// it leads for checkleads to compare them.
void checkeffects(int e, rowstate &s)
{
    const eventrec &r = event[e];
    for (int j = 0; j < EVTEFFS && r.eff[j][0] != 0; j++) {
        const int k = static_cast<int32_t>(r.eff[j][0]);
        const int64_t v = r.eff[j][1];
        // The position is reported as 2 * j because each pair takes two places, key and value: the
        // fourth pair, j = 3, shows as 6.
        if (k < 0) {
            dbg("event %d (%s)\n", e, r.text);
            fatal("bad event %d/%d (%.40s)", 2 * j, k, r.text);
        }
        if (iscom(k)) {
            // -1 is refused by a test of its own; checkone in the monster check relies on
            // invalidmon letting -1 through for an absent attribute.
            if (v == -1 || invalidmon(v)) fatal("bad event_?com '%s'", r.text);
            suspiciousmon(static_cast<int>(v), e, -1);
        }
        if (isunits(k)) {
            if (v == -1 || invalidmon(v)) fatal("bad event_?d6units (%d) '%s'", static_cast<int>(v), r.text);
            suspiciousmon(static_cast<int>(v), e, -1);
        }
        luck(s, k, v);
        checkvalue(e, k, v);
        // A code effect needs a code requirement in its own row, or else a nonzero sum of effects
        // 110 to 112 in the row just before. Row 0 has no row before it, so e > 0 guards the index
        // and the branch below demands the requirement.
        if (k == e_code && e > 0) {
            const int64_t delay = evteff(e - 1, 110, 0) + evteff(e - 1, 111, 0) + evteff(e - 1, 112, 0);
            if (delay == 0 && !hasreq(e, r_code)) fatal("event_code without req_code '%s'", r.text);
        } else if (k == e_code && !hasreq(e, r_code)) {
            fatal("event_code without req_code '%s'", r.text);
        }
        if (k == e_order && ++s.orders > 1) fatal("2 event_order '%s'", r.text);
        // A later commander replaces an earlier one, so units are compared with the nearest
        // commander before them.
        if (k >= 150 && k <= 153) s.com = static_cast<int>(v);
        // Negative values are no row numbers, and both helpers index monster[] with the value, so
        // they are held back here.
        if (k >= 160 && k <= 175 && s.com >= 0 && v >= 0) checkleads(e, s.com, v);
        if (k >= 150 && k <= 175 && v >= 0) checkdrowning(e, v);
    }
}

void checkrequirements(int e)
{
    const eventrec &r = event[e];
    const char *txt = r.text;
    for (int j = 0; j < EVTREQS && r.req[j][0] != 0; j++) {
        const int k = static_cast<int32_t>(r.req[j][0]);
        if (outside(k, 0, 249)) fatal("bad event req_%d '%s'", k, txt);
    }
    // Losses add up: kill 10 with emigration 10 makes 20 and needs a guard, while kill 19 alone
    // does not.
    const int64_t kill = evteff(e, e_kill, 0) + evteff(e, e_emigration, 0);
    if (kill >= 20) {
        int64_t guard = 0;
        for (int k : {r_turn, r_capitalturn, r_code, r_anycode, r_site, r_hiddensite, r_maxpop, r_poptype})
            guard += req(e, k, 0);
        // For these two, presence counts: one stored as 0 still adds 0 + 10 and satisfies the
        // guard, while a 0 in the list above adds nothing.
        for (int k : {r_capital, r_owncap})
            if (hasreq(e, k)) guard += req(e, k, 0) + 10;
        if (guard == 0) fatal("tough startevent '%s'", txt);
    }
    const int targorder = req(e, r_targorder, 0);
    bugcheck(targorder == 1 || targorder == 16 || outside(targorder, 0, 120),
             "probably bad req_targorder %d (use com_...) '%s'", targorder, txt);
    // The default given to req lies within the allowed range here and in the tests that follow, so
    // an absent requirement passes.
    bugcheck(outside(req(e, r_rare, 50), 0, 100), "bad req_rare '%s'", txt);
    // A stored value must be at least 1; the table further down adds the upper limit of 100, and
    // its 0 is just the reading of an absent key.
    bugcheck(req(e, r_unique, 1) < 1, "bad req_unique '%s'", txt);
    const valrange flags[] = {
        {r_coast, 0, 1, "bad req_coast '%s'"},       {r_land, 0, 1, "bad req_land '%s'"},
        {r_forest, 0, 1, "bad req_forest '%s'"},     {r_mountain, 0, 1, "bad req_mountain '%s'"},
        {r_cave, 0, 1, "bad req_cave '%s'"},         {r_story, 0, 3, "bad req_story '%s'"},
        {r_indepok, 0, 1, "bad req_indepok '%s'"},   {r_monster, 0, 19999, "bad req_monster '%s'"},
        {r_nomonster, 0, 19999, "bad req_nomonster '%s'"}, {r_nomnr, 0, 19999, "bad req_nomnr '%s'"},
        {r_site, 0, 1, "bad req_site '%s'"},         {r_nearbysite, 0, 1, "bad req_nearbysite '%s'"},
        {r_capital, 0, 1, "bad req_capital '%s'"},
    };
    for (const valrange &x : flags) bugcheck(outside(req(e, x.key, 0), x.lo, x.hi), x.msg, txt);
    bugcheck(req(e, r_capital, 0) == 1 && hasreq(e, r_fornation), "req_capital + req_fornation '%s'", txt);
    const valrange more[] = {
        {r_owncap, 0, 1, "bad req_owncapital '%s'"}, {r_lab, 0, 1, "bad req_lab '%s'"},
        {r_temple, 0, 1, "bad req_temple '%s'"},     {r_season, 0, 3, "bad req_season '%s'"},
        {r_unique, 0, 100, "bad req_unique '%s'"},   {r_turn, 0, 200, "bad req_turn '%s'"},
        {r_pop0ok, 0, 1, "bad req_pop0ok '%s'"},
    };
    for (const valrange &x : more) bugcheck(outside(req(e, x.key, 0), x.lo, x.hi), x.msg, txt);
    bugcheck(outside(req(e, r_fornation, 5), 5, 499), "bad req_fornation '%s'", txt);
    bugcheck(req(e, r_ench, 1) < 1, "bad req_ench '%s'", txt);
    const valrange nations[] = {
        {r_nation, 2, 135, "bad req_nation '%s'"},
        {r_nonation, 2, 135, "bad req_nonation '%s'"},
        {r_notfornation, 2, 135, "bad req_notfornation '%s'"},
        {r_notforally, 2, 135, "bad req_notforally '%s'"},
    };
    for (const valrange &x : nations) bugcheck(outside(req(e, x.key, 2), x.lo, x.hi), x.msg, txt);
    const int mindef = req(e, r_mindef, 0), maxdef = req(e, r_maxdef, 1);
    bugcheck(outside(mindef, 0, 30), "bad req_mindef '%s' = %d", txt, mindef);
    bugcheck(outside(maxdef, 1, 30), "bad req_maxdef '%s' = %d", txt, maxdef);
}

// "[name]" in a text must be a site or an item, and the row must use it.
void checkbracket(int e)
{
    char text[EVTTEXTLEN];
    std::memcpy(text, event[e].text, sizeof text);
    text[EVTTEXTLEN - 1] = 0;
    char name[501];
    copyfield(name, text, 500, '[', ']', 0);
    if (!name[0]) return;
    // The lowest accepted number differs: 0 counts as a site found, but an item needs at least 1.
    if (sitename2nr(name) < 0 && itemname2nr(name) < 1) fatal("Event has unknown [%s]", name);
    for (int k : {r_foundsite, r_hiddensite, r_site, r_nearbysite, r_claimedthrone, r_unclaimedthrone})
        if (hasreq(e, k)) return;
    // For the site effects the first pair of the key must carry the value; for the item effects a
    // 9 in any of their pairs will do.
    if (haseff(e, e_hiddensite, -1, true) || haseff(e, e_addsite, -1, true) || haseff(e, e_revealsite, 1, true) ||
        haseff(e, e_addequip, 9, false) || haseff(e, e_magicitem, 9, false) || haseff(e, e_findsite, -1, true))
        return;
    fatal("Event has pointless [%s] '%.30s'", name, event[e].text);
}

void checkrow(int e)
{
    const eventrec &r = event[e];
    fatalif(e >= firstmodevent, "evtnr>=MODSTARTEVENT");
    // TEST may stand anywhere in the text, the dots only at its start. The default of -1 makes a
    // TEST row without req_rare fail too: it must be stored as 0.
    if (std::strstr(r.text, "TEST")) {
        bugcheck(req(e, r_rare, -1) != 0, "bad TEST event '%s'", r.text);
    } else if (std::strncmp(r.text, "...", 3) == 0) {
        bugcheck(r.rarity != -9, "... event not disabled '%s'", r.text);
    }
    rowstate s;
    checkeffects(e, s);
    // A positive hidden site requirement feeds both tallies, which exempts the row from both
    // balance tests below.
    if (req(e, r_hiddensite, 0) > 0) {
        s.good++;
        s.bad++;
    }
    // Rarities 1 and 2 are the unlucky rows, -1 and -2 the lucky ones. One effect of the fitting
    // kind is enough: two good and one bad pass as unlucky.
    if ((r.rarity == 1 || r.rarity == 2) && s.good > 0 && s.bad == 0)
        fatal("unluck event with good effects (%d %d) '%s'\n", s.good, 0, r.text);
    if ((r.rarity == -1 || r.rarity == -2) && s.good == 0 && s.bad > 0)
        fatal("luck event with bad effects (%d %d) '%s'\n", 0, s.bad, r.text);
    checkrequirements(e);
    checkbracket(e);
}

}  // namespace

void checkevents()
{
    // The index is tested before the rarity is read, so a table without an end mark stops at
    // MAXEVENTS.
    for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++) checkrow(e);
}
