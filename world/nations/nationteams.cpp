/*
 * Answers who is teamed with whom and counts nations, gods and mercenary bids, only reading the
 * kingdom, commander, unit and mercenary tables. Team questions rest on teamleader and on the
 * nationnr of each row; seat questions rest on the controller value, tested mostly through played.
 * That helper indexes the table unchecked, so its callers test the nation number or loop within
 * the table first.
 */
#include "world/nations/nationteams.h"

#include <algorithm>

#include "world/nations/bless.h"
#include "runtime/exit.h"
#include "world/nations/controller.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

bool validnation(int nat)
{
    return nat >= 0 && nat < MAXNATIONS;
}

bool played(int nat)
{
    const int c = kingdom[nat].controller;
    return c == ctl_human || c == ctl_ai;
}

// The stored flags2 bit of a pretender god's unit.
constexpr uint64_t f2_god = uint64_t{1} << 10;

}  // namespace

int sameteam(int a, int b)
{
    // Equal numbers are settled before the range and controller tests, so a nation out of the game
    // is still on its own team.
    if (a == b) return 1;
    if (!validnation(a) || !validnation(b)) return 0;
    if (kingdom[a].controller == ctl_none || kingdom[b].controller == ctl_none) return 0;
    return kingdom[a].nationnr == kingdom[b].nationnr;
}

int teammember(int leader, int n)
{
    if (!validnation(leader) || n < 0) return -1;
    // Any member may be passed, since its leader is looked up first. If 5 leads 7 and 9, then
    // teammember(7, 1) is 7 and teammember(7, 2) is 9.
    const int lead = teamleader(leader);
    if (n == 0) return lead;
    int k = 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++) {
        if (i == lead || kingdom[i].nationnr != lead) continue;
        if (++k == n) return i;
    }
    return -1;
}

int nationgod(int nat)
{
    if (!validnation(nat)) return -1;
    // Looks only at the nation's own row; a god held by the team leader is not found here.
    return kingdom[nat].nationnr >= 0 ? kingdom[nat].god : -1;
}

int nationgodcom(int nat, int n)
{
    if (nat < FIRSTPLAYABLE || nat >= MAXNATIONS) return -1;
    if (n == -1) {
        nat = teamleader(nat);
        n = 0;
        // The number now comes from the table instead of the caller, so its range is tested again.
        if (nat < FIRSTPLAYABLE || nat >= MAXNATIONS) return -1;
    }
    if (n < 0) return -1;
    int k = 0;
    // highestcom is itself a valid index, so the loop includes it, capped at the table's last row.
    const int last = std::min(highestcom, MAXCOMS - 1);
    for (int c = 0; c <= last; c++) {
        const int unr = com[c].unr;
        if (unr < 0 || unr >= MAXUNITS) continue;
        if (unit[unr].owner != nat || !(unit[unr].flags2 & f2_god)) continue;
        if (k++ == n) return c;
    }
    return -1;
}

int countteams(int *withdisc, int *nodisc)
{
    int w = 0, o = 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++) {
        // A leader carries its own number in nationnr, so each team is counted once, through its
        // leader.
        if (kingdom[i].controller == ctl_none || kingdom[i].nationnr != i) continue;
        if (hasdisciples(i))
            w++;
        else
            o++;
    }
    if (withdisc) *withdisc = w;
    if (nodisc) *nodisc = o;
    return w + o;
}

int ishumanorai(int nat)
{
    return validnation(nat) && played(nat);
}

int isingame(int nat)
{
    if (!validnation(nat)) return 0;
    const int c = kingdom[nat].controller;
    return played(nat) || c == ctl_defeated || c == ctl_defeated2;
}

int countcontrolled(int controller)
{
    int n = 0;
    for (int i = 0; i < MAXNATIONS; i++)
        if (controller == -1 ? played(i) : kingdom[i].controller == controller) n++;
    return n;
}

int countplayers()
{
    int n = 0;
    for (int i = 0; i < MAXNATIONS; i++)
        if (played(i) || kingdom[i].controller == ctl_defeated) n++;
    return n;
}

int countrivals(int nat)
{
    int n = 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (i != nat && played(i) && !sameteam(i, nat)) n++;
    return n;
}

int countseanations()
{
    int n = 0;
    for (int i = 0; i < MAXNATIONS; i++)
        if (played(i) && isseanation(i)) n++;
    return n;
}

int recmercs(int nat, int band)
{
    fatalif(nat < 0 || nat >= MAXNATIONS, "recmercs: bad p");
    // The first ten values are the bids; the next ten name the band each one
    // is for, -1 where no bid stands.
    int n = 0;
    for (int i = 0; i < 10; i++) {
        const int b = kingdom[nat].mercval[10 + i];
        if (b < 0) continue;
        if (band != -1 && b != band) continue;
        n++;
    }
    return n;
}

int countmercbands()
{
    // A band's first term is its state: 0 free for hire, 1 hired.
    int n = 0;
    for (const mercrec &m : merc)
        if (m.boss >= 0 && (m.mterm[0] == 0 || m.mterm[0] == 1)) n++;
    return n;
}

int teamsize(int nat)
{
    if (nat < 0 || nat >= MAXNATIONS) return 0;
    const int lead = teamleader(nat);
    if (lead < FIRSTPLAYABLE) return 1;
    int n = 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (teamleader(i) == lead) n++;
    return n;
}

int teamhumans(int nat)
{
    if (nat < 0 || nat >= MAXNATIONS) return 0;
    // The nation is counted before the leader test and skipped in the loop, so it is never counted
    // twice.
    int n = kingdom[nat].controller > 0 ? 1 : 0;
    const int lead = teamleader(nat);
    if (lead < FIRSTPLAYABLE) return n;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (i != nat && teamleader(i) == lead && kingdom[i].controller > 0) n++;
    return n;
}
