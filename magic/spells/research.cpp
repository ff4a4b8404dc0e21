/*
 * Turns research points into school levels and keeps each nation's list of level-9 spells
 * researched singly. Start research feeds addresearchpts, which does all the level raising in
 * spellstuff. The level-9 functions share openlevel9 as their filter and epicspellindex as the
 * test for what is already known. Path names and a comparison of two commanders' paths stand apart
 * from this state.
 */
#include "magic/spells/research.h"

#include <algorithm>
#include <array>

#include "world/tables/spell.h"
#include "magic/spells/spellbook.h"
#include "world/game/gameconst.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/tables/worldrecs.h"

namespace {

// Points for each level, shifted by the game's research setting: each step
// of difficulty makes a level cost what the next one costs a step easier.
constexpr int maxlevel = 9;
constexpr int school_divine = 7;
constexpr int school_blood = 6;
constexpr int drainscale = 5;
// Game flag: start research goes to random schools.
constexpr int32_t gf_randomstartres = 0x800;
constexpr nkey nk_bloodnation = static_cast<nkey>(208);
constexpr int startresdraws = 25000;
constexpr int startreschunk = 50;
constexpr int level9picks = 100;

constexpr std::array<const char *, 10> pathnames = {"Fire",  "Air",   "Water",  "Earth",   "Astral",
                                                    "Death", "Nature", "Glamour", "Blood", "Holy"};

bool goodnation(int nation) { return nation >= 0 && nation < MAXNATIONS; }

// A spell counts as open when it belongs to the school, is of level 9 and spellrestricted reports
// no bar for the nation.
bool openlevel9(int snr, int nation, int school)
{
    const spellrec &s = spell[snr];
    return s.school == school && s.reslevel == maxlevel && spellrestricted(snr, nation) == 0;
}

}  // namespace

void addresearchpts(int nation, int school, int points)
{
    if (!goodnation(nation) || school < 0 || school >= NSCHOOLS) return;
    spellstuffrec &r = spellstuff[nation];
    r.respoints[school] += points;
    // Loops because one large grant can pay for several levels; each pass takes off the cost of
    // the level just gained.
    for (;;) {
        const int lvl = r.reslevel[school];
        const int cost = researchcost(lvl + 1);
        if (lvl >= maxlevel) {
            r.reslevel[school] = maxlevel;
            r.respoints[school] = 0;
            return;
        }
        if (r.respoints[school] < cost) return;
        r.respoints[school] -= cost;
        r.reslevel[school] = int16_t(lvl + 1);
    }
}

void givestartresearch(int nation)
{
    if (!goodnation(nation)) return;
    const int leader = teamleader(nation);
    if (leader < 0 || leader >= MAXNATIONS) return;
    // The scale is read from the team leader's dominion, while the points go to the nation itself.
    // A scale of 3 leaves nothing, 0 gives three times startresearch and -3 six times.
    int total = (3 - dominion[leader].scale[drainscale]) * startresearch;
    if (total <= 0) return;
    if (!(gameinfo.gameflags & gf_randomstartres)) {
        // An even split over schools 0 to 6, rounded to the nearest point: a total of 100 gives
        // each 14, a total of 102 gives each 15.
        for (int sch = 0; sch < school_divine; sch++) addresearchpts(nation, sch, (total + 3) / 7);
        return;
    }
    // Blood magic only for blood nations, Divine never.
    const int schools = nationdefattr(nation, nk_bloodnation) > 0 ? school_blood + 1 : school_blood;
    for (int d = 0; d < startresdraws && total > 0; d++) {
        const int sch = rndn(schools);
        // The total is dealt in lots of 50 with the remainder last, so 120 goes out as 50, 50 and
        // 20, each to a freshly drawn school.
        const int pts = std::min(total, startreschunk);
        addresearchpts(nation, sch, pts);
        total -= pts;
    }
}

// The list is packed from the front and ends at the first -1, or at its full length when no slot
// is left. The scan therefore meets a duplicate before it reaches the free slot.
int addepicspell(int nation, int snr)
{
    if (nation < 0 || snr < 1) return -1;
    if (!goodnation(nation)) return -1;
    int16_t *list = spellstuff[nation].spellval;
    for (int i = 0; i < SPELLVALS; i++) {
        if (list[i] == snr) return i;
        if (list[i] != -1) continue;
        list[i] = int16_t(snr);
        // The slot behind the new entry may hold an old value, so the end mark is moved along
        // while there is room.
        if (i + 1 < SPELLVALS) list[i + 1] = -1;
        return i;
    }
    return -1;
}

int epicspellindex(int nation, int snr)
{
    if (nation < 0 || snr < 1 || !goodnation(nation)) return -1;
    const int16_t *list = spellstuff[nation].spellval;
    for (int i = 0; i < SPELLVALS; i++) {
        if (list[i] == snr) return i;
        if (list[i] == -1) break;
    }
    return -1;
}

int countlevel9spells(int nation, int school, int *researched)
{
    int open = 0, done = 0;
    for (int i = 0; i < MAXSPELLS && !isspellend(i); i++) {
        if (!openlevel9(i, nation, school)) continue;
        open++;
        // Spell 0 cannot be in the list, since addepicspell refuses numbers below 1.
        if (i > 0 && nation >= 0 && epicspellindex(nation, i) >= 0) done++;
    }
    if (researched) *researched = done;
    return open;
}

int randomlevel9spell(int nation, int school, int onlynew)
{
    if (school < 0) return 0;
    std::array<int, level9picks> cand{};
    int n = 0;
    // Candidates are gathered in table order and stop at 100, which bounds the array; spells
    // beyond that have no chance of being drawn.
    for (int i = 0; i < MAXSPELLS && !isspellend(i) && n < level9picks; i++) {
        if (!openlevel9(i, nation, school)) continue;
        if (onlynew == 1 && epicspellindex(nation, i) >= 0) continue;
        cand[n++] = i;
    }
    if (n == 0) return 0;
    return cand[rndn(n)];
}

const char *pathname(int path)
{
    if (path < 0 || path >= int(pathnames.size())) return "Unknown path";
    return pathnames[path];
}

// Differs from pathname for 9, which is "Priest" here and "Holy" there. Codes without a case, such
// as 54, give "nomag".
const char *pathcodename(int code)
{
    if (code >= 0 && code <= 8) return pathnames[code];
    switch (code) {
    case 9: return "Priest";
    case 51: return "element";
    case 52: return "sorcery";
    case 53: return "all";
    case 55: return "all10";
    case 56: return "all8";
    default: return "nomag";
    }
}

int samepaths(int cnr1, int cnr2)
{
    // A negative commander number matches nothing, not even itself.
    if (cnr1 < 0 || cnr2 < 0) return 0;
    for (int p = 0; p < 10; p++)
        if (gm(cnr1, p) != gm(cnr2, p)) return 0;
    return 1;
}
