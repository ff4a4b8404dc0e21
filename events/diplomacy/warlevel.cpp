/*
 * Keeps the war matrix and the diplomatic messages that lead to changes in it. Levels are written
 * through store and read back through rawwarlevel, and the spread functions copy them within
 * teams. Missives go through writemissive, which allows one outstanding missive from a nation to
 * another. freetoattack joins both sides: it looks at the matrix, the herald byte and the unsent
 * acceptance alike.
 */
#include "events/diplomacy/warlevel.h"

#include <algorithm>
#include <cstdint>

#include "runtime/log.h"
#include "world/messages/msgfields.h"
#include "world/messages/pmsg.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int FIRSTNAT = 5;

// Nation attributes that choose the tone of a declaration of war.
constexpr nkey nk_burnwar = static_cast<nkey>(200);
constexpr nkey nk_undeadwar = static_cast<nkey>(210);
constexpr nkey nk_sacrificewar = static_cast<nkey>(208);

// The turn-message type of a delivered pact proposal.
constexpr int MSG_PROPOSAL = 20;

bool natok(int n) { return n >= 0 && n < MAXNATIONS; }

void store(int a, int b, int level)
{
    // The signed cast first, then the unsigned one, keeps negative levels in a byte: -13 is stored
    // as 243, and rawwarlevel reads it back as -13.
    warmatrix[a][b] = static_cast<uint8_t>(static_cast<int8_t>(level));
}

int writemissive(int a, int b, int kind)
{
    if (a < 0 || b < 0 || !natok(a) || !natok(b)) return -1;
    // Disciples can be sent neither a declaration nor a proposal, but answers have higher kinds
    // and pass. Refusing before the clearing leaves a's older missives in place.
    if (kind <= pm_propose && isdisciple(b)) return -2;
    clearmissives(a, b);
    const int s = newpmsg(a, b);
    if (s < 0) return s;
    switch (kind) {
    case pm_war: t2pmsg(a, s, wartext(a), nationname(a, 0)); break;
    case pm_propose: t2pmsg(a, s, "We propose peace and a non-aggression treaty"); break;
    case pm_accept: t2pmsg(a, s, "We accept the non-aggression treaty"); break;
    default: t2pmsg(a, s, "We decline the non-aggression treaty"); break;
    }
    // This tag, not the text, is what clearmissives and freetoattack go by.
    pmsg[a][s].giftkind = uint8_t(kind);
    return s;
}

}  // namespace

int rawwarlevel(int a, int b)
{
    if (!natok(a) || !natok(b)) return 0;
    return static_cast<int8_t>(warmatrix[a][b]);
}

int getwarlevel(int a, int b)
{
    if (a < FIRSTNAT || b < FIRSTNAT || !natok(a) || !natok(b)) return 0;
    if (sameteam(a, b)) return WL_TEAM;
    return rawwarlevel(a, b);
}

void setwarlevel(int a, int b, int level)
{
    if (a < 0 || b < 0 || !natok(a) || !natok(b)) return;
    // The limit of 125 keeps the level inside a signed byte.
    level = std::clamp(level, -WL_STORE, WL_STORE);
    store(a, b, level);
    store(b, a, level);
    dbg("setwarlevel %s-%s -> %d\n", nationname(a, 0), nationname(b, 0), level);
    // Both directions are stored before spreading, because spreadwarlevel reads the level to copy
    // from the matrix.
    spreadwarlevel(a, b);
    spreadwarlevel(b, a);
}

void spreadwarlevel(int a, int b)
{
    if (a < 0 || b < 0 || !natok(a) || !natok(b)) return;
    dbg2("spreadwarlevel %d-%d\n", a, b);
    const int level = rawwarlevel(a, b);
    dbg2("spreadwarlevel = %d\n", level);
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        // Only the mates' levels towards b change; b's levels towards them stay as they are.
        if (n == a || n == b || !sameteam(a, n)) continue;
        if (rawwarlevel(n, b) == level) continue;
        store(n, b, level);
        dbg2("spreadwarlevel %s-%s -> %d\n", nationname(n, 0), nationname(b, 0), level);
    }
}

int increasewarlevel(int a, int b, int step, int minimum, int spread)
{
    if (a < 0 || b < 0 || !natok(a) || !natok(b)) return 0;
    if (spread == 2) {
        // From here on b is the team leader, so the frozen test and the new level are taken from
        // a's level towards the leader.
        b = teamleader(b);
        if (b < 0) return 0;
    }
    if (sameteam(a, b)) return 0;
    const int old = rawwarlevel(a, b);
    if (old < 0) return 0;
    // With step 5 and minimum 10, an old level of 3 gives 10, 20 gives 25 and 98 gives 100.
    const int level = std::min(WL_MAX, std::max(minimum, old + step));
    store(a, b, level);
    dbg("increasewarlevel %s-%s -> %d (min %d)\n", nationname(a, 0), nationname(b, 0), level,
        minimum);
    if (spread == 1) spreadwarlevel(a, b);
    if (spread == 2) {
        for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
            if (n == b || teamleader(n) != b || kingdom[n].controller == 0) continue;
            store(a, n, level);
            spreadwarlevel(a, n);
        }
    }
    return level;
}

void spreadwartodis(int n)
{
    // Does nothing unless n leads a team of at least two.
    if (n < FIRSTNAT || !natok(n) || teamleader(n) != n || teamsize(n) < 2) return;
    dbg2("spreadwartodis: %s\n", nationname(n, 0));
    for (int m = FIRSTNAT; m < MAXNATIONS; m++) {
        if (m == n || teamleader(m) != n || kingdom[m].controller == 0) continue;
        dbg2("spreadwartodis: %s %s\n", nationname(n, 0), nationname(m, 0));
        for (int k = FIRSTNAT; k < MAXNATIONS; k++) {
            if (k == m) continue;
            const int level = rawwarlevel(n, k);
            if (rawwarlevel(m, k) != level) {
                store(m, k, level);
                dbg2("spreadwartodis: %s war on %s (%d)\n", nationname(m, 0), nationname(k, 0),
                     level);
            }
            // Only levels -19..-1 are mirrored, so that a pact binds k towards the member too;
            // ordinary levels and -99 stay one-way.
            if (level >= WL_PACTLOW && level <= -1) store(k, m, level);
        }
    }
}

int freetoattack(int a, int b)
{
    if (a < 0 || b < FIRSTNAT || !natok(a) || !natok(b)) return 1;
    const int level = rawwarlevel(a, b);
    // The team level -99 lies below this range and so doesn't count as a pact here.
    if (level >= -89 && level <= -1) return 0;
    if (kingdom[a].kset1[b] == HERALD_SENT) return 0;
    // An acceptance already written binds a even while the matrix still shows an ordinary level.
    for (const pmsgrec &p : pmsg[a])
        if (p.to == b && p.giftkind == pm_accept) return 0;
    return 1;
}

const char *wartext(int nation)
{
    // The first matching attribute wins, so the order of the tests matters. Each text needs its
    // %s, which writemissive fills with the nation's name.
    if (nationdefattr(nation, nk_burnwar) >= 1)
        return "A message from %s\n\nWe shall burn your nation to the ground!";
    if (nationdefattr(nation, nk_undeadwar) >= 1)
        return "A message from %s\n\nYour nation will be destroyed and your people shall join our "
               "legion of the dead!";
    if (nationdefattr(nation, nk_sacrificewar) >= 1)
        return "A message from %s\n\nYour nation will be conquered and your people shall be "
               "sacrificed to the coming God!";
    return "A message from %s\n\nWe hereby declare war upon your unholy nation.";
}

int declarewar(int a, int b) { return writemissive(a, b, pm_war); }
int proposenap(int a, int b) { return writemissive(a, b, pm_propose); }

int acceptnap(int a, int b)
{
    dbg("acceptnap from %d to %d\n", a, b);
    return writemissive(a, b, pm_accept);
}

int declinenap(int a, int b)
{
    dbg("declinenap from %d to %d\n", a, b);
    return writemissive(a, b, pm_decline);
}

int clearmissives(int a, int b)
{
    if (a < 0 || b < 0 || !natok(a) || !natok(b)) return 0;
    int n = 0;
    for (pmsgrec &p : pmsg[a]) {
        if (p.to != b || p.giftkind < pm_war || p.giftkind > pm_decline) continue;
        // Setting the recipient to -1 frees the slot.
        p.to = -1;
        n++;
    }
    return n;
}

int unansweredmissives(int a, int answer)
{
    if (a < 0 || !natok(a)) return 0;
    int n = 0;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (r.msgtype != MSG_PROPOSAL || r.player != a) continue;
        const int from = msgfrom(r);
        if (!natok(from)) continue;
        // With answer set, a refusal written for one proposal also settles a later one from the
        // same nation, which is then not counted again.
        if (countpmsg(a, from, pm_accept) > 0 || countpmsg(a, from, pm_decline) > 0) continue;
        n++;
        if (answer) {
            dbg("unresponed missive %d %d\n", a, from);
            declinenap(a, from);
        }
    }
    return n;
}
