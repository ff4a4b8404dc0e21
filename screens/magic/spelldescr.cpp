// A spell's description block. Every line is read from the spell's own row:
// its numbers at the spell's path level, where it may be cast, what it may
// target, who may cast it and what each hit does.
#include "screens/magic/spelldescr.h"

#include <cstdlib>
#include <initializer_list>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "magic/casttime.h"
#include "screens/info/wpnarm.h"
#include "screens/magic/gems.h"
#include "screens/magic/spellline.h"
#include "world/nations/names.h"
#include "world/provinces/sites.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"

namespace {

// Writes one spell's block of lines into the box the caller has open, so the order of calls is the
// order on the card. spelldescr drives it: the name, then for the card's leading spell the header,
// then area, number of effects, cost and hit effect, then the leading spell's limits on place,
// target and caster, and last the extras and follow-on names. A follow-on spell skips the parts
// that concern casting. Numbers that grow with the caster are unpacked by spellatlevel. Newline
// mode is shared state, and a helper that joins items on one line must set it back to 1.
constexpr ukey K(int k) { return static_cast<ukey>(k); }
constexpr ukey sk_inaccurate = K(579), sk_provrange = K(700), sk_onlygeodst = K(701), sk_onlygeosrc = K(702),
               sk_nogeosrc = K(703), sk_nogeodst = K(704), sk_nowatertrace = K(705), sk_onlyatsite = K(711),
               sk_coastal = K(712), sk_reqkind = K(718), sk_reqnokind = K(719), sk_nochain = K(727),
               sk_friendlyench = K(729), sk_fortonly = K(730), sk_onlymnr = K(731), sk_onlyfriendlydst = K(738),
               sk_reqsun = K(741), sk_notmnr = K(744), sk_oneprovince = K(751), sk_holdscale = K(774),
               sk_nocastmindless = K(779), sk_onlyowndst = K(786), sk_labtargets = K(788),
               sk_domtargets = K(789), sk_maxsize = K(797), sk_cloudsize = K(923);
// Effects from here up are rituals. The code below calls the full number fx and the number without
// this offset e, so a test on e covers both the battle and the ritual form.
constexpr int firstritualfx = 10000;
constexpr int fx_battleench = 81, fx_global = 10081, fx_scry = 10082, fx_lotsofeffects = 10091;
constexpr int ALLFIELD = 660;  // an area from which the whole battlefield is hit
// These are bit positions for bit(), not masks; position 23 is the mask 0x800000.
constexpr int spec_underwater = 23, spec_onlyunderwater = 25, spec_nexttable = 59, spec_nextondamage = 60;
// These are masks, compared with the terrain attributes by &.
constexpr int64_t geo_cave = 0x1000, geo_sea = 4;

bool bit(uint64_t w, int b) { return (w >> b) & 1u; }

// One line of text without an id.
#define line(...) boxtext(0, __VA_ARGS__)

// The tip is the first argument and the visible text the second. Both go to the box as plain
// strings, so a percent sign in them is not read as a format.
void tipline(const char *tip, const char *text)
{
    boxtextstr(0, text);
    boxtooltipstr(tip);
}

// The "+" beside a number that grows with the caster's level.
void plusitem(int per, const char *tip)
{
    if (per <= 0) return;
    boxtext(0, "+");
    boxtooltip(tip, per);
}

// A number and its "+" on one line.
void grownumber(const char *fmt, int64_t v, int per, const char *tip)
{
    // Mode 0 keeps the number and its "+" on one line; without the return to 1 the lines that
    // follow would run on as well. The format must take a long long.
    setnewlinemode(0);
    boxtext(0, fmt, static_cast<long long>(v));
    plusitem(per, tip);
    setnewlinemode(1);
}

bool oneof(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (v == x) return true;
    return false;
}

// The commander types a spell is kept to (onlymnr) or kept from (notmnr).
void castertypes(int snr, ukey key, const char *some, const char *one, const char *two)
{
    // Zero means the spell has no such limit and prints nothing.
    if (spellattr(snr, key) == 0) return;
    const int64_t a = spellattrnth(snr, key, 0, 0), b = spellattrnth(snr, key, 0, 1);
    const int64_t c = key == sk_onlymnr ? spellattrnth(snr, key, 0, 2) : 0;
    // Three types, or a negative first value, give the general wording. With onlymnr, 10 and 20
    // name both monsters, while 10, 20 and 30 give the general line. The third value is read for
    // onlymnr alone.
    if (c >= 1 || a < 0)
        boxtextstr(0, some);
    else if (a > 0 && b >= 1)
        line(two, monnamecount(static_cast<int>(a), 1), monnamecount(static_cast<int>(b), 1));
    else if (a > 0)
        line(one, monnamecount(static_cast<int>(a), 1));
}

// Writes the lines that belong to the cast as a whole: paths, kind and range, target limits,
// caster types, casting time and what ends the enchantment. spelldescr calls it for the leading
// spell only, so follow-on blocks do not repeat them.
void header(int snr)
{
    const spellrec &s = spell[snr];
    // An unset or negative path level counts as 0, so growth cannot lower a value.
    const int plevel = s.pathlevel[0] > 0 ? s.pathlevel[0] : 0;
    const bool ritual = s.effect >= firstritualfx;
    const int e = ritual ? s.effect - firstritualfx : s.effect;
    int per = 0;
    pathicons(snr, 0);
    setnewlinemode(1);
    if (!ritual) {
        if (s.effect == fx_battleench) {
            line("Battle Enchantment");
        } else if (s.range < 1) {
            line("Combat Spell");
        } else {
            line("Combat Spell");
            // The range is packed: 1020 at path level 3 reads 23, with a "+" that promises 1 more
            // for each extra level.
            const int64_t r = spellatlevel(s.range, plevel, &per);
            grownumber("Range: %lld", r, per, "The range is increased by %d for every extra level the caster is");
        }
    } else {
        if (s.effect == fx_global) {
            boxtext(0, "Ritual (Global Enchantment)");
            boxtooltip("Global enchantments are very powerful rituals that can affect the entire world. There can "
                       "only be %d global enchantments active in the world at any one time. If the caster of a "
                       "global enchantment is killed, the enchantment will be dispelled.",
                       gameinfo.globslots);
        } else if (s.effect == fx_scry && s.damage == 36) {
            tipline("A scrying ritual will reveal all enemy troops in the province, except glamoured, invisible or "
                    "sneaking units.",
                    "Scrying Ritual");
        } else if (s.effect == fx_scry && (s.damage == 37 || s.damage == 138)) {
            tipline("This scrying ritual will also detect invisible and glamoured units as long as they are not "
                    "currently sneaking.",
                    "Spirit Sight Scrying Ritual");
        } else {
            line("Ritual");
        }
        // A ritual's range comes from this attribute and is counted in provinces; the range field
        // is not shown for rituals. Without the attribute there is no range line.
        const int64_t prov = spellattr(snr, sk_provrange);
        if (prov > 0)
            line(spellattr(snr, sk_nowatertrace) > 0 ? "Range: %d provinces (not through seas)" : "Range: %d provinces",
                 static_cast<int>(prov));
        // This is inside the ritual branch, so 53 here stands for effect 10053.
        if (oneof(e, {53, 57, 110, 136}))
            tipline("Most rituals that target enemy units will not affect any commander that is sneaking and would "
                    "not normally be visible by the enemy. However this ritual does not care if the possible "
                    "targets are sneaking or not.",
                    "Can target stealthy commanders");
    }
    // The stricter limit is tested first, so a spell with both attributes shows just the line
    // about provinces you control.
    if (spellattr(snr, sk_onlyowndst) >= 1)
        line("Can only target provinces that you control");
    else if (spellattr(snr, sk_onlyfriendlydst) >= 1)
        line("Can only target friendly provinces");
    if (spellattr(snr, sk_labtargets) > 0) line("Can only target provinces with a lab under your control");
    if (spellattr(snr, sk_domtargets) > 0) line("Can only target provinces under friendly dominion");
    castertypes(snr, sk_onlymnr, "Can only be cast by some type of commanders", "Can only be cast by a %s",
                "Can only be cast by a %s or a %s");
    castertypes(snr, sk_notmnr, "Cannot be cast by some type of commanders", "Cannot be cast by a %s",
                "Cannot be cast by a %s or a %s");
    if (!ritual) {
        int pct = 100;
        // The call is made for what it leaves in pct; the returned value is not used.
        spellcasttime(-1, snr, &pct);
        boxtext(0, "Casting time: %d%%", pct);
        boxtooltipstr("The casting time for the spell in percent of a normal combat round. E.g. a casting time of "
                      "50 means that the spell will only take half a combat round to cast.");
    }
    // The combined wording needs both attributes. A spell tied to one province but without the
    // second attribute gets no line here.
    if (spellattr(snr, sk_oneprovince) >= 1 && spellattr(snr, sk_friendlyench) >= 1)
        tipline("The entire world will see where this enchantment was cast from. The enchantment will end if the "
                "province is lost to the enemy.",
                "This Global Enchantment is centered on a single province");
    else if (spellattr(snr, sk_friendlyench) > 0)
        line("Enchantment is dispelled if province is lost");
    // The values 2 and 8 have a wording; any other scale value prints nothing.
    const int64_t scale = spellattr(snr, sk_holdscale);
    if (scale == 2) line("Enchantment is dispelled if province is no longer cold");
    if (scale == 8) line("Enchantment is dispelled if province is no longer hot");
}

// Where the caster must stand.
void castplace(int snr)
{
    const spellrec &s = spell[snr];
    // Both attributes are terrain masks, but they are compared as whole values. A combination that
    // has no case of its own prints nothing, so a new mask needs a new case.
    const int64_t only = spellattr(snr, sk_onlygeosrc), no = spellattr(snr, sk_nogeosrc);
    const bool wet = bit(s.sflags, spec_underwater);
    // Set when the first switch has already worded the exclusion. With 128 and 4096 the line says
    // forests without cave forests, and a further "Cannot be cast in caves" would repeat it.
    bool skipno = false;
    switch (only) {
    case 16: line("Can only be cast in highlands"); break;
    case 32: line("Can only be cast in swamps"); break;
    case 64: line("Can only be cast in wastelands"); break;
    case 128:
        if (no == 4096) {
            line(wet ? "Can only be cast in forests and kelp forests" : "Can only be cast in forests");
            skipno = true;
        } else {
            line(wet ? "Can only be cast in forests (kelp and cave forests included)"
                     : "Can only be cast in forests and cave forests");
        }
        break;
    // 132 is 128 + 4, forest and sea; it has a wording only together with the exclusion 2048.
    case 132:
        if (no == 2048) {
            line("Can only be cast in forests or shallow seas");
            skipno = true;
        }
        break;
    case 160: line("Can only be cast in forests (kelp and cave forests included) or swamps"); break;
    case 256: line("Can only be cast in farmlands"); break;
    case 4096: line("Can only be cast in caves"); break;
    case 0x800010: line("Can only be cast in highlands & mountains"); break;
    default: break;
    }
    if (!skipno) {
        switch (no) {
        case 32: line("Cannot be cast in swamps"); break;
        case 64: line("Cannot be cast in wastes"); break;
        case 128: line("Cannot be cast in forests"); break;
        case 256: line("Cannot be cast in farms"); break;
        case 4096: line("Cannot be cast in caves"); break;
        case 0x800000000: line("Cannot be cast in the void"); break;
        case 0x800001000: line("Cannot be cast in caves or the void"); break;
        // 0x800001800 is the mask of the case above plus 0x800, which adds the deep seas to the
        // wording.
        case 0x800001800: line("Cannot be cast in caves, deep seas or the void"); break;
        default: break;
        }
    }
    if (spellattr(snr, sk_fortonly) > 0) line("Can only be cast in a fortification");
    // The underwater lines are kept for spells without a terrain mask. For the others the wording
    // above covers water where it matters, as with kelp forests.
    if (only == 0) {
        if (!wet) line("Cannot be cast underwater");
        if (bit(s.sflags, spec_onlyunderwater)) line("Can only be cast underwater");
    }
}

// Which provinces the spell may target.
void targets(int snr)
{
    const int64_t only = spellattr(snr, sk_onlygeodst), no = spellattr(snr, sk_nogeodst);
    // These exclusions are folded into the wording of the allowed terrain below. ritualplaces
    // prints them as separate lines only when no allowed terrain is set, so they do not appear
    // twice.
    const bool nocave = (no & geo_cave) != 0, nosea = (no & geo_sea) != 0;
    switch (only) {
    case 16: line("Can only target highlands"); break;
    case 32: line(nocave ? "Can only target swamps" : "Can only target swamps and drip caves"); break;
    case 64: line("Can only target wastelands"); break;
    case 128:
        // With the sea bit excluded the kelp forests drop out and with the cave bit the fungus
        // forests. An exclusion of 0x1004 holds both bits and leaves plain forests.
        line(nocave && nosea ? "Can only target forests"
             : nosea         ? "Can only target forests and fungus forests"
             : nocave        ? "Can only target forests and kelp forests"
                             : "Can only target forests (kelp and fungus forests included)");
        break;
    case 160: line("Can only target forests (kelp and fungus forests included), swamps and drip caves"); break;
    case 4096: line("Can only target caves"); break;
    case 0x800010:
        line(nocave ? "Can only target highlands and mountains" : "Can only target highlands, mountains and crystal caves");
        break;
    case 256: line("Can only target farmlands"); break;
    case 384: line("Can only target farmlands and forests"); break;
    case 416: line("Can only target farmlands, forests and swamps"); break;
    default: break;
    }
    if (only != 16 && no == 16) line("Cannot target highlands");
    if (spellattr(snr, sk_coastal) > 0) line("Can only target coastal provinces");
    // This tests the bit and not the whole value, so a mask such as 132, which has no case above,
    // still gets this line.
    if (only & geo_sea) line("Can only target underwater provinces");
}

// Turns the caster limits into text by exact number. A required kind without a case prints
// nothing, so the card says nothing about a limit it has no words for.
void casters(int snr)
{
    switch (spellattr(snr, sk_reqkind)) {
    case 530: line("Can only be cast by Aboleth type commanders"); break;
    case 616: line("Can only be cast by spell singers"); break;
    case 379: line("Can only be cast by taskmasters"); break;
    case 298: line("Can only be cast by seducers"); break;
    case 500: line("Can only be cast by plant beings"); break;
    default: break;
    }
    if (spellattr(snr, sk_reqnokind) == 500) line("Cannot be cast by plant beings");
    const int64_t size = spellattr(snr, sk_maxsize);
    // The value is the largest size still allowed: with 3, a mage of size 4 is refused.
    if (size >= 1) line("Cannot be cast by mages with size larger than %d", static_cast<int>(size));
    if (spellattr(snr, sk_nocastmindless) > 0) line("Cannot be cast by mindless commanders");
}

void ritualplaces(int snr)
{
    const spellrec &s = spell[snr];
    // Exclusions are worded here only for rituals that reach other provinces and have no mask of
    // allowed terrain; targets handles those that do.
    if (s.effect >= firstritualfx && spellattr(snr, sk_provrange) > 0 && spellattr(snr, sk_onlygeodst) == 0) {
        const int64_t no = spellattr(snr, sk_nogeodst);
        if ((no & geo_sea) && (no & geo_cave))
            line("Cannot target caves or underwater provinces");
        else if (no & geo_cave)
            line("Cannot target cave provinces");
        else if (no & geo_sea)
            line("Cannot target underwater provinces");
    }
    const int64_t at = spellattr(snr, sk_onlyatsite);
    if (at > 0) line("Can only be cast at %s", at < MAXSITES ? site[at].name : "an unknown site");
    const int64_t sun = spellattr(snr, sk_reqsun);
    constexpr const char *suntip = "A sun is usually not present in caves, deep seas or during the night.";
    // As in the chooser's check, the sign picks the rule: positive needs a sun, negative its
    // absence, zero prints nothing.
    if (sun >= 1) tipline(suntip, "Requires the presence of a sun");
    if (sun < 0) tipline(suntip, "Requires the absence of a sun");
    // The numbers lack the ritual offset, so 42 means effect 10042; a battle spell with effect 42
    // is kept out by the first test.
    if (s.effect >= firstritualfx && oneof(s.effect - firstritualfx, {38, 40, 41, 42, 91, 136}))
        tipline("This ritual is anonymous, the targeted nation can not be certain who cast it (or sometimes even if "
                "it was cast at all, or if it was just a random event).",
                "Anonymous");
}

// Matches the damage as a whole against single bits. A value that combines two, such as 3 for
// disease and curse, finds no row and reads "Special". Some bits lie above 32, so the parameter
// has to stay 64 bits wide.
const char *afflictionline(int64_t d)
{
    struct aff {
        int64_t bits;
        const char *text;
    };
    static constexpr aff table[] = {
        {1, "Damage: Disease"},           {2, "Damage: Curse"},
        {64, "Damage: Entanglement"},     {256, "Damage: Decay"},
        {512, "Damage: Combustion"},      {4096, "Damage: Blindness"},
        {0x4000, "Damage: Earth Grip"},   {0x40000, "Damage: Limp"},
        {0x400000, "Damage: Muteness"},   {0x800000, "Damage: Chest Wound"},
        {0x1000000, "Damage: Cripple"},   {0x2000000, "Damage: Feeble Mind"},
        {0x4000000, "Damage: Never Healing Wound"}, {0x1000000000, "Damage: Slowness"},
        {0x2000000000, "Damage: Dementia"}, {0x20000000000, "Damage: Rust"},
    };
    for (const aff &a : table)
        if (a.bits == d) return a.text;
    return "Damage: Special";
}

// The line of what a hit does; true when one was shown.
bool effectline(int snr)
{
    const spellrec &s = spell[snr];
    const int plevel = s.pathlevel[0] > 0 ? s.pathlevel[0] : 0;
    const int fx = s.effect;
    const int e = fx >= firstritualfx ? fx - firstritualfx : fx;
    const int64_t d = s.damage;
    // Adds the notes that go with the hit. It is called after the damage line so that they stand
    // below it; clouds and summons do without.
    const auto notes = [&] { weaponfxtext(e, s.sflags, 0, snr, 0); };
    // The first list is tested on e and so covers both forms of an effect, the second on fx and so
    // covers the ritual alone. Branches are tried in order and the first match wins.
    if (oneof(e, {2, 3, 7, 24, 25, 36, 41, 91, 96, 103, 105, 107, 109, 124, 134, 142, 151}) ||
        oneof(fx, {10066, 10073, 10074, 10075})) {
        int per = 0;
        // The damage is packed like the range: 2010 at path level 4 is 10 + 2 * 4 = 18, with a "+"
        // of 2 for each extra level.
        const int64_t v = spellatlevel(d, plevel, &per);
        setnewlinemode(0);
        boxtextstr(0, e == 3 ? "Fatigue Damage:" : "Damage:");
        dmgtypetext(0, e, v, s.sflags);
        plusitem(per, "Damage is increased by %d for every extra level the caster is");
        setnewlinemode(1);
        notes();
    } else if (oneof(fx, {10004, 10013, 10017, 10028, 10029, 10097, 10129})) {
        const int v = static_cast<int>(d);
        switch (fx) {
        case 10004: line("Damage: Fear %d (max -10 morale penalty)", v); break;
        case 10013: line("Heal: %d", v); break;
        case 10017: line("Damage: Courage %d (max +1 morale bonus)", v); break;
        case 10028: line("Damage: Enslave"); break;
        case 10029: line("Damage: Charm"); break;
        case 10097: line("Damage: Frighten %d (max -5 morale penalty)", v); break;
        default: line("Interrupt: %d", v); break;
        }
        notes();
    } else if (e == 99 || e == 128) {
        line(e == 99 ? "Damage: Petrify" : "Damage: Stun");
        notes();
    } else if (e >= 144 && e <= 150) {
        // Effects 144 to 150 map to cloud levels 1 to 7.
        line("Creates a lingering cloud (level %d)", e - 143);
    } else if (e == 11) {
        line("%s", afflictionline(d));
        notes();
    } else if (oneof(e, {10, 23, 54}) || oneof(fx, {10072, 10165, 10166}) || (fx >= 10600 && fx <= 10699) ||
               (e >= 500 && e <= 699 && (d == 250 || d == 261 || d == 299))) {
        // In this branch the damage is a selector: 250, 261 and 299 have names and the rest read
        // "Special". Effects 500 to 699 get here by e only with one of those three.
        line(d == 250 ? "Damage: Desiccation" : d == 261 ? "Damage: Horror mark" : d == 299 ? "Damage: Encase in ice"
                                                                                         : "Damage: Special");
        notes();
    } else if ((oneof(fx, {10001, 10043}) && d >= -26) || oneof(fx, {10037, 10038})) {
        line("Summons %s", monnamecount(static_cast<int>(d), 1));
    } else if (fx == 10021 && d >= 0) {
        line("Summons %s commander", monnamecount(static_cast<int>(d), 1));
    } else if (fx == 10141 && d >= 0) {
        line("Summons two commanders");
    } else if (fx == 10164) {
        line("Produces %d gold", static_cast<int>(d));
    } else if (fx == 10044 || fx == 10167) {
        notes();
        // The notes are printed but the answer is false, so spelldescr adds no "Extra effect" line
        // for the next spell.
        return false;
    } else {
        return false;
    }
    if (e == 134) line("Bounces to adjacent targets");
    return true;
}

void extras(int snr)
{
    for (int lv = 1; lv <= 7; lv++) {
        // The keys 916 to 922 stand for cloud levels 1 to 7, and a spell carrying several of them
        // gets a line for each.
        if (spellattr(snr, K(915 + lv)) == 0) continue;
        const int64_t area = spellattr(snr, sk_cloudsize);
        // An area below 2, including a missing attribute, is left out of the text.
        if (area >= 2)
            line("Adds a lingering cloud where it hits (level %d, area %d)", lv, static_cast<int>(area));
        else
            line("Adds a lingering cloud where it hits (level %d)", lv);
    }
    struct extra {
        int key;
        const char *text;
    };
    // The value is passed to each text, even one without a %d, where it is simply ignored. The
    // order of the rows is the order on the card.
    static constexpr extra valued[] = {
        {910, "Extra effect on damage: Poison (%d AN)"},
        {911, "Extra effect on hit: Fire (%d AP)"},
        {913, "Extra effect on hit: Shock (%d AN)"},
        {912, "Extra effect on hit: Cold (%d AP)"},
        {933, "Extra effect on hit: Holy damage (%d AN dmg vs undead & demons only)"},
        {940, "Extra effect on hit: Holy stun (stun vs undead & demons only)"},
        {939, "Extra effect on hit: Anti demon damage (%d AN dmg vs demons only)"},
        {934, "Extra effect on hit: Anti magic damage (%d AN dmg vs magic beings only)"},
        {941, "Extra effect on hit: Petrify (MR negates)"},
    };
    for (const extra &x : valued) {
        const int64_t v = spellattr(snr, K(x.key));
        if (v > 0) line(x.text, static_cast<int>(v));
    }
    const int64_t ondamage = spellattr(snr, K(915)), onhit = spellattr(snr, K(914));
    // The value 1024 is worded as sleep; any other positive value gets the general line.
    if (ondamage > 0) line(ondamage == 1024 ? "Extra effect on damage: Sleep" : "Extra effect on damage");
    if (onhit > 0) line(onhit == 1024 ? "Extra effect on hit: Sleep" : "Extra effect on hit");
}

}  // namespace

// Unpacks a number that grows with the caster: each full thousand is taken off and replaced by the
// path level, and per counts them. 3005 at level 2 gives 5 + 3 * 2 = 11 with per 3. A value below
// 1000, negative ones included, comes back unchanged. The path level must be below 1000 or the
// loop would not end, and the remainder with its growth must stay below 1000 too, or it would be
// taken for another thousand.
int64_t spellatlevel(int64_t v, int pathlevel, int *per)
{
    *per = 0;
    while (v >= 1000) {
        v -= 1000;
        v += pathlevel;
        (*per)++;
    }
    return v;
}

// Writes the block of snr on the card of first. When the two are equal it is the leading block,
// with header, cost and limits; otherwise a follow-on block. A number outside the table on either
// side writes nothing.
void spelldescr(int snr, int first)
{
    if (snr < 0 || first < 0 || snr >= MAXSPELLS || first >= MAXSPELLS) return;
    const spellrec &s = spell[snr];
    const bool lead = snr == first;
    const bool ritual = s.effect >= firstritualfx;
    const int fx = s.effect;
    const int e = ritual ? fx - firstritualfx : fx;
    const int plevel = s.pathlevel[0] > 0 ? s.pathlevel[0] : 0;
    int per = 0;
    boxtextbig(0, "%s", spellname(snr));
    setnewlinemode(1);
    if (lead) header(snr);

    if (!ritual && !oneof(e, {1, 21, 43, 81, 133})) {
        // The 10000 must come off before the growth is worked out, or it would count as ten steps:
        // 10005 is an area of 5, not 5 plus ten times the path level.
        const int raw = s.aoe >= 10000 ? s.aoe - 10000 : s.aoe;
        const int firstaoe = spell[first].aoe >= 10000 ? spell[first].aoe - 10000 : spell[first].aoe;
        const int64_t aoe = spellatlevel(raw, plevel, &per);
        // A follow-on with an area of exactly 1 stays silent when the leading spell's own area,
        // before any growth, is 1 to 300.
        if (!lead && raw == 1 && firstaoe >= 1 && firstaoe <= 300) {
            // the spell's own area already says it
        } else if (aoe >= ALLFIELD) {
            line("Area of Effect: The entire battlefield");
        } else if (aoe == 0) {
            // Only a leading spell with range 0 is worded as striking its caster; a follow-on with
            // no area reads "One person".
            line(s.range != 0 || !lead ? "Area of Effect: One person" : "Area of Effect: Caster");
        } else {
            grownumber("Area of Effect: %lld", aoe, per,
                       "The area of effect is increased by %d for every extra level the caster is");
        }
    }

    bool skipprecision = false;
    if (spellattr(snr, sk_nochain) <= 0) {
        // 500 and more past the thousands: one more effect for every two
        // levels instead of one for each.
        int64_t n = s.nbr;
        int thousands = 0;
        // Unlike spellatlevel, this adds the path levels after the loop, because the remainder
        // first has to show whether growth is whole or halved.
        while (n >= 1000) {
            n -= 1000;
            thousands++;
        }
        const bool halfstep = n > 499;
        // 1502 at path level 3 leaves 502, so it counts in half steps: 2 + 1 * 3 / 2 = 3, rounded
        // down. 2003 at the same level grows in full steps: 3 + 2 * 3 = 9.
        if (halfstep) n = n % 500 + thousands * plevel / 2;
        else n += thousands * plevel;
        // A single effect is not worth a line unless it grows with the caster.
        if (n > 1 || thousands > 0) {
            setnewlinemode(0);
            boxtext(0, "Number of Effects: %lld", static_cast<long long>(n));
            if (thousands > 0) {
                boxtext(0, "+");
                if (halfstep)
                    boxtooltipstr("Number of effects is increased by one for every two extra levels the caster is");
                else
                    boxtooltip("Number of effects are increased by %d for every extra level the caster is", thousands);
            }
            setnewlinemode(1);
        } else if (fx == fx_lotsofeffects && s.aoe >= ALLFIELD) {
            line("Number of Effect: Covering most of the battlefield");
            skipprecision = true;
        }
    }

    if (lead && !ritual && !skipprecision) {
        const int aoe = s.aoe >= 10000 ? s.aoe - 10000 : s.aoe;
        // Precision is shown at the spell's path level without a "+"; per is filled here only
        // because spellatlevel needs somewhere to count.
        if (s.range > 1 && aoe < 666)
            line("Precision: %d", static_cast<int>(spellatlevel(s.prec, plevel, &per)));
        if (spellattr(snr, sk_inaccurate) > 0)
            tipline("This spell may always deviate a little, no matter the precision of the caster", "Inaccurate");
        line("Fatigue Cost: %d-", s.fatigue);
    }
    // One gem is due for each full 100 fatigue, so 250 asks for 2 and anything under 100 prints no
    // line. This applies to battle spells and rituals alike.
    if (lead && s.path[0] >= 0 && s.fatigue >= 100) line("%s Required: %d", gemtitle(s.path[0]), s.fatigue / 100);

    // With the nochain attribute effectline is not called at all, so neither the hit line nor the
    // "Extra effect" line that depends on shown appears.
    const bool shown = spellattr(snr, sk_nochain) <= 0 && effectline(snr);
    if (lead) {
        castplace(snr);
        targets(snr);
        casters(snr);
        ritualplaces(snr);
    }
    extras(snr);

    const int next = std::abs(s.nextspell);
    // The link is named only when the hit itself had a line. The size of the number is used, as in
    // spellchain, so a negative link is named too.
    if (shown && next > 0 && next < MAXSPELLS) line("Extra effect: %s", spellname(next));
    // The two flags name the following row even when no hit line was shown; the bound keeps the
    // last row from reading past the table.
    if (bit(s.sflags, spec_nexttable) && snr + 1 < MAXSPELLS) line("Extra effect: %s", spellname(snr + 1));
    if (bit(s.sflags, spec_nextondamage) && snr + 1 < MAXSPELLS)
        line("Extra effect on damage: %s", spellname(snr + 1));
}
