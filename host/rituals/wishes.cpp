// The wishes: items, monsters, riches, power, armies, people, deaths,
// provinces and the end of a curse. A wish that brings a horror upon the
// caster or lets one appear, or empties a province, calls up into the host
// step's own rules on purpose.
#include "host/rituals/wishes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/magic/hitunit.h"
#include "units/create.h"
#include "units/remove.h"
#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "host/scenes/monass.h"
#include "units/horrors.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/rituals/wishparse.h"
#include "world/tables/itempick.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace {

// The message type tells what ref[0] counts, a province, a commander or a unit, so type and
// reference must be changed together.
constexpr int msg_province = 1, msg_commander = 2, msg_unit = 3;
constexpr int path_air = 1, path_earth = 3, path_astral = 4, path_blood = 8;
constexpr int eff_damage = 2;
constexpr int k_nowish = 588, k_strength = 291;
constexpr int mon_fallback = 1000, mon_militia = 30;
constexpr int militias = 500;
constexpr uint64_t affl_cursed = uint64_t{1} << 1;
constexpr int MAXWISHITEM = 1999;

// Snapshot taken once by fulfilwish. The province and nation stay those of the moment the wish was
// made, even if the wish itself moves the caster or kills him.
struct wishctx {
    int cnr, unr, nation, lnr, msgslot;
};

void say(const wishctx &w, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Adds to the text already in the ritual message, with no separator, so follow-up lines bring
// their own leading spaces. Without a live message slot, or when the text is full, the line is
// dropped.
void say(const wishctx &w, const char *fmt, ...)
{
    const int m = w.msgslot;
    if (m < 0 || m >= MAXMSG || msg[m].msgtype == MSGFREE) return;
    const size_t n = std::strlen(msg[m].text);
    if (n + 1 >= static_cast<size_t>(MSGTEXTLEN)) return;
    va_list ap;
    va_start(ap, fmt);
    // The size passed is what remains after the existing text, so a long line is cut short and
    // still ends in a zero.
    std::vsnprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, ap);
    va_end(ap);
}

// The item goes to the caster, or when he cannot carry it into the
// laboratory, the last place taken over when every place is full.
void giveitem(const wishctx &w, int i)
{
    // A negative answer from getitem counts as a refusal too, so the item still reaches the
    // laboratory.
    if (cancarryitem(w.cnr, i) && getitem(w.cnr, i) >= 0) return;
    addlabitem(w.nation, i, 1);
}

void wishitem(const wishctx &w, int i)
{
    if (i < 1 || i > MAXWISHITEM) return;
    // The removal comes first so that it cannot act on the copy about to be granted.
    removeitem(i, 0, 1, 1);
    giveitem(w, i);
}

// Grants a monster of type t. A unique one that already exists is not doubled: as a commander it
// is brought here, and as a plain unit it is removed so that a new one can be made.
void wishmonster(const wishctx &w, int t)
{
    dbg("wish: mon %d\n", t);
    // The range tests stand before monattr so that an impossible number is never looked up.
    // Forbidden types get the fallback monster instead of ending the wish.
    if (t < 1 || t >= monstercap || t > lastmonster || monattr(t, static_cast<ukey>(k_nowish)) >= 1) {
        dbg("*** illegal monster wish %d\n", t);
        t = mon_fallback;
    }
    if (isuniquemon(t)) {
        const int u = findunitofmon(t);
        dbg("wish: unique u%d (%s)\n", u, monster[t].name);
        if (u >= 0 && u < MAXUNITS) {
            const int c = unit[u].cnr;
            // A unit without a commander cannot be sent through movetoland, so it is removed and
            // the code goes on to the creation below. Its owner is told only if it was alive.
            if (c < 0 || c >= MAXCOMS) {
                if (unit[u].hp > 0) {
                    const int m = newmsg(-1, unit[u].owner, msg_unit, u);
                    if (m >= 0) t2msg(m, "Suddenly the %s disappered in a puff of smoke.", monster[t].name);
                }
                removegroup(u);
            } else {
                const int owner = unit[u].owner;
                const int m = newmsg(-1, owner, msg_commander, c);
                if (m >= 0)
                    t2msg(m, unit[u].hp > 0 ? "Suddenly %s was teleported to %s." : "Suddenly %s appeared in %s, alive.",
                          com[c].name, landname(w.lnr, owner, 1));
                say(w, "Suddenly %s appeared outside.", com[c].name);
                // A dead commander comes back with 1 hit point; a living one keeps his. The
                // message above depends on the old value to tell an arrival alive from a teleport,
                // so this line must stay after it.
                unit[u].hp = static_cast<int16_t>(std::max<int>(unit[u].hp, 1));
                movetoland(c, unit[u].lnr, w.lnr, 0);
                // Nothing here gives the commander a new owner: the wish brings him to the
                // province, and no second one is created.
                return;
            }
        }
    }
    const int nu = newunitd(t, w.nation, w.lnr);
    say(w, "Suddenly a %s appeared in the laboratory.", monster[t].name);
    // The arrival is announced before this test, so a failed creation reads as a monster that came
    // and vanished. Returning here also keeps a negative number away from unitaquatic.
    if (nu < 0) {
        say(w, "  ..and then it disappeared again.");
        return;
    }
    if ((landmap[w.lnr].terrain & tmask(tb_sea)) && !unitaquatic(nu)) say(w, "  ..and then it drowned.");
}

void armageddon(const wishctx &w)
{
    (void)w;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) takepop_pct(l, 20, 50);
    // Going nation by nation gives each its own death count for the message.
    for (int n = 0; n < MAXNATIONS; n++) {
        int killed = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr >= MAXLAND) continue;
            // One unit in five is struck, for 15 damage.
            if (rndn(100) >= 20) continue;
            hitunit(-1, u, 15, eff_damage, 64, 0, 1, path_earth, -1, 0);
            if (unit[u].hp <= 0) killed++;
        }
        // This test stands after the unit loop on purpose: units of nations not in the game are
        // struck as well, and only the message is left out.
        if (!isingame(n)) continue;
        const int m = newmsg(-1, n, 0, 0);
        if (m >= 0)
            t2msg(m, "The entire earth trembled in the most powerful earthquake ever seen. After the earthquake "
                     "meteors fell from the skies, surely hundreds of thousands of people must have died. %d of our "
                     "military units died.",
                  killed);
    }
}

const char *godname(int nation)
{
    // A nation whose god is no valid commander is spoken of by its own name, so the message has a
    // subject in either case.
    const int g = kingdom[nation].god;
    return g >= 0 && g < MAXCOMS ? com[g].name : nationname(nation, 0);
}

// The text goes to t2msg as a format with name as its one argument, so it must hold exactly one
// %s.
void tellworld(const char *fmt, const char *name)
{
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!isingame(n)) continue;
        const int m = newmsg(-1, n, 0, 0);
        if (m >= 0) t2msg(m, fmt, name);
    }
}

// Each province has one chance in four of being touched, and then its dominion shifts by one step
// for or against the wisher.
void dominionwish(const wishctx &w)
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (rndn(100) >= 25) continue;
        landrec &x = land[l];
        int s = x.domstr;
        // Zero counts as favourable. The province then goes to the leader of the wisher's team,
        // not to the wisher's own nation.
        if (fd(w.nation, l) >= 0) {
            s++;
            x.domnation = static_cast<int16_t>(teamleader(w.nation));
        } else {
            s--;
        }
        // A rival dominion of strength 1 drops to 0 and belongs to no one; strength 0 must not
        // keep a nation.
        if (s <= 0) {
            s = 0;
            x.domnation = -1;
        }
        // A friendly 10 becomes 11 above and is held at 10 here.
        x.domstr = static_cast<int8_t>(std::min(s, 10));
    }
    tellworld("There has been a major disturbance in the divine varnholde of the world. %s's dominion has grown "
              "stronger at the cost of all other pretender gods.",
              godname(w.nation));
}

void foodwish(const wishctx &w)
{
    // Every entry is granted, so repeats are quantities and not odds: three cauldrons, two
    // cornucopias and five bags. A name the item table does not know is skipped.
    const char *names[10] = {"Enormous Cauldron of Broth", "Enormous Cauldron of Broth", "Enormous Cauldron of Broth",
                             "Cornucopia", "Cornucopia", "Endless Bag of Wine", "Endless Bag of Wine",
                             "Endless Bag of Wine", "Endless Bag of Wine", "Endless Bag of Wine"};
    for (const char *n : names) {
        const int i = itemname2nr(n);
        if (i >= 1) addlabitem(w.nation, i, 1);
    }
    say(w, "Suddenly the laboratory was filled with large cauldrons and wine bags.");
}

void populationwish(const wishctx &w)
{
    const int top = highestland;
    // With fewer than two provinces rndn would have nothing to draw from.
    if (top < 2) return;
    int c = 1;
    // Looks for a province where the wisher owns neither land nor fort and at least 25 population
    // lives. If 5000 draws find none, the last draw stands.
    for (int i = 0; i < 5000; i++) {
        c = 1 + rndn(top - 1);
        const landrec &x = land[c];
        if (x.owner != w.nation && x.fortowner != w.nation && x.population >= 25) break;
    }
    int q = 1;
    // The destination must be the wisher's in both land and fort. Two successful searches can
    // never meet in one province, so c equals q only when a search ran out.
    for (int i = 0; i < 5000; i++) {
        q = 1 + rndn(top - 1);
        if (land[q].owner == w.nation && land[q].fortowner == w.nation) break;
    }
    landrec &src = land[c];
    landrec &dst = land[q];
    // A draw that lands the people where they stand moves no one.
    if (c != q) {
        // The sum is held to what the 16-bit field can carry: 20000 and 15000 make 32767, and the
        // surplus is lost because the source is emptied anyway.
        dst.population = static_cast<int16_t>(std::min(32767, dst.population + src.population));
        src.population = 0;
    }
    src.unrest = 0;
    src.pd = 0;
    // The newcomers bring unrest, two rolls of dn(100) added together. It is added after the
    // source is calmed, so it remains even when both are the same province.
    dst.unrest = static_cast<int16_t>(dst.unrest + dn(100) + dn(100));
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == c) {
            // Units of every owner go along, commanders included. The province is written
            // directly, so unitplaced must follow for each unit moved.
            unit[u].lnr = static_cast<int16_t>(q);
            unitplaced(u);
        }
    const int m = newmsg(-1, src.owner, msg_province, c);
    if (m >= 0) t2msg(m, "Suddenly everyone in %s was teleported away.", landname(c, src.owner, 1));
    say(w, "Suddenly a whole bunch of people appeared in %s.", landname(q, w.nation, 1));
    if (w.msgslot >= 0 && w.msgslot < MAXMSG && msg[w.msgslot].msgtype != MSGFREE) {
        // The wisher's message now points at the province where the people arrived.
        msg[w.msgslot].msgtype = msg_province;
        msg[w.msgslot].ref[0] = q;
    }
}

// For wk_death the victim is the caster himself and param is not used; for wk_goddeath param is
// the nation whose god is struck.
void deathwish(const wishctx &w, int kind, int param)
{
    int target = w.cnr;
    if (kind == wk_goddeath) {
        if (param < 5 || param >= MAXNATIONS) return;
        target = kingdom[param].god;
    }
    dbg("deathwish %d %d %d\n", kind, param, target);
    // Also catches a nation that has no god to strike.
    if (target < 0 || target >= MAXCOMS) return;
    const int u = com[target].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr >= MAXLAND) return;
    // Slot of the message to the god's nation; it stays -1 when the caster dies by his own wish or
    // strikes his own nation's god, so no second message is sent.
    int second = -1;
    if (kind == wk_death) {
        say(w, "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and an extra powerful soul "
               "slay.", com[target].name);
    } else {
        say(w, "%s the god of %s was hit by a giant thunder bolt followed by a hundred spears and an extra powerful "
               "soul slay.", com[target].name, nationname(param, 0));
        if (param != w.nation) {
            // Written before the blows and tied to the province. If the god survives, it is
            // extended and turned to point at him instead.
            second = newmsg(-1, param, msg_province, unit[u].lnr);
            if (second >= 0)
                t2msg(second, "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and an extra "
                              "powerful soul slay.", com[target].name);
        }
    }
    hitunit(-1, u, 50, eff_damage, 2176, 0, 1, path_air, -1, 0);
    // 25 blows of 12 make 300 on paper, between the opening 50 and the closing 999. None of them
    // waits to see whether the victim still lives; that is judged once, afterwards.
    for (int i = 0; i < 25; i++) hitunit(-1, u, 12, eff_damage, 0x300000, 0, 0, 0, -1, 0);
    hitunit(-1, u, 999, eff_damage, 0x21100, 0, 5, path_astral, -1, 0);
    if (unit[u].hp > 0) {
        say(w, "\n\nBut what the...  %s survived....", com[target].name);
        if (second >= 0) {
            const size_t n = std::strlen(msg[second].text);
            std::snprintf(msg[second].text + n, MSGTEXTLEN - n, "\n\nBut what the...  %s survived....",
                          com[target].name);
            msg[second].msgtype = msg_commander;
            msg[second].ref[0] = target;
        }
        return;
    }
    // A dead caster is no longer a fit subject for the ritual message, so it is turned to the
    // province where he stood.
    if (target == w.cnr && w.msgslot >= 0 && w.msgslot < MAXMSG && msg[w.msgslot].msgtype != MSGFREE) {
        msg[w.msgslot].msgtype = msg_province;
        msg[w.msgslot].ref[0] = w.lnr;
    }
}

// Each province has one chance in five of being considered, and falls only if it has no fort,
// holds no units and its defence is weak enough.
void provinceswish(const wishctx &w)
{
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (rndn(100) >= 20) continue;
        landrec &x = land[l];
        if (x.owner == w.nation || x.fortnr != 0) continue;
        // The bar is rolled anew for each province, from 9 to 12. Defence 8 always falls, 12 never
        // does, and 10 falls when the roll gives 11 or 12, half the time.
        if (x.pd >= 9 + rndn(4)) continue;
        if (countunitsin(l, -1) > 0) continue;
        x.pd = 1;
        // Land and fort owner are set together, so the province does not end up with divided
        // ownership.
        x.owner = x.fortowner = static_cast<int16_t>(w.nation);
        x.temple = 0;
        x.unrest = 0;
    }
    tellworld("There has been a major disturbance in ownership of the world's provinces. %s suddenly owns provinces "
              "that had other rulers just a few minutes ago.",
              godname(w.nation));
}

// Picks a horror, then lets a coin toss decide whether it attacks the caster or joins his nation.
void horrorwish(const wishctx &w)
{
    int t = -1;
    for (int i = 0; i < 50; i++) {
        const int h = randhorror(w.unr, w.lnr, -3, nullptr);
        // Prefers a type of which no unit exists yet. After 50 failed tries the draw below uses
        // the other category without that condition.
        if (h >= 1 && findunitofmon(h) < 0) {
            t = h;
            break;
        }
    }
    if (t < 1) t = randhorror(w.unr, w.lnr, -2, nullptr);
    if (rndn(100) < 50) {
        say(w, "A horror appeared and attacked without hesitation.");
        // The empty text makes monass write its own report, and nation -1 lets the horror fight
        // for the independents. The caster may be dead on return, so nothing after this relies on
        // him.
        monass(w.cnr, t, 1, "", -1, 0, 0);
        return;
    }
    popgang(-1, t, 0, w.nation, w.lnr);
    say(w, "Suddenly a horror appeared in the laboratory.");
}

}  // namespace

// Checks the caster, freezes his circumstances in a wishctx and hands them to the wish chosen by
// the order. A commander without a valid unit, province or nation gets nothing, and no message.
void fulfilwish(int cnr, int msgslot)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "fulfilwish: bad cnr");
    const int kind = com[cnr].orderarg[2], param = com[cnr].orderarg[3];
    dbg("Fulfilling wish for %s (%d %d)\n", com[cnr].name, kind, param);
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return;
    const wishctx w{cnr, u, unit[u].owner, unit[u].lnr, msgslot};
    if (w.lnr < 0 || w.lnr >= MAXLAND || w.nation < 0 || w.nation >= MAXNATIONS) return;
    kingdomrec &k = kingdom[w.nation];
    switch (kind) {
    case wk_item: wishitem(w, param); break;
    case wk_monster: wishmonster(w, param); break;
    case wk_bloodslaves:
        k.gems[path_blood] += 300;
        say(w, "Suddenly a huge amount of girls appeared in the laboratory.");
        break;
    // The order's amount is held between 0 and 7500: 9000 pays 7500, and a negative amount takes
    // nothing away.
    case wk_gold: k.gold += std::clamp(param, 0, 7500); break;
    case wk_gems:
        for (int p = 0; p < path_blood; p++)
            if (p != path_astral) k.gems[p] += 30;
        say(w, "Suddenly huge amounts of magic gems appeared in the laboratory.");
        break;
    case wk_magic:
        for (int p = 0; p <= path_blood; p++)
            if (com[cnr].path[p] < 9) com[cnr].path[p]++;
        break;
    case wk_strength:
        // The bonus is 10 for a unit without this strength and 5 for one that already has some, so
        // repeated wishes gain less.
        addunitfx(u, static_cast<ukey>(k_strength), unitattr(u, static_cast<ukey>(k_strength), 1) > 0 ? 5 : 10, 1);
        break;
    case wk_armageddon: armageddon(w); break;
    case wk_dominion: dominionwish(w); break;
    case wk_troops:
        newunits(mon_militia, w.nation, militias, w.lnr, -1);
        say(w, "Suddenly an army of %d militias appeared in the laboratory.", militias);
        break;
    case wk_food: foodwish(w); break;
    case wk_population: populationwish(w); break;
    case wk_death:
    case wk_goddeath: deathwish(w, kind, param); break;
    case wk_provinces: provinceswish(w); break;
    // Held to the 16-bit field: 32000 and 1000 give 32767 instead of wrapping to a negative
    // number.
    case wk_experience: unit[u].xp = static_cast<int16_t>(std::min(32767, unit[u].xp + std::max(0, param))); break;
    case wk_horror: horrorwish(w); break;
    // Clears the curse bit alone: afflictions 6 become 4, and the others remain.
    case wk_uncurse: unit[u].affl &= ~affl_cursed; break;
    default: break;
    }
}
