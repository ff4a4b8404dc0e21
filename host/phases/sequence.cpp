/*
 * Holds the ordered table of the host step's phases and the loop that runs it. For each step
 * runphases shows the caption, reports to phasetrace, calls the function and lets bugtrap check
 * the world under the step's tag. The phases take no arguments and return nothing, so one hands
 * its results to the next through shared world state, and moving a row changes what later rows
 * find. The small functions at the end wrap world calls in the argumentless form that the table
 * needs.
 */
#include "host/phases/sequence.h"

#include <cstdio>
#include <ctime>

#include "scene3d/progress.h"
#include "host/check/bugtrap.h"
#include "host/phases/phases.h"
#include "host/mounts/repair.h"
#include "host/units/immortals.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/bless.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/units/unitindex.h"

// Null unless somebody sets it; runphases tests it before each call.
void (*phasetrace)(int row, const char *caption, const char *name, const char *tag,
                   int depth) = nullptr;
int phasetiming = 0;
double phaseseconds[PHASEROWS];
double hostpartseconds[HOSTPARTS];
// Indexed by hostpart, so the order must follow that enum: hp_orders is 1 and names "orders".
const char *const hostpartnames[HOSTPARTS] = {"readworld", "orders", "writeworld", "turnfiles"};

namespace {

// The row that holds finalscores. runphases compares row numbers with it, so it has to change
// along with the table if rows are renumbered.
constexpr int FINALROW = 99;
constexpr int INITDEPTH = 3;
constexpr int FINALDEPTH = 100;

// The name is made from the function itself, so what phasetrace, seamstop and phaserowname see
// cannot drift from what runs.
#define S(cap, fn, tag) phasestep{cap, #fn, fn, tag}
// Name and function stay null; the tag alone keeps such a step from being taken for the end of its
// row.
#define CHECK(cap, tag) phasestep{cap, nullptr, nullptr, tag}
constexpr const char *NONE = nullptr;
// Unlike NONE, the empty caption still reaches showprogress. phaserowname treats the two alike, as
// no caption.
constexpr const char *E = "";

// Processor time of the whole process (the battle thread's too): on a
// machine shared with other work it moves far less than the clock on the
// wall.
double cpuseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds become one number: 2 s and 500000000 ns give 2.5.
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

double phasecpuseconds() { return cpuseconds(); }

// Takes the first caption that is not empty and joins names only when the row has none: row 21
// gives "Claim", row 2 gives "host_passwords+host_options". A row outside the table leaves an
// empty string, and a null buffer or a size below 1 is left untouched.
void phaserowname(int row, char *buf, int size)
{
    if (!buf || size <= 0) return;
    buf[0] = '\0';
    if (row < 1 || row > PHASEROWS) return;
    // Relies on a row's nr being its position plus one; runphases compares nr instead.
    const phaserow &r = phaserows[row - 1];
    for (const phasestep &s : r.step) {
        // Steps not written out in the table are zero-filled, so name and tag are both null there.
        // A row that uses all four steps, such as 50, has no such end mark and stops with the
        // array.
        if (!s.name && !s.tag) break;
        if (s.caption && s.caption[0]) {
            snprintf(buf, size, "%s", s.caption);
            return;
        }
    }
    int at = 0;
    for (const phasestep &s : r.step) {
        if (!s.name) break;
        const int n = snprintf(buf + at, size - at, "%s%s", at ? "+" : "", s.name);
        // snprintf answers the length it wanted, so a value of size - at or more means the piece
        // was cut. The loop stops there, and at counts whole pieces only.
        if (n < 0 || n >= size - at) break;
        at += n;
    }
    if (at == 0) snprintf(buf, size, "check");
}

// Captions exactly as the players see them; NONE shows no caption.
const phaserow phaserows[PHASEROWS] = {
    {1, {CHECK("Init", "init"), S(NONE, host_init, NONE)}},
    {2, {S(NONE, host_passwords, NONE), S(NONE, host_options, NONE)}},
    {3, {S(E, host_kiv, NONE), S(NONE, host_repair, "repair")}},
    {4, {S(E, cleanupmounts, "clm")}},
    {5, {S(E, fixwarlevels, "fwl")}},
    {6, {S(E, host_winners, "winners")}},
    {7, {S("AI thinking", host_ai, "ai")}},
    {8, {S(NONE, removediplomsgs, NONE)}},
    {9, {S("Commander Items", itembenaffs, "getitembenaffs")}},
    {10, {S("Preauto search", preautosearch, NONE)}},
    {11, {S("Validation", validatecomorders, NONE), S(NONE, validatebatscripts, "validate"),
          S(NONE, afterbattleupdate, "aftbatupd")}},
    {12, {S(E, host_msgages, NONE), S("Messages", host_messages, "messages")}},
    {13, {S("Research", hostres, NONE)}},
    {14, {S("Recruit units", host_bua, "buildarmies")}},
    {15, {S("Empowerment", h_train, NONE), S(NONE, afterbattleupdate, "train")}},
    {16, {S("Update Items", upditemsinplay0, "updateitems")}},
    {17, {S("Forge items", homi, NONE), S(NONE, afterbattleupdate, "forgeitems")}},
    {18, {S("Preach", host_preach, NONE)}},
    {19, {S("Heresy", host_heresy, NONE)}},
    {20, {S("Tartarian Heresy", host_tartarianheresy, NONE)}},
    {21, {S("Claim", sensethrones, NONE), S(NONE, host_claim, NONE), S(NONE, throneblessings, NONE)}},
    {22, {S(E, earlycomstuff, "earlycomstuff")}},
    {23, {S("Cultivate Pearls", host_pearls, NONE)}},
    {24, {S("Magic rituals", host_c, "cast")}},
    {25, {S("Resolving Far Kill Rituals", host_farkill, "farkillrit"),
          S(NONE, afterbattleupdate, "fkrabu")}},
    {26, {S("Lost in time and space", host_lostintimeandspace, "lostintime")}},
    {27, {S("Lost", host_lost, "lost")}},
    {28, {S("Search for magic sites", host_se, "search")}},
    {29, {S("Appoint Prophets", host_app, "appoint")}},
    {30, {S("Call God", host_reb, NONE), S(NONE, godpresence, "rebirth")}},
    {31, {S("Awakening", host_awake, "awake")}},
    {32, {S("Blood hunt", host_bloodhunt, "blood")}},
    {33, {S("Horrors", host_horrors, "horrors")}},
    {34, {S(E, thronehorrors, "thronehorrors")}},
    {35, {S(E, horrorseeds, "horrorseed")}},
    {36, {S(E, host_eaterofgods, "eog")}},
    {37, {S(E, host_hunterofheroes, "hoh")}},
    {38, {S("Assassinations", host_assassin, "assa")}},
    {39, {S("Relinquish", host_relinquish, "relinq")}},
    {40, {S("Claim Horses", claimhorses, "clhorse")}},
    {41, {S("Lone Horse Wander", lonehorse, "lonehorse")}},
    {42, {S("Move", validatemoves, NONE)}},
    {43, {S("Move", indepmoves, NONE)}},
    {44, {S("Move", gatemove, "gatemove")}},
    {45, {S("Move", moveunits, "moveu")}},
    {46, {S(NONE, drownbloodslaves, "drownbs")}},
    {47, {S("Enchantments", host_ench, "enchs")}},
    {48, {S("Random events", host_luck, "luck")}},
    {49, {S("Global events", host_globalevents, "globev")}},
    {50, {S(E, drownunits, NONE), S(NONE, drownbloodslaves, "evtbat1"),
          S(E, resolveallbattles, "evtbat2"), S(E, fleeunits, "evtflee")}},
    {51, {S("Magic item effects", host_magicitems, "magitm")}},
    {52, {S("Unit effects", host_unitfx, NONE), S(NONE, host_landunitfx, "lufx"),
          S(NONE, afterbattleupdate, "aftbu")}},
    {53, {S(NONE, fortkill, "frtkil")}},
    {54, {S(E, drownunits, NONE), S(NONE, drownbloodslaves, NONE), S(E, resolveallbattles, "ufxbat"),
          S(E, fleeunits, "ufxflee")}},
    {55, {S("Patrol", host_patrol, "ptrl")}},
    {56, {S("Siege", host_siege, "siege")}},
    {57, {S("Construction", host_construction, "constr")}},
    {58, {S(E, meltforts, "mltf")}},
    {59, {S(E, comstuff, "comstf")}},
    {60, {S("Pillage", host_pillage, "plg")}},
    {61, {S("Update throne bless effects", throneblessings, "thrbe")}},
    {62, {S("Income", h_inc, "income")}},
    {63, {S("Indep Gem Income", updateindepgems, NONE)}},
    {64, {S("Starvation", supplyusage, "starvation")}},
    {65, {S("Starvation", host_starve, "starve")}},
    {66, {S("Upkeep", host_upkeep, "upkeep")}},
    {67, {S(NONE, mercdesertion, "mercdesertion")}},
    {68, {S(E, host_payup, "payup")}},
    {69, {S("Spread Dominion", spreaddom, "spread dominion")}},
    {70, {S("Dominion effects", dominionscales, "scales")}},
    {71, {S(E, dominionfx, "dominionfx")}},
    {72, {S(E, host_hybrids, "hybrids")}},
    {73, {S("Change terrains", changeterrains, "ct")}},
    {74, {S("Magic site effects", featfx, "featfx")}},
    {75, {S(E, host_deadeater, "deadeater")}},
    {76, {S("Overpopulation", host_overpop, "overpopulation")}},
    {77, {S("Aging", host_age, "age"), S(E, resolveallbattles, "agebat"), S(E, fleeunits, "ageflee")}},
    {78, {S("Mummies", host_mummies, "mum")}},
    {79, {S("Heal", doheal, "heal"), S(NONE, drownbloodslaves, NONE),
          S(NONE, afterbattleupdate, "healabu")}},
    {80, {S("Promotions", host_promotions, "prom")}},
    {81, {S("Insanity", host_insanity, "insa")}},
    {82, {S("Tartarian", host_tartarian, "tartarian")}},
    {83, {S("Recruit mercenaries", hostm, "recmerc")}},
    {84, {S("Random heroes", randomheroes, "randhero")}},
    {85, {S("Kill loners", offloners, "loners")}},
    {86, {S("Reclaim provinces", host_reclaim, "recl")}},
    {87, {S(E, conscription, "conscr")}},
    {88, {S("Update throne bless effects", throneblessings, "thrones")}},
    {89, {S("Spying", host_spy, "spy")}},
    {90, {S("Losers", losers, "losers")}},
    {91, {S("Update scorelist", updatescorelist, "score")}},
    {92, {S(E, scoregraphsofturn, NONE), S(E, graphknowersofturn, "endstat")}},
    {93, {S("Heroes", host_heroes, "hero")}},
    {94, {S("Reform Immortals", reformimmortals, "refimort")}},
    {95, {S("Update Supply Usage", supplyusage, "usu")}},
    {96, {S("Reduce defence levels", reducedefence, "rdl")}},
    {97, {S("Update knownby", updknowby, "updkb")}},
    {98, {S("Update known sites", updknowsites, "updks")}},
    {99, {S("Final?", finalscores, "fin")}},
    {100, {S("Update Items", upditemsinplay1, "upditm")}},
    {101, {S("Expire", expirestates, NONE), S(NONE, expirenap, NONE)}},
    {102, {S("Postauto search", postautosearch, NONE)}},
    {103, {S("Aftermath", validatecomorders, NONE), S(NONE, afterbattleupdate, "aftr1"),
           S(NONE, aftermath, "aftr2")}},
    {104, {S("Horse Aftermath", cleanupmounts, NONE), S(NONE, lonehorse, "aftr3")}},
    {105, {S(NONE, recycle, NONE), S(NONE, shareknowledge, "recycle")}},
    {106, {S("Statistics", host_statistics, "stats")}},
    {107, {CHECK("Checking", "check")}},
};

#undef S
#undef CHECK

// Walks the whole table in its written order and passes over rows outside the range, so first
// greater than last runs nothing. For example, 64 to 68 covers supply, starvation, upkeep,
// mercenary desertion and payment.
void runphases(int first, int last)
{
    // No step writes a spell or a blessing: what the month's scales and
    // units ask of those tables is kept for the steps' length.
    const enchspellhold spellsstand;
    const blessgiveshold blessingsstand;
    for (const phaserow &r : phaserows) {
        if (r.nr < first || r.nr > last) continue;
        // With debuglevel 1, row 1 is checked at depth 3, row 50 at 1 and row 107 at 100.
        const int depth = r.nr == 1 ? INITDEPTH : r.nr == PHASEROWS ? FINALDEPTH : debuglevel;
        const double t0 = phasetiming ? cpuseconds() : 0.0;
        for (const phasestep &s : r.step) {
            if (!s.name && !s.tag) break;
            if (s.caption) showprogress(s.caption);
            // Only the call is left out: a skipped row 99 still shows its caption and still gets
            // its "fin" check.
            const bool skip = r.nr == FINALROW && settings.hostmode != 2;
            // A step without a tag reports depth 0, since no check follows it.
            if (phasetrace) phasetrace(r.nr, s.caption, skip ? nullptr : s.name, s.tag, s.tag ? depth : 0);
            // Within a step the units by place are kept as units move, not
            // looked for anew at every question; the check after the step
            // sees that no move went unsaid.
            const unitindexhold hold;
            // A kill test can stop the step as a step begins, by its name.
            if (s.name) seamstop(s.name);
            if (s.run && !skip) s.run();
            // The hold above lasts to the end of the loop body, so the check runs while it is
            // still in force.
            if (s.tag) bugtrap(depth, s.tag);
        }
        // phasetiming must not be switched on while a row runs, because t0 is then 0 and the whole
        // process time so far would be added. Repeated calls add up, so a fresh measurement needs
        // the array zeroed first.
        if (phasetiming)
            phaseseconds[r.nr - 1] += cpuseconds() - t0;
    }
}

void removediplomsgs() { remmsg(0, 1); }

// Row 64 runs this just before host_starve; row 95 repeats it after the phases in between have
// changed the world.
void supplyusage()
{
    // The cache goes first, so that the supply stored next does not rest on land values kept from
    // earlier phases.
    clearlandcache(-1);
    storeallsupply();
}

// Closes rows whose phases can change units or commanders: 11, 15, 17, 25, 52, 79 and 103 have it
// as a step. Its parts run in a fixed order, with riders regained before startlonehorses is
// called. godpresence is also a step of its own in row 30.
void afterbattleupdate()
{
    godpresence();
    mindvessels();
    regainriders();
    startlonehorses();
}
