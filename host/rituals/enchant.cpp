// Rituals that lay, weigh, weaken and remove enchantments: global
// enchantments that may overthrow a rival, enchantments of a province,
// dispels and disenchantments, the breaking of every enchantment, the
// measuring of one, and the end of the all-seeing eyes.
#include "host/rituals/enchant.h"

#include <algorithm>

#include "magic/items/ench.h"
#include "host/rituals/announce.h"
#include "host/rituals/farkill.h"
#include "magic/rituals/ritrules.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int msg_plain = 0, msg_province = 1;
constexpr int a_bindprov = 751, a_revealprov = 761, a_homeprov = 717, a_replace = 795;
constexpr int a_turnspergem = 709, a_keeparg4 = 794, a_dispimmune = 798;
constexpr int ench_kindly = 80, ench_armada = 43, ench_eyes = 15;
constexpr uint64_t affl_blind = uint64_t{1} << 12;

// A record is free when its enchnr is 0. The known field holds a global enchantment's might; code
// below takes a value under 1 to mean that the record is not a global one.
bool inuse(int e) { return e >= 0 && e < MAXENCH && ench[e].enchnr > 0; }
// The spell that made the enchantment, or 0 when the stored number is out of range; callers take 0
// as "no name to show".
int espell(int e) { return ench[e].enchval > 0 && ench[e].enchval < MAXSPELLS ? ench[e].enchval : 0; }
// The callers read this in grades: dispel and opposition are stopped from 2 upwards, while the
// great disruption already passes over 1.
int dispimmune(int e)
{
    const int s = espell(e);
    return s > 0 ? static_cast<int>(spellattr(s, static_cast<ukey>(a_dispimmune))) : 0;
}
// Both fields are cleared so that the tests on the number and those on the might pass over the
// record. The other fields keep their old values.
void clearench(int e)
{
    ench[e].enchnr = 0;
    ench[e].known = 0;
}
bool computer(int nation) { return nation >= 0 && nation < MAXNATIONS && kingdom[nation].controller == 2; }

// A computer caster remembers the strongest dispel tried against the
// enchantment, to know what it takes next time.
void remember(const ritualcast &r, int e, int power)
{
    if (computer(r.nation) && power > ench[e].ench16) ench[e].ench16 = static_cast<int16_t>(power);
}

// The dispel power: extra gems, five for each level above the spell's
// need, less what the Arcane Decree takes.
int dispelpower(const ritualcast &r)
{
    // With 10 extra gems, level 6 against a need of 4 and a decree penalty of 5, the power is 10 +
    // 10 - 5 = 15. A high penalty can make it negative.
    return r.extra + 5 * (r.level - spell[r.snr].pathlevel[0]) - decreepenalty(r.nation);
}

// The enchantment's might and dice against the power and dice.
bool dispelwins(int e, int power)
{
    const int def = ench[e].known + drnsum(6, 2);
    const int att = power + drnsum(6, 2);
    // A tie leaves the enchantment standing.
    return def < att;
}

// One global enchantment rolled against the power, as the oppositions and
// the great disruption do.
void dispelone(ritualcast &r, int e, int power)
{
    // Both callers have made sure that the record has a spell, so this is a real name.
    const char *name = spell[espell(e)].name;
    if (dispelwins(e, power)) {
        rittell(ench[e].castnation, msg_plain, 0, "%s has been dispelled.", name);
        ritline(r, "The dispelling of %s was successful.\n", name);
        clearench(e);
        return;
    }
    rittell(ench[e].castnation, msg_plain, 0,
            "There was a disturbance in the %s. Someone tried to dispel the global enchantment but failed.", name);
    ritline(r, "The dispelling of %s failed.\n", name);
    remember(r, e, power);
}

// The rival a new global enchantment must overthrow: one of its own
// number, or, with every slot taken, one drawn among those in force.
int findrival(int enchnr)
{
    // A rival of the same number is fought even while slots are free, so one kind of global
    // enchantment does not stand twice.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].enchnr == enchnr && ench[e].known > 0) return e;
    int taken = 0;
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].enchnr > 0 && (ench[e].target == -9 || ench[e].known > 0)) taken++;
    const int limit = gameinfo.globslots;
    // No rival while a slot is free; a limit below 1 means that slots are not counted at all.
    if (limit < 1 || taken < limit) return -1;
    int n = rndn(limit);
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr <= 0 || ench[e].known <= 0) continue;
        // Counts down through the records in force: a draw of 0 takes the first, a draw of 2 the
        // third.
        if (n-- == 0) return e;
    }
    // Fewer records in force than the draw asked for: nothing to fight.
    return -1;
}

// Settles the decree and the rival first, then creates the record, tells every nation in the game,
// and last clears what was worked out before the enchantment existed.
int globalench(ritualcast &r)
{
    const int enchnr = static_cast<int>(r.damage);
    const int rival = findrival(enchnr);
    const int might = enchmight(r.cnr, r.snr, r.extra) - decreepenalty(r.nation);
    // Tested before the rival is touched, so a cast beaten by the decree harms nothing. A might of
    // exactly 0 goes on.
    if (might < 0) {
        ritline(r, "Your global enchantment was overpowered by the arcane decree and failed to take effect. ");
        return rit_go;
    }
    if (rival >= 0) {
        const int mine = might + drnsum(6, 2);
        // The older enchantment wins a tie.
        if (mine <= ench[rival].known + drnsum(6, 2)) {
            ritline(r, "Your global enchantment was overpowered by the existing global enchantment and failed to "
                       "take effect. ");
            return rit_go;
        }
        rittell(ench[rival].castnation, msg_plain, 0,
                "Your global enchantment was dispelled when another global enchantment was created. ");
        if (const int s = espell(rival); s > 0)
            ritline(r, "The global enchantment overpowered the previously existing %s and took its place. ",
                    spell[s].name);
        clearench(rival);
    }
    const int e = newench(enchnr, -1, r.unr, 1000);
    if (e < 0) return rit_go;
    enchrec &x = ench[e];
    x.enchval = static_cast<int16_t>(r.snr);
    // Held at 1 or more, since with 0 the dispels, the measuring and findrival would not see it as
    // a global enchantment.
    x.known = static_cast<int16_t>(std::max(might, 1));
    if (rattr(r, a_bindprov) > 0) x.target = static_cast<int16_t>(r.lnr);
    dbg("  created global ench %d %s (might %d)\n", enchnr, spell[r.snr].name, x.known);
    // The province can only be revealed if the enchantment is bound to a valid one; the range test
    // also guards the index into land.
    const bool reveal = rattr(r, a_revealprov) > 0 && x.target >= 1 && x.target < MAXLAND;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!isingame(n)) continue;
        if (reveal) land[x.target].knows[n] |= 1;
        if (n == r.nation) {
            ritline(r, "The global enchantment was cast successfully. ");
            continue;
        }
        // Opens an empty message for GEM to write into; a negative answer means there is none to
        // fill.
        const int m = rittell(n, msg_plain, 0, "%s", "");
        if (m >= 0) GEM(m, n, r.nation, enchnr);
    }
    if (enchnr == ench_kindly) {
        dbg("Awaken the kindly ones\n");
        for (int i = 0; i < 3; i++) x.eint[i] = 1;
    } else if (enchnr == ench_armada) {
        dbg("Armada\n");
        x.eint[0] = -200;
        for (int i = 1; i < 5; i++) x.eint[i] = 1;
    }
    if (rattr(r, a_homeprov) > 0) x.ench18 = static_cast<int16_t>(r.lnr);
    clearallscales();
    clearcomsel();
    return rit_go;
}

// Enchantments laid on a province: kind 0 with gems and replacement, 1
// for a single month, 2 lasting.
int provench(ritualcast &r, int kind)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    const int enchnr = static_cast<int>(r.damage);
    if (kind == 0 && rattr(r, a_replace) != 0) {
        // The value -1 lets the new enchantment replace one of any number on the province; any
        // other non-zero value replaces only its own kind. One record at most is removed.
        const int which = rattr(r, a_replace) == -1 ? -1 : enchnr;
        for (int e = 0; e <= highestench && e < MAXENCH; e++)
            if (ench[e].enchnr > 0 && ench[e].target == t && (which == -1 || ench[e].enchnr == which)) {
                clearench(e);
                break;
            }
    }
    const bool walls = kind != 1;
    // Taken before the new record exists, so that the difference below is what the new enchantment
    // adds.
    const int before = walls ? walldefbonus(t) : 0;
    int turns = 1;
    // A rate of 3 with 4 extra gems lasts 3 * 4 + 2 = 14 turns. A missing rate counts as 1, and
    // without extra gems 2 turns remain.
    if (kind == 0) turns = std::max<int>(1, static_cast<int>(rattr(r, a_turnspergem))) * r.extra + 2;
    if (kind == 2) turns = 900;
    const int e = newench(enchnr, t, r.unr, turns);
    if (e < 0) return rit_go;
    ench[e].enchval = static_cast<int16_t>(r.snr);
    if (rattr(r, a_keeparg4) > 0) ench[e].eint[4] = com[r.cnr].orderarg[4];
    dbg("created land ench %d %s (might %d) (turnsleft %d)\n", enchnr, spell[r.snr].name, ench[e].known,
        ench[e].power);
    // The standing walls rise with the bonus: if it goes from 20 to 50, they gain 30. Walls at 0
    // stay there.
    if (walls && land[t].walls > 0)
        land[t].walls = static_cast<int16_t>(land[t].walls + walldefbonus(t) - before);
    for (int8_t &c : land[t].scalecache) c = -99;
    clearcomsel();
    return rit_go;
}

// One global enchantment, chosen by the caster's order, against one roll. With weaken set, a
// failed try still wears down its might.
int dispel(ritualcast &r, bool weaken)
{
    const int e = com[r.cnr].orderarg[2];
    // The record may have ended since the order was given, so it is checked again and the ritual
    // then passes without a word.
    if (!inuse(e) || ench[e].known < 1) return rit_go;
    const int power = dispelpower(r);
    // Noted before the immunity test and the roll, so a hopeless try counts too; dispelone notes
    // only failures.
    remember(r, e, power);
    if (dispimmune(e) > 1) {
        ritline(r, "The dispel has no effect.");
        return rit_go;
    }
    const int s = espell(e);
    if (dispelwins(e, power)) {
        if (s > 0) {
            rittell(ench[e].castnation, msg_plain, 0, "%s has been dispelled.", spell[s].name);
            ritline(r, "The dispelling of %s was successful.", spell[s].name);
        } else {
            rittell(ench[e].castnation, msg_plain, 0, "Your global enchantment has been dispelled.");
            ritline(r, "The dispel was successful.");
        }
        clearench(e);
        return rit_go;
    }
    if (weaken) {
        ritline(r, "The disenchant was overpowered by the global enchantment. The global enchantment has been "
                   "weakened, but it not enough in order to dispel it.");
        // Half the power is taken off for good: might 40 against power 15 falls to 33. The floor
        // of 1 keeps the enchantment in force, so only a won roll ends it.
        if (power > 0) ench[e].known = static_cast<int16_t>(std::max(1, ench[e].known - power / 2));
        if (s > 0)
            rittell(ench[e].castnation, msg_plain, 0,
                    "There was a disturbance in the %s. Someone tried to dispel the global enchantment but failed, "
                    "however the Global Enchantment has been permanently weakened.",
                    spell[s].name);
        return rit_go;
    }
    // Here a negative power only chooses the message, as the roll is already made; opposition
    // stops before rolling.
    if (power < 0) {
        ritline(r, "The dispel was overpowered by the arcane decree and failed to have any effect.");
        return rit_go;
    }
    ritline(r, "The dispel was overpowered by the global enchantment. A more powerful dispel will be necessary to "
               "remove the global enchantment.");
    if (s > 0)
        rittell(ench[e].castnation, msg_plain, 0,
                "There was a disturbance in the %s. Someone tried to dispel the global enchantment but failed.",
                spell[s].name);
    return rit_go;
}

// Tries every global enchantment whose spell has the given first path. The power is not used up:
// each one faces it in full with a roll of its own.
int opposition(ritualcast &r)
{
    const int power = dispelpower(r);
    if (power < 0) {
        ritline(r, "The dispel was overpowered by the arcane decree and failed to have any effect.");
        return rit_go;
    }
    // For this effect the damage value carries the number of the magic path.
    const int path = static_cast<int>(r.damage);
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const int s = inuse(e) ? espell(e) : 0;
        if (s == 0 || ench[e].known <= 0 || spell[s].path[0] != path || dispimmune(e) >= 2) continue;
        dispelone(r, e, power);
    }
    return rit_go;
}

// Strikes at all enchantments: global ones are rolled for one by one, while lesser ones on
// provinces end without a roll and are only counted for the caster.
int disruption(ritualcast &r)
{
    const int power = dispelpower(r);
    int minor = 0;
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const int s = inuse(e) ? espell(e) : 0;
        if (s == 0) continue;
        if (ench[e].known < 1) {
            // A lesser enchantment goes only if a nation from 5 up cast it, it has turns left, it
            // lies on a province and its spell has no immunity at all.
            if (ench[e].castnation < 5 || ench[e].power <= 0 || ench[e].target <= 0 || dispimmune(e) != 0) continue;
            rittell(ench[e].castnation, msg_province, ench[e].target, "%s has been dispelled.", spell[s].name);
            clearench(e);
            minor++;
            continue;
        }
        if (dispimmune(e) >= 1) continue;
        dispelone(r, e, power);
    }
    if (minor > 0) ritline(r, "%d minor enchantments were dispelled.\n", minor);
    // The threshold lies between 175 and 224, so 174 extra gems always give code 18 and 224 always
    // give 19.
    const int code = r.extra >= 175 + rndn(50) ? 19 : 18;
    queuesending(r.cnr, code, r.lnr, *r.msgslot);
    return rit_go;
}

int measure(ritualcast &r)
{
    const int e = com[r.cnr].orderarg[2];
    if (!inuse(e) || ench[e].known < 1 || espell(e) == 0) return rit_go;
    // The figure told is off by up to 2 either way: a might of 40 is reported as 38 to 42.
    ritline(r, "The %s was successfully probed. It has a strength that equals about %d astral pearls.",
            spell[espell(e)].name, ench[e].known + rndn(5) - 2);
    // A computer nation keeps the exact might, not the blurred figure from the message.
    remember(r, e, ench[e].known);
    return rit_go;
}

int endeyes(ritualcast &r)
{
    int e = -1;
    for (int i = 0; i <= highestench && i < MAXENCH; i++)
        if (ench[i].enchnr == ench_eyes) {
            e = i;
            break;
        }
    if (e < 0) return rit_go;
    const int u = ench[e].caster;
    // The caster may no longer be a commander; then nobody is blinded or told, but the enchantment
    // still ends below.
    if (u >= 0 && u < MAXUNITS && unit[u].cnr >= 0 && unit[u].cnr < MAXCOMS) {
        const char *name = com[unit[u].cnr].name;
        unit[u].affl |= affl_blind;
        rittell(ench[e].castnation, msg_plain, 0,
                "Suddenly blood burst from the eyes of %s. The allseeing eyes are now lost.", name);
        ritline(r, "Blood burst from the eyes of %s. The allseeing eyes are now gone.", name);
    }
    ench[e].enchnr = 0;
    ench[e].castnation = -1;
    return rit_go;
}

}  // namespace

// Must list the same numbers as the switch in ritench: one named only here would be accepted and
// then do nothing.
bool isencheffect(int effect)
{
    switch (effect) {
    case 10081: case 10082: case 10083: case 10084: case 10030: case 10152: case 10153: case 10157:
    case 10156: case 10022:
        return true;
    default:
        return false;
    }
}

int ritench(ritualcast &r, int effect)
{
    switch (effect) {
    case 10081: return globalench(r);
    case 10082: return provench(r, 0);
    case 10083: return provench(r, 1);
    case 10084: return provench(r, 2);
    case 10030: return dispel(r, false);
    case 10152: return dispel(r, true);
    case 10153: return opposition(r);
    case 10157: return disruption(r);
    case 10156: return measure(r);
    case 10022: return endeyes(r);
    default: return rit_go;
    }
}
