/*
 * Runs the whole table check in a fixed order and holds the parts that look at rows found by
 * number, event texts and event codes. startupdatacheck either skips everything or calls
 * datacheck, which stores the highest monster type in checkedtop, runs each part and clears it
 * again. highestmon and invalidmon read that stored value, so the parts in the other files depend
 * on it too. A broken rule ends the program, while suspiciousmon and eventcodereport only write to
 * the log.
 */
#include "host/datacheck/datacheck.h"

#include <cstring>

#include "world/tables/event.h"
#include "host/datacheck/checks.h"
#include "world/tables/item.h"
#include "world/tables/spellattrs.h"
#include "world/tables/itempick.h"
#include "world/tables/namefind.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

// msg holds one %d, which is filled with the number where the name was found.
struct fixedrow {
    const char *name;
    int nr;
    const char *msg;
};

// Rows other code finds by a fixed number. A name found elsewhere (or
// nowhere: -1) means the table has shifted under those rules.
constexpr fixedrow fixedspells[] = {
    {"Fireball", 659, "Fireball has moved to %d"},
    {"Pale Riders", 1183, "Pale Riders has moved to %d"},
    {"Claws of Kokytos", 1442, "Claws of Kokytos has moved to %d"},
    {"Horror Seed", 1443, "Horror Seed has moved to %d"},
};
constexpr fixedrow fixedmonsters[] = {
    {"Bishop Fish", 1040, "Bishop Fish has moved to %d"},
    {"Flame Barrel Nightmare", 2520, "Flame Barrel Nightmare has moved to %d"},
    {"Mage of Autumn", 2545, "Mage of Autumn has moved to %d"},
    {"Son of Heaven", 3000, "Son of Heaven moved to %d"},
    {"Void Flame", 3990, "Void Flame moved to %d"},
};
constexpr fixedrow fixedsites[] = {
    {"Dragon Forest", 437, "Dragon Forest has moved to %d"},
    {"Crypt in the Sand", 771, "Crypt in the Sand has moved to %d"},
    {"House of Disfigurement", 1083, "House of Disfigurement has moved to %d"},
    {"The Throne of the First Age", 1359, "The Throne of the First Age has moved to %d"},
    {"The Throne of Destiny", 1392, "The Throne of Destiny has moved to %d"},
};
constexpr fixedrow fixeditems[] = {
    {"Elemental Armor", 249, "Elemental Armor has moved to %d"},
    {"Storm Spool", 353, "Storm Spool has moved to %d"},
    {"Tome of the Forgotten Masons", 467, "Tome of the Forgotten Masons has moved to %d"},
    {"Greenstone Armor", 507, "Greenstone Armor has moved to %d"},
};

// Event rows whose texts other code relies on: the first 19 characters.
struct fixedevent {
    int nr;
    const char *start;
    const char *msg;
};
constexpr fixedevent fixedevents[] = {
    {1000, "A warrior has come ", "event skew 1000 '%s'"},
    {1500, "A few of the native", "event skew 1500 '%s'"},
    {2000, "The plague continue", "event skew 2000 '%s'"},
    {2500, "Your priest has fou", "event skew 2500 '%s'"},
    {3000, "The Garnet Queen is", "event skew 3000 '%s'"},
};

// The highest type, taken once for a whole check: the check only reads the
// tables, and every monster reference of every row is held against it, so
// walking the table for its end each time made the check the slowest part
// of the start. -1 outside a check.
int checkedtop = -1;

}  // namespace

// Without a stored value the table is walked again, so the answer is also right outside a check.
// An end mark at row 4000 gives 3999.
int highestmon() { return checkedtop >= 0 ? checkedtop : monendrow() - 1; }

bool invalidmon(int64_t mnr)
{
    // The bounds are settled before monster is indexed below: a type past the end never reaches
    // the name test, and tags skip it because they are not above 0.
    if (mnr == 0 || mnr > highestmon() || mnr < -99) return true;
    return mnr > 0 && monster[mnr].name[0] == '.';
}

void checkfixedrows()
{
    for (const fixedrow &r : fixedspells) {
        // A missing name needs no test of its own, since -1 differs from every number in the list.
        const int n = spellname2nbr(r.name);
        bugcheck(n != r.nr, r.msg, n);
    }
    for (const fixedrow &r : fixedmonsters) {
        const int n = findmonster(r.name);
        bugcheck(n != r.nr, r.msg, n);
    }
    for (const fixedrow &r : fixedsites) {
        const int n = sitename2nr(r.name);
        bugcheck(n != r.nr, r.msg, n);
    }
    for (const fixedrow &r : fixeditems) {
        const int n = itemname2nr(r.name);
        bugcheck(n != r.nr, r.msg, n);
    }
}

void checkfixedevents()
{
    // Only as many characters as e.start has are compared, so the rest of an event's text may
    // change freely.
    for (const fixedevent &e : fixedevents)
        if (std::strncmp(event[e.nr].text, e.start, std::strlen(e.start)) != 0) fatal(e.msg, event[e.nr].text);
}

void suspiciousmon(int mnr, int evt, int sitenr)
{
    // Types known to change shape on purpose where events and sites use them.
    constexpr int exempt[] = {394, 408, 410, 412, 493, 494, 495, 553, 567, 568, 569, 594,
                              595, 596, 609, 831, 832, 833, 2352, 2449, 2458};
    // Tags and 0 leave here, before mnr is used as an index for the name.
    if (mnr <= 0 || mnr >= monstercap) return;
    for (int x : exempt)
        if (x == mnr) return;
    // One nonzero value among these four attributes is enough to go on to the log.
    if (monattr(mnr, ukey(193)) == 0 && monattr(mnr, ukey(195)) == 0 && monattr(mnr, ukey(242)) == 0 &&
        monattr(mnr, ukey(243)) == 0)
        return;
    if (evt >= 0)
        mess("event has suspicious mnr %d (%s) '%.100s'\n", mnr, monster[mnr].name, event[evt].text);
    else if (sitenr >= 0 && sitenr < MAXSITES)
        mess("site has suspicious mnr %d (%s) '%s'\n", mnr, monster[mnr].name, site[sitenr].name);
}

void eventcodereport()
{
    // Codes -500..499, shifted to 0..999.
    static int required[1000], sets[1000], lastreq[1000];
    // The arrays are static and keep their counts between calls, so each report has to clear them.
    std::memset(required, 0, sizeof required);
    std::memset(sets, 0, sizeof sets);
    for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++) {
        if (e == 0) continue;
        int seen = 0;
        for (const auto &p : event[e].req) {
            if (p[0] == 0) break;
            if (static_cast<int32_t>(p[0]) != req_code) continue;
            // Looks at no more than three code requirements per event: the fourth sees seen at 3
            // and ends the walk. One with a code out of range still uses up a place.
            if (seen++ >= 3) break;
            const int32_t c = static_cast<int32_t>(p[1]);
            if (c < -500 || c > 499) continue;
            required[c + 500] = 1;
            // A later event overwrites an earlier one, so the report names the last event that
            // requires the code.
            lastreq[c + 500] = e;
            for (const auto &f : event[e].eff) {
                if (f[0] == 0) break;
                const int32_t k = static_cast<int32_t>(f[0]);
                if (k == 93 || k == 94) sets[c + 500]++;
            }
        }
    }
    for (int c = 0; c < 1000; c++)
        if (required[c] && !sets[c])
            mess("*** Event req %d has no sets (evt %d) '%s'\n", c - 500, lastreq[c], event[lastreq[c]].text);
}

void datacheck()
{
    // Has to come before the parts, which ask for the highest type through highestmon and
    // invalidmon.
    checkedtop = monendrow() - 1;
    checkfixedrows();
    checkfixedevents();
    checkmonsters();
    checkrescosts();
    eventcodereport();
    checkevents();
    checkmonpaths();
    checksites();
    checkspells();
    checkitems();
    checknations();
    checknamelists();
    // Tables may grow after the check, when mods are loaded; a value left here would make
    // highestmon give the old end.
    checkedtop = -1;
    dbg("Data tables checked: every row in place and in range\n");
}

void startupdatacheck(int nobugcheck)
{
    if (nobugcheck) {
        dbg("Data-table check skipped (--nobugcheck)\n");
        return;
    }
    datacheck();
}
