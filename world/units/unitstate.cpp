/*
 * Answers what a unit can do at this moment from its record, flag words, effects and province:
 * whether it can act, how long an action takes, what its surroundings add to its power and which
 * orders it fights under. Flags become a speed in speedpctof, which actiondelay turns into a time.
 * powerbonus gathers two powers and hands them to powerbonuswith, whose keys nopowers has to
 * match. The affliction count and text both start from hurtsof, which merges the mount group,
 * while uas goes by the unit's monster type alone.
 */
#include "world/units/unitstate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "world/host/hostquery.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/provinces/scales.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/typeattrs.h"
#include "world/units/unitflags.h"

namespace {

constexpr ukey k_noact186 = ukey::zeroattdef;
constexpr ukey k_noact299 = ukey::protnodef;
constexpr ukey k_noact578 = ukey::defquarter;
constexpr ukey k_noact580 = ukey::protfloor;
constexpr ukey k_deathsmr = ukey::deathsmr;
constexpr int heroability_swift = 8;
constexpr int GROUPMAX = 10;

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// The members of the unit's mount group, the unit alone when it has none.
int groupmembers(int unr, int *out)
{
    // Members sit at consecutive indexes, so the first negative answer ends the list. out needs
    // room for GROUPMAX entries, and the count returned is at least 1.
    int n = 0;
    for (int i = 0; i < GROUPMAX; i++) {
        int m = mountgroupmbr(unr, i);
        if (m < 0)
            break;
        out[n++] = m;
    }
    if (n == 0)
        out[n++] = unr;
    return n;
}

// Flag bits are or-ed over the group while lost eyes and arms are summed: two diseased members
// lacking one eye each give the disease bit once and eyes 2.
struct grouphurts {
    uint64_t c = 0;
    int eyes = 0;
    int arms = 0;
};

grouphurts hurtsof(int unr)
{
    grouphurts h;
    int mb[GROUPMAX];
    int n = groupmembers(unr, mb);
    for (int i = 0; i < n; i++) {
        h.c |= getunitflags3(mb[i]);
        h.eyes += (int)getunitfx(mb[i], ukey::eyeslost);
        h.arms += (int)getunitfx(mb[i], ukey::armslost);
    }
    return h;
}

struct lostweapon {
    int mnr;
    const char *text;
    int weapon;
    int replacement;
    int flag;
};

// Types that can lose one of their natural weapons, and what grows back.
constexpr lostweapon lostweapons[] = {
    {138, "Lost a few snakes", 38, 358, 0},
    {438, "Lost a tentacle", 85, 0, 1},
    {462, "Lost his stinger", 144, 0, 0},
    {521, "Lost some tentacles", 63, 0, 1},
    {608, "Beak chopped off", 20, 346, 0},
    {621, "Lost some good attack branches", 240, 0, 0},
    {980, "Lost some good attack branches", 240, 0, 0},
    {981, "Lost some good attack branches", 240, 0, 0},
    {652, "Lost his life draining tentacle", 271, 0, 0},
    {655, "Lost his pincers", 273, 0, 0},
};
constexpr int wpn_tail = 68;
constexpr int wpn_sleepvines = 71;
constexpr int UASTEXT = 100;

}  // namespace

// A commander answers with his own entry and never reaches the squad lookup. For others squad2com
// turns the squad key into a commander and squadslot picks the entry in his arrays, so the two are
// read together with no other lookup between. A bad unit number stops the program.
static int battlechoice(int unr, bool target)
{
    fatalif(unr < 0, "ubp: bad unr");
    fatalif(unr >= MAXUNITS, "ubp: bad unr");
    int cnr = u2c(unr);
    if (cnr >= 0)
        return target ? com[cnr].comtarget : com[cnr].comorder;
    int key = unit[unr].squad;
    if (key < 0)
        return 0;
    int c = squad2com(key);
    if (c < 0 || squadslot < 0)
        return 0;
    return target ? com[c].battarget[squadslot] : com[c].batorder[squadslot];
}

int ubp(int unr) { return battlechoice(unr, true); }
int unitbattleorder(int unr) { return battlechoice(unr, false); }

namespace {

// The state of a unit that carries one of the afflictions or effects that
// may stop it (a its third flag word), out of line so that the common
// answer stays short.
[[gnu::noinline]] int stoppedby(int unr, uint64_t a)
{
    // The first match decides, so the order of the tests is part of the answer: noact6 with sleep
    // gives 1, sleep with a web gives 2.
    if (a & bit(uf3_noact6))
        return 1;
    if (a & bit(uf3_asleep))
        return 2;
    if ((a & bit(uf3_noact53)) || getunitfx(unr, k_noact578) > 0)
        return 1;
    if (a & (bit(uf3_noact14) | bit(uf3_noact16) | bit(uf3_noact17) | bit(uf3_webbed)))
        return 1;
    if (a & bit(uf3_net))
        return 1;
    if (getunitfx(unr, k_noact186) > 0 || getunitfx(unr, k_noact580) > 0)
        return 2;
    if (getunitfx(unr, k_noact299) >= 1)
        return 2;
    return 0;
}

}  // namespace

int actstate(int unr)
{
    if (unr < 0)
        return 1;
    fatalif(unr >= MAXUNITS, "actstate: bad unr");
    const unitrec &r = unit[unr];
    if (r.hp <= 0)
        return 1;
    // Fatigue of 125 or more gives 2, and 100 to 124 gives 1. The higher limit has to come first
    // or it would never be reached.
    if (r.fatigue > 124)
        return 2;
    if (r.fatigue >= 100)
        return 1;
    if (r.batx != -3 && (r.batx < 0 || r.baty < 0))
        return 1;
    const uint64_t a = r.affl;
    // Most units carry none of the afflictions and effects that stop them.
    constexpr uint64_t stops = bit(uf3_noact6) | bit(uf3_asleep) | bit(uf3_noact53) | bit(uf3_noact14) |
                               bit(uf3_noact16) | bit(uf3_noact17) | bit(uf3_webbed) | bit(uf3_net);
    // stops has to list every flag that stoppedby tests, or a unit without effects would be
    // answered 0 here despite carrying the one left out. A unit with effects takes the long way
    // even without such a flag, because some effects stop it on their own.
    if (!(a & stops) && noeffects(r))
        return 0;
    return stoppedby(unr, a);
}

int actstatemounted(int unr)
{
    if (unr < 0)
        return 1;
    int m = ridermount(unr);
    return actstate(m >= 0 ? m : unr);
}

int speedpctof(uint64_t f1, uint64_t f3)
{
    // The halvings stack: quickness with both slowing flags gives 50, both without quickness give
    // 25, so the result stays within 25 to 200.
    int s = (f1 & bit(uf1_quickness)) ? 200 : 100;
    if (f3 & bit(uf3_halfspeed))
        s /= 2;
    if (f3 & bit(uf3_slowed))
        s /= 2;
    return s;
}

int speedpct(int unr)
{
    if (unr < 0)
        return 100;
    return speedpctof(getunitflags(unr), getunitflags3(unr));
}

int actiondelay(int unr)
{
    if (unr < 0)
        return 7500;
    int d = 750000 / std::max(speedpct(unr), 1);
    if (getunitflags3(unr) & bit(uf3_slowaction))
        d *= 2;
    int cnr = u2c(unr);
    if (cnr >= 0 && com[cnr].heroability == heroability_swift) {
        // A strength of -200 or less would divide by nothing or turn the
        // delay negative: such a hero acts at the plain pace.
        int div = com[cnr].heroabilityval + 200;
        // The delay scales by 200 / (200 + value): a value of 100 turns 7500 into 5000.
        if (div > 0)
            d = d * 200 / div;
    }
    return d;
}

int powerbonus(int unr)
{
    if (unr < 0)
        return 0;
    const unitrec &u = unit[unr];
    if (u.hp <= 0 || u.lnr < 0 || u.lnr >= MAXLAND)
        return 0;
    // A unit with nothing but its type reads both from one look at its
    // type's list.
    if (typeonly(u)) {
        static constexpr ukey keys[2] = {ukey::dompower, ukey::darkpower};
        int64_t v[2];
        typelisted(u.mnr, keys, 2, v);
        return powerbonuswith(unr, (int)v[0], (int)v[1]);
    }
    return powerbonuswith(unr, (int)unitattr_nofx(unr, ukey::dompower, 1), (int)unitattr_nofx(unr, ukey::darkpower, 1));
}

int powerbonuswith(int unr, int dompower, int darkpower)
{
    if (unr < 0)
        return 0;
    const unitrec &u = unit[unr];
    int l = u.lnr;
    if (u.hp <= 0 || l < 0 || l >= MAXLAND)
        return 0;
    auto a = [unr](ukey k) { return (int)unitattr_nofx(unr, k, 1); };
    int r = 0;
    int cnr = u2c(unr);
    // deathsmr caps how many of the commander's deaths count, at 2 points each: a cap of 3 with 5
    // deaths gives 6.
    if (cnr >= 0)
        r = 2 * std::min(a(k_deathsmr), (int)com[cnr].deaths);
    if (weatherstorm(l))
        r += a(ukey::stormpower);
    // Each power counts times a scale of the province: under a scale of 0
    // the unit's power is not looked up (every movement step asks this).
    // The five scales are read in one go.
    int sc[NSCALES];
    getscales(l, 1u << sc_cold | 1u << sc_turmoil | 1u << sc_death | 1u << sc_drain | 1u << sc_sloth, sc);
    const int cold = sc[sc_cold];
    // One signed scale serves both powers: at cold 2 a coldpower of 1 adds 2, and at cold -3 a
    // firepower of 2 adds 6.
    if (cold != 0) {
        r += a(ukey::coldpower) * cold;
        r -= a(ukey::firepower) * cold;
    }
    // Each full 15 points of unrest counts as one step of turmoil, within the limit of 5: scale 3
    // with unrest 45 makes 6, cut to 5.
    const int turmoil = std::clamp(sc[sc_turmoil] + land[l].unrest / 15, -5, 5);
    if (turmoil != 0) r += a(ukey::chaospower) * turmoil;
    const int death = sc[sc_death];
    if (death != 0) r += a(ukey::deathpower) * death;
    const int drain = sc[sc_drain];
    if (drain != 0) r -= a(ukey::magicpower) * drain;
    const int sloth = sc[sc_sloth];
    if (sloth != 0) r += a(ukey::slothpower) * sloth;
    // dompower is only a switch here; its size does not count. Half the dominion strength is
    // rounded up, so 5 gives 3 and 4 gives 2.
    if (dompower != 0)
        r += fd(u.owner, l) * ((land[l].domstr + 1) / 2);
    // Only the sign of the darkness level matters: the power is added or taken once, however large
    // the level.
    if (darkpower != 0) {
        int d = darknesslevel(l);
        if (d > 0)
            r += darkpower;
        else if (d < 0)
            r -= darkpower;
    }
    return r;
}

bool nopowers(int unr, int dompower, int darkpower)
{
    // The keys below have to cover what powerbonuswith reads, or a unit that does gain from a
    // power would be reported as having none. deathsmr needs no entry, since it is read for
    // commanders only and the u2c test rules those out.
    if (unr < 0 || dompower != 0 || darkpower != 0 || u2c(unr) >= 0)
        return false;
    static constexpr ukey keys[] = {ukey::stormpower,  ukey::coldpower,  ukey::firepower, ukey::chaospower,
                                    ukey::deathpower, ukey::magicpower, ukey::slothpower};
    for (ukey k : keys)
        if (unitattr_nofx(unr, k, 1) != 0)
            return false;
    return true;
}

int nbrafflictions(int unr)
{
    if (unr < 0)
        return 0;
    grouphurts h = hurtsof(unr);
    // These are the bits afflictiontext names, apart from the pair handled below; a bit added to
    // one function belongs in the other too.
    constexpr int counted[] = {0, 4, 12, 18, 20, 21, 22, 23, 24, 26, 31, 49};
    int n = 0;
    for (int b : counted)
        if (h.c & bit(b))
            n++;
    // Dementia is feeble-mindedness grown worse: one affliction, not two.
    if (h.c & (bit(25) | bit(37)))
        n++;
    return n + h.eyes + h.arms;
}

void afflictiontext(int unr, char *buf, int size)
{
    if (unr < 0 || buf == nullptr || size < 1)
        return;
    grouphurts h = hurtsof(unr);
    buf[0] = '\0';
    struct named { int bit; const char *text; };
    constexpr named before[] = {
        {12, "Blind, "}, {24, "Crippled, "},
    };
    constexpr named after[] = {
        {22, "Mute, "}, {18, "Limp, "}, {20, "Weakened, "}, {21, "Battle Fright, "},
        {23, "Chest Wound, "}, {26, "Never Healing Wound, "},
    };
    for (const named &n : before)
        if (h.c & bit(n.bit))
            mystrcat(buf, n.text, size);
    if (h.c & bit(37))
        mystrcat(buf, "Dementia, ", size);
    else if (h.c & bit(25))
        mystrcat(buf, "Feeble Minded, ", size);
    for (const named &n : after)
        if (h.c & bit(n.bit))
            mystrcat(buf, n.text, size);
    // Bit 4 does not tell which weapon is gone, so the wording comes from uas; a type it does not
    // know adds nothing.
    if (h.c & bit(4)) {
        int w, rp, fl;
        char text[UASTEXT];
        if (uas(unr, &w, &rp, &fl, text)) {
            mystrcat(buf, text, size);
            mystrcat(buf, ", ", size);
        }
    }
    if (h.c & bit(31))
        mystrcat(buf, "Lost head, ", size);
    if (h.c & bit(0))
        mystrcat(buf, "Diseased, ", size);
    if (h.c & bit(49))
        mystrcat(buf, "Slayed Soul, ", size);
    char line[40];
    if (h.eyes > 0) {
        snprintf(line, sizeof line, "Lost %d eyes", h.eyes);
        mystrcat(buf, line, size);
    }
    if (h.arms > 0) {
        snprintf(line, sizeof line, "Lost %d arms", h.arms);
        mystrcat(buf, line, size);
    }
}

int uas(int unr, int *weapon, int *replacement, int *flag, char *text)
{
    // Outputs are cleared before any test, so an answer of 0 leaves zeros and an empty text. Each
    // pointer may be null.
    if (weapon)
        *weapon = 0;
    if (replacement)
        *replacement = 0;
    if (flag)
        *flag = 0;
    if (text)
        text[0] = '\0';
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "uas: bad unr");
    int m = unit[unr].mnr;
    fatalif(m < 0 || m >= monstercap, "uas: bad mnr");
    lostweapon hit{m, nullptr, 0, 0, 0};
    for (const lostweapon &l : lostweapons)
        if (l.mnr == m) {
            hit = l;
            break;
        }
    if (hit.text == nullptr) {
        // Types outside the table are judged by their weapon slots. A tail counts in the second or
        // third slot, not the first; sleep vines count in the first, and only when another weapon
        // follows.
        const int16_t *w = monster[m].weapon;
        if (w[1] == wpn_tail || w[2] == wpn_tail)
            hit = {m, "Tail chopped off", wpn_tail, 0, 1};
        else if (w[0] == wpn_sleepvines && w[1] > 0)
            hit = {m, "Lost some sleep vines", wpn_sleepvines, 0, 1};
        else
            return 0;
    }
    if (weapon)
        *weapon = hit.weapon;
    if (replacement)
        *replacement = hit.replacement;
    if (flag)
        *flag = hit.flag;
    if (text)
        mystrcpy(text, hit.text, UASTEXT);
    return 1;
}
