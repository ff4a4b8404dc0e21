/*
 * Turns rows of the event table into text: requirement and effect pairs become comma-separated
 * labels, and a whole row becomes four HTML table cells. Both list builders walk a row's pairs up
 * to the first zero key, try a table of plain formats, then the cases that need a name looked up
 * or a label computed, and pass the result through fixed. evtrowcells joins the two lists to the
 * rarity and text. evtstorylisting calls it for the rows it finds while following codes from one
 * row to others.
 */
#include "events/text/listings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "runtime/english.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/event.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/worldrecs.h"
#include "world/units/montype.h"

namespace {

// A key and the printf format of its label. The list builders pass one int after the format, so
// fmt must hold exactly one %d.
struct named {
    int key;
    const char *fmt;
};

// Requirement items with a plain number.
constexpr named reqnames[] = {
    {rk::rare, "rare %d, "}, {rk::temple, "temple %d, "}, {rk::lab, "lab %d, "}, {rk::fort, "fort %d, "},
    {rk::minunrest, "minunrest %d, "}, {rk::maxunrest, "maxunrest %d, "}, {rk::mintroops, "mintroops %d, "},
    {rk::maxtroops, "maxtroops %d, "}, {rk::commander, "commander %d, "}, {rk::turn, "turn %d, "},
    {rk::maxturn, "maxturn %d, "}, {rk::minpop, "pop %d, "}, {rk::land, "land %d, "}, {rk::coast, "coast %d, "},
    {rk::swamp, "swamp %d, "}, {rk::waste, "waste %d, "}, {rk::forest, "forest %d, "},
    {rk::mountain, "mountain %d, "}, {rk::freshwater, "freshwater %d, "}, {rk::farm, "farm %d, "},
    {rk::nation, "nation %d, "}, {rk::nonation, "nonation %d, "}, {rk::notfornation, "notfornation %d, "},
    {rk::owncapital, "owncapital %d, "}, {rk::season, "season %d, "}, {rk::noseason, "noseason %d, "},
    {rk::capital, "capital %d, "}, {rk::code, "code %d, "}, {rk::nearbycode, "nearbycode %d, "},
    {rk::nearowncode, "nearowncode %d, "}, {rk::anycode, "anycode %d, "}, {rk::site, "site %d, "},
    {rk::nearbysite, "nearbysite %d, "}, {rk::foundsite, "foundsite %d, "}, {rk::hiddensite, "hiddensite %d, "},
    {rk::maxdominion, "maxdominion %d, "}, {rk::mydominion, "mydominion %d, "}, {rk::dominion, "dominion %d, "},
    {rk::humanoidres, "humanoidres %d, "}, {rk::poptype, "poptype %d, "}, {rk::gem, "gem %d, "},
    {rk::researcher, "researcher %d, "}, {rk::era, "era %d, "}, {rk::noera, "noera %d, "},
    {rk::mindef, "mindef %d, "}, {rk::maxdef, "maxdef %d, "}, {rk::unique, "unique %d, "},
    {rk::fullowner, "fullowner %d, "}, {rk::nativesoil, "nativesoil %d, "}, {rk::freesites, "freesites %d, "},
    {rk::claimedthrone, "claimedthrone %d, "}, {rk::unclaimedthrone, "unclaimedthrone %d, "},
    {rk::pop0ok, "pop0ok %d, "}, {rk::story, "story %d, "}, {rk::indepok, "indepok %d, "},
    {rk::targorder, "targorder %d, "}, {rk::targgod, "targgod %d, "}, {rk::notforally, "notforally %d, "},
    {rk::deflt, "default %d, "},
};

// Indexed by key offset: chaos to unmagic take 0 to 5 and order to magic take 6 to 11, so each
// half must stay in the order of its rk keys.
constexpr const char *scalereq[12] = {"chaos", "lazy", "cold", "death", "unluck", "unmagic",
                                      "order", "prod",  "heat", "growth", "luck",  "magic"};
// Shared by the nopath, path and orpath requirements, each a run of nine consecutive keys in this
// order.
constexpr const char *pathnames[9] = {"fire", "air", "water", "earth", "astral", "death", "nature", "glamour", "blood"};

// Effects whose value prints as a plain number. evtefflist searches here before its special cases,
// so a key listed here does not reach them.
constexpr named effnames[] = {
    {ef::nation, "nation %d, "}, {ef::landgold, "landgold %d, "}, {ef::landprod, "landprod %d, "},
    {ef::kill, "kill %d, "}, {ef::emigration, "emigration %d, "}, {ef::unrest, "unrest %d, "}, {ef::lab, "lab %d, "},
    {ef::id, "id %d, "}, {ef::magicitem, "magicitem %d, "}, {ef::newdom, "newdom %d, "},
    {ef::addequip, "addequip %d, "}, {ef::fort, "fort %d, "}, {ef::defence, "defence %d, "},
    {ef::temple, "temple %d, "}, {ef::revolt, "revolt %d, "}, {ef::visitors, "visitors %d, "},
    {ef::curse, "curse %d, "}, {ef::disease, "disease %d, "}, {ef::incdom, "incdom %d, "},
    {ef::addsite, "newsite %d, "}, {ef::hiddensite, "hiddensite %d, "}, {ef::worldunrest, "worldunrest %d, "},
    {ef::researchaff, "researchaff %d, "}, {ef::taxboost, "taxboost %d, "},
    {ef::worldritrebate, "worldritrebate %d, "}, {ef::worldincdom, "worldincdom %d, "}, {ef::incpop, "incpop %d, "},
    {ef::revealsite, "revealsite %d, "}, {ef::code, "code %d, "}, {ef::code2, "code2 %d, "},
    {ef::resetcode, "resetcode %d, "}, {ef::strikeunits, "strikeunits %d, "}, {ef::revealprov, "revealprov %d, "},
    {ef::linger, "linger %d, "}, {ef::worlddarkness, "worlddarkness %d, "}, {ef::worldcurse, "worldcurse %d, "},
    {ef::worlddisease, "worlddisease %d, "}, {ef::worldmark, "worldmark %d, "}, {ef::worldheal, "worldheal %d, "},
    {ef::worldage, "worldage %d, "}, {ef::pathboost, "pathboost %d, "}, {ef::flagland, "flagland %d, "},
    {ef::gainaff, "gainaff %d, "}, {ef::order, "order %d, "}, {ef::poison, "poison %d, "},
};

// The attribute lets the compiler check arguments against the format: 2 is the position of fmt, 3
// that of the first variable argument.
void add(std::string &s, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void add(std::string &s, const char *fmt, ...)
{
    // One call appends at most 299 characters; vsnprintf drops the rest.
    char b[300];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    s += b;
}

// Takes 64 bits so that an effect value is range-checked before any narrowing. Zero, negative
// numbers and numbers above lastmonster give a question mark.
const char *mon(int64_t m) { return m > 0 && m <= lastmonster ? monster[m].name : "?"; }

// fixtext works on a char buffer, so the string goes through a local copy that keeps at most 1999
// characters.
std::string fixed(std::string s)
{
    char b[2000];
    std::snprintf(b, sizeof b, "%s", s.c_str());
    fixtext(b, sizeof b, 0);
    return b;
}

}  // namespace

// An event number outside the table gives an empty string. A key that no case knows still shows,
// as r with its number and then its value, so no requirement is dropped silently.
std::string evtreqlist(int evt)
{
    std::string s;
    if (evt < 0 || evt >= MAXEVENTS) return s;
    const eventrec &e = event[evt];
    for (int i = 0; i < EVTREQS && e.req[i][0] != 0; i++) {
        const int k = int32_t(e.req[i][0]);
        const int v = int32_t(e.req[i][1]);
        bool done = false;
        for (const named &n : reqnames)
            if (n.key == k) {
                add(s, n.fmt, v);
                done = true;
                break;
            }
        if (done) continue;
        // Runs of consecutive keys use the distance from their first key as index, with both ends
        // included. rk::order + 2 gives 6 + 2 = 8, heat; rk::pathfire + 3 gives earth.
        if (k == rk::fornation) add(s, "fornation %s, ", v >= 0 && v < MAXNATIONS ? nation[v].name : "?");
        else if (k == rk::monster) add(s, "monster %s, ", mon(v));
        else if (k == rk::nomonster) add(s, "nomonster %s, ", mon(v));
        else if (k == rk::nomnr) add(s, "nomnr %s, ", mon(v));
        else if (k == rk::mnr) add(s, "mnr %s, ", mon(v));
        else if (k == rk::targmnr) add(s, "targmnr %s, ", mon(v));
        else if (k == rk::twomonsters) {
            char pl[100];
            add(s, "2monsters %s, ", pluralname(2, mon(v), pl));
        } else if (k >= rk::chaos && k <= rk::unmagic) add(s, "%s %d, ", scalereq[k - rk::chaos], v);
        else if (k >= rk::order && k <= rk::magic) add(s, "%s %d, ", scalereq[6 + k - rk::order], v);
        else if (k >= rk::nopathfire && k <= rk::nopathfire + 8) add(s, "nopath%s %d, ", pathnames[k - rk::nopathfire], v);
        else if (k >= rk::pathfire && k <= rk::pathfire + 8) add(s, "path%s %d, ", pathnames[k - rk::pathfire], v);
        else if (k >= rk::orpathfire && k <= rk::orpathfire + 8) add(s, "orpath%s %d, ", pathnames[k - rk::orpathfire], v);
        else if (k >= rk::targpath1 && k <= rk::targpath4) add(s, "targpath%d %d, ", k - rk::targpath1 + 1, v);
        else add(s, "r%d %d, ", k, v);
    }
    return fixed(s);
}

// Works like evtreqlist, with e as the mark of an unknown key. Monster effects pass the full
// 64-bit c to mon, while numbers print from the int v. A goldbonus shows with half added in
// integer division: 25 prints as gold 37.
std::string evtefflist(int evt)
{
    std::string s;
    if (evt < 0 || evt >= MAXEVENTS) return s;
    const eventrec &e = event[evt];
    for (int i = 0; i < 12 && e.eff[i][0] != 0; i++) {
        const int k = int32_t(e.eff[i][0]);
        const int64_t c = e.eff[i][1];
        const int v = int(c);
        bool done = false;
        for (const named &n : effnames)
            if (n.key == k) {
                add(s, n.fmt, v);
                done = true;
                break;
            }
        if (done) continue;
        // Some labels below are computed from the key's own number with the literals 2, 149 and
        // 159, so renumbering those effect keys means changing the arithmetic too. The highest
        // dice key, 175, gives 175 - 159 = 16 and prints as 16d6units.
        if (k == ef::assassin) add(s, "assassin %s, ", mon(c));
        else if (k >= ef::assfollower1 && k <= ef::assfollower3) add(s, "assfollower%d %s, ", k - 2, mon(c));
        else if (k == ef::assfollower1d3) add(s, "assfollower1d3 %s, ", mon(c));
        else if (k >= ef::vis1d3 && k <= ef::vis4d6) {
            // In key order from vis1d3: vis1d3 + 3 picks 2d6.
            static const char *dice[6] = {"1d3", "1d6", "2d4", "2d6", "3d6", "4d6"};
            add(s, "%svis %s, ", dice[k - ef::vis1d3], gemname(v));
        } else if (k == ef::gold) add(s, "gold %d, ", v);
        else if (k == ef::goldbonus) add(s, "gold %d, ", v + v / 2);
        else if (k == ef::gemloss) add(s, "gemloss %s, ", gemname(v));
        else if (k >= ef::incscale && k <= ef::decscale3) {
            // The three decscale keys must directly follow the three incscale keys: incscale + 4
            // picks decscale2.
            static const char *w[6] = {"incscale", "incscale2", "incscale3", "decscale", "decscale2", "decscale3"};
            add(s, "%s %s, ", w[k - ef::incscale], scalename(v, 0));
        } else if (k == ef::killmon) add(s, "killmon %s, ", mon(c));
        else if (k == ef::stealthcom) add(s, "stealthcom %s, ", mon(c));
        else if (k == ef::killcom) add(s, "killcom %s, ", mon(c));
        else if (k >= ef::fireboost && k <= ef::holyboost) {
            // The order of pathnames with holy added as the tenth.
            static const char *b[10] = {"fire", "air", "water", "earth", "astral", "death", "nature", "glamour", "blood", "holy"};
            add(s, "%sboost %s, ", b[k - ef::fireboost], mon(c));
        } else if (k >= ef::delay && k <= ef::delay50) {
            static const char *w[3] = {"delay", "delay25", "delay50"};
            // Shows up to 15 characters of the next row's text beside the delay. The last row of
            // the table has no successor and gets empty brackets.
            add(s, "%s %d (%.15s), ", w[k - ef::delay], v, evt + 1 < MAXEVENTS ? event[evt + 1].text : "");
        } else if (k == ef::notext) add(s, "notext, ");
        else if (k == ef::transform) add(s, "transform %s, ", mon(c));
        else if (k >= ef::com1 && k <= ef::com5) add(s, "%dcom %s, ", k - 149, mon(c));
        else if (k == ef::unit1) add(s, "1unit %s, ", mon(c));
        else if (k == ef::units1d3) add(s, "1d3units %s, ", mon(c));
        else if (k >= ef::units1d6 && k <= 175) add(s, "%dd6units %s, ", k - 159, mon(c));
        else add(s, "e%d %d, ", k, v);
    }
    return fixed(s);
}

// Writes the cells without enclosing row tags; an event number outside the table gives no cells at
// all.
std::string evtrowcells(int evt)
{
    std::string s;
    if (evt < 0 || evt >= MAXEVENTS) return s;
    add(s, "<td>%d</td><td>%s</td><td>", event[evt].rarity, event[evt].text);
    s += evtreqlist(evt) + "</td><td>" + evtefflist(evt) + "</td>\n";
    return s;
}

// Walks the codes breadth first: each queued code scans the table once, lists its tied rows and
// queues the codes they set. If a row tied to 20 sets 21 and 22, the queue becomes 20, 21, 22.
std::string evtstorylisting(int code)
{
    std::string out;
    static bool seen[1024];
    // The array is static and still holds the marks of the previous call. Being shared, it also
    // rules out overlapping calls.
    std::memset(seen, 0, sizeof seen);
    int queue[4] = {code, 0, 0, 0};
    int nq = 1, kept = 0;
    // Marks go by absolute value modulo 1024, so 7 and -7 share one. Marking the starting code
    // keeps a row that sets it again from queueing it twice.
    seen[std::abs(code) % 1024] = true;
    int last = -1;
    // nq grows inside the loop as codes are found, so the bound must be read afresh each time.
    for (int qi = 0; qi < nq; qi++) {
        const int c = queue[qi];
        for (int e = 0; e < MAXEVENTS && event[e].rarity != evtrare_end; e++) {
            bool tied = evtreq(e, rk::nearbycode, 0) == c || evtreq(e, rk::anycode, 0) == c;
            // A row can carry several code requirements, so the slots are read directly; n limits
            // the comparison to the first ten of them.
            for (int i = 0, n = 0; i < EVTREQS && event[e].req[i][0] != 0 && n < 10 && !tied; i++)
                if (int32_t(event[e].req[i][0]) == rk::code) {
                    n++;
                    tied = int32_t(event[e].req[i][1]) == c;
                }
            if (!tied) continue;
            // Within one scan e only rises, so this skips a row only when the next code's scan
            // begins with the row listed last.
            if (e != last) out += evtrowcells(e);
            last = e;
            for (int key : {ef::code, ef::code2}) {
                const int64_t nc = evteff(e, key, 0);
                if (nc == 0 || seen[std::llabs(nc) % 1024]) continue;
                seen[std::llabs(nc) % 1024] = true;
                // Three kept codes and the starting one fill the four queue entries exactly.
                if (kept < 3) queue[nq++] = int(nc), kept++;
            }
        }
    }
    return out;
}
