/*
 * Fills the placeholders of an event text with names taken from the province, its owner, a second
 * nation and the target commander. replaceplaceholders settles these parties once, runs the
 * substitutions twice over a string copy, then writes the result back cut to the caller's size and
 * passes it through fixtext.
 */
#include "events/text/placeholders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/english.h"
#include "runtime/rng.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/event.h"
#include "world/units/unit.h"

namespace {

constexpr int eff_secondnation = 140;

// The search resumes behind the inserted text, so a replacement that contains its own placeholder
// cannot loop forever.
void subst(std::string &s, const char *ph, const std::string &with)
{
    const size_t n = std::strlen(ph);
    for (size_t at = s.find(ph); at != std::string::npos; at = s.find(ph, at + with.size())) s.replace(at, n, with);
}

// An effect value of -1 draws up to 1000 times for a controlled nation outside the owner's team
// and keeps the last draw if none fits. -3 means the fort's owner; other negative or too large
// values fall back to the owner.
int secondnation(int evt, int owner, int lnr)
{
    const int v = int(evteff(evt, eff_secondnation, 0));
    if (v == -1) {
        int n = 0;
        for (int i = 0; i < 1000; i++) {
            n = rndn(500);
            if (kingdom[n].controller > 0 && !sameteam(n, owner)) break;
        }
        return n;
    }
    if (v == -3) {
        const int f = land[lnr].fortowner;
        return f >= 0 && f < MAXNATIONS ? f : owner;
    }
    if (v < -1) return owner;
    return v < MAXNATIONS ? v : owner;
}

// A disciple nation answers with its own title. The prophet's name needs a valid commander slot in
// use.
std::string profname(int nat)
{
    if (isdisciple(nat)) return nationtitle(nat, 1, 0);
    const int p = kingdom[nat].prophet;
    if (p >= 0 && p < MAXCOMS && com[p].unr >= 0) return std::string(com[p].name) + " the prophet";
    return "the prophet";
}

std::string god(int nat) { return nationtitle(kingdom[nat].nationnr, 0, 0); }
std::string fullgod(int nat) { return nationtitle(kingdom[nat].nationnr, 1, 0); }

}  // namespace

void replaceplaceholders(int evt, int lnr, int targ, char *text, int size)
{
    if (evt < 0 || lnr < 0 || lnr >= MAXLAND || !text || size <= 0) return;
    if (!std::strstr(text, "##")) return;
    int n1 = land[lnr].owner;
    if (n1 < 0 || n1 >= MAXNATIONS) n1 = 0;
    const int n2 = secondnation(evt, n1, lnr);
    const bool t = targ >= 0 && targ < MAXCOMS && com[targ].unr >= 0;
    std::string s(text);
    // The second pass resolves placeholders that inserted names brought in after their own
    // substitution had run.
    for (int pass = 0; pass < 2; pass++) {
        subst(s, "##landname##", land[lnr].name);
        subst(s, "##fullgodname##", fullgod(n1));
        subst(s, "##godname##", god(n1));
        subst(s, "##disname##", nationtitle(n1, 1, 0));
        // Drawn even when the text lacks this placeholder, so each pass uses exactly one random
        // number here.
        const bool plain = rndn(100) < 50;
        subst(s, "##goddisname##", plain ? god(n1) : std::string(nationtitle(n1, 1, 0)));
        subst(s, "##fulltargname##", t ? comname(targ) : "");
        subst(s, "##targname##", t ? com[targ].name : "");
        subst(s, "##profname##", profname(n1));
        subst(s, "##natname##", nationname(n1, 0));
        subst(s, "##natname2##", nationname(n2, 0));
        subst(s, "##fullgodname2##", fullgod(n2));
        subst(s, "##godname2b##", god(n2));
        subst(s, "##godname2##", god(n2));
        subst(s, "##godtit2##", nationtitle(kingdom[n2].nationnr, 1, 3));
        subst(s, "##profname2##", profname(n2));
    }
    std::snprintf(text, size_t(size), "%s", s.c_str());
    fixtext(text, size, 1);
}
