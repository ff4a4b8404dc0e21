// Things from beyond the world: the horrors and hordes of the cataclysm, the
// creatures of the void, and the laboratory's fires and horrors.
#include "host/world/hordes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/magic/hitunit.h"
#include "battle/setup/aftermath.h"
#include "units/commander.h"
#include "units/create.h"
#include "host/hostbattle.h"
#include "host/nations/labuse.h"
#include "host/nations/startturn.h"
#include "host/phases/phases.h"
#include "host/provinces/landzero.h"
#include "host/scenes/monass.h"
#include "units/unitfx.h"
#include "world/tables/spellattrs.h"
#include "magic/summon.h"
#include "newgame/gangs.h"
#include "newgame/setup/thrones.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/armies/squad.h"

namespace {

constexpr ukey K(int k) { return static_cast<ukey>(k); }

// The two void values work together. The chance builds up with each attempt and is spent by a
// success; exposure grows by 1 to 3 with each success and makes both the later build-up and the
// later rolls larger.
constexpr ukey uk_voidchance = K(205);
constexpr ukey uk_voidexposure = K(206);
constexpr ukey uk_horrormark = K(261);
constexpr ukey uk_unique = K(275);
constexpr ukey uk_voidsanity = K(277);
constexpr ukey uk_insanity = K(309);

constexpr int HORDESIDE = 2;
constexpr int THRONELIST = 100;
constexpr int PLACE_LOST = -11;
constexpr int PATH_FIRE = 0;
constexpr int PATH_ASTRAL = 4;
constexpr int PATH_BLOOD = 8;
constexpr int ENCH_ORDEAL = 131;
constexpr int ENCH_LABYRINTH = 69;
constexpr int SPELL_FORGE = -2, SPELL_EMPOWER = -3;
constexpr int VOIDLORD = 1406;
constexpr int LEADERSQUADS = 5;
constexpr int MAXDRAWS = 100;

// Takes any index, -1 included, so it can be asked again after a fight that may have removed the
// unit.
bool livingat(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// A code's name for the log: the type's own name, "code" for a random pick.
const char *codename(int code) { return code >= 0 && code < monstercap ? monster[code].name : "code"; }

bool valid(int mnr) { return mnr > 0 && mnr < monstercap && monster[mnr].name[0] != 0; }

// Units of the horde join the commander's squads while he has room.
int hordesquad(int cnr, int nation)
{
    // Opens a new squad in the commander's first free slot. With no commander or no free slot it
    // returns -1, and the units are then created without a squad.
    if (cnr < 0) return -1;
    for (int s = 0; s < COMSQUADS; s++)
        if (com[cnr].squad[s] < 0) {
            const int sq = newsquadnr(nation);
            com[cnr].squad[s] = sq;
            comsquadschanged();
            return sq;
        }
    return -1;
}

// The monster of a given code attacks a province the way the throne horrors
// come: one commander of it with one group of the same code.
void horrorattack(int mnr, int lnr) { monsterhordeattack(HORDESIDE, 1, mnr, 0, mnr, 1, lnr); }

// A horde with d4 + 4 groups of the code on a throne province. The chance
// is rolled first, then the group count, then the province.
void thronehorde(int pct, int code, int defcount, int coms)
{
    if (rndn(100) >= pct) return;
    const int groups = dn(4) + 4;
    const int lnr = throneprovince();
    // With no throne in the world lnr is 0, and the attack ends at its first check.
    monsterhordeattack(HORDESIDE, groups, code, defcount, 2211, coms, lnr);
}

// What answers a void summoner: a type with its count and danger.
struct voidanswer {
    // Danger is the percent chance that the creatures attack their summoner; voidsummon multiplies
    // it by 4 for most nations.
    int mnr, count, danger;
};

voidanswer voidtype(int o)
{
    // With horrorfactor above 1, half of the summonings ignore the roll and bring one of two types
    // that are certain to attack.
    if (horrorfactor() > 1 && rndn(100) < 50) return {rndn(100) < 25 ? 651 : 308, 1, 100};
    if (o >= 21) return {754, dn(2), 20};
    switch (o) {
    case 20:
    case 16: return {762, 1, 20};
    case 18:
        // Only asks whether the void lord has come before. Recording him is left to voidsummon,
        // because this answer may still be thrown away and drawn again.
        if (!onceonly(VOIDLORD)) return {VOIDLORD, 1, 20};
        return {754, 1, 20};
    case 17:
    case 19: return {754, 1, 20};
    case 15: return {751, 1, 20};
    case 14: return {754, dn(4), 20};
    case 13: return {759, dn(2), 40};
    case 12: return {750, dn(3), 20};
    case 11: return {755, dn(4), 20};
    case 10: return {966, dn(4), 20};
    case 9: return {752, dn(5), 20};
    case 8: return {753, dn(3), 20};
    case 7: return {758, dn(3), 20};
    case 6: return {757, dn(4), 20};
    case 5:
    case 4: return {756, dn(6), 20};
    default: return {308, 1, 100};
    }
}

void append(int m, const char *fmt, const char *name)
{
    if (m < 0) return;
    char *text = msg[m].text;
    const size_t len = std::strlen(text);
    // Adds to the text already there and cuts at the end of the message buffer; a full message is
    // left unchanged.
    if (len + 1 < MSGTEXTLEN) std::snprintf(text + len, MSGTEXTLEN - len, fmt, name);
}

}  // namespace

// Works from a table where voidtype uses a switch. Roll 12 reads entry 12 - 5 = 7 and gives 1 to 3
// of type 750. The types agree for rolls from 4 up, except that 18 never brings the void lord
// here; horrorfactor plays no part, and low rolls share the first entry. The caller may pass a
// null count.
int voidcreature(int roll, int *count)
{
    struct row {
        int mnr, die;  // die 0: one of them
    };
    // Rolls 5 or less .. 20, in order.
    static constexpr row table[16] = {{756, 6}, {757, 4}, {758, 3}, {753, 3}, {752, 5}, {966, 4},
                                      {755, 4}, {750, 3}, {759, 2}, {754, 4}, {751, 0}, {762, 0},
                                      {754, 0}, {754, 0}, {754, 0}, {762, 0}};
    row r{754, 2};
    if (roll <= 20) r = table[roll <= 5 ? 0 : roll - 5];
    const int n = r.die > 0 ? dn(r.die) : 1;
    if (count) *count = n;
    return r.mnr;
}

int onceonly(int mnr)
{
    for (int i = 0; i <= highesthero && i < MAXHEROES; i++)
        if (heroesseen[i] == mnr) return 1;
    return 0;
}

// highesthero is the last used slot, so it is raised before the write. Types already listed are
// not added twice, and the test against MAXHEROES - 1 keeps the write inside the array.
void addonceonly(int mnr)
{
    if (onceonly(mnr) || highesthero >= MAXHEROES - 1) return;
    heroesseen[++highesthero] = static_cast<int16_t>(mnr);
}

// Creates ncoms commanders and the given number of groups of defcount units, tells the province's
// owner, and fights the battle at once. Returns the battle's reference, 0 when the province or
// code rules out an attack, or ncoms when nothing could be created.
int monsterhordeattack(int side, int groups, int unitcode, int defcount, int comcode, int ncoms, int lnr)
{
    dbg("(throne) monsterhordeattack: %s to lnr %d (%d*%d, %d*%d)\n", codename(unitcode), lnr, groups, defcount,
        ncoms, comcode);
    if (lnr < 1 || unitcode == -1) return 0;
    fatalif(lnr >= MAXLAND, "monsterhordeattack: bad lnr");
    // Read before the battle, so that the report goes to whoever held the province when the attack
    // came.
    const int owner = land[lnr].owner;
    int created = 0, leader = -1, joined = 0, last = -1;
    // Each round makes a commander first and then a group, so groups join the newest leader. With
    // 6 groups and 3 commanders, the first two leaders get one group each and the third gets four.
    for (int j = 0; j < std::max(groups, ncoms); j++) {
        if (j < ncoms) {
            // The code is resolved again for every commander and group, so a random code can give
            // a different type each time.
            const int c = popgang(0, getsummonmnr(side, -1, lnr, comcode, nullptr), 0, side, lnr);
            if (c >= 0) {
                leader = c;
                created++;
                last = unit[com[c].unr].mnr;
            }
            joined = 0;
        }
        if (j < groups) {
            const int mnr = getsummonmnr(side, -1, lnr, unitcode, nullptr);
            last = mnr;
            if (mnr < 1 || defcount < 1) continue;
            // A leader takes at most LEADERSQUADS groups; further ones stand in the province
            // without a squad.
            const int sq = joined < LEADERSQUADS ? hordesquad(leader, side) : -1;
            joined++;
            newunits(mnr, side, defcount, lnr, sq);
            created += defcount;
        }
    }
    if (created == 0) return ncoms;
    refreshmccache();
    const char *where = land[lnr].name;
    int m = -1;
    // Provinces without a nation as owner get no message, but the battle is still fought.
    if (owner >= 0 && owner < MAXNATIONS) {
        m = newmsg(-1, owner, 4, lnr);
        // The wording depends on the last type drawn, so the most special cases come first: the
        // lesser horror codes in numbers of 25 or more, then a single unique monster, then any
        // single one, then a plain count.
        if (!valid(last))
            t2msg(m, "%s was suddenly attacked by something.", where);
        else if (created >= 25 && (unitcode == -6 || unitcode == -24))
            t2msg(m, "%s was suddenly attacked by a horde of lesser horrors.", where);
        else if (created == 1 && monattr(last, uk_unique) > 0)
            t2msg(m, "%s was suddenly attacked by the %s.", where, monster[last].name);
        else if (created == 1)
            t2msg(m, "%s was suddenly attacked by a %s.", where, monster[last].name);
        else
            t2msg(m, "%s was suddenly attacked by %d %s.", where, created, pluralname_buf(monster[last].name, created));
    }
    // Only this attack's finds belong in its report: when nobody stands to
    // fight, no battle runs to clear what an earlier battle found.
    batfinder = -1;
    batfoundtext[0] = 0;
    const int ref = host_battle(lnr, 0, 1, lnr);
    if (m >= 0) {
        // The message was made before the battle, so the link to it can only be filled in now.
        msg[m].ref[0] = ref;
        msg[m].ref[1] = lnr;
        if (batfinder == owner) {
            const size_t n = std::strlen(msg[m].text);
            std::snprintf(msg[m].text + n, MSGTEXTLEN - n,
                          "\n\nAfter the attack was taken care of something interesting was found. %s", batfoundtext);
        }
    }
    return ref;
}

int monsterhordeattack_s(int side, int code, int count, int lnr)
{
    // The commander is one of the count: 5 means a commander and 4 followers, and 1 means the
    // commander alone.
    return monsterhordeattack(side, 1, code, count - 1, code, 1, lnr);
}

// Draws evenly among the provinces with a throne value, of which the first THRONELIST are
// considered. Returns 0, which is no province, when there are none.
int throneprovince()
{
    int list[THRONELIST];
    int n = 0;
    for (int l = 1; l <= highestland && l < MAXLAND && n < THRONELIST; l++)
        if (thronevalue(l) > 0) list[n++] = l;
    return n > 0 ? list[rndn(n)] : 0;
}

void thronehorrors()
{
    dbg2("host: thronehorrors\n");
    const int now = turn;
    int t = gameinfo.cataclysm;
    // A forced cataclysm is set for two turns ahead unless one is already due by then. The setting
    // is cleared with it, or the date would keep moving.
    if (settings.forcecataclysm && (t == 0 || t > now + 2)) {
        t = now + 2;
        gameinfo.cataclysm = static_cast<int16_t>(t);
        settings.forcecataclysm = 0;
    }
    if (t < 1 || now < t) return;
    // Comes again only while mc counts none of this type.
    if (mc(1271, -2, -1, 1, 1) == 0) horrorattack(1271, throneprovince());
    if (rndn(100) < 25) {
        // A unit that exists but is not in a province counts as absent, so a new one may be sent
        // to a random province.
        const int u = mc1(3510, -1, -1, 1, 0);
        if (u < 0 || unit[u].lnr < 1) horrorattack(3510, 1 + rndn(highestland));
    }
    // From the second month on, one of two types is picked and sent to a throne, unless the one
    // that mc1 finds already stands in a throne province.
    if (now >= t + 1) {
        const int mnr = rndn(2) ? 1913 : 651;
        const int u = mc1(mnr, -1, -1, 1, 0);
        if (u < 0 || unit[u].lnr < 1 || thronevalue(unit[u].lnr) <= 0) horrorattack(mnr, throneprovince());
    }
    if (rndn(100) < 25) horrorattack(1151, 1 + rndn(highestland));
    const int d = now - t;
    // d is the number of turns since the cataclysm began. At d = 0 this horde has 5 to 8 groups of
    // 40 under 3 commanders; at d = 9 the groups hold 4 * 9 + 40 = 76 and the commanders are 4.
    // The lines below add one more kind of horde each turn until d = 4, each with its own 20
    // percent roll.
    thronehorde(20, 2212, 4 * d + 40, d / 9 + 3);
    if (d > 0) thronehorde(20, 2209, 3 * d + 30, d / 6 + 4);
    if (d > 1) thronehorde(20, 2214, 2 * d + 20, d / 3 + 5);
    if (d > 2) thronehorde(20, 2216, 3 * d + 20, d / 3 + 5);
    if (d > 3) thronehorde(20, 2215, 4 * d + 40, d / 3 + 5);
}

// One month's attempt to call something from the void. It raises the summoner's chance, rolls
// against it, picks the creature, rolls for harm to his mind, and ends with either an attack on
// him or new units for his nation. Being lost in the void is decided early but carried out last,
// so the fight or the arrival still happens.
void voidsummon(int cnr)
{
    dbg2("host: voidsummon cnr %d\n", cnr);
    fatalif(cnr < 0 || cnr >= MAXCOMS, "h_vs: bad cnr");
    const int u = com[cnr].unr;
    if (!livingat(u) || unit[u].lnr < 1 || unit[u].lnr >= MAXLAND || gm(cnr, PATH_ASTRAL) <= 0) return;
    const int lnr = unit[u].lnr, nation = unit[u].owner;
    const int f = static_cast<int>(comattr(cnr, uk_voidexposure, 1));
    // Added before the chance is read, so it counts this month. Exposure 10 adds 30 and the gain
    // tops out at 50. After a failed roll the sum stays and grows again next month.
    addunitfx(u, uk_voidchance, 20 + std::min(f, 30), fx_add);
    const int g = static_cast<int>(comattr(cnr, uk_voidchance, 1));
    if (rndn(100) >= g) return;
    lowerfx(u, uk_voidchance, g);
    // The roll first, then the exposure it costs, then what answers; a
    // creature of the deep that cannot come ashore is rolled for again.
    int o = dnsum(6, 2) + f / 2;
    addunitfx(u, uk_voidexposure, dn(3), fx_add);
    voidanswer a = voidtype(o);
    // Sea creatures are redrawn when the summoner is on land. The limit keeps the loop from
    // running on without end.
    for (int i = 0; i < MAXDRAWS && (monster[a.mnr].flags & mf_aquatic) && !issea(lnr); i++) {
        o = dnsum(6, 2) + f / 2;
        a = voidtype(o);
    }
    // Recorded only now that the draw is final, so a discarded answer doesn't use up his single
    // appearance.
    if (a.mnr == VOIDLORD) addonceonly(VOIDLORD);
    const bool kin = nation == 44 || nation == 89 || nation == 127;
    // For other nations a danger of 20 becomes 80, and 40 becomes 160, a certain attack. A danger
    // of 100 is certain for kin as well.
    const int danger = kin ? a.danger : 4 * a.danger;
    const int sanity = static_cast<int>(comattr(cnr, uk_voidsanity, 1));
    // Sanity divides the 65 percent risk, so sanity 5 leaves 13. Values below 2 change nothing,
    // which also keeps 0 out of the division.
    const int v = sanity >= 2 ? 65 / sanity : 65;
    unitrec &x = unit[u];
    if (rndn(100) < 2) {
        x.affl |= afflmask(af_feebleminded);
        com[cnr].hostorder = 0;
    }
    const bool feeble = (x.affl & afflmask(af_feebleminded)) != 0;
    const bool lost = rndn(100) < v;
    // A second roll at the same odds, so a summoner can go insane without being lost, or the other
    // way round.
    if (rndn(100) < v) addunitfx(u, uk_insanity, std::min(100, drn(v)), fx_add);
    int m = -1;
    if (rndn(100) < danger) {
        if (feeble) {
            m = newmsg(-1, nation, 1, lnr);
            t2msg(m,
                  "%s's summoning was a complete failure, his mind was permanently damaged and he was attacked by "
                  "the creatures he tried to summon. ",
                  com[cnr].name);
        }
        monass(cnr, a.mnr, a.count, "", -1, 0, 0);
    } else {
        // The void lord arrives as a commander of his own; the others join the summoner's first
        // squad, or a new one if that slot is empty.
        if (a.mnr == VOIDLORD) {
            popgang(0, VOIDLORD, 0, nation, lnr);
        } else {
            int sq = com[cnr].squad[0];
            if (sq < 0) sq = hordesquad(cnr, nation);
            newunits_comlimit(a.mnr, nation, a.count, lnr, sq);
        }
        refreshmccache();
        m = newmsg(-1, nation, 2, cnr);
        t2msg(m,
              feeble ? "%s's summoning was successful, but unfortunately his mind was permanently damaged in the "
                       "process.\n\n %d %s responded to the summoning. "
                     : "%s's summoning was successful.\n\n %d %s responded to the summoning. ",
              com[cnr].name, a.count, pluralname_buf(monster[a.mnr].name, a.count));
    }
    // The unit is looked up again because he may have died in the attack above. A message is made
    // here only if none was written yet.
    if (lost && livingat(com[cnr].unr)) {
        if (m < 0) m = newmsg(-1, nation, 1, lnr);
        append(m, "%s is lost in time and space. ", com[cnr].name);
        unit[com[cnr].unr].lnr = PLACE_LOST;
        unitplaced(com[cnr].unr);
        fixsquads(0);
    }
}

int labyrinthchance(int kind, int lnr, int nation)
{
    const int pct = lnr >= 0 && findench(ENCH_LABYRINTH, lnr, nation) >= 0 ? 60 : 0;
    // Gives 60 percent when the labyrinth enchantment covers the province for this nation, 30 for
    // kind -3, and 0 without it. A negative province means off the map and skips the search.
    return kind == -3 ? pct / 2 : pct;
}

void voidgatevisit(int cnr, int, int) { voidsummon(cnr); }

// The price of using gems in the laboratory: first fire while the Ordeal stands, then the chance
// that a horror comes. The horror part needs a commander who survived the fire.
void hgu(int cnr, int path, int gems, int spell)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "hgu: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return;
    // Gems of astral and blood are left out of the count.
    if (path != PATH_ASTRAL && path != PATH_BLOOD && gems > 0) labusecount += gems;
    const int lnr = unit[u].lnr;
    const bool inland = lnr >= 0 && lnr < MAXLAND;
    // The Ordeal's own casting spares its caster. Its number is looked up
    // when it burns, not kept: the spell table is the one the game's data
    // and mods hold now, and a number kept from before they were read would
    // burn the caster of the Ordeal too.
    const auto burns = [&] {
        const int ordeal = spellname2nbr("Ordeal by Fire");
        return spell != ordeal || ordeal < 1;
    };
    if (findench(ENCH_ORDEAL, -1, -1) >= 0 && livingat(u) && path != PATH_BLOOD && burns()) {
        const bool sea = inland && issea(lnr);
        // 7 gems give a die of 4 on land and of 2 in the sea, both rounded up.
        const int die = sea ? (gems + 3) / 4 : (gems + 1) / 2;
        int dealt = 0;
        // Two separate hits, the second only if he survived the first.
        for (int i = 0; i < 2 && livingat(u); i++)
            dealt += hitunit_s(-1, u, drn(die), 2, wf_fire | wf_armornegating, 1, PATH_FIRE, -1);
        const int nation = unit[u].owner;
        if (nation >= 0 && nation < MAXNATIONS) {
            if (!livingat(u))
                t2msg(newmsg(-1, nation, 1, inland ? lnr : 0),
                      "%s died in the laboratory due to fire damage from the Ordeal by Fire.", com[cnr].name);
            else if (dealt > 0)
                t2msg(newmsg(-1, nation, 2, cnr),
                      "%s was wounded in the laboratory due to fire damage from the Ordeal by Fire.", com[cnr].name);
        }
    }
    const int level = horrorfactor();
    if (level < 2 || path == PATH_BLOOD || !livingat(u) || isfixedmorale(u)) return;
    // Drain lowers the attraction and a negative scale raises it; off the map it counts as 0.
    const int scale5 = inland ? land[lnr].scale[sc_drain] : 0;
    // 10 gems, a horror mark of 1 and drain 2 give 10 + 20 - 2 + 1 = 29.
    const int b = gems + 20 * static_cast<int>(unitattr(u, uk_horrormark, 1)) - scale5 + 1;
    // A higher horrorfactor shrinks the die to beat: 350 / 2 = 175 at level 2, but 70 at level 5.
    if (b < drn(350 / level)) return;
    int kind = -3;
    // The same b decides what comes: -3 if it holds against the larger die, else -2 or -1 by a
    // smaller one. More gems and marks thus make -3 likelier, the kind that the labyrinth turns
    // away half as often.
    if (b < drn(250)) kind = b < drn(100) ? -1 : -2;
    if (rndn(100) < labyrinthchance(kind, inland ? lnr : -1, unit[u].owner)) {
        t2msg(newmsg(-1, unit[u].owner, 1, lnr), "A horror trying to get through to %s was tricked away by the Void Pattern Labyrinth.",
              com[cnr].name);
        return;
    }
    monass(cnr, kind, 1, "", -1, 0, 0);
}
