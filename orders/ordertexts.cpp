/*
 * Turns order rules and dominion scales into short English lines. Negative scale values are the
 * good side, except on scale 2, where the distance from the nation's ideal counts, so the formulas
 * flip the sign for gains. One function words a single scale in a province, another its battle
 * effects, and a third adds up the six scales of a design, where one effect can get shares from
 * several scales. The single line and the summary repeat the same rules with shared constants, so
 * a change to one has to be matched in the other.
 */
#include "orders/ordertexts.h"

#include <cstdio>
#include <cstring>

#include "host/autosearch.h"  // starts: the host's own choice of a search target
#include "mods/genconst.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/magesearch.h"
#include "world/game/econconst.h"
#include "world/game/gameconst.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/sitesearch.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"
#include "world/units/unitstrat.h"

namespace {

constexpr nkey nk_nopreach = static_cast<nkey>(169);
constexpr nkey nk_nodeathsupply = static_cast<nkey>(170);
constexpr nkey nk_halfcoldinc = static_cast<nkey>(309);
constexpr nkey nk_halfdeathinc = static_cast<nkey>(359);
// Steps of the order scale; no keyword of the mods reaches them.
constexpr int orderresources = 3;
constexpr int orderrecpoints = 10;
constexpr int orderunrest = 1;

int iabs(int v)
{
    return v < 0 ? -v : v;
}

bool has(int nation, nkey key)
{
    return nation >= 0 && nation < MAXNATIONS && nationdefattr(nation, key) > 0;
}

int coldinc(int nation)
{
    return has(nation, nk_halfcoldinc) ? coldincome / 2 : coldincome;
}

// Research of the magic scale's value: negative values are Magic.
int scaleresearch(int v)
{
    // Dividing by -3 turns the sign round: -3 gives exactly researchscale and 3 gives its
    // negative. Values past 5 either way count as 5, and the division drops fractions.
    const int c = v < -5 ? -5 : v > 5 ? 5 : v;
    return c * researchscale / -3;
}

// Needs a terminated buf, since strlen finds where to go on. Text that does not fit is cut, and a
// full buffer is left as it is.
void append(char *buf, int size, const char *text)
{
    const int used = static_cast<int>(std::strlen(buf));
    if (used < size - 1) std::snprintf(buf + used, size - used, "%s", text);
}

}  // namespace

int uselessorder(int cnr, int k, char *buf, int size)
{
    if (buf && size > 0) buf[0] = 0;
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = c2u(cnr);
    if (u < 0) return 0;
    const int p = unit[u].lnr;
    if (p < 0) return 1;
    const int n = getunitnation(u);
    if (n < 0 || p >= MAXLAND) return 0;
    const char *why = nullptr;
    int useless = 0;
    switch (k) {
    case ho_preach:
    case ho_preach2: {
        // Answers 1 without a reason, so a caller must go by the result and not by the text.
        if (nationdefattr(n, nk_nopreach) > 0) return 1;
        const landrec &l = land[p];
        // Two points for each level in path 9, plus one for a temple in a province whose fort the
        // team holds: level 2 with a temple gives 5, so a dominion of 5 is already at the top and
        // 4 is not. Where fd is not positive the limit does not stop preaching.
        int limit = 2 * gm(cnr, 9);
        if (sameteam(n, l.fortowner) && l.temple > 0) limit++;
        if (fd(n, p) > 0 && l.domstr >= limit) {
            useless = 1;
            why = "Preaching cannot be used to raise the dominion of this province any higher.";
        }
        break;
    }
    case ho_search:
        if (capitalnation2(p) >= 0) {
            useless = 1;
            why = "Capitals are searched from the start and are highly unlikely to contain any "
                  "magical sites.";
        } else if (!cansearch(cnr, p)) {
            useless = 1;
            why = "A spellcaster this good or better has already searched this province.";
        }
        break;
    case ho_autosearch:
        // Where an auto-searcher goes next is the host step's rule, which
        // the order menus ask here.
        if (autosearchtarget(cnr, 200, 1) < 0) {
            useless = 1;
            why = "A spellcaster this good or better has already searched all nearby friendly "
                  "provinces.";
        }
        break;
    default:
        break;
    }
    // A null buf is allowed and asks for the answer alone.
    if (why && buf && size > 0) std::snprintf(buf, size, "%s", why);
    return useless;
}

void scaleeffecttext(int nation, int lnr, int s, int v, int seen, char *buf, int size)
{
    if (!buf || size < 1) return;
    buf[0] = 0;
    const bool hostile = seen < 0;
    const int a = iabs(v);
    // What a hostile dominion does not grant.
    auto h = [hostile](int amount) { return hostile ? 0 : amount; };
    switch (s) {
    case 0:
        if (v < 0) {
            // Gains pass through h, which makes them 0 under hostile dominion. The event figure
            // uses v and not a, so it prints its own minus sign and the format has no plus for it.
            std::snprintf(buf, size,
                          "Income +%d%%, resources +%d%%, random events %d%%, unrest reduction +%d, "
                          "recruitment points +%d%%",
                          h(a * turmoilincome), h(a * orderresources), v * turmoilevents,
                          a * orderunrest, h(a * orderrecpoints));
            // The -5 text stands in place of the -4 one and is not added to it.
            if (v == -4) append(buf, size, ", research -2");
            if (v == -5) append(buf, size, ", research -4");
        } else if (v > 0) {
            std::snprintf(buf, size,
                          "Income -%d%%, resources -%d%%, random events +%d%%, unrest reduction -%d, "
                          "recruitment points -%d%%",
                          v * turmoilincome, v * orderresources, v * turmoilevents, v * orderunrest,
                          v * orderrecpoints);
        }
        break;
    case 1:
        if (v < 0) {
            std::snprintf(buf, size, "Income +%d%%, resources +%d%%", h(a * slothincome),
                          h(a * slothresources));
            if (v == -4) append(buf, size, ", unrest +1-5/month");
            if (v == -5) append(buf, size, ", unrest +1-15/month");
        } else if (v > 0) {
            std::snprintf(buf, size, "Income %d%%, resources %d%%", -v * slothincome,
                          -v * slothresources);
        }
        break;
    case 2: {
        const int ideal = nation >= 0 && nation < MAXNATIONS ? idealcold(nation, lnr) : 0;
        // Too cold and too warm cost alike: with an ideal of -1, a v of 2 and a v of -4 both give
        // d = 3.
        const int d = iabs(ideal - v);
        if (v != ideal)
            std::snprintf(buf, size, "Income %d%%, supplies %d%%", -(d * coldinc(nation)),
                          -(d * coldsupply));
        // Population loss depends on how far v is from 0, whatever climate the nation likes.
        if (a == 4) append(buf, size, ", population kill 0.25%");
        if (a == 5) append(buf, size, ", population kill 1%");
        break;
    }
    case 3:
        if (v != 0) {
            // Two separate attributes do the halving: one for the income share, the other for the
            // change of population.
            const int k = has(nation, nk_halfdeathinc) ? 50 : 100;
            const int k2 = has(nation, static_cast<nkey>(360)) ? 50 : 100;
            const int income = a * deathincome * k / 100;
            // deathdeath counts hundredths of a percent: 2 steps of 20 at k2 = 100 give 2 * 20 *
            // 100 / 10000.0 = 0.40 percent. The floating-point division keeps the decimals.
            const double growth = static_cast<double>(a) * deathdeath * k2 / 10000.0;
            const bool supplies = !has(nation, nk_nodeathsupply);
            if (v < 0) {
                if (supplies)
                    std::snprintf(buf, size, "Income +%d%%, supplies +%d%%, growth +%.2f%%", income,
                                  a * deathsupply, growth);
                else
                    std::snprintf(buf, size, "Income +%d%%, growth +%.2f%%", income, growth);
                if (v == -4) append(buf, size, ", slowly turns plains to forests");
                if (v == -5) append(buf, size, ", slowly turns plains and farms to forests");
            } else if (supplies) {
                std::snprintf(buf, size, "Income %d%%, supplies %d%%, growth -%.2f%%", -income,
                              -v * deathsupply, growth);
            } else {
                std::snprintf(buf, size, "Income %d%%, growth -%.2f%%", -income, growth);
            }
        }
        break;
    case 4:
        if (v < 0) {
            // Events grow more frequent on both sides of this scale, hence a here and the positive
            // v below; only the share of good events changes sign.
            std::snprintf(buf, size, "Random events +%d%%, event is good +%d%%", a * luckevents,
                          h(a * misfortune));
            if (v == -4) append(buf, size, ", income -5%, resources -5%");
            if (v == -5) append(buf, size, ", income -15%, resources -15%");
        } else if (v > 0) {
            std::snprintf(buf, size, "Random events +%d%%, event is good %d%%", v * luckevents,
                          -v * misfortune);
        }
        break;
    case 5:
        if (v < 0) {
            std::snprintf(buf, size, "Research +%d RP", h(scaleresearch(v)));
            if (v == -4) append(buf, size, ", unrest +1-5/month, rare horror marks");
            if (v == -5) append(buf, size, ", unrest +1-15/month, horror marks");
        } else if (v > 0) {
            std::snprintf(buf, size, "Research %d RP", scaleresearch(v));
        }
        break;
    default:
        if (v != 0) std::snprintf(buf, size, "Unknown effect");
        break;
    }
}

char *scalebattletext(int, int s, int v, char *buf, int size)
{
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    const int a = iabs(v);
    // Starts at 3 steps, for heat and cold alike: a = 3 gives +2 and a = 5 gives +4.
    if (s == 2 && a > 2) std::snprintf(buf, size, "Encumbrance +%d", a - 1);
    if (s == 5 && v != 0) {
        std::snprintf(buf, size, "Spell casting fatigue +%d%%", v * 10);
        if (a > 1) {
            char more[64];
            // Half of v with the fraction dropped, so 3 gives 1 and 5 gives 2. A single step would
            // give 0, which the test on a keeps out.
            std::snprintf(more, sizeof more, ", Magic Resistance +%d", v / 2);
            append(buf, size, more);
        }
    }
    // For a negative v the formats put a plus in front of a minus, as in "+-30%"; fixtext gets the
    // text only after the last piece is in.
    fixtext(buf, size, 0);
    return buf;
}

int scalesummarytext(int nation, char *buf, int size)
{
    fatalif(!buf || size <= 0, "Bad BES");
    buf[0] = 0;
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    const int8_t *sc = dominion[nation].scale;
    const int o = sc[0], p = sc[1], t = sc[2], g = sc[3], l = sc[4], m = sc[5];
    const int d = iabs(idealcold(nation, -1) - t);
    // The bad side is positive, so terms are subtracted and a scale on its good side adds income.
    // The climate term can only lower it, since d is never negative.
    int income = -(g * deathincome * (has(nation, nk_halfdeathinc) ? 50 : 100)) / 100 -
                 o * turmoilincome - p * slothincome - d * coldinc(nation);
    int resources = -o * orderresources - p * slothresources;
    if (l == -4) income -= 5, resources -= 5;
    if (l == -5) income -= 15, resources -= 15;
    const int unrest = -o * orderunrest;
    const int recpoints = -o * orderrecpoints;
    const int supplies =
        -(d * coldsupply) - (has(nation, nk_nodeathsupply) ? 0 : g * deathsupply);
    const int growth = growthrate(nation, -1, 3, g) + growthrate(nation, -1, 2, t);
    // Scale 0 counts with its sign and can lower the event chance, while scale 4 raises it in both
    // directions, so the two can cancel out.
    const int events = o * turmoilevents + iabs(l) * luckevents;
    const int luck = -l * misfortune;
    int research = scaleresearch(m);
    if (o == -4) research -= 2;
    if (o == -5) research -= 4;

    int count = 0;
    char item[80];
    auto add = [&](int amount, const char *fmt) {
        // An effect whose shares add up to 0 is neither written nor counted. The format must take
        // exactly one int.
        if (amount == 0) return;
        std::snprintf(item, sizeof item, fmt, amount);
        append(buf, size, item);
        count++;
    };
    add(income, "Income +%d%%, ");
    add(unrest, "Unrest reduction +%d, ");
    add(recpoints, "Rec Points +%d%%, ");
    add(resources, "Resources +%d%%, ");
    add(supplies, "Supplies +%d%%, ");
    if (growth != 0) {
        // growth is in hundredths of a percent, so 25 prints as +0.25%. The sign stands in the
        // format, which is why the amount goes in without one.
        std::snprintf(item, sizeof item, growth > 0 ? "Growth +%.2f%%, " : "Growth -%.2f%%, ",
                      iabs(growth) / 100.0);
        append(buf, size, item);
        count++;
    }
    add(events, "Events +%d%%, ");
    add(luck, "Luck +%d%%, ");
    add(research, "Research +%d RP, ");
    // These notes do not raise count, so the answer can be smaller than the number of pieces in
    // buf.
    if (g < -3) append(buf, size, "slowly turns plains to forests, ");
    if (m < -3) append(buf, size, "unrest +1-5/month, rare horror marks, ");
    if (p < -3) append(buf, size, "unrest +1-5/month, ");
    fixtext(buf, size, 0);
    return count;
}
