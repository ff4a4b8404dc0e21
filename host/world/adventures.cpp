// Site adventures: traps, treasure and the guardians of ruins.
#include "host/world/adventures.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/magic/hitunit.h"
#include "host/scenes/monass.h"
#include "magic/items/itemuse.h"
#include "world/tables/itempick.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/sites.h"
#include "world/tables/weapon.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"

namespace {

// Bounds the redraw loops in advtrap and advtreasure, which throw away results that do not fit the
// level. At level 0 no trap fits, so advtrap ends only through this limit.
constexpr int MAXDRAWS = 10000;
constexpr int PATH_FIRE = 0, PATH_WATER = 2, PATH_EARTH = 3, PATH_ASTRAL = 4, PATH_DEATH = 5;
constexpr int FX_DAMAGE = 2, FX_AFFLICT = 11, FX_SENDAWAY = 108;
// Passed to hit as the amount, which for FX_SENDAWAY carries a place instead of damage.
constexpr int PLACE_INFERNO = -12;
constexpr int ADVENTUREXP = 20;

struct trap {
    // The lowest level at which the trap can be drawn.
    int level;
    const char *text;
    bool hishe;  // a second placeholder for he or she
};
// The index of a row is the case number in advtrap's switch, so rows and cases must be moved
// together. The flag hishe must agree with the number of placeholders in the text, because the
// format is only picked at run time.
constexpr trap traps[10] = {
    {1, "A crossbow bolt shot out from a trap and hit %s. ", false},
    {2, "A huge ballista bolt shot out from a trap and hit %s. ", false},
    {3, "A dozen crossbow bolt shot out from a trap and most of them hit %s. ", false},
    {5, "A huge burst of flame hit %s when %s touched a loose stone. ", true},
    {5, "A deadly cold hit %s when %s entered a magic area. ", true},
    {1, "A sword swiped out from a trap and hit %s. ", false},
    {4, "%s got cursed. ", false},
    {10, "%s got blasted by a major magic discharge. ", false},
    {6, "%s got hit by a disintegration trap as %s examined some loot. ", true},
    {7, "%s entered a one way gate to Inferno. ", false},
};

bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

void append(int m, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Writes behind the text already in the message and cuts off what would exceed MSGTEXTLEN. A
// message number of -1, which h_par uses when the unit has no valid nation, is quietly ignored.
void append(int m, const char *fmt, ...)
{
    if (m < 0 || m >= MAXMSG) return;
    char *text = msg[m].text;
    const size_t len = std::strlen(text);
    if (len + 1 >= MSGTEXTLEN) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text + len, MSGTEXTLEN - len, fmt, ap);
    va_end(ap);
}

int checkedunit(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "h_rndt");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS || unit[u].owner < 0, "h_rndt2");
    return u;
}

int hit(int u, int amount, uint64_t spec, int path, int location = -1, int effect = FX_DAMAGE)
{
    return hitunit_s(-1, u, amount, effect, spec, 1, path, location);
}

// The guardians of a ruin: horrors at an Astral site, the dead elsewhere.
void guardians(int cnr, int snr)
{
    if (site[snr].path == PATH_ASTRAL) {
        // Five in a hundred give -3; the rest is split evenly, 47.5 each for -2 and -1.
        const int kind = rndn(100) < 5 ? -3 : rndn(2) ? -2 : -1;
        monass(cnr, kind, 1, "", -1, 0, 0);
        return;
    }
    int mnr = 676, count = 1;
    // The tests are chained, so each share is taken from what the earlier ones left: 25% for 675,
    // 18.75% for 566, about 42% for a group of 195, and about 14% stay with the single 676.
    if (rndn(100) < 25) {
        mnr = 675;
        count = drn(6);
    } else if (rndn(100) < 25) {
        mnr = 566;
    } else if (rndn(100) < 75) {
        mnr = 195;
        count = drn(25);
    }
    monass(cnr, mnr, count, "", -1, 0, 0);
}

}  // namespace

int advtrap(int cnr, int level, int m)
{
    const int u = checkedunit(cnr);
    int r = -1;
    for (int i = 0; i < MAXDRAWS && r < 0; i++) {
        // Redrawing keeps the fitting traps equally likely: at level 1 only rows 0 and 5 pass,
        // each with half the chance.
        const int t = rndn(10);
        if (level >= traps[t].level) r = t;
    }
    if (r < 0) return 0;
    const char *name = com[cnr].name;
    if (traps[r].hishe)
        append(m, traps[r].text, name, pron_he(u));
    else
        append(m, traps[r].text, name);
    switch (r) {
    case 0: return hit(u, 12, wf_armorpiercing, PATH_EARTH);
    case 1: return hit(u, 25, wf_armorpiercing, PATH_EARTH);
    case 2: {
        int dealt = 0;
        for (int i = 0; i < 6; i++) dealt += hit(u, 12, wf_armorpiercing, PATH_EARTH);
        return dealt;
    }
    case 3: return hit(u, drn(50), wf_fire | wf_armorpiercing, PATH_FIRE);
    case 4: return hit(u, drn(50), wf_cold | wf_armornegating, PATH_WATER);
    case 5: return hit(u, 10, 0, PATH_EARTH);
    case 6: return hit(u, 2, 0, PATH_ASTRAL, -1, FX_AFFLICT);
    case 7: return hit(u, drn(200), wf_armornegating, PATH_ASTRAL);
    case 8: return hit(u, 999, wf_armornegating | wf_mrnegates, PATH_DEATH, 2);
    default: return hit(u, PLACE_INFERNO, 0, PATH_ASTRAL, -1, FX_SENDAWAY);
    }
}

// Draws 0 to 6 need a minimum level, 7 to 10 give small gold at any level and 11 is thrown again.
// At level 0 only the small gold remains; at level 1 seven results count, which makes large gold 1
// in 7, an item 2 in 7 and small gold 4 in 7.
int advtreasure(int cnr, int level, int m)
{
    checkedunit(cnr);
    for (int i = 0; i < MAXDRAWS; i++) {
        const int t = rndn(12);
        int cls = -1;
        switch (t) {
        case 0:
            // Inside the switch, continue acts on the loop around it and starts the next draw.
            if (level <= 0) continue;
            {
                const int gold = drn(350 * level);
                append(m, "%s found treasures worth %d pounds of gold. ", com[cnr].name, gold);
                return gold;
            }
        case 1:
        case 2: cls = level > 0 ? 0 : -1; break;
        case 3: cls = level >= 3 ? 1 : -1; break;
        case 4: cls = level > 4 ? 2 : -1; break;
        case 5: cls = level > 6 ? 3 : -1; break;
        case 6: cls = level > 8 ? 4 : -1; break;
        case 11: continue;
        default: {
            const int gold = drn(50);
            append(m, "%s found treasures worth %d pounds of gold. ", com[cnr].name, gold);
            return gold;
        }
        }
        if (cls < 0) continue;
        append(m, "%s found a magic item. ", com[cnr].name);
        const int inr = randitem(cls);
        if (inr > 0) getitemf(cnr, inr, 2);
        // The result counts gold only, so an item adds nothing to the sum in h_par.
        return 0;
    }
    return 0;
}

void h_par(int cnr, int snr, int level)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || snr < 0 || snr >= MAXSITES, "h_par");
    dbg2("host: par. %d %d %d\n", cnr, snr, level);
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return;
    // The owner is read before the adventure, so the gold goes to the nation he entered for.
    const int nation = unit[u].owner, start = unit[u].lnr;
    const int m = nation >= 0 && nation < MAXNATIONS ? newmsg(-1, nation, 2, cnr) : -1;
    t2msg(m, "%s has entered %s. ", com[cnr].name, site[snr].name);
    // Every draw waits for him to be alive where he started: a trap can
    // send him away.
    auto here = [&] { return alive(u) && unit[u].lnr == start; };
    // Gold is only summed up here and paid after the last draw. A commander who dies on the way
    // loses it; one who was sent away alive still brings it home.
    int gold = 0;
    if (here() && rndn(100) < 50) advtrap(cnr, level, m);
    // here() stands first in each test, so once he is dead or gone no further random numbers are
    // drawn.
    if (here() && rndn(100) < 10 && drn(level) < level) gold += advtreasure(cnr, level, m);
    if (here() && rndn(100) < 50) advtrap(cnr, level, m);
    if (here() && rndn(100) < 50 && drn(level) < level) gold += advtreasure(cnr, level, m);
    if (here() && rndn(100) < 10) advtrap(cnr, level, m);
    if (here() && rndn(100) < 50) guardians(cnr, snr);
    if (alive(u)) {
        // The sum is capped at 9999 as an int, before it is narrowed to 16 bits.
        unit[u].xp = static_cast<int16_t>(std::min(9999, unit[u].xp + ADVENTUREXP));
        if (nation >= 0 && nation < MAXNATIONS) kingdom[nation].gold += gold;
    } else {
        append(m, "%s died before %s managed to return with any treasure. ", com[cnr].name, pron_he(u));
    }
}

void adventurevisit(int cnr, int snr, int, int uses) { h_par(cnr, snr, uses); }
