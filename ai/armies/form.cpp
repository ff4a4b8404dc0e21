// Army forming: loose units of a computer nation join commanders, are sorted
// into squads by kind and placed on the battlefield.
#include <algorithm>
#include <array>
#include <vector>

#include "ai/phases.h"
#include "world/units/batroster.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "units/commander.h"
#include "orders/batpos.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "units/transferunit.h"  // the army screen's rule of who may join a squad
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

// The last three monster types each commander refused this turn, newest
// last; 0 empty.
std::array<std::array<int16_t, 3>, MAXCOMS> refused{};
// The commanders whose row was written since it was last cleared.
std::vector<int> refusedrows;

bool isrefused(int c, int m)
{
    // Empty places hold 0, so the test for 0 keeps type 0 from counting as refused.
    for (int t : refused[c])
        if (t != 0 && t == m) return true;
    return false;
}

void refuse(int c, int m)
{
    // A type already listed is not entered again; a repeat would push an older refusal out of the
    // three places.
    if (isrefused(c, m)) return;
    // Comparing with the last entry alone may list a commander twice when calls alternate;
    // clearing his row twice does no harm.
    if (refusedrows.empty() || refusedrows.back() != c) refusedrows.push_back(c);
    refused[c][0] = refused[c][1];
    refused[c][1] = refused[c][2];
    refused[c][2] = static_cast<int16_t>(m);
}

// A negative nation accepts an owner of any nation; otherwise the unit must belong to the given
// one.
bool alive(int c, int nation)
{
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && (nation < 0 || unit[u].owner == nation);
}

bool amphib(int u)
{
    const int m = unit[u].mnr;
    return m > 0 && m < monstercap && (monster[m].flags & (mf_amphibian | mf_pooramphibian));
}

// Offers the commander every loose unit of his province that passes the
// kind's test; cfc first leaves out units that cannot share his element.
void fill(int c, int kind, bool sameelement)
{
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr < 0, sameelement ? "cfc: bad unr" : "fc: bad unr");
    const int cu = com[c].unr;
    // Nothing is gathered for a commander who cannot move or whose homelnr is -2.
    if (unit[cu].homelnr == -2 || isimmobile(cu)) return;
    const int lnr = unit[cu].lnr, nation = unit[cu].owner;
    int taken = 0;
    // The units of his place; joining a squad moves no one.
    for (const int u : unitswalk(lnr)) {
        const unitrec &r = unit[u];
        // Loose means living, of his nation, in his province, with neither master nor squad.
        if (r.lnr != lnr || r.hp <= 0 || r.master >= 0 || r.squad >= 0 || r.owner != nation) continue;
        if (r.cnr >= 0) continue;
        if (sameelement) {
            // Both must agree on being aquatic and on being amphibious. A mismatch is remembered
            // as a refusal, so later fc calls skip this type too, until clearrefused or three
            // newer refusals drop it.
            if ((unitaquatic(u) != 0) != (unitaquatic(cu) != 0) || amphib(u) != amphib(cu)) {
                refuse(c, r.mnr);
                continue;
            }
        } else if (unitattr(u, K(253), 1) >= 1) {
            continue;
        }
        // One refusal stands for the whole type: after the first unit of a type is turned down,
        // its fellows are passed over without asking transferunit again.
        if (isimmobile(u) || isrefused(c, r.mnr)) continue;
        // Kind 0 leaves out units with K(106), kind 1 takes just those, and kind 2 asks for a
        // K(200) value above 4.
        if (kind == 0 && unitattr(u, K(106), 1) >= 1) continue;
        if (kind == 1 && unitattr(u, K(106), 1) < 1) continue;
        if (kind == 2 && unitattr(u, K(200), 1) <= 4) continue;
        // Newcomers are all offered to slot 0, whatever their kind; splitsquads sorts them
        // afterwards. A result of -2 ends the whole walk, while 0 or another negative result
        // refuses this type and goes on.
        const int t = transferunit(u, c, com[c].squad[0], 1);
        if (t == -2) break;
        if (t <= 0) {
            refuse(c, r.mnr);
            continue;
        }
        taken++;
    }
    if (taken > 0) splitsquads(c);
}

// Gives the first living, masterless member in the order of the squad walk, or -1 for a squad
// without one. squadform takes this unit as the pattern for the whole squad.
int firstsquadunit(int key)
{
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key && unit[u].hp > 0 && unit[u].master < 0) return u;
    return -1;
}

// Called when a slot receives a new squad number, so that the new squad does not start with the
// place and orders of the one that held the slot before.
void clearsquadbytes(comrec &c, int s)
{
    c.squadx[s] = 0;
    c.squady[s] = 0;
    c.batorder[s] = 0;
    c.battarget[s] = 0;
}

}  // namespace

void clearrefused()
{
    // Only the rows written are cleared: a computer player's child process
    // then goes on sharing the untouched pages with the host.
    for (int c : refusedrows) refused[c] = {0, 0, 0};
    refusedrows.clear();
}

// A commander number outside the table answers 0, not refused.
int airefused(int c, int m) { return c >= 0 && c < MAXCOMS && isrefused(c, m) ? 1 : 0; }

void fc(int c, int kind) { fill(c, kind, false); }
void cfc(int c, int kind) { fill(c, kind, true); }

// Sorts the members of all his squads into nine kinds, merges kinds while more than five are
// filled, then hands the lists out to his slots in order of kind. Units change squad here but not
// commander, unless the slots run out.
void splitsquads(int c)
{
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr < 0, "splitsquads: bad cnr");
    comrec &cr = com[c];
    bool any = false;
    for (int s = 0; s < COMSQUADS; s++) any |= cr.squad[s] >= 0;
    if (!any) return;
    dbg2("splitsquads for %s\n", cr.name);
    static std::array<std::array<int, 1024>, 9> list;
    std::array<int, 9> len{};
    auto push = [&](int k, int u) {
        // A unit beyond 1024 of one kind enters no list and therefore keeps the squad number it
        // had.
        if (len[k] >= 1024) {
            dbg("*** pushlist failed\n");
            return;
        }
        list[k][len[k]++] = u;
    };
    // The members of his squads in unit order, each squad's from its walk.
    static std::vector<int32_t> members;
    members.clear();
    for (int s = 0; s < COMSQUADS; s++) {
        const int key = cr.squad[s];
        // A squad number found in an earlier slot is passed over, or its members would be listed
        // twice.
        if (key < 0 || std::find(cr.squad, cr.squad + s, key) != cr.squad + s) continue;
        eachsquadunit(key, [&](int u) {
            if (unit[u].squad == key) members.push_back(u);
        });
    }
    // Sorting by unit number makes the lists independent of which squad a unit came from.
    std::sort(members.begin(), members.end());
    for (const int u : members) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.master >= 0) continue;
        fatalif(r.mnr < 0 || r.mnr >= monstercap, "ss: bad u");
        // The first matching test decides, so their order matters: a flying unit with a weapon of
        // range 30 gets kind 1, not 2, and fixed morale comes before everything else. What matches
        // nothing stays kind 0.
        const bool fixed = isfixedmorale(u) != 0;
        const int ap = getmaxap(u);
        int k = 0;
        if (fixed && ap > 16) k = 8;
        else if (fixed) k = 3;
        else if (unitattr(u, K(316), 1) > 0 || unitattr(u, K(220), 1) > 0) k = 5;
        else if (unitattr(u, K(367), 1) >= 1) k = 7;
        else if (getitemweapon(u, 0) > 0 && weaponrange(u, 0) >= 20) k = 1;
        else if (monster[r.mnr].flags & mf_flying) k = 2;
        else if (ap >= 17) k = 4;
        else if (isundead(u) || isdemon(u)) k = 6;
        push(k, u);
    }
    auto nonempty = [&] {
        int n = 0;
        for (int k = 0; k < 9; k++) n += len[k] > 0;
        return n;
    };
    auto merge = [&](int into, int from) {
        // The count is taken anew before each merge, so merging stops the moment five kinds are
        // left. An empty list on either side also refuses, so units are not moved to a kind that
        // has none.
        if (nonempty() <= 5 || len[into] == 0 || len[from] == 0) return false;
        for (int i = 0; i < len[from]; i++) push(into, list[from][i]);
        len[from] = 0;
        return true;
    };
    // With kinds 0 to 6 filled, 6 joins 5 and 4 joins 2, which leaves 0, 1, 2, 3 and 5. With 1, 2,
    // 3, 5, 7 and 8 filled no pair can merge, so the loop has to stop at six.
    while (nonempty() > 5) {
        bool did = merge(5, 6);
        did |= merge(2, 4);
        did |= merge(0, 4);
        did |= merge(0, 1);
        did |= merge(0, 2);
        if (!did) break;
    }
    int slot = 0;
    const int nation = unit[cr.unr].owner;
    for (int k = 0; k < 9; k++) {
        if (len[k] == 0) continue;
        // Kinds left over after the last slot keep key -1, which makes their units loose again.
        int key = -1;
        if (slot < COMSQUADS) {
            // Slots that have a squad number keep it and get new members. Slots after the last
            // filled kind keep their number too but may now be empty, which squadform allows for.
            if (cr.squad[slot] < 0) {
                cr.squad[slot] = newsquadnr(nation);
                comsquadschanged();
                clearsquadbytes(cr, slot);
            }
            key = cr.squad[slot];
        }
        for (int i = 0; i < len[k]; i++) {
            unit[list[k][i]].squad = key;
            rostersquad(list[k][i]);
        }
        // Values remembered for the squad date from its old members and must go once all of the
        // new ones are entered.
        if (key >= 0) dropsquadcache(key);
        slot++;
    }
    comunits_uncache(c);
}

// Places each squad and gives it orders according to its first living unit, then sets the
// commander behind one of them. It relies on splitsquads having made the squads uniform in kind.
void squadform(int c)
{
    if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return;
    comrec &cr = com[c];
    for (int s = 0; s < COMSQUADS; s++) {
        if (cr.squad[s] < 0) continue;
        const int u = firstsquadunit(cr.squad[s]);
        if (u < 0) continue;
        // Without a special case the squad stands at x -3 to 3 and y -12 to 12, with order and
        // target 0.
        int x = rndn(7) - 3, y = rndn(25) - 12, order = 0, target = 0, flag = 0;
        bool ordered = false;
        if (getitemweapon(u, 0) > 0 && weaponrange(u, 0) >= 20) {
            x = -5;
        } else if (canflymounted(u, 0)) {
            x = -10, order = 6, target = 9, ordered = true;
        } else if (getmaxap(u) > 16) {
            x = 3;
            // Fast squads go to one of the wings, y 10 to 12 or -12 to -10, with equal chance.
            if (rndn(100) < 50) y = 10 + rndn(3);
            else y = -10 - rndn(3);
            order = 1, target = 9, ordered = true;
        }
        // This test comes last and overrides the cases above, even for shooters and flyers.
        // Clearing ordered leaves the squad open to the flag below.
        if (unitattr(u, K(316), 1) > 0 || unitattr(u, K(220), 1) > 0) {
            x = 12, y = rndn(25) - 12, order = 1, target = 9, ordered = false;
        }
        // The flag is kept from squads given an attack order above and from those of ten units or
        // fewer; with it the squad moves nearer the middle, y -6 to 6.
        if (!ordered && cuaf(c) && rndn(100) < 30 && squadsize(cr.squad[s]) > 10) {
            flag = 1;
            y = rndn(13) - 6;
        }
        cr.squadx[s] = static_cast<int8_t>(x);
        cr.squady[s] = static_cast<int8_t>(y);
        cr.batorder[s] = static_cast<uint8_t>(order);
        cr.battarget[s] = static_cast<uint8_t>(target);
        cr.squadflag[s] = static_cast<uint8_t>(flag);
        enfpos(c, s);
    }
    // A commander with paths stands behind slot 1 if it is filled, others behind slot 0, or slot 3
    // when 0 is empty. If the chosen slot is empty too, his old place stays.
    int behind = 0;
    if (haspaths(c) && cr.squad[1] >= 0) behind = 1;
    else if (cr.squad[0] < 0) behind = 3;
    if (cr.squad[behind] >= 0) {
        // One step further back than the squad: at -10 he stands at -11, and -12 is the limit.
        cr.comx = static_cast<int8_t>(std::max(-12, cr.squadx[behind] - 1));
        cr.comy = cr.squady[behind];
    }
}

// Sets the commander's own battle order and his squadval entries from his type, hit points and
// weapon. The first matching case wins, and some cases leave comtarget as it was.
void scpo(int c)
{
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr < 0, "scpo: bad unr");
    comrec &cr = com[c];
    const int u = cr.unr;
    for (int s = 0; s < COMSQUADS; s++) cr.squadval[s] = -1;
    const int t = unit[u].mnr;
    const bool mage = haspaths(c) != 0;
    const int hp = unit[u].hp;
    static constexpr int special[8] = {226, 267, 268, 645, 1027, 2609, 2802, 3642};
    const bool flying = t > 0 && t < monstercap && (monster[t].flags & mf_flying);
    if (mage && isimmobile(u)) {
        cr.comorder = 5;
    } else if (std::find(std::begin(special), std::end(special), t) != std::end(special)) {
        cr.squadval[0] = 0;
        cr.squadval[1] = -2;
        cr.comorder = 3;
        cr.comtarget = 9;
    } else if (flying && hp >= 35) {
        // A flying mage of 40 hit points gets 0 in the first four slots, one of 60 in the first
        // two, and a flyer without paths in slot 0 alone.
        cr.squadval[0] = 0;
        if (mage) cr.squadval[1] = 0;
        if (mage && hp < 50) cr.squadval[2] = cr.squadval[3] = 0;
        cr.comorder = 3;
        cr.comtarget = 9;
    } else if (mage && !isimmobile(u) && hp >= 45) {
        cr.squadval[0] = cr.squadval[1] = 0;
        cr.comorder = 1;
        cr.comtarget = 0;
    } else if (mage) {
        cr.comorder = rndn(100) < 50 ? 10 : 13;
        cr.comtarget = 0;
    } else if (getitemweapon(u, 0) > 0) {
        cr.comorder = 2;
        cr.comtarget = 5;
    } else if (unitattr(u, K(213), 1) > 0 || getmaxap(u) > 19 ||
               (hp < 20 && getprot(u, 0x200000) < 15)) {
        cr.comorder = 10;
    } else {
        cr.squadval[0] = 0;
        cr.comorder = 1;
    }
}

// A slot number in range gives that slot's squad, made on demand. Slots -2 and -3 search for a
// squad fit for the type mnr; -3 may open a free slot when none is found. The answer is -1 when
// nothing fits.
int getsquad(int c, int slot, int mnr)
{
    if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return -1;
    comrec &cr = com[c];
    if (slot >= 0 && slot < COMSQUADS) {
        if (cr.squad[slot] < 0) {
            cr.squad[slot] = newsquadnr(unit[cr.unr].owner);
            comsquadschanged();
            clearsquadbytes(cr, slot);
        }
        return cr.squad[slot];
    }
    if ((slot != -2 && slot != -3) || mnr <= 0) return -1;
    // Squads already holding this type come first, then any squad at all; those with order 4 are
    // passed over both times.
    for (int s = 0; s < COMSQUADS; s++)
        if (cr.squad[s] >= 0 && cr.batorder[s] != 4 && squadtypecount(cr.squad[s], mnr) > 0)
            return cr.squad[s];
    for (int s = 0; s < COMSQUADS; s++)
        if (cr.squad[s] >= 0 && cr.batorder[s] != 4) return cr.squad[s];
    if (slot == -2) return -1;
    // The call comes back with a slot in range, so it takes the first branch above and needs no
    // type.
    for (int s = 0; s < COMSQUADS; s++)
        if (cr.squad[s] < 0) return getsquad(c, s, 0);
    return -1;
}

int squadfor(int c, int slot, int mnr) { return getsquad(c, slot, mnr); }

// Breaks up the armies in some home provinces, renews the commanders' battle orders, then fills
// armies in several passes. Earlier passes have first pick of the loose units.
void ai_form(int nation)
{
    dbg("  ai_form\n");
    const int top = std::min(highestland, MAXLAND - 1);
    for (int l = 1; l <= top; l++) {
        if (land[l].owner != nation || land[l].fortowner != nation) continue;
        // About one home province in five is formed anew each call; armies elsewhere keep their
        // squads and can still be filled up.
        if (rndn(100) >= 20) continue;
        aikeepalive();
        // Units lose their squads here and the commanders their squad numbers below; doing just
        // one would leave units in squads no one leads, or commanders leading empty ones.
        for (const int u : unitswalk(l)) {
            unitrec &r = unit[u];
            if (r.lnr == l && r.hp > 0 && r.master < 0 && r.owner == nation && r.homelnr != -2)
                r.squad = -1;
        }
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            if (!alive(c, nation)) continue;
            const unitrec &r = unit[com[c].unr];
            if (r.lnr != l || r.master >= 0 || r.homelnr == -2) continue;
            for (int s = 0; s < COMSQUADS; s++) com[c].squad[s] = -1;
            comsquadschanged();
            comunits_uncache(c);
        }
        clearsquadcache();
    }
    aikeepalive();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (alive(c, nation)) scpo(c);
    dbg("form: fill up poison coms\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!alive(c, nation) || !formable(c) || haspaths(c)) continue;
        if (unitattr(com[c].unr, K(200), 1) <= 4) continue;
        // A commander who already leads squads goes on only if they give a positive value for
        // K(106).
        if (hassquads(c) && comsquadvalue(c, K(106), 1, 1) <= 0) continue;
        dbg2("form: maybe poison army for %s\n", com[c].name);
        aikeepalive();
        fc(c, 1);
        // Units of kind 2 are added only once he leads squads.
        if (hassquads(c)) {
            dbg2("form: got poison army\n");
            fc(c, 2);
            squadform(c);
        }
    }
    auto fillpass = [&](const char *title, auto which) {
        dbg("%s", title);
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            if (!alive(c, nation) || !formable(c) || !which(c) || comarmyfull(c)) continue;
            aikeepalive();
            cfc(c, 0);
            squadform(c);
        }
    };
    // Commanders without paths choose first, then priests, then the other mages, so mages are left
    // with what remains.
    fillpass("    fill up non spellcasters\n", [](int c) { return !haspaths(c); });
    fillpass("    fill up priests\n", [](int c) { return compriestlevel(c) != 0; });
    fillpass("    fill up magic users\n",
             [](int c) { return haspaths(c) && compriestlevel(c) == 0; });
    // These passes use fc, which does not compare elements, and run from the highest commander
    // number down. Types refused in the passes above are still skipped while they are remembered.
    for (const char *title : {"    fill up ww\n", "    fill up wwss\n"}) {
        dbg("%s", title);
        for (int c = std::min(highestcom, MAXCOMS - 1); c >= 0; c--) {
            if (!alive(c, nation) || !formable(c) || comarmyfull(c)) continue;
            aikeepalive();
            fc(c, 0);
            squadform(c);
        }
    }
}
