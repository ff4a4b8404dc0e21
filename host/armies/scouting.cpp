// Scout reports on provinces.
#include "host/armies/scouting.h"

#include <algorithm>
#include <cstdio>
#include <cstdarg>
#include <cstring>

#include "ai/comstr.h"
#include "world/armies/aivalues.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/messages/scoutmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

// Turns the units in a province into the text and figures of a report message, with as much error
// as the given precision allows. The path runs from scoutprovince, which rejects provinces not
// worth reporting, to reportslot, which finds or makes the message, to addscoutinfo, which writes
// it. addscoutinfo counts the units the observer can see, distorts that number, groups the units
// by monster name and picks which groups to mention. The text grows by appending, so the order of
// the calls is the order of the sentences. Random draws shape the result, so allies get a copy
// instead of a second run.
constexpr int KINDS = 100;
constexpr int ench_hidefort = 111;
constexpr int ench_mirage = 53;
constexpr ukey k_falsearmy = static_cast<ukey>(419);
constexpr ukey k_veiled = static_cast<ukey>(420);
constexpr ukey k_power = static_cast<ukey>(183);

// One group of the army: the monster number and the unit index of the first member met, and the
// number of members. Later tests of size, power and flight look at that first unit only and let it
// stand for the group.
struct kind {
    int mnr, count, first;
};

void add(char *text, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Appends at the current end of the text, so the buffer must already hold a terminated string.
// Output that does not fit is cut at MSGTEXTLEN, and once the buffer is full further calls do
// nothing.
void add(char *text, const char *fmt, ...)
{
    const size_t n = std::strlen(text);
    if (n + 1 >= MSGTEXTLEN) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text + n, MSGTEXTLEN - n, fmt, ap);
    va_end(ap);
}

bool leads(int u) { return unit[u].master == -1 || unit[u].master == -2; }

// Highest value of the key among the nation's living units in the province. The search starts at
// 0, so the result is 0 when the nation has no unit there, and a negative value is not reported.
int maxattr(int lnr, int nation, ukey key)
{
    int best = 0;
    for (int u : provunits(lnr))
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == nation)
            best = std::max(best, static_cast<int>(unitattr(u, key, 1)));
    return best;
}

// Decides whether a unit enters the report on side o. The observer's own units are left out even
// if he is in o's team. Full sight lifts the stealth flag and invisibility but not sneaking, which
// is tested before it. The counting and the grouping loops both use this test with the same
// arguments, so they agree on the units.
bool seen(int u, int lnr, int o, int observer, bool fullsight)
{
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != lnr || !leads(u) || !sameteam(r.owner, o) || r.owner == observer) return false;
    if (issneaking(u)) return false;
    if (fullsight) return true;
    if (r.mnr >= 0 && r.mnr < monstercap && (monster[r.mnr].flags & mf_stealthy)) return false;
    return unitattr(u, ukey::invisible, 1) < 1;
}

// Weighs a unit for the powerful and flying sentences. With 30 hp, 2 in k_power, 1 in awe and a gm
// value of 3, a commander gets 30 + 20 + 5 + 45 = 100, which just misses the limit of more than
// 100 for a powerful unit.
int unitpower(int u)
{
    int p = unit[u].hp + 10 * static_cast<int>(unitattr(u, k_power, 1)) + 5 * static_cast<int>(unitattr(u, ukey::awe, 1));
    if (unit[u].cnr >= 0) p += 15 * gm(unit[u].cnr, 53);
    return p;
}

}  // namespace

int reportprecision(int m) { return m >= 0 && m < MAXMSG ? msg[m].ref[3] : 0; }

// Here p is the precision: -1 also grants full sight, 0 leaves the count as it is, and larger
// values add error. The message text is appended to, so a prefix written earlier stays in front. A
// negative m is ignored.
void addscoutinfo(int m, int lnr, int observer, int p, int mode)
{
    fatalif(lnr > 1989, "addscoutinfo: bad lnr");
    fatalif(observer > 499, "addscoutinfo: bad player");
    if (m < 0) return;
    const landrec &x = land[lnr];
    // The side reported on. In mode 0 it is the land's owner, or the fort's holder when the land
    // already belongs to the observer's team. Otherwise it is the team's owner of the land, or
    // else the observer, whose own units seen() then leaves out.
    int o;
    if (mode == 0) {
        if (sameteam(x.owner, observer) && sameteam(x.fortowner, observer)) return;
        o = sameteam(x.owner, observer) ? x.fortowner : x.owner;
    } else {
        o = sameteam(x.owner, observer) ? x.owner : observer;
    }
    const char *adj = mode == 0 ? "enemy" : "allied";
    const bool fullsight = p == -1 || maxattr(lnr, observer, ukey::spiritsight) + maxattr(lnr, observer, ukey::truesight) > 0;
    int h = 0;
    for (int u : provunits(lnr))
        if (seen(u, lnr, o, observer, fullsight)) h++;
    // The enchantment conceals the fort from an observer who holds neither land nor fort and is
    // not in the fort holder's team. It silences the sentences on the fort and its construction,
    // not the unit count.
    const bool hiding = observer != x.owner && observer != x.fortowner && !sameteam(observer, x.fortowner) &&
                        findench(ench_hidefort, lnr, -1) >= 0;
    int veiled = 0;
    if (mode == 0) {
        // A false army raises the number only. No group is made for it, so h can be above 0 while
        // there are no kinds to describe.
        const int fa = maxattr(lnr, o, k_falsearmy);
        if (fa > 0) dbg("falsearmy %d in lnr %d\n", fa, lnr);
        h += fa;
        veiled = maxattr(lnr, o, k_veiled);
    }
    // The error is proportional to the count. With h 50, p 20 and a draw of 150 it adds 20 * 50 *
    // 50 / 10000 = 5, and 55 is then rounded to 60. Integer division leaves small counts alone:
    // with h 3 and p 20 even a draw of 199 adds 0.
    if (p > 0) {
        h += p * (rndn(200) - 100) * h / 10000;
        if (h > 10) h = (h + 5) / 10 * 10;
    }
    bool mirage = false;
    const int me = findench(ench_mirage, -1, -1);
    // The mirage works only where its caster's team is the side reported on and also has the
    // dominion. It comes after the rounding, so it replaces the final figure: a count of 20 with a
    // second draw of 130 becomes 26.
    if (me >= 0 && sameteam(ench[me].castnation, o) && sameteam(ench[me].castnation, x.domnation)) {
        mirage = true;
        h = rndn(100) < 50 ? 0 : h * rndn(500) / 100;
    }
    msgrec &r = msg[m];
    r.val[0] = h;
    char *text = r.text;
    if (h == 0) {
        add(text, "The province is free from %s military units. ", adj);
    } else {
        if (x.owner == x.fortowner) {
            if (p == 0) add(text, "The province contains %d %s units. ", h, adj);
            else if (h == 1) add(text, "The province seems to contain only one %s unit. ", adj);
            else add(text, "The province contains about %d %s units. ", h, adj);
        } else if (x.fortowner == o) {
            if (p == 0) add(text, "The besieged %s army consists of %d units. ", adj, h);
            else if (h == 1) add(text, "The besieged %s army seems to contain only one unit. ", adj);
            else add(text, "The besieged %s army is about %d units large. ", adj, h);
        } else {
            if (p == 0) add(text, "The besieging army consists of %d %s units. ", h, adj);
            else if (h == 1) add(text, "The besieging army seems to contain only one %s unit. ", adj);
            else add(text, "The besieging %s army is about %d units large. ", adj, h);
        }
        // Static, so old entries survive between calls; only the first nk are valid, and each is
        // fully rewritten when it is taken.
        static kind kinds[KINDS];
        int nk = 0, boss = -1, bosspower = -1;
        for (int u : provunits(lnr)) {
            if (!seen(u, lnr, o, observer, fullsight)) continue;
            const int mnr = unit[u].mnr;
            fatalif(mnr < 0, "asi: bad uni type");
            // The strongest commander becomes the boss. On a tie the first one found stays, and
            // since boss is set only here, unit[boss].cnr is a valid index into com later on.
            if (unit[u].cnr >= 0) {
                const int pw = unitstr(u) + 10 * gm(unit[u].cnr, 55);
                if (pw > bosspower) {
                    bosspower = pw;
                    boss = u;
                }
            }
            // Groups are matched by name, so monsters with different numbers but the same name are
            // counted together under the first number met. When the table is full a new name is
            // dropped, while known names go on being counted.
            int k = 0;
            while (k < nk && std::strcmp(monster[kinds[k].mnr].name, monster[mnr].name) != 0) k++;
            if (k == nk) {
                if (nk == KINDS) continue;
                kinds[nk++] = kind{mnr, 0, u};
            }
            kinds[k].count++;
        }
        // Rank k needs at least 2k + 1 units, that is 1, 3, 5, 7 and 9. Groups of 12, 9 and 4 fill
        // ranks 0 and 1, but the 4 falls short of the 5 needed for rank 2 and goes unlisted. On
        // equal counts the later group wins.
        int place[5] = {-1, -1, -1, -1, -1};
        bool placed[KINDS] = {};
        for (int k = 0; k < 5; k++) {
            int best = -1;
            for (int i = 0; i < nk; i++)
                if (!placed[i] && kinds[i].count >= 2 * k + 1 && (best < 0 || kinds[i].count >= kinds[best].count))
                    best = i;
            if (best >= 0) {
                place[k] = best;
                placed[best] = true;
            }
        }
        // Under a mirage neighbouring ranks may change places. Working from the back lets a group
        // climb from rank 3 to rank 0, which falsifies the main monster stored below.
        if (mirage)
            for (int a : {2, 1, 0})
                if (place[a + 1] >= 0 && rndn(100) < 50) std::swap(place[a], place[a + 1]);
        int huge = -1, powerful = -1, flying = -1;
        // Groups that stand out by size, power or flight are sought only when neither a veil nor a
        // mirage hides the army.
        if (!veiled && !mirage) {
            const int size0 = place[0] >= 0 ? getsize(kinds[place[0]].first) : 0;
            for (int i = 0; i < nk; i++) {
                const int s = getsize(kinds[i].first);
                // A huge group must be larger than the most numerous one, and size helps the draw:
                // size 6 passes on a draw below 72.
                if (s > 5 && s > size0 && rndn(100) < 12 * s && (huge < 0 || s > getsize(kinds[huge].first))) huge = i;
            }
            int bestp = 0;
            for (int i = 0; i < nk; i++) {
                const int pw = unitpower(kinds[i].first);
                if (pw > 100 && pw > rndn(200) && pw > bestp) {
                    bestp = pw;
                    powerful = i;
                }
            }
            int bestf = 1;
            for (int i = 0; i < nk; i++) {
                if (i == huge || i == powerful || !canflymounted(kinds[i].first, 0)) continue;
                const int pw = unitpower(kinds[i].first);
                // Numbers help a flying group to be noticed, but the strongest single unit decides
                // between those noticed. A power of 12 with 5 units gives 60 against the draw.
                if (pw * kinds[i].count > rndn(100) && pw > bestf) {
                    bestf = pw;
                    flying = i;
                }
            }
        }
        // A veil hides the second group by adding its count to the first: 12 and 9 become a single
        // 21. This must precede the storing of the figures below, or they would give the second
        // group away.
        if (veiled && place[1] >= 0 && place[0] >= 0) {
            kinds[place[0]].count += kinds[place[1]].count;
            place[1] = -1;
        }
        const int main = place[0] >= 0 ? place[0] : huge >= 0 ? huge : powerful;
        if (main >= 0) {
            r.val[1] = kinds[main].mnr;
            r.val[2] = kinds[main].count;
        }
        if (place[1] >= 0) {
            r.val[3] = kinds[place[1]].mnr;
            r.ref[1] = kinds[place[1]].count;
        }
        const int bosstype = boss >= 0 ? unit[boss].mnr : -1;
        const bool bosspowerful = powerful >= 0 && bosstype == kinds[powerful].mnr;
        // Tests the reported number, not the true one. A false army alone can make it 1 with no
        // groups at all, hence the check on nk before kinds[0] is read.
        if (h == 1) {
            if (bosspowerful && boss >= 0)
                add(text, "The %s force appears to consist of only %s the %s. But %s appears to be very powerful none the "
                          "less. ", adj, com[unit[boss].cnr].name, monster[bosstype].name, com[unit[boss].cnr].name);
            else if (nk > 0)
                add(text, "The %s force appears to consist of a single %s. ", adj, monster[kinds[0].mnr].name);
        } else {
            // The ranks are counted beforehand because the separator depends on how many follow:
            // three names get a comma, then "and", then a full stop. Empty ranks are skipped,
            // since a veil can leave a gap at rank 1.
            int filled = 0;
            for (int k = 0; k < 5; k++)
                if (place[k] >= 0) filled++;
            if (filled > 0) {
                add(text, "The army consists of mainly ");
                int done = 0;
                for (int k = 0; k < 5; k++) {
                    if (place[k] < 0) continue;
                    done++;
                    add(text, "%s%s", pluralname_buf(monster[kinds[place[k]].mnr].name, 10),
                        done == filled ? ". " : done == filled - 1 ? " and " : ", ");
                }
            }
            auto inplaces = [&](int i, int n) {
                for (int k = 0; k < n; k++)
                    if (place[k] == i) return true;
                return false;
            };
            // Only the first four ranks count as already mentioned here, so a huge group listed
            // fifth still gets its own sentence.
            if (huge >= 0 && !inplaces(huge, 4) && kinds[huge].mnr != bosstype) {
                if (kinds[huge].count == 1)
                    add(text, "A huge %s was seen towering over the army. ", monster[kinds[huge].mnr].name);
                else
                    add(text, "%d huge %s were seen towering over the army. ", kinds[huge].count,
                        pluralname_buf(monster[kinds[huge].mnr].name, kinds[huge].count));
            }
            if (powerful >= 0 && !inplaces(powerful, 5) && powerful != huge && kinds[powerful].mnr != bosstype)
                add(text, "A %s was also seen in the army, it radiated power. ", monster[kinds[powerful].mnr].name);
            if (flying >= 0 && !inplaces(flying, 5) && kinds[flying].mnr != bosstype) {
                if (kinds[flying].count == 1)
                    add(text, "Sometimes a %s could be seen flying over the army camp. ", monster[kinds[flying].mnr].name);
                else
                    add(text, "Several %s could also be seen flying over the army camp. ",
                        pluralname_buf(monster[kinds[flying].mnr].name, kinds[flying].count));
            }
            // Poor precision makes the commander harder to name: with p 10 the draw must be above
            // 10. A boss of the powerful group's monster type is named regardless of the draw.
            if (boss >= 0 && !veiled && !mirage && (p < rndn(30) || bosspowerful)) {
                if (bosspower > 100)
                    add(text, "The army appears to be commanded by %s the %s who radiates power. ",
                        com[unit[boss].cnr].name, monster[bosstype].name);
                else
                    add(text, "The army appears to be commanded by %s the %s. ", com[unit[boss].cnr].name,
                        monster[bosstype].name);
            }
        }
    }
    // Local defence is described only when land and fort have the same owner and the precision is
    // better than 45. A mirage puts a random strength in place of the real one.
    if (mode == 0 && x.owner >= 5 && p < 45 && x.owner == x.fortowner) {
        const int d = mirage ? rndn(40) : x.pd;
        if (d == 0) add(text, "The province has not organized any local defence. ");
        else if (d < 6) add(text, "The local defence of this province only consists of one officer and a few loyal henchmen. ");
        else if (d < 20) add(text, "The local defence of this province appears to be quite well organized. ");
        else if (d < 35) add(text, "The local defence of this province appears to be very strong and well organized. ");
        else add(text, "The local defence of this province is exceptionally powerful and very well organized. ");
    }
    const int f = x.fortnr;
    fatalif(f >= 50, "bad fort lnr");
    if (mode == 0 && f > 0) {
        if (x.fortowner != observer && x.fortowner != x.owner && x.owner == o)
            add(text, "The army is besieging a %s. ", fortname(f));
        else if (x.owner == x.fortowner && !hiding)
            add(text, "There is a %s located here. The %s must be sieged and conquered if we are to take full control of "
                      "this province. ", fortname(f), fortname(f));
    }
    if (p < 45 && x.owner == x.fortowner && !hiding && x.fortbuild > 0) {
        if (f > 0) add(text, "There is much construction going on in %s and the %s is being upgraded.", x.name, fortname(f));
        else add(text, "A fortification is under construction in this province.");
    }
}

// Keeps at most the best report per nation, province and type. With one of precision 20 stored, a
// new 20 or 30 is refused and a 10 reuses the same message. Source bits add up on reuse, but a
// refused report leaves no bit.
int reportslot(int nation, int lnr, int precision, int kindflag, int bits)
{
    if (nation < 0 || nation >= MAXNATIONS || kingdom[nation].controller != 1) return -1;
    const int type = kindflag ? 8 : 5;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        msgrec &r = msg[m];
        if (r.msgtype != type || r.player != nation || r.ref[0] != lnr) continue;
        if (precision >= r.ref[3]) return -1;
        r.text[0] = 0;
        r.ref[2] |= bits;
        r.ref[3] = precision;
        return m;
    }
    const int m = newmsg(-1, nation, type, lnr);
    if (m < 0) return -1;
    msg[m].ref[2] = bits;
    msg[m].ref[3] = precision;
    return m;
}

// Land of the observer's own team is reported only when the caller sets besieging and the fort is
// held by outsiders.
void scoutprovince(int observer, int lnr, int precision, const char *prefix, int bits, int allies, int besieging)
{
    if (lnr < 0 || lnr >= MAXLAND) return;
    const landrec &x = land[lnr];
    if (sameteam(x.owner, observer) && sameteam(x.fortowner, observer)) return;
    if (!besieging && sameteam(x.owner, observer)) return;
    if ((landmap[lnr].terrain >> tb_vast) & 1) return;
    // A report asks the province's units several times; none moves meanwhile.
    const unitindexhold hold;
    // The first nation to get a slot has the report written, always from the observer's view, even
    // if that nation is an ally. The others copy text and figures, so the team reads the same
    // numbers instead of separate random ones.
    int first = -1;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (n != observer && !(allies && sameteam(n, observer))) continue;
        const int m = reportslot(n, lnr, precision, 0, bits);
        if (m < 0) continue;
        if (first < 0) {
            first = m;
            if (prefix && prefix[0]) add(msg[m].text, "%s", prefix);
            addscoutinfo(m, lnr, observer, precision, 0);
            continue;
        }
        msgrec &a = msg[m];
        const msgrec &b = msg[first];
        std::memcpy(a.text, b.text, sizeof a.text);
        for (int v = 0; v < 4; v++) a.val[v] = b.val[v];
        a.ref[1] = b.ref[1];
    }
}
